// The company benchmarks' fixture: the demo database's four companies copied up to a total.
#pragma once

#include <string>

#include "Ora.h"

namespace bench {

inline constexpr int kDemoCompanies = 4;

// Copies of the four demo companies up to `total` companies, under new codes and names. Every
// code column keeps pointing at rows that exist, and every copy is a branch of company 1, so the
// head-office half of the account descriptions finds its row for the copies as well.
void AddCompanies(ora::Connection& c, int total);

// The engine's translation of `statement` as plain SQLite. NVL is a function only our engine
// registers; SQLite's IFNULL is the same function. Any other function of ours would fail the raw
// prepare.
std::string RawText(ora::Connection& c, const std::string& statement);

}  // namespace bench
