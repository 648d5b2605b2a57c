// libTovrine.so: its unit list and its screen export Ex_F_ParametrosTracebeef.
#include "U_TelaTeste.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

// The units initialized at load, in order; the SOAP registrations, the boleto column maps and
// the ECOTRACE column maps join this list with their issues.
const rtl::UnitEntry kUnits[] = {
    {"U_Library", nullptr, nullptr},
};

// Until the Tracebeef links screen lands, the export shows the frame's test screen.
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return vcl::NewForm<frame::TF_TelaTeste>(&app, "Tovrine - Tracebeef");
}

}  // namespace

#include "PluginEntry.inc"
