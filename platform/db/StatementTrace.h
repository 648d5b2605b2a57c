// The statements this data layer ran, in order, as their text was written (never a bound
// value), while a trace is on: a test or an erp-host script reads what a screen ran.
#pragma once

#include <string>
#include <vector>

namespace bde {

// Starts the trace afresh (what was kept is dropped); it stays on until StopStatementTrace.
void StartStatementTrace();
void StopStatementTrace();
const std::vector<std::string>& StatementTrace();
// Called before each statement runs; nothing happens while the trace is off.
void TraceStatement(const std::string& sql);

}  // namespace bde
