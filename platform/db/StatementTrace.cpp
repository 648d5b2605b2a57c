#include "db/StatementTrace.h"

namespace bde {

namespace {

struct Trace {
  bool on = false;
  std::vector<std::string> statements;
};

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

}  // namespace

void StartStatementTrace() {
  TheTrace().statements.clear();
  TheTrace().on = true;
}

void StopStatementTrace() {
  TheTrace().on = false;
}

const std::vector<std::string>& StatementTrace() {
  return TheTrace().statements;
}

void TraceStatement(const std::string& sql) {
  if (TheTrace().on) TheTrace().statements.push_back(sql);
}

}  // namespace bde
