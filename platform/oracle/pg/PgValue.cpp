/*
 * Turns the server's text-form result cells into engine values, and engine values into the
 * parameter texts the server reads. viewOf reads a cell by its type OID in place, falling back to
 * a Text that points into the cell when the text does not fit the type's form; valueOf builds a
 * Value from that view. Dates and timestamps become days since 30/12/1899 through daysOf, which
 * tries a fixed-width form first, and timestampText writes such days back. paramText and
 * convertedBound go the other way, shaping a bound Value by the parameter's kind or conversion.
 */
#include "pg/PgValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Nls.h"

namespace ora::pg {

namespace {

constexpr std::int64_t kMicrosPerDay = 86400LL * 1000000;

// A number of exactly `width` digits at `s[i]` (any number of them when width is 0).
bool digits(std::string_view s, size_t& i, size_t width, std::int64_t& out) {
  // Stops at the first non-digit or after `width` digits, and refuses a run whose next digit could
  // pass INT64_MAX. On failure `i` may already have moved past the digits read; every caller then
  // gives up at once.
  size_t start = i;
  out = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && (width == 0 || i - start < width)) {
    if (out > (INT64_MAX - 9) / 10) return false;
    out = out * 10 + (s[i] - '0');
    ++i;
  }
  return i > start && (width == 0 || i - start == width);
}

// Only looks at `s[i]` and leaves `i` where it is, unlike expect, which moves past the character
// it finds.
bool sign(std::string_view s, size_t i) {
  return i < s.size() && (s[i] == '+' || s[i] == '-');
}

bool expect(std::string_view s, size_t& i, char c) {
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

std::optional<std::int64_t> wholeNumber(std::string_view t) {
  std::int64_t v = 0;
  // The whole text must be the number: "12x", "" and a value past the int64 range all give
  // nullopt.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// from_chars reads as the C locale does, whatever locale the process runs in.
std::optional<double> realNumber(std::string_view t) {
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// A cell read in place, of each type it can come as.
ValueView viewAs(Value::Type type, std::int64_t integer = 0, double real = 0,
                 std::string_view bytes = {}) {
  ValueView v;
  v.type = type;
  v.integer = integer;
  v.real = real;
  v.bytes = bytes;
  return v;
}
ValueView integerView(std::int64_t n) {
  return viewAs(Value::Type::Integer, n);
}
ValueView realView(double d) {
  return viewAs(Value::Type::Real, 0, d);
}
ValueView textView(std::string_view t) {
  return viewAs(Value::Type::Text, 0, 0, t);
}

// A numeric is whole when no digit after its point is other than 0 ("12.00" is 12).
ValueView numericView(std::string_view t) {
  // For "12" dot is npos, so the fraction is empty and substr(0, npos) is all of "12". "12.50" has
  // a 5 after the point and becomes the Real 12.5; a whole text too long for int64 fails
  // wholeNumber and is read as a Real.
  size_t dot = t.find('.');
  std::string_view fraction = dot == std::string_view::npos ? "" : t.substr(dot + 1);
  if (std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; }))
    if (auto n = wholeNumber(t.substr(0, dot))) return integerView(*n);
  if (auto d = realNumber(t)) return realView(*d);
  return textView(t);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool byteaValue(std::string_view t, Bytes& b) {
  // Only the hex form is read: "\\x0aff" gives the bytes 0x0a and 0xff. An odd length or a non-hex
  // digit returns false, and viewOf then keeps the cell as text.
  if (t.size() < 2 || t[0] != '\\' || t[1] != 'x' || t.size() % 2 != 0) return false;
  b.clear();
  b.reserve(t.size() / 2 - 1);
  for (size_t i = 2; i < t.size(); i += 2) {
    int hi = hexDigit(t[i]), lo = hexDigit(t[i + 1]);
    if (hi < 0 || lo < 0) return false;
    b.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

std::string realText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);  // the shortest that reads back
  return std::string(buf, ec == std::errc() ? end : buf);
}

// A whole number's text: what no whole number can be is left to the server to refuse.
std::string wholeText(double d) {
  // std::round goes half away from zero, so 2.5 gives "3" and -2.5 gives "-3". At 9.2e18 and
  // beyond the cast to int64 could overflow, so such a value goes out in real form.
  if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return realText(d);
  return std::to_string(static_cast<std::int64_t>(std::round(d)));
}

// Whole days and microseconds apart, so that the one rounding is the fraction's.
double daysAndMicros(double days, std::int64_t us) {
  // Floor division, so the microseconds left are never negative: days 10 and us -1 give carry -1
  // and us 86399999999, about 9.99999999998 days.
  std::int64_t carry = us >= 0 ? us / kMicrosPerDay : -((-us + kMicrosPerDay - 1) / kMicrosPerDay);
  us -= carry * kMicrosPerDay;
  return days + static_cast<double>(carry) + static_cast<double>(us) / kMicrosPerDay;
}

// "YYYY-MM-DD HH:MM:SS", the form every date of a DATE column comes in (whole seconds, a year
// of four digits), read at once; nullopt for any other form.
std::optional<double> usualDays(std::string_view s) {
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  // The subtraction is unsigned, so a character below '0' wraps to a large value and, like one
  // above '9', gives -1.
  auto two = [&](size_t i) {
    const unsigned a = static_cast<unsigned char>(s[i]) - '0',
                   b = static_cast<unsigned char>(s[i + 1]) - '0';
    return a < 10 && b < 10 ? static_cast<int>(a * 10 + b) : -1;
  };
  const int c = two(0), y = two(2), mo = two(5), d = two(8), h = two(11), mi = two(14),
            sec = two(17);
  if (c < 0 || y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 24 || mi < 0 ||
      mi > 59 || sec < 0 || sec > 60)
    return std::nullopt;
  // The first two digits are the century: "2024" is c 20 and y 24. The seconds are widened before
  // the multiplication by a million, since up to 90060 seconds times a million is past int's
  // range.
  return daysAndMicros(detail::daysFromCivil(c * 100 + y, mo, d),
                       static_cast<std::int64_t>((h * 60 + mi) * 60 + sec) * 1000000);
}

}  // namespace

std::optional<double> daysOf(std::string_view s) {
  if (auto usual = usualDays(s)) return usual;
  bool bc = s.size() > 3 && s.substr(s.size() - 3) == " BC";
  if (bc) s.remove_suffix(3);
  size_t i = 0;
  std::int64_t y, mo, d, h = 0, mi = 0, sec = 0, micros = 0, offset = 0;
  if (!digits(s, i, 0, y) || y > 999999 || !expect(s, i, '-') || !digits(s, i, 2, mo) ||
      !expect(s, i, '-') || !digits(s, i, 2, d) || mo < 1 || mo > 12 || d < 1 || d > 31)
    return std::nullopt;
  if (i < s.size() && s[i] == ' ') {
    ++i;
    if (!digits(s, i, 2, h) || !expect(s, i, ':') || !digits(s, i, 2, mi) || !expect(s, i, ':') ||
        !digits(s, i, 2, sec) || h > 24 || mi > 59 || sec > 60)
      return std::nullopt;
    if (i < s.size() && s[i] == '.') {
      ++i;
      size_t start = i;
      if (!digits(s, i, 0, micros) || i - start > 6) return std::nullopt;
      // Pads the fraction out to microseconds: ".5" reads as 5 and becomes 500000.
      for (size_t n = i - start; n < 6; ++n) micros *= 10;
    }
    if (sign(s, i)) {
      int dir = s[i++] == '-' ? -1 : 1;
      std::int64_t oh, om = 0, os = 0;
      if (!digits(s, i, 2, oh)) return std::nullopt;
      if (expect(s, i, ':') && !digits(s, i, 2, om)) return std::nullopt;
      if (expect(s, i, ':') && !digits(s, i, 2, os)) return std::nullopt;
      // The offset is taken off below, so "2024-01-01 00:00:00+05:30" gives 2023-12-31 18:30 UTC.
      offset = dir * (oh * 3600 + om * 60 + os);
    }
  }
  if (i != s.size()) return std::nullopt;
  if (bc) y = 1 - y;  // the server's 1 BC is the calendar's year 0
  double days =
      detail::daysFromCivil(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d));
  return daysAndMicros(days, ((h * 60 + mi) * 60 + sec - offset) * 1000000 + micros);
}

// A cell of a type not listed, or whose text does not fit its type's form, comes back as a Text
// pointing into `text`. Bool "t" and "f" become the integers 1 and 0; the three date types become
// Real days.
ValueView viewOf(unsigned typeOid, std::string_view text, Bytes& blob) {
  switch (typeOid) {
    case oid::kInt2:
    case oid::kInt4:
    case oid::kInt8:
      if (auto n = wholeNumber(text)) return integerView(*n);
      break;
    case oid::kNumeric:
      return numericView(text);
    case oid::kFloat4:
    case oid::kFloat8:
      if (auto d = realNumber(text)) return realView(*d);
      break;
    case oid::kBool:
      if (text == "t" || text == "f") return integerView(text == "t" ? 1 : 0);
      break;
    case oid::kBytea:
      if (byteaValue(text, blob))
        return viewAs(Value::Type::Blob, 0, 0,
                      std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
      break;
    case oid::kDate:
    case oid::kTimestamp:
    case oid::kTimestampTz:
      if (auto days = daysOf(text)) return realView(*days);
      break;
    default:
      break;
  }
  return textView(text);
}

Value valueOf(unsigned typeOid, std::string_view text) {
  Bytes blob;
  // The decoded bytes live in this local `blob`, which is gone on return, so a Blob is built by
  // moving them into the Value instead of through the view.
  const ValueView v = viewOf(typeOid, text, blob);
  return v.type == Value::Type::Blob ? Value::blob(std::move(blob)) : v.toValue();
}

Value convertedBound(const Value& v, detail::BoundConversion how, const detail::Nls& nls) {
  using detail::BoundConversion;
  const Value::Type type = v.type();
  // Any other pairing of conversion and type, Null and Blob included, falls through and comes back
  // unchanged.
  if (how == BoundConversion::Date) {
    if (type == Value::Type::Integer || type == Value::Type::Real)
      return Value::real(detail::checkedDate(v.asReal()));
    if (type == Value::Type::Text) return Value::real(detail::nlsDate(v.asText(), nls, 0));
  } else if (how == BoundConversion::Number && type == Value::Type::Text) {
    std::optional<std::string> number = detail::numberText(v.asText(), nls);
    if (!number) throw OraError(1722, "invalid number");
    return Value::text(std::move(*number));
  }
  return v;
}

std::string timestampText(double days) {
  int y, m, d, hh, mi, ss;
  detail::civilFromDays(days, y, m, d, hh, mi, ss);
  char buf[64];
  // A year of 0 or below is written as 1 - y with " BC": year 0 is "0001-... BC" and -43 is 44 BC,
  // as daysOf reads them back.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d%s", y > 0 ? y : 1 - y, m, d, hh, mi,
                ss, y > 0 ? "" : " BC");
  return buf;
}

std::optional<std::string> paramText(const Value& v, ParamKind kind) {
  const bool number = v.type() == Value::Type::Integer || v.type() == Value::Type::Real;
  // Only a number becomes a date here; a text bound as a Timestamp goes on to be sent as the text
  // itself.
  if (kind == ParamKind::Timestamp && number) {
    const double days = v.asReal();
    // What no server date can be is left to the server to refuse, as text it cannot read.
    if (!std::isfinite(days) || std::fabs(days) > 1e8) return realText(days);
    return timestampText(days);
  }
  if (kind == ParamKind::Integer && v.type() == Value::Type::Real) return wholeText(v.asReal());
  // Only a text with '.', 'e' or 'E' is read here: "  12.5 " trims to "12.5" and is sent as "13",
  // and "1e3" as "1000". A text from_chars cannot read in full goes on to be sent as plain text.
  if (kind == ParamKind::Integer && v.type() == Value::Type::Text &&
      v.asText().find_first_of(".eE") != std::string::npos) {
    // A number in a text reads as Oracle would read it into the column; anything else is the
    // server's to refuse.
    std::string_view t = v.asText();
    t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
    t.remove_suffix(t.size() - std::min(t.find_last_not_of(' ') + 1, t.size()));
    double d = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) return wholeText(d);
  }
  switch (v.type()) {
    case Value::Type::Null:
      return std::nullopt;
    case Value::Type::Integer:
      return std::to_string(v.asInteger());
    case Value::Type::Real:
      return realText(v.asReal());
    case Value::Type::Text:
      // A text parameter ends at its first NUL; the server's texts cannot hold one anyway.
      if (v.asText().find('\0') != std::string::npos)
        throw OraError(932, "inconsistent datatypes: a text holds a NUL character");
      return v.asText();
    case Value::Type::Blob: {
      // Two lowercase hex digits per byte after "\\x", the same form byteaValue reads.
      static const char* hex = "0123456789abcdef";
      std::string t = "\\x";
      t.reserve(2 + 2 * v.asBlob().size());
      for (unsigned char c : v.asBlob()) {
        t += hex[c >> 4];
        t += hex[c & 15];
      }
      return t;
    }
  }
  return std::nullopt;
}

}  // namespace ora::pg
