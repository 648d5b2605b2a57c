// How the data layer raises its errors: our own misuse as EDatabaseError, the engine's as
// EDBEngineError with the engine's "ORA-nnnnn: ..." text and code.
#pragma once

#include <string>
#include <utility>

#include "oracle/Ora.h"
#include "rtl/SysUtils.h"

namespace bde {

// What the data layer knows of a write when the session was lost under it (ORA-03113).
enum TLostWrite {
  lwNone,          // neither the cached updates' write nor a commit: the data layer cannot tell
  lwNotCommitted,  // lost as a transaction began or inside it, before its commit was sent:
                   // the server undid it
  lwInDoubt,       // lost during a commit, or a write that commits by itself: it may or may not
                   // be on the server
};

// A lost session (ORA-03113), with what became of the write under way. Its class name stays
// EDBEngineError, as the engine's errors have it.
class ESessionLost : public rtl::EDBEngineError {
 public:
  ESessionLost(const ora::OraError& e, TLostWrite write)
      : EDBEngineError(e.what(), e.code(), e.detail()), write_(write) {}
  TLostWrite LostWrite() const { return write_; }

 private:
  TLostWrite write_;
};

[[noreturn]] void DatabaseError(std::string message);
// `ifLost` says what a lost session means for the write under way.
[[noreturn]] void EngineError(const ora::OraError& e, TLostWrite ifLost = lwNone);

// Runs an engine call, turning its errors into ours.
template <class F>
decltype(auto) EngineCall(F&& f, TLostWrite ifLost = lwNone) {
  try {
    return std::forward<F>(f)();
  } catch (const ora::OraError& e) {
    EngineError(e, ifLost);
  }
}

}  // namespace bde
