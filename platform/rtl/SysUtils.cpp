#include "SysUtils.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "Utf8.h"

namespace rtl {

void Abort() {
  throw EAbort();
}

TFormatSettings& FormatSettings() {
  // A plain function-local static: each plug-in that links this library gets its own.
  static TFormatSettings settings;
  return settings;
}

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Quoted(std::string_view s) {
  std::string m = "'";
  m.append(s);
  m += '\'';
  return m;
}

template <typename Fold>
std::string FoldCase(std::string_view s, Fold fold) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) utf8::Append(out, fold(utf8::Next(s, i)));
  return out;
}

}  // namespace

std::string Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string UpperCase(std::string_view s) {
  return FoldCase(s, utf8::ToUpper);
}
std::string LowerCase(std::string_view s) {
  return FoldCase(s, utf8::ToLower);
}
bool SameText(std::string_view a, std::string_view b) {
  return utf8::CompareNoCase(a, b) == 0;
}
int CompareText(std::string_view a, std::string_view b) {
  return utf8::CompareNoCase(a, b);
}

int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  const auto p = s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t start = 0;
  for (auto p = s.find(from); p != std::string_view::npos; p = s.find(from, start)) {
    out.append(s.substr(start, p - start));
    out.append(to);
    start = p + from.size();
  }
  out.append(s.substr(start));
  return out;
}

std::string ExecutableFileName() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ExecutableDirectory() {
  const std::string exe = ExecutableFileName();
  return exe.empty() ? exe : std::filesystem::path(exe).parent_path().string();
}

std::string IntToStr(std::int64_t v) {
  return std::to_string(v);
}

bool TryStrToInt(std::string_view s, std::int64_t& v) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  s = s.substr(b, e - b);
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  // Read the magnitude unsigned so that the most negative value fits.
  std::uint64_t mag = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), mag, base);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (mag > kMax + 1) return false;
    v = mag == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                        : -static_cast<std::int64_t>(mag);
  } else {
    if (mag > kMax) return false;
    v = static_cast<std::int64_t>(mag);
  }
  return true;
}

std::int64_t StrToInt(std::string_view s) {
  std::int64_t v = 0;
  if (!TryStrToInt(s, v)) throw EConvertError(Quoted(s) + " is not a valid integer value");
  return v;
}

std::int64_t StrToIntDef(std::string_view s, std::int64_t def) {
  std::int64_t v = 0;
  return TryStrToInt(s, v) ? v : def;
}

bool TryStrToFloat(std::string_view s, double& v) {
  const char dec = FormatSettings().DecimalSeparator;
  std::size_t i = 0;
  std::size_t e = s.size();
  while (i < e && IsBlank(s[i])) ++i;
  while (e > i && IsBlank(s[e - 1])) --e;
  // Rebuild the number in the form from_chars reads; anything else (a thousands separator, a
  // '.' where ',' is the decimal separator) makes the text invalid rather than misread.
  std::string buf;
  if (i < e && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-') buf += '-';
    ++i;
  }
  int digits = 0;
  for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) buf += s[i];
  if (i < e && s[i] == dec) {
    buf += '.';
    for (++i; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) buf += s[i];
  }
  if (digits == 0) return false;
  if (i < e && (s[i] == 'e' || s[i] == 'E')) {
    buf += 'e';
    ++i;
    if (i < e && (s[i] == '-' || s[i] == '+')) buf += s[i++];
    int expDigits = 0;
    for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) buf += s[i];
    if (expDigits == 0) return false;
  }
  if (i != e) return false;
  double r = 0;
  const auto [p, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), r);
  if (ec != std::errc() || p != buf.data() + buf.size()) return false;
  v = r;
  return true;
}

double StrToFloat(std::string_view s) {
  double v = 0;
  if (!TryStrToFloat(s, v)) throw EConvertError(Quoted(s) + " is not a valid floating point value");
  return v;
}

double StrToFloatDef(std::string_view s, double def) {
  double v = 0;
  return TryStrToFloat(s, v) ? v : def;
}

}  // namespace rtl
