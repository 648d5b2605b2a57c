/*
 * Binds a template-copy interface with a login SOAP header. SoapLogin2 derives from TSOAPHeader,
 * so its element class SoapLogin counts as a header. ParametrosCopia inherits VO and carries three
 * required Integers.
 */
#include "U_WSIntegracaoCTF.h"

#include "SoapTable.h"

namespace soap::U_WSIntegracaoCTF {
namespace {

constexpr InterfaceRow kInterfaces[] = {
    {"WsCopiaSoap", kDotNet, "utf-8", "%operationName%", true, InfoRule::None, "SoapLogin"},
};

constexpr OperationRow kOperations[] = {
    {"WsCopiaSoap", "ListarTemplatesDisponiveis", "", "string"},
    {"WsCopiaSoap", "RecuperarCopia", "parametroCopia ParametrosCopia", "string"},
};

// The login header streams as SoapLogin; the caller fills it, nothing here holds one.
constexpr TypeRow kTypes[] = {
    Contract("SoapLogin2", "SoapLogin", "SoapLogin", kDotNet, "TSOAPHeader"),
    Class("VO", "VO", kDotNet),
    Class("ParametrosCopia", "ParametrosCopia", kDotNet, "VO"),
};

constexpr MemberRow kMembers[] = {
    {"SoapLogin2", "login", "string", kOpt},
    {"SoapLogin2", "senha", "string", kOpt},
    {"ParametrosCopia", "Ponteiro", "Integer", kReq},
    {"ParametrosCopia", "CodTemplate", "Integer", kReq},
    {"ParametrosCopia", "QtdRegistro", "Integer", kReq},
};

}  // namespace

void Initialization() {
  RegisterTable({"U_WSIntegracaoCTF", kInterfaces, kOperations, kTypes, kMembers});
}

}  // namespace soap::U_WSIntegracaoCTF
