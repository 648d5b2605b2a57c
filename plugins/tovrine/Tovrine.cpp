// libTovrine.so: its unit list and its screen export Ex_F_ParametrosTracebeef.
#include <memory>

#include "C_FiltroGlobal2.h"
#include "ColumnMapCalls.h"
#include "HostScript.h"
#include "SoapUnits.h"
#include "UDeDadosParaJSON.h"
#include "U_MapasEcotrace.h"
#include "U_ParametrosTracebeef.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

// The screen's criteria filter works on its hidden list alone, whose one column is a number; a
// script opens the same dialog on a list of its own to see the rows a filter leaves there.
constexpr const char* kFiltro = "F_FiltroGlobal2.Filtro";

std::string Filtra(const std::string& sql) {
  bde::TQuery lista(nullptr);
  lista.SetDatabaseName(frame::kDataBase);
  lista.SQL().SetText(sql);
  lista.Open();
  std::unique_ptr<tracebeef::TF_FiltroGlobal2> d(
      vcl::NewForm<tracebeef::TF_FiltroGlobal2>(&vcl::Application()));
  d->Q_Criterio->Open();
  try {
    d->Filtro(&lista);
  } catch (const rtl::EAbort&) {
    // an invalid date: its box was shown and the filter stopped
  }
  if (!d->OK) return "(not applied)";
  std::string rows;
  for (lista.First(); !lista.Eof(); lista.Next())
    rows += (rows.empty() ? "" : "|") + lista.Fields(0)->AsString();
  return rows.empty() ? "(none)" : rows;
}

void ScriptCallsInitialization() {
  frame::RegisterScriptCall(kFiltro, Filtra);
  frame::RegisterColumnMapCalls({frame::MapasBoleto(), tracebeef::MapasEcotrace()});
}

void ScriptCallsFinalization() {
  frame::UnregisterScriptCall(kFiltro);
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
