#include "WSIntegracaoSafeTrace.h"

#include "SoapTable.h"

namespace soap::WSIntegracaoSafeTrace {
namespace {

constexpr InterfaceRow kInterfaces[] = {
    {"LeitorCarnesWS", {NsRole::TraceReader}, "UTF-8", nullptr, true},
};

// senha is the caller's password at the reader service.
constexpr OperationRow kOperations[] = {
    {"LeitorCarnesWS", "xml", "xml WideString, codigoEmpresa WideString, senha WideString",
     "WideString"},
};

}  // namespace

void Initialization() {
  RegisterTable({"WSIntegracaoSafeTrace", kInterfaces, kOperations, {}, {}});
}

}  // namespace soap::WSIntegracaoSafeTrace
