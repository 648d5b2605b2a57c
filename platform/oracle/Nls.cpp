#include "Nls.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "DateFormat.h"
#include "Ora.h"
#include "Unicode.h"

namespace ora::detail {

Nls nlsOf(const SessionState& state) {
  Nls n;
  n.language = &languageNamed("");
  for (const auto& [k, v] : state.items) {
    if (v.type() != Value::Type::Text) continue;
    if (k == session::kNlsNumericCharacters && v.asText().size() >= 2) {
      n.decimal = v.asText()[0];
      n.group = v.asText()[1];
    } else if (k == session::kNlsDateFormat) {
      n.dateFormat = v.asText();
    } else if (k == session::kNlsLanguage) {
      n.language = &languageNamed(v.asText());
    }
  }
  return n;
}

std::optional<std::string> numberText(std::string_view t, const Nls& nls) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  if (t.empty()) return std::nullopt;
  std::string buf;
  buf.reserve(t.size());
  bool digits = false, point = false, exp = false, expDigits = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      expDigits = exp;
      buf += c;
    } else if ((c == '+' || c == '-') &&
               (i == 0 || (exp && (t[i - 1] == 'e' || t[i - 1] == 'E')))) {
      buf += c;
    } else if (!point && !exp && (c == nls.decimal || (c == '.' && nls.group != '.'))) {
      point = true;
      buf += '.';
    } else if (!exp && digits && (c == 'e' || c == 'E')) {
      exp = true;
      buf += 'e';
    } else {
      return std::nullopt;
    }
  }
  if (!digits || (exp && !expDigits)) return std::nullopt;
  return buf;
}

std::optional<double> parseNumber(std::string_view t, const Nls& nls) {
  const std::optional<std::string> buf = numberText(t, nls);
  if (!buf) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(buf->c_str(), &end);
  if (end != buf->c_str() + buf->size()) return std::nullopt;
  return v;
}

double nlsDate(std::string_view t, const Nls& nls, double clockOffset) {
  try {
    return parseDate(t, nls.dateFormat, *nls.language, clockOffset);
  } catch (const OraError&) {
    if (t.size() <= 10) throw;
    // a date with its time in the usual form
    return parseDate(t, "DD/MM/YYYY HH24:MI:SS", *nls.language, clockOffset);
  }
}

// Digits and a decimal exponent ("12345", 19: 1.2345e19) written out in full, as Oracle writes a
// number of up to 40 characters.
static std::string positional(bool negative, std::string digits, int exp, char decimal) {
  std::string s;
  if (exp >= static_cast<int>(digits.size()) - 1) {
    s = digits + std::string(static_cast<size_t>(exp + 1) - digits.size(), '0');
  } else if (exp >= 0) {
    s = digits.substr(0, static_cast<size_t>(exp) + 1) + decimal +
        digits.substr(static_cast<size_t>(exp) + 1);
  } else {
    s = decimal + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  return negative ? "-" + s : s;
}

std::string formatNumber(double v, const Nls& nls) {
  char buf[64];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  if (std::isfinite(v) && std::fabs(v) < 1e40 && std::fabs(v) >= 1e-30) {
    // A whole number beyond 64 bits has the digits a double holds (the shortest that read back
    // the same); a fraction fifteen significant ones, as everywhere else.
    bool whole = v == std::floor(v);
    char* end =
        whole
            ? std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific).ptr
            : buf + std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string sci(buf, end);
    size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + (e > 2 ? sci.substr(2, e - 2) : "");
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return positional(v < 0, digits, std::atoi(sci.c_str() + e + 1), nls.decimal);
  }
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = nls.decimal;
  if (s.rfind("0.", 0) == 0 || s.rfind(std::string("0") + nls.decimal, 0) == 0) s.erase(0, 1);
  if (s.rfind(std::string("-0") + nls.decimal, 0) == 0) s.erase(1, 1);
  return s;
}

std::string formatNumberMask(double v, std::string_view fmt, const Nls& nls) {
  std::string f = utf8Upper(fmt);
  bool fm = f.rfind("FM", 0) == 0;
  if (fm) f.erase(0, 2);
  size_t dec = f.find_first_of("D.");
  int scale = 0;
  if (dec != std::string::npos)
    for (size_t i = dec + 1; i < f.size(); ++i) scale += (f[i] == '9' || f[i] == '0');
  std::string intMask = f.substr(0, dec);
  int intDigits = 0;
  for (char c : intMask) intDigits += (c == '9' || c == '0');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", scale, std::fabs(v));
  std::string num = buf;
  size_t p = num.find('.');
  std::string ip = num.substr(0, p), fp = p == std::string::npos ? "" : num.substr(p + 1);
  if (ip == "0" && intMask.find('0') == std::string::npos && !fp.empty()) ip.clear();
  if (static_cast<int>(ip.size()) > intDigits) return std::string(f.size() + 1, '#');
  // Fill the integer mask from the right so group separators fall between the right digits.
  std::string out;
  int k = static_cast<int>(ip.size()) - 1;
  for (int i = static_cast<int>(intMask.size()) - 1; i >= 0; --i) {
    char m = intMask[i];
    if (m == '9' || m == '0') {
      if (k >= 0)
        out.insert(out.begin(), ip[k--]);
      else if (m == '0')
        out.insert(out.begin(), '0');
      else if (!fm)
        out.insert(out.begin(), ' ');
    } else if (m == 'G' || m == ',') {
      if (k >= 0)
        out.insert(out.begin(), m == 'G' ? nls.group : ',');
      else if (!fm)
        out.insert(out.begin(), ' ');
    }
  }
  if (v < 0)
    out.insert(
        out.find_first_not_of(' ') == std::string::npos ? out.size() : out.find_first_not_of(' '),
        "-");
  else if (!fm)
    out.insert(out.begin(), ' ');
  if (dec != std::string::npos) {
    out += f[dec] == 'D' ? nls.decimal : '.';
    out += fp;
  }
  return out;
}

// --- dates ------------------------------------------------------------------------------------

static long long daysFromCivilInt(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;  // days since 1970-01-01
}

static const long long kEpoch1899 = daysFromCivilInt(1899, 12, 30);

double daysFromCivil(int y, int m, int d) {
  return static_cast<double>(daysFromCivilInt(y, m, d) - kEpoch1899);
}

// Years are counted as astronomers count them: year 0 is Oracle's year -1 (1 BC), so month and
// day arithmetic runs straight through; Oracle's first day, 1 January 4712 BC, is in year -4711.
double checkedDate(double days) {
  static const double first = daysFromCivil(-4711, 1, 1), end = daysFromCivil(10000, 1, 1);
  if (!(days >= first && days < end))
    throw OraError(1841, "(full) year must be between -4713 and +9999, and not be 0");
  return days;
}

void civilFromDays(double days, int& y, int& m, int& d, int& hh, int& mi, int& ss) {
  double whole = std::floor(days);
  long long secs = std::llround((days - whole) * 86400.0);
  if (secs >= 86400) {
    whole += 1;
    secs -= 86400;
  }
  long long z = static_cast<long long>(whole) + kEpoch1899 + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long yy = static_cast<long long>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
  hh = static_cast<int>(secs / 3600);
  mi = static_cast<int>(secs / 60 % 60);
  ss = static_cast<int>(secs % 60);
}

double localNow(double offsetSeconds) {
  std::time_t t = std::time(nullptr) + static_cast<std::time_t>(std::llround(offsetSeconds));
  std::tm tm{};
  localtime_r(&t, &tm);
  return daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
         (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

}  // namespace ora::detail
