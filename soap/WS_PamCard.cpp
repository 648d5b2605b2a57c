#include "WS_PamCard.h"

#include "SoapTable.h"

namespace soap::WS_PamCard {
namespace {

constexpr Ns kPamcard{NsRole::FreightPayment};

constexpr InterfaceRow kInterfaces[] = {
    {"WSTransacional", kPamcard, "", nullptr, true, InfoRule::Unqualified},
};

constexpr OperationRow kOperations[] = {
    {"WSTransacional", "execute", "arg0 requestTO", "responseTO"},
};

// A request carries a context and key/value fields; the answer is a list of key/value fields.
constexpr TypeRow kTypes[] = {
    Class("requestTO", "requestTO", kPamcard),
    Class("fieldTO", "fieldTO", kPamcard),
    Array("responseTO", "responseTO", kPamcard, "fieldTO", "fields"),
};

constexpr MemberRow kMembers[] = {
    {"requestTO", "context", "string", kOpt | kUnq},
    {"requestTO", "fields", "responseTO", kOpt | kUnb | kNil | kUnq, "fields"},
    {"fieldTO", "key", "string", kOpt | kUnq},
    {"fieldTO", "value", "string", kOpt | kUnq},
};

}  // namespace

void Initialization() {
  RegisterTable({"WS_PamCard", kInterfaces, kOperations, kTypes, kMembers});
}

}  // namespace soap::WS_PamCard
