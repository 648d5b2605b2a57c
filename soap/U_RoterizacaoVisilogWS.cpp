/*
 * Binds the VisiLog routing interface in the .NET default namespace, document style with utf-8
 * encoding. Its three string operations all take the caller's access code first.
 */
#include "U_RoterizacaoVisilogWS.h"

#include "SoapTable.h"

namespace soap::U_RoterizacaoVisilogWS {
namespace {

constexpr InterfaceRow kInterfaces[] = {
    {"VisiLog_Rotas_PRO_WSSoap", kDotNet, "utf-8", "%operationName%", true},
};

// SeacAut is the caller's access code.
constexpr OperationRow kOperations[] = {
    {"VisiLog_Rotas_PRO_WSSoap", "getRotas",
     "SeacAut string, Lote string, status string, codRota string, date string", "string"},
    {"VisiLog_Rotas_PRO_WSSoap", "deletePedidosLote",
     "SeacAut string, Lote string, Justificativa string", "string"},
    {"VisiLog_Rotas_PRO_WSSoap", "getRotasPer",
     "SeacAut string, Lote string, status string, codRota string, dateI string, dateF string",
     "string"},
};

}  // namespace

void Initialization() {
  RegisterTable({"U_RoterizacaoVisilogWS", kInterfaces, kOperations, {}, {}});
}

}  // namespace soap::U_RoterizacaoVisilogWS
