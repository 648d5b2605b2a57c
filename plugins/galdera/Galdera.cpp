// libGaldera.so: its unit list and its screen export ex_empresa.
#include "ColumnMapCalls.h"
#include "HostScript.h"
#include "SoapUnits.h"
#include "UDeDadosParaJSON.h"
#include "U_Empresa.h"
#include "U_WSIntegracaoCTF.h"
#include "rtl/SysUtils.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

// The account check of the company rules shows in no control of the list, so a script asks it
// directly, for the current row's company.
constexpr const char* kContaContabilAtiva = "F_Empresa.contaContabilAtiva";

void ScriptCallsInitialization() {
  frame::RegisterScriptCall(kContaContabilAtiva, [](const std::string& conta) {
    if (!company::F_Empresa) throw rtl::Exception("the company list is not open");
    return std::string(company::F_Empresa->contaContabilAtiva(rtl::StrToFloat(conta)) ? "true"
                                                                                      : "false");
  });
  frame::RegisterColumnMapCalls({frame::MapasBoleto()});
}

void ScriptCallsFinalization() {
  frame::UnregisterScriptCall(kContaContabilAtiva);
  frame::UnregisterColumnMapCalls();
}

// The units initialized at load, in order (the binding units, then these), and finalized in
// reverse at unload. The questions a script may ask come after the system's units.
constexpr rtl::UnitEntry kOwnUnits[] = {
    soap::U_WSIntegracaoCTF::kUnit,
    {"UDeDadosParaJSON", frame::UDeDadosParaJSONInitialization,
     frame::UDeDadosParaJSONFinalization},
    {"U_Library", nullptr, nullptr},
    {"GalderaScriptCalls", ScriptCallsInitialization, ScriptCallsFinalization},
    soap::kScriptCallsUnit,
};
constexpr auto kUnits = rtl::JoinUnits(soap::kBindingUnits, kOwnUnits);

// The company list, owned by the application, in its global (creating it runs FormCreate).
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return app.CreateForm(&company::F_Empresa);
}

}  // namespace

#include "PluginEntry.inc"
