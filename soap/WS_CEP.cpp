#include "WS_CEP.h"

#include "AppServerOperations.h"

namespace soap::WS_CEP {
namespace {

constexpr Ns kActionWebService = Literal("urn:ActionWebService");

constexpr InterfaceRow kInterfaces[] = {
    {"IXKMCep", Literal("urn:U_XKM-IXKMCep"), "utf-8", "#%operationName%", false, InfoRule::None,
     nullptr, kAppServerOperations},
};

// pHashAut is the caller's authentication hash.
constexpr OperationRow kOperations[] = {
    {"IXKMCep", "ConsultaCep", "pHashAut WideString, cep WideString, pInfo WideString",
     "CepStructArray"},
    {"IXKMCep", "ConsultaEndereco",
     "pHashAut WideString, endereco WideString, bairro WideString, nome_munic WideString, "
     "uf WideString, limit Integer, pInfo WideString",
     "CepStructArray"},
};

constexpr TypeRow kTypes[] = {
    Class("CepStruct", "CepStruct", kActionWebService),
    Array("CepStructArray", "CepStructArray", kActionWebService, "CepStruct", nullptr),
};

// An address found by postcode; every member always streamed.
constexpr MemberRow kMembers[] = {
    {"CepStruct", "cod_munic", "WideString", kReq},  {"CepStruct", "cep", "WideString", kReq},
    {"CepStruct", "endereco", "WideString", kReq},   {"CepStruct", "uf", "WideString", kReq},
    {"CepStruct", "nome_munic", "WideString", kReq}, {"CepStruct", "bairro", "WideString", kReq},
};

}  // namespace

void Initialization() {
  RegisterTable({"WS_CEP", kInterfaces, kOperations, kTypes, kMembers});
}

}  // namespace soap::WS_CEP
