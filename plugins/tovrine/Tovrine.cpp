// libTovrine.so: its unit list and its screen export Ex_F_ParametrosTracebeef.
#include "TelaTeste.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

// The units initialized at load, in order, and finalized in reverse at unload.
const rtl::UnitEntry kUnits[] = {
    {"U_Library", nullptr, nullptr},
};

// The export shows the frame's test screen.
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return vcl::NewForm<frame::TF_TelaTeste>(&app, "Tovrine - Tracebeef");
}

}  // namespace

#include "PluginEntry.inc"
