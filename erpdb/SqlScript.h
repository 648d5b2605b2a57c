// Splitting a script of Oracle statements into single statements, as SQL*Plus reads them: a
// statement ends at a line holding only "/", or at a ";" that ends a line outside a
// BEGIN...END block. Used for the schema scripts and by erp-sql.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ErpApi.h"

namespace erpdb {

struct ScriptStatement {
  std::string text;  // without the closing ";" of a plain statement; a block keeps its "END;"
  int line = 0;      // 1-based line where the statement starts, for error reports
};

enum class SplitAt {
  LineEnds,        // a ";" ends a statement only at the end of a line, as SQL*Plus reads
  EverySemicolon,  // any ";" outside a block ends one: several statements on one line
};

// Comment-only pieces are dropped. Quotes and comments are respected: a ";" inside a literal,
// a quoted name or a comment ends nothing.
ERPDB_API std::vector<ScriptStatement> SplitStatements(std::string_view script,
                                                       SplitAt at = SplitAt::LineEnds);

}  // namespace erpdb
