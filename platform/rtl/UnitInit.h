// Unit initialization and finalization from one explicit ordered list per plug-in, run at load
// and unload instead of static constructors.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace rtl {

struct UnitEntry {
  const char* Name;
  void (*Initialization)();  // may be null
  void (*Finalization)();    // may be null
};

// One list made of several in turn (the units plug-ins share, then a plug-in's own), built at
// compile time: the plug-in's load runs as a library constructor, before any dynamic
// initializer of its files.
template <std::size_t... N>
constexpr std::array<UnitEntry, (N + ...)> JoinUnits(const UnitEntry (&... lists)[N]) {
  std::array<UnitEntry, (N + ...)> out{};
  std::size_t i = 0;
  for (std::span<const UnitEntry> list : {std::span<const UnitEntry>(lists)...})
    for (const UnitEntry& e : list) out[i++] = e;
  return out;
}

// Runs the initializations in order. When one throws, the units already initialized are
// finalized in reverse order and an Exception naming the failing unit is thrown; so either all
// units are initialized or none is.
void RunInitializations(std::span<const UnitEntry> units);

// Runs every finalization in reverse order, also past one that throws; then, if any threw,
// throws an Exception naming the first unit that failed.
void RunFinalizations(std::span<const UnitEntry> units);

}  // namespace rtl
