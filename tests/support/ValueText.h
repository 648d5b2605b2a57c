// A value, or the rows of a statement, as text, so that tables of cases can name numbers, texts
// and NULL alike.
#pragma once

#include <string>
#include <string_view>

#include "Ora.h"

namespace vorna::test {

// Integers in digits, reals with up to ten significant digits, texts as they are.
std::string ValueText(const ora::Value& v, std::string_view null = "NULL");
// The rows still to come of an executed statement, as "a|b;c|d".
std::string RowsText(ora::Statement& st);

}  // namespace vorna::test
