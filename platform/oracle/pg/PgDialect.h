// The server back end's dialect (see Dialect.h).
#pragma once

#include <string>

#include "Dialect.h"

namespace ora::pg {

const detail::Dialect& serverDialect();

// A column's type as the server's catalogue writes it (format_type), in Oracle's words: the
// inverse of the dialect's column types, so that both back ends describe a column alike.
std::string oracleDecl(const std::string& serverType);

}  // namespace ora::pg
