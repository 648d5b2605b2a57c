// The company benchmarks' fixture: the demo database's four companies copied up to a total.
#pragma once

#include "Ora.h"

namespace bench {

inline constexpr int kDemoCompanies = 4;

// Copies of the four demo companies up to `total` companies, under new codes and names. Every
// code column keeps pointing at rows that exist, and every copy is a branch of company 1, so the
// head-office half of the account descriptions finds its row for the copies as well.
void AddCompanies(ora::Connection& c, int total);

}  // namespace bench
