// The server back end's dialect (see Dialect.h).
#pragma once

#include "Dialect.h"

namespace ora::pg {

const detail::Dialect& serverDialect();

}  // namespace ora::pg
