#include "UnitInit.h"

#include <exception>
#include <string>

#include "SysUtils.h"

namespace rtl {
namespace {

std::string Reason(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown error";
  }
}

std::string UnitName(const UnitEntry& u) {
  return u.Name != nullptr ? u.Name : "(unnamed)";
}

// Finalizes units [0, count) last first; returns the first failure, if any.
std::exception_ptr FinalizeFirst(std::span<const UnitEntry> units, std::size_t count,
                                 const UnitEntry*& failed) {
  std::exception_ptr first;
  for (std::size_t i = count; i-- > 0;) {
    if (units[i].Finalization == nullptr) continue;
    try {
      units[i].Finalization();
    } catch (...) {
      if (!first) {
        first = std::current_exception();
        failed = &units[i];
      }
    }
  }
  return first;
}

}  // namespace

void RunInitializations(std::span<const UnitEntry> units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i].Initialization == nullptr) continue;
    try {
      units[i].Initialization();
    } catch (...) {
      const std::string reason = Reason(std::current_exception());
      // What the rollback itself raises is secondary to the failure that caused it.
      const UnitEntry* ignored = nullptr;
      FinalizeFirst(units, i, ignored);
      throw Exception("Initialization of unit " + UnitName(units[i]) + " failed: " + reason);
    }
  }
}

void RunFinalizations(std::span<const UnitEntry> units) {
  const UnitEntry* failed = nullptr;
  if (const auto e = FinalizeFirst(units, units.size(), failed))
    throw Exception("Finalization of unit " + UnitName(*failed) + " failed: " + Reason(e));
}

}  // namespace rtl
