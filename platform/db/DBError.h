// How the data layer raises its errors: our own misuse as EDatabaseError, the engine's as
// EDBEngineError with the engine's "ORA-nnnnn: ..." text and code.
#pragma once

#include <string>
#include <utility>

#include "oracle/Ora.h"
#include "rtl/SysUtils.h"

namespace bde {

[[noreturn]] void DatabaseError(std::string message);
[[noreturn]] void EngineError(const ora::OraError& e);

// Runs an engine call, turning its errors into ours.
template <class F>
decltype(auto) EngineCall(F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (const ora::OraError& e) {
    EngineError(e);
  }
}

}  // namespace bde
