// Unit initialization and finalization from one explicit ordered list per plug-in, run at load
// and unload instead of static constructors.
#pragma once

#include <span>

namespace rtl {

struct UnitEntry {
  const char* Name;
  void (*Initialization)();  // may be null
  void (*Finalization)();    // may be null
};

// Runs the initializations in order. When one throws, the units already initialized are
// finalized in reverse order and an Exception naming the failing unit is thrown; so either all
// units are initialized or none is.
void RunInitializations(std::span<const UnitEntry> units);

// Runs every finalization in reverse order, also past one that throws; then, if any threw,
// throws an Exception naming the first unit that failed.
void RunFinalizations(std::span<const UnitEntry> units);

}  // namespace rtl
