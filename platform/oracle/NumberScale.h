// What a NUMBER(p,s) column keeps of a value written into it: Oracle rounds the value to s
// places on write (s < 0: to tens, hundreds, ...). The rewrite step `numberScale`
// (RewriteSteps.h) wraps each value an INSERT or UPDATE writes into such a column in
// ORA_NUMBER_FIT(value, s); the column's own check then refuses more than p - s integer digits
// (ORA-01438, see DdlSteps.cpp).
#pragma once

#include <optional>

#include "Ora.h"

namespace ora::detail {

class Session;

// The scale a value written into the column is rounded to; nullopt for a column that keeps
// every digit (NUMBER, FLOAT) or is no number.
std::optional<int> writeScale(const ColumnDesc& d);
// `v` rounded half away from zero to `scale` decimal places, by its shortest decimal form, as
// Oracle's decimal numbers round (1.005 gives 1.01 at two places).
double roundToScale(double v, int scale);
// Makes ORA_NUMBER_FIT and ORA_NUMBER_CAST (CAST to NUMBER(p,s)) callable on the session's
// connection.
void registerNumberFit(Session& s);

}  // namespace ora::detail
