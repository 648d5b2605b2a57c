// libTovrine.so: its unit list and its screen export Ex_F_ParametrosTracebeef.
#include "SoapUnits.h"
#include "TelaTeste.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

// The units initialized at load, in order, and finalized in reverse at unload. The questions a
// script may ask come after the system's units.
const rtl::UnitEntry kUnits[] = {
    soapreg::kUnit,
    soap::WSCargas::kUnit,
    soap::WSNFe::kUnit,
    soap::WSCTe::kUnit,
    soap::WSMDFe::kUnit,
    soap::WSIntegracaoRavex::kUnit,
    soap::ApisulLog::kUnit,
    soap::WS_CEP::kUnit,
    soap::WS_MDE::kUnit,
    soap::WSIntegracaoSafeTrace::kUnit,
    soap::InvoiceCareServices1::kUnit,
    soap::U_RoterizacaoVisilogWS::kUnit,
    soap::WS_PamCard::kUnit,
    soap::U_AverbacaoSeguroATM::kUnit,
    {"U_Library", nullptr, nullptr},
    soap::kScriptCallsUnit,
};

// The export shows the frame's test screen.
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return vcl::NewForm<frame::TF_TelaTeste>(&app, "Tovrine - Tracebeef");
}

}  // namespace

#include "PluginEntry.inc"
