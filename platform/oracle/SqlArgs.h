// What the units of SQL functions share: reading SQLite arguments the way Oracle takes them
// (numbers and dates by the session's NLS), giving results the way Oracle gives them ('' is
// NULL), running a body so that an error becomes the statement's error with its ORA code, and
// registering a table of functions on a session.
#pragma once

#include <sqlite3.h>

#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "Ora.h"
#include "Session.h"

namespace ora::detail {

using Args = sqlite3_value**;

inline Session& sessionOf(sqlite3_context* c) {
  return *static_cast<Session*>(sqlite3_user_data(c));
}
inline bool isNull(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}
inline bool isNumeric(sqlite3_value* v) {
  int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}
std::string_view textOf(sqlite3_value* v);
// The text form Oracle gives a value in a text context: numbers by the session's NLS.
std::string asText(sqlite3_context* c, sqlite3_value* v);
// Oracle keeps no empty text: '' comes back as NULL.
void resultText(sqlite3_context* c, const std::string& s);
void resultNumber(sqlite3_context* c, double v);
double toNumber(sqlite3_context* c, sqlite3_value* v);
// A whole-number argument, truncated as Oracle does and saturated far beyond any text or date.
long long wholeArg(sqlite3_context* c, sqlite3_value* v);
// SUBSTR's position (a[1]) and length (a[2], if given) over a text of `len` characters or
// bytes: the 0-based start and the count; false when the result is NULL.
bool substrSpan(sqlite3_context* c, int argc, Args a, long long len, long long& start,
                long long& count);
// A date argument: a day number as it is, a text by `fmt` or else the session's date format.
double toDate(sqlite3_context* c, sqlite3_value* v, std::string_view fmt = {});

// The longest text Oracle's SQL functions return (VARCHAR2's limit), for what a function would
// build out of a small input: a padding to a length, an aggregate's list.
constexpr size_t kMaxText = 4000;
[[noreturn]] void tooLong(const char* fn);  // ORA-01489
// The longest text SQLite keeps, checked before a function builds a result of that size.
size_t maxLength(sqlite3_context* c);

// Runs a function body; an error becomes the statement's error with its ORA code kept.
template <class F>
void guarded(sqlite3_context* c, F&& f) {
  try {
    f();
  } catch (const OraError& e) {
    sessionOf(c).pending = std::current_exception();
    sqlite3_result_error(c, e.what(), -1);
  } catch (const std::exception&) {
    sessionOf(c).pending =
        std::make_exception_ptr(OraError(6502, "PL/SQL: numeric or value error"));
    sqlite3_result_error(c, "ORA-06502: PL/SQL: numeric or value error", -1);
  }
}

#define ORA_FN(name) void name(sqlite3_context* c, int argc, Args a)
#define BODY(...) guarded(c, [&] { __VA_ARGS__ });

struct Builtin {
  const char* name;
  int minArgs, maxArgs;  // maxArgs -1: any number
  void (*fn)(sqlite3_context*, int, Args);
  bool deterministic;
};
void registerTable(Session& s, std::span<const Builtin> table);
// Raises when SQLite could not take a function (rc of sqlite3_create_function_v2).
void checkRegistered(int rc, const char* name);

// The functions of each unit, registered by registerBuiltins.
void registerDateFunctions(Session& s);
void registerTextFunctions(Session& s);
void registerRegexpFunctions(Session& s);
void registerOtherFunctions(Session& s);

}  // namespace ora::detail
