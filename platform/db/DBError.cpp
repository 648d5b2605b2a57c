#include "db/DBError.h"

namespace bde {

void DatabaseError(std::string message) {
  throw rtl::EDatabaseError(std::move(message));
}

// The engine's text never holds the statement or a bound value, so it is safe to show; its
// detail (the translated statement, parameters as placeholders) stays for the developer.
void EngineError(const ora::OraError& e, TLostWrite ifLost) {
  if (e.code() == 3113) throw ESessionLost(e, ifLost);  // the session was lost
  throw rtl::EDBEngineError(e.what(), e.code(), e.detail());
}

}  // namespace bde
