// libTovrine.so: its unit list and its screen export Ex_F_ParametrosTracebeef.
#include "ColumnMapCalls.h"
#include "SoapUnits.h"
#include "UDeDadosParaJSON.h"
#include "U_MapasEcotrace.h"
#include "U_ParametrosTracebeef.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

void ScriptCallsInitialization() {
  frame::RegisterColumnMapCalls({frame::MapasBoleto(), tracebeef::MapasEcotrace()});
}

void ScriptCallsFinalization() {
  frame::UnregisterColumnMapCalls();
}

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
    {"UDeDadosParaJSON", frame::UDeDadosParaJSONInitialization,
     frame::UDeDadosParaJSONFinalization},
    {"U_MapasEcotrace", tracebeef::U_MapasEcotraceInitialization,
     tracebeef::U_MapasEcotraceFinalization},
    {"U_Library", nullptr, nullptr},
    soap::kScriptCallsUnit,
    {"TovrineScriptCalls", ScriptCallsInitialization, ScriptCallsFinalization},
};

// Each call makes a new Tracebeef links screen, owned by the application object.
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return app.CreateForm(&tracebeef::F_ParametrosTracebeef);
}

}  // namespace

#include "PluginEntry.inc"
