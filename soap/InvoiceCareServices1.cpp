#include "InvoiceCareServices1.h"

#include "SoapTable.h"

namespace soap::InvoiceCareServices1 {
namespace {

constexpr InterfaceRow kInterfaces[] = {
    {"InvoiceCareServicesSoap", kDotNet, "utf-8", "%operationName%", true},
};

constexpr OperationRow kOperations[] = {
    {"InvoiceCareServicesSoap", "ObterDadosNFe",
     "userName WideString, Password WideString, chaveNFe WideString", "ObterDadosNFeResult"},
    {"InvoiceCareServicesSoap", "ObterListagemNFe",
     "userName WideString, Password WideString, tipoNfe Integer, PeriodoMesAno WideString",
     "ObterListagemNFeResult"},
};

constexpr TypeRow kTypes[] = {
    StringType("ObterDadosNFeResult", kDotNet),
    StringType("ObterListagemNFeResult", kDotNet),
};

}  // namespace

void Initialization() {
  RegisterTable({"InvoiceCareServices1", kInterfaces, kOperations, kTypes, {}});
}

}  // namespace soap::InvoiceCareServices1
