// libGaldera.so: its unit list and its screen export ex_empresa.
#include "U_TelaTeste.h"
#include "rtl/UnitInit.h"
#include "vcl/Application.h"

namespace {

// The units initialized at load, in order; the SOAP registrations and the boleto column maps
// join this list with their issues.
const rtl::UnitEntry kUnits[] = {
    {"U_Library", nullptr, nullptr},
};

// Until the company list lands, the export shows the frame's test screen.
vcl::TForm* NewScreen(vcl::TApplication& app) {
  return vcl::NewForm<frame::TF_TelaTeste>(&app, "Galdera - Empresas");
}

}  // namespace

#include "PluginEntry.inc"
