// libGaldera.so: its unit list and its screen export ex_empresa.
#include "U_Empresa.h"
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

}  // namespace

#include "PluginEntry.inc"
