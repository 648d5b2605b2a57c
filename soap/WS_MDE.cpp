#include "WS_MDE.h"

#include "AppServerOperations.h"

namespace soap::WS_MDE {
namespace {

constexpr Ns kXKM = Literal("urn:U_XKM");

constexpr InterfaceRow kInterfaces[] = {
    {"IXKM", Literal("urn:U_XKM-IXKM"), "utf-8", "#%operationName%", false, InfoRule::None, nullptr,
     kAppServerOperations},
};

constexpr OperationRow kOperations[] = {
    {"IXKM", "XmlArmazenado", "grupo WideString, chave WideString", "Byte"},
    {"IXKM", "ConsultaNotasDestinadas",
     "grupo WideString, cnpj WideString, datainicial WideString, datafinal WideString, "
     "limit Integer, customwhere WideString",
     "NFeStructArray"},
};

constexpr TypeRow kTypes[] = {
    Class("NFeStruct", "NFeStruct", kXKM),
    Array("NFeStructArray", "NFeStructArray", kXKM, "NFeStruct", nullptr),
};

// A received NF-e; every member always streamed.
constexpr MemberRow kMembers[] = {
    {"NFeStruct", "chave", "WideString", kReq},
    {"NFeStruct", "situacao", "WideString", kReq},
    {"NFeStruct", "serie", "WideString", kReq},
    {"NFeStruct", "dtautorizacao", "WideString", kReq},
    {"NFeStruct", "dtemissao", "WideString", kReq},
    {"NFeStruct", "dtcancelamento", "WideString", kReq},
    {"NFeStruct", "docdestinatario", "WideString", kReq},
    {"NFeStruct", "nomedestinatario", "WideString", kReq},
    {"NFeStruct", "cnpj", "WideString", kReq},
    {"NFeStruct", "nnf", "Integer", kReq},
    {"NFeStruct", "codnf", "Integer", kReq},
    {"NFeStruct", "xmldestinatario", "WideString", kReq},
    {"NFeStruct", "eventos", "Integer", kReq},
    {"NFeStruct", "email", "WideString", kReq},
};

}  // namespace

void Initialization() {
  RegisterTable({"WS_MDE", kInterfaces, kOperations, kTypes, kMembers});
}

}  // namespace soap::WS_MDE
