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

// The units initialized at load, in order (the binding units, then these), and finalized in
// reverse at unload. The questions a script may ask come after the system's units.
constexpr rtl::UnitEntry kOwnUnits[] = {
    {"UDeDadosParaJSON", frame::UDeDadosParaJSONInitialization,
     frame::UDeDadosParaJSONFinalization},
    {"U_MapasEcotrace", tracebeef::U_MapasEcotraceInitialization,
     tracebeef::U_MapasEcotraceFinalization},
    {"U_Library", nullptr, nullptr},
    soap::kScriptCallsUnit,
    {"TovrineScriptCalls", ScriptCallsInitialization, ScriptCallsFinalization},
};
constexpr auto kUnits = rtl::JoinUnits(soap::kBindingUnits, kOwnUnits);

// Each call makes a new Tracebeef links screen, owned by the application object.
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return app.CreateForm(&tracebeef::F_ParametrosTracebeef);
}

}  // namespace

#include "PluginEntry.inc"
