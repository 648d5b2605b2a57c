// What the engine refuses at its door, before anything is translated or run: a text SQLite would
// read differently from Oracle (a NUL byte ends it early, a second statement after ";" would be
// dropped, a form of SQLite's own would pass through), text that is not UTF-8, and nesting so
// deep that walking it would exhaust the stack.
#pragma once

#include <string_view>

#include "Lexer.h"

namespace ora::detail {

// How deep a statement may nest parentheses, CASE expressions and sub-queries, a sub-query
// counting two levels and a parenthesis right inside another an eighth (as "((" costs SQLite's
// parser little). It is what that parser, with its stack of a hundred entries, reads in every
// form measured: deeper, up to Oracle's 255, a statement would pass this door and still be
// refused by SQLite as too complex.
constexpr int kMaxNesting = 10;

// The statement text: no NUL byte and well-formed UTF-8 (ORA-00911).
void checkStatementText(std::string_view sql);
// A bound text value: well-formed UTF-8 (ORA-29275).
void checkBoundText(std::string_view value);
// The tokens of one statement or block: balanced and not too deeply nested (ORA-00907,
// ORA-00933, ORA-00900), nothing after its end (ORA-00911), Oracle's operators and literals
// only (ORA-00911, ORA-00936, ORA-01426), none of SQLite's own clauses (ORA-00933, ORA-00925).
void checkTokens(const Tokens& t, bool block);

}  // namespace ora::detail
