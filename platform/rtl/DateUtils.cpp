// TDateTime: days since 30/12/1899, the time of day as the fraction.
#include "DateUtils.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "SysUtils.h"

namespace rtl {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// Days from 01/01/1970 back to the TDateTime epoch 30/12/1899.
constexpr std::int64_t kEpochShift = 25569;

// Days since 01/01/1970 of a date in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// The day and the milliseconds of the time. As the platform had it, the date is the truncated
// value and the time its fraction without sign; a time that rounds to 24:00 is the next day.
struct Split {
  std::int64_t day;
  std::int64_t ms;
};

Split SplitDateTime(TDateTime d) {
  const double whole = std::trunc(d);
  Split s{static_cast<std::int64_t>(whole),
          static_cast<std::int64_t>(std::llround(std::fabs(d - whole) * kMsPerDay))};
  if (s.ms >= kMsPerDay) {
    ++s.day;
    s.ms = 0;
  }
  return s;
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return s;
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

void Format(std::string& out, const std::string& f, TDateTime d, int depth) {
  const TFormatSettings& fs = FormatSettings();
  int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
  DecodeDate(d, year, month, day);
  DecodeTime(d, hour, min, sec, msec);
  char last = 0;  // the last letter token, for "m" after "h" meaning minutes
  for (std::size_t i = 0; i < f.size();) {
    const char c = Lower(f[i]);
    std::size_t run = 1;
    while (i + run < f.size() && Lower(f[i + run]) == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case '"':
      case '\'': {
        const auto close = f.find(f[i], i + 1);
        const auto end = close == std::string::npos ? f.size() : close;
        out.append(f, i + 1, end - i - 1);
        i = end + 1;
        continue;
      }
      case 'd':
        if (n == 1 || n == 2)
          out += Pad(day, n);
        else if (n == 3)
          out += fs.ShortDayNames[static_cast<std::size_t>(DayOfWeek(d) - 1)];
        else if (n == 4)
          out += fs.LongDayNames[static_cast<std::size_t>(DayOfWeek(d) - 1)];
        else if (depth < 2)
          Format(out, n == 5 ? fs.ShortDateFormat : fs.LongDateFormat, d, depth + 1);
        break;
      case 'm':
        if (last == 'h')
          out += Pad(min, n >= 2 ? 2 : 1);
        else if (n <= 2)
          out += Pad(month, n);
        else if (n == 3)
          out += fs.ShortMonthNames[static_cast<std::size_t>(month - 1)];
        else
          out += fs.LongMonthNames[static_cast<std::size_t>(month - 1)];
        break;
      case 'y':
        out += n <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
        break;
      case 'h':
        out += Pad(hour, n >= 2 ? 2 : 1);
        break;
      case 'n':
        out += Pad(min, n >= 2 ? 2 : 1);
        break;
      case 's':
        out += Pad(sec, n >= 2 ? 2 : 1);
        break;
      case 'z':
        out += Pad(msec, n >= 3 ? 3 : 1);
        break;
      case 't':
        if (depth < 2) Format(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, d, depth + 1);
        break;
      case 'c':
        if (depth < 2) {
          Format(out, fs.ShortDateFormat, d, depth + 1);
          if (SplitDateTime(d).ms != 0) {
            out += ' ';
            Format(out, fs.LongTimeFormat, d, depth + 1);
          }
        }
        break;
      case '/':
        out.append(run, fs.DateSeparator);
        break;
      case ':':
        out.append(run, fs.TimeSeparator);
        break;
      default:
        out.append(f, i, run);
        break;
    }
    if (c >= 'a' && c <= 'z') last = c;
    i += run;
  }
}

// A text cursor over what the user typed.
struct Scanner {
  const std::string& s;
  std::size_t i = 0;

  void SkipBlanks() {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  }
  bool Char(char c) {
    SkipBlanks();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Up to 9 digits; `len` gets how many were read.
  bool Number(int& v, int& len) {
    SkipBlanks();
    v = 0;
    len = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && len < 9) {
      v = v * 10 + (s[i++] - '0');
      ++len;
    }
    return len > 0;
  }
  bool AtEnd() {
    SkipBlanks();
    return i == s.size();
  }
};

int CurrentYear() {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date(), y, m, d);
  return y;
}

bool ScanDate(Scanner& sc, TDateTime& out) {
  const TFormatSettings& fs = FormatSettings();
  // The order of day, month and year follows the short date format.
  std::string order;
  for (char c : fs.ShortDateFormat) {
    const char l = Lower(c);
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  if (order.size() != 3) order = "dmy";
  int v[3] = {0, 0, 0};
  int len[3] = {0, 0, 0};
  if (!sc.Number(v[0], len[0]) || !sc.Char(fs.DateSeparator) || !sc.Number(v[1], len[1]))
    return false;
  int parts = 2;
  if (sc.Char(fs.DateSeparator)) {
    if (!sc.Number(v[2], len[2])) return false;
    parts = 3;
  }
  int year = 0, month = 0, day = 0;
  int yearLen = 4;
  if (parts == 2) {
    // Day and month alone: the current year.
    const std::string dm = order.substr(0, order.find('y')) + order.substr(order.find('y') + 1);
    (dm[0] == 'd' ? day : month) = v[0];
    (dm[0] == 'd' ? month : day) = v[1];
    year = CurrentYear();
  } else {
    for (int k = 0; k < 3; ++k) {
      if (order[static_cast<std::size_t>(k)] == 'd')
        day = v[k];
      else if (order[static_cast<std::size_t>(k)] == 'm')
        month = v[k];
      else {
        year = v[k];
        yearLen = len[k];
      }
    }
  }
  if (yearLen <= 2) {
    const int base = CurrentYear() - fs.TwoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && year < base) year += 100;
  }
  return TryEncodeDate(year, month, day, out);
}

bool ScanTime(Scanner& sc, TDateTime& out) {
  const char sep = FormatSettings().TimeSeparator;
  int h = 0, m = 0, s = 0, ms = 0, len = 0;
  if (!sc.Number(h, len) || !sc.Char(sep) || !sc.Number(m, len)) return false;
  if (sc.Char(sep)) {
    if (!sc.Number(s, len)) return false;
    if (sc.Char('.')) {
      if (!sc.Number(ms, len) || len > 3) return false;
      while (len++ < 3) ms *= 10;
    }
  }
  return TryEncodeTime(h, m, s, ms, out);
}

}  // namespace

bool IsLeapYear(int y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& d) {
  if (year < 1 || year > 9999 || day < 1 || day > DaysInAMonth(year, month)) return false;
  d = static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochShift);
  return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& t) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    return false;
  t = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d))
    throw EConvertError("Invalid date: day " + std::to_string(day) + ", month " +
                        std::to_string(month) + ", year " + std::to_string(year));
  return d;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime t = 0;
  if (!TryEncodeTime(hour, min, sec, msec, t))
    throw EConvertError("Invalid time: " + Pad(hour, 2) + ":" + Pad(min, 2) + ":" + Pad(sec, 2) +
                        "." + Pad(msec, 3));
  return t;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  // Add the time without sign for dates before the epoch, as DecodeTime reads it back.
  const TDateTime d = EncodeDate(year, month, day);
  const TDateTime t = EncodeTime(hour, min, sec, msec);
  return d < 0 ? d - t : d + t;
}

void DecodeDate(TDateTime d, int& year, int& month, int& day) {
  CivilFromDays(SplitDateTime(d).day - kEpochShift, year, month, day);
}

void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec) {
  const std::int64_t ms = SplitDateTime(d).ms;
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime d) {
  // 30/12/1899 was a Saturday.
  const std::int64_t k = (SplitDateTime(d).day + 6) % 7;
  return static_cast<int>(k < 0 ? k + 7 : k) + 1;
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec, static_cast<int>(ms.count()));
}

TDateTime Date() {
  return std::trunc(Now());
}

std::string FormatDateTime(const std::string& format, TDateTime d) {
  std::string out;
  Format(out, format, d, 0);
  return out;
}

std::string DateToStr(TDateTime d) {
  return FormatDateTime(FormatSettings().ShortDateFormat, d);
}
std::string TimeToStr(TDateTime d) {
  return FormatDateTime(FormatSettings().LongTimeFormat, d);
}
std::string DateTimeToStr(TDateTime d) {
  return FormatDateTime("c", d);
}

bool TryStrToDate(const std::string& s, TDateTime& d) {
  Scanner sc{s};
  TDateTime v = 0;
  if (!ScanDate(sc, v) || !sc.AtEnd()) return false;
  d = v;
  return true;
}

bool TryStrToTime(const std::string& s, TDateTime& t) {
  Scanner sc{s};
  TDateTime v = 0;
  if (!ScanTime(sc, v) || !sc.AtEnd()) return false;
  t = v;
  return true;
}

bool TryStrToDateTime(const std::string& s, TDateTime& d) {
  Scanner sc{s};
  TDateTime date = 0;
  TDateTime time = 0;
  if (ScanDate(sc, date)) {
    if (!sc.AtEnd() && !ScanTime(sc, time)) return false;
  } else {
    // A time alone is a time on the epoch day.
    sc.i = 0;
    if (!ScanTime(sc, time)) return false;
  }
  if (!sc.AtEnd()) return false;
  d = date < 0 ? date - time : date + time;
  return true;
}

TDateTime StrToDate(const std::string& s) {
  TDateTime d = 0;
  if (!TryStrToDate(s, d)) throw EConvertError(Quoted(s) + " is not a valid date");
  return d;
}

TDateTime StrToTime(const std::string& s) {
  TDateTime t = 0;
  if (!TryStrToTime(s, t)) throw EConvertError(Quoted(s) + " is not a valid time");
  return t;
}

TDateTime StrToDateTime(const std::string& s) {
  TDateTime d = 0;
  if (!TryStrToDateTime(s, d)) throw EConvertError(Quoted(s) + " is not a valid date and time");
  return d;
}

}  // namespace rtl
