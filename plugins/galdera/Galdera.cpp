// libGaldera.so: its unit list and its screen export ex_empresa.
#include "U_Empresa.h"
#include "U_HostScript.h"
#include "rtl/SysUtils.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

// The units initialized at load, in order; the SOAP registrations and the boleto column maps
// join this list with their issues.
const rtl::UnitEntry kUnits[] = {
    {"U_Library", nullptr, nullptr},
};

// The company list, owned by the application, in its global (creating it runs FormCreate).
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return app.CreateForm(&company::F_Empresa);
}

// The account check of the company rules shows in no control of the list, so a script asks it
// directly, for the current row's company.
[[maybe_unused]] const bool kScriptCalls = [] {
  frame::RegisterScriptCall("F_Empresa.contaContabilAtiva", [](const std::string& conta) {
    if (!company::F_Empresa) throw rtl::Exception("the company list is not open");
    return std::string(company::F_Empresa->contaContabilAtiva(rtl::StrToFloat(conta)) ? "true"
                                                                                      : "false");
  });
  return true;
}();

}  // namespace

#include "PluginEntry.inc"
