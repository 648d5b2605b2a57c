#include "Nls.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Ora.h"
#include "Unicode.h"

namespace ora::detail {

Nls nlsOf(const SessionState& state) {
  Nls n;
  for (const auto& [k, v] : state.items) {
    if (v.type() != Value::Type::Text) continue;
    if (k == session::kNlsNumericCharacters && v.asText().size() >= 2) {
      n.decimal = v.asText()[0];
      n.group = v.asText()[1];
    } else if (k == session::kNlsDateFormat) {
      n.dateFormat = v.asText();
    }
  }
  return n;
}

std::optional<double> parseNumber(std::string_view t, const Nls& nls) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  if (t.empty()) return std::nullopt;
  std::string buf;
  buf.reserve(t.size());
  bool digits = false, point = false, exp = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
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
  if (!digits) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(buf.c_str(), &end);
  if (end != buf.c_str() + buf.size()) return std::nullopt;
  return v;
}

std::string formatNumber(double v, const Nls& nls) {
  char buf[64];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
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

namespace {

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The mask elements, longest first so "HH24" wins over "HH".
const char* const kElements[] = {"YYYY", "RRRR", "HH24", "HH12", "MON", "YY", "RR",
                                 "DD",   "MM",   "HH",   "MI",   "SS",  "AM", "PM"};

const char* elementAt(std::string_view f, size_t i) {
  for (const char* e : kElements) {
    std::string_view ev(e);
    if (f.substr(i, ev.size()) == ev) return e;
  }
  return nullptr;
}

int readInt(std::string_view t, size_t& i, int maxDigits) {
  int v = 0, n = 0;
  while (i < t.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(t[i]))) {
    v = v * 10 + (t[i++] - '0');
    ++n;
  }
  if (n == 0)
    throw OraError(1858, "a non-numeric character was found where a numeric was expected");
  return v;
}

}  // namespace

double parseDate(std::string_view text, std::string_view fmtIn) {
  std::string f = utf8Upper(fmtIn);
  int y = 0, m = 1, d = 1, hh = 0, mi = 0, ss = 0;
  bool pm = false, ampm = false;
  size_t i = 0, fi = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  while (fi < f.size()) {
    const char* e = elementAt(f, fi);
    if (!e) {
      if (f[fi] == '"') {  // quoted literal text in the mask
        size_t end = f.find('"', fi + 1);
        size_t len = (end == std::string::npos ? f.size() : end) - fi - 1;
        i += len;
        fi += len + 2;
        continue;
      }
      if (i < text.size() && !std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
      ++fi;
      continue;
    }
    std::string_view ev(e);
    fi += ev.size();
    if (ev == "YYYY" || ev == "RRRR") {
      y = readInt(text, i, 4);
    } else if (ev == "YY" || ev == "RR") {
      size_t from = i;
      y = readInt(text, i, 4);
      if (i - from <= 2) y += (ev == "RR" && y >= 50) ? 1900 : 2000;
    } else if (ev == "MM") {
      m = readInt(text, i, 2);
    } else if (ev == "DD") {
      d = readInt(text, i, 2);
    } else if (ev == "HH24") {
      hh = readInt(text, i, 2);
    } else if (ev == "HH" || ev == "HH12") {
      hh = readInt(text, i, 2);
      ampm = true;
    } else if (ev == "MI") {
      mi = readInt(text, i, 2);
    } else if (ev == "SS") {
      ss = readInt(text, i, 2);
    } else if (ev == "MON") {
      std::string mon = utf8Upper(text.substr(i, 3));
      int k = 0;
      while (k < 12 && mon != kMonths[k]) ++k;
      if (k == 12) throw OraError(1843, "not a valid month");
      m = k + 1;
      i += 3;
    } else {  // AM / PM
      std::string mer = utf8Upper(text.substr(i, 2));
      pm = mer == "PM";
      i += 2;
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) throw OraError(1861, "literal does not match format string");
  if (y == 0) checkedDate(HUGE_VAL);  // Oracle has no year 0
  if (m < 1 || m > 12) throw OraError(1843, "not a valid month");
  static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d < 1 || d > mdays[m - 1] || (m == 2 && d == 29 && !leap))
    throw OraError(1847, "day of month must be between 1 and last day of month");
  if (ampm && pm && hh < 12) hh += 12;
  if (ampm && !pm && hh == 12) hh = 0;
  if (hh > 23 || mi > 59 || ss > 59) throw OraError(1850, "hour must be between 0 and 23");
  return daysFromCivil(y, m, d) + (hh * 3600 + mi * 60 + ss) / 86400.0;
}

std::string formatDate(double days, std::string_view fmtIn) {
  std::string f = utf8Upper(fmtIn);
  int y, m, d, hh, mi, ss;
  civilFromDays(days, y, m, d, hh, mi, ss);
  if (y < 1) y = 1 - y;  // a year before Christ shows its number without a sign, as YYYY does
  std::string out;
  char buf[16];
  for (size_t fi = 0; fi < f.size();) {
    const char* e = elementAt(f, fi);
    if (!e) {
      if (f[fi] == '"') {
        size_t end = f.find('"', fi + 1);
        if (end == std::string::npos) end = f.size();
        out.append(fmtIn.substr(fi + 1, end - fi - 1));
        fi = end + 1;
        continue;
      }
      out += fmtIn[fi++];
      continue;
    }
    std::string_view ev(e);
    fi += ev.size();
    if (ev == "YYYY" || ev == "RRRR")
      std::snprintf(buf, sizeof buf, "%04d", y);
    else if (ev == "YY" || ev == "RR")
      std::snprintf(buf, sizeof buf, "%02d", y % 100);
    else if (ev == "MM")
      std::snprintf(buf, sizeof buf, "%02d", m);
    else if (ev == "DD")
      std::snprintf(buf, sizeof buf, "%02d", d);
    else if (ev == "HH24")
      std::snprintf(buf, sizeof buf, "%02d", hh);
    else if (ev == "HH" || ev == "HH12")
      std::snprintf(buf, sizeof buf, "%02d", hh % 12 == 0 ? 12 : hh % 12);
    else if (ev == "MI")
      std::snprintf(buf, sizeof buf, "%02d", mi);
    else if (ev == "SS")
      std::snprintf(buf, sizeof buf, "%02d", ss);
    else if (ev == "MON")
      std::snprintf(buf, sizeof buf, "%s", kMonths[m - 1]);
    else
      std::snprintf(buf, sizeof buf, "%s", hh < 12 ? "AM" : "PM");
    out += buf;
  }
  return out;
}

}  // namespace ora::detail
