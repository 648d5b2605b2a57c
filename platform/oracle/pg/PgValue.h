// Values between the engine and the server, in the server's text form: what a result cell
// becomes as an ora::Value, and how a bound Value is written for the server to read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Ora.h"
#include "Translator.h"

namespace ora::detail {
struct Nls;
}

namespace ora::pg {

// The built-in types the conversion knows, by their fixed OIDs (the server's pg_type).
namespace oid {
constexpr unsigned kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
                   kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
                   kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;
}

// A cell in the text form of a session with DateStyle ISO and TimeZone UTC. A text the type's
// form does not match (a date of 'infinity', say) comes as the server gave it, in a Text.
Value valueOf(unsigned typeOid, std::string_view text);
// The same in place: a text, and a cell the type's form does not match, point into `text`; a
// bytea's bytes are decoded into `blob`, which the view then points into.
ValueView viewOf(unsigned typeOid, std::string_view text, Bytes& blob);

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]][+HH[:MM[:SS]]][ BC]" as days since 30/12/1899 with the time
// of day as the fraction; an offset is taken off, so a timestamptz gives UTC.
std::optional<double> daysOf(std::string_view text);

// What a parameter is to the server, as the statement's description gives its type.
enum class ParamKind {
  Plain,
  // A timestamp: a number is a date, days since 30/12/1899, written as the server reads one.
  Timestamp,
  // A whole number (a column of NUMBER(p) with p up to 18 is one on the server): a number with
  // a fraction is rounded half away from zero, as Oracle stores it in such a column.
  Integer,
};

// A bound value as the server reads it as text; nullopt for NULL. Numbers are written in the
// C locale's form whatever the process's is; a Blob in bytea's hex form.
std::optional<std::string> paramText(const Value& v, ParamKind kind = ParamKind::Plain);

// A value bound where the statement has the client convert it (detail::BoundConversion), as the
// embedded back end converts it: a number stays one (a date, days, is checked to lie within
// Oracle's years: ORA-01841), a text is read by the session's NLS (ORA-01722 for no number,
// ORA-018xx for no date) and sent in C form. Null and bytes stay as they are.
Value convertedBound(const Value& v, detail::BoundConversion how, const detail::Nls& nls);

// Days since 30/12/1899 as the server writes a timestamp, to the second ("0044-03-15 12:00:00
// BC" before 1 AD).
std::string timestampText(double days);

}  // namespace ora::pg
