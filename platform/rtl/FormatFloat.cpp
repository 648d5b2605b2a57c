// FloatToStr and FormatFloat, with the separators of the format settings.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "SysUtils.h"

namespace rtl {
namespace {

// Numbers with more integer digits than 18 are written in the general form, as the platform did.
constexpr double kMaxFixed = 1e18;

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

// Significant digits and decimal exponent of a finite, non-zero |v|: v = 0.digits * 10^point.
struct Digits {
  std::string digits;
  int point = 0;
};

// precision < 0: the shortest digits that read back; otherwise that many significant digits.
Digits ToDigits(double a, int precision) {
  char buf[64];
  const auto r =
      precision < 0
          ? std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific)
          : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision - 1);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  const auto e = s.find('e');
  Digits d;
  for (char c : s.substr(0, e))
    if (c != '.') d.digits += c;
  int exp = 0;
  std::string_view es = s.substr(e + 1);
  if (!es.empty() && es[0] == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp);
  d.point = exp + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// |v| rounded half away from zero to `decimals` places, from its first 15 significant digits
// (so 2.675 rounds to 2.68 as the user typed it, not as the binary value lies below it).
struct Fixed {
  std::string intDigits;   // without leading zeros; empty for zero
  std::string fracDigits;  // exactly `decimals` digits
};

Fixed ToFixed(double a, int decimals) {
  Fixed f;
  if (a == 0) {
    f.fracDigits.assign(static_cast<std::size_t>(decimals), '0');
    return f;
  }
  Digits d = ToDigits(a, 15);
  int keep = d.point + decimals;
  if (keep < 0) {
    f.fracDigits.assign(static_cast<std::size_t>(decimals), '0');
    return f;
  }
  std::string& g = d.digits;
  if (keep < static_cast<int>(g.size())) {
    const bool up = g[static_cast<std::size_t>(keep)] >= '5';
    g.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && g[static_cast<std::size_t>(i)] == '9')
        g[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        g.insert(g.begin(), '1');
        ++d.point;
      } else {
        ++g[static_cast<std::size_t>(i)];
      }
    }
  } else {
    g.append(static_cast<std::size_t>(keep) - g.size(), '0');
  }
  if (d.point <= 0) {
    f.fracDigits = std::string(static_cast<std::size_t>(-d.point), '0') + g;
    f.fracDigits.resize(static_cast<std::size_t>(decimals), '0');
  } else {
    f.intDigits = g.substr(0, static_cast<std::size_t>(d.point));
    f.fracDigits = g.substr(static_cast<std::size_t>(d.point));
  }
  const auto nz = f.intDigits.find_first_not_of('0');
  f.intDigits.erase(0, nz == std::string::npos ? f.intDigits.size() : nz);
  return f;
}

// One section of a mask, read once into tokens.
struct Section {
  enum class Kind { Literal, IntDigit, FracDigit, Point };
  struct Token {
    Kind kind;
    std::string text;
  };
  std::vector<Token> tokens;
  int intCount = 0;
  int intForced = 0;
  int fracCount = 0;
  int fracForced = 0;
  bool thousands = false;
};

Section ParseSection(std::string_view m) {
  Section s;
  bool afterPoint = false;
  int firstIntZero = -1;
  auto literal = [&s](std::string_view t) {
    if (!s.tokens.empty() && s.tokens.back().kind == Section::Kind::Literal)
      s.tokens.back().text.append(t);
    else
      s.tokens.push_back({Section::Kind::Literal, std::string(t)});
  };
  for (std::size_t i = 0; i < m.size(); ++i) {
    const char c = m[i];
    if (c == '"' || c == '\'') {
      const auto close = m.find(c, i + 1);
      const auto end = close == std::string_view::npos ? m.size() : close;
      literal(m.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++s.fracCount;
        if (c == '0') s.fracForced = s.fracCount;
        s.tokens.push_back({Section::Kind::FracDigit, {}});
      } else {
        if (c == '0' && firstIntZero < 0) firstIntZero = s.intCount;
        ++s.intCount;
        s.tokens.push_back({Section::Kind::IntDigit, {}});
      }
    } else if (c == '.') {
      if (!afterPoint) s.tokens.push_back({Section::Kind::Point, {}});
      afterPoint = true;
    } else if (c == ',') {
      s.thousands = true;
    } else {
      literal(m.substr(i, 1));
    }
  }
  s.intForced = firstIntZero < 0 ? 0 : s.intCount - firstIntZero;
  return s;
}

std::vector<std::string_view> SplitSections(std::string_view f) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (quote != 0) {
      if (f[i] == quote) quote = 0;
    } else if (f[i] == '"' || f[i] == '\'') {
      quote = f[i];
    } else if (f[i] == ';' && out.size() < 2) {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(f.substr(start));
  return out;
}

struct Rounded {
  Fixed fixed;
  bool zero = false;
};

Rounded RoundFor(const Section& s, double a) {
  Rounded r{ToFixed(a, s.fracCount)};
  r.zero =
      r.fixed.intDigits.empty() && r.fixed.fracDigits.find_first_not_of('0') == std::string::npos;
  return r;
}

std::string Render(const Section& s, Fixed f, bool minus) {
  const TFormatSettings& fs = FormatSettings();
  std::string& intD = f.intDigits;
  if (static_cast<int>(intD.size()) < s.intForced)
    intD.insert(0, static_cast<std::size_t>(s.intForced) - intD.size(), '0');
  std::string& fracD = f.fracDigits;
  while (static_cast<int>(fracD.size()) > s.fracForced && fracD.back() == '0') fracD.pop_back();

  const int n = static_cast<int>(intD.size());
  const int p = s.intCount;
  std::string out;
  if (minus) out += '-';
  auto intDigits = [&](int from, int to) {
    for (int j = from; j < to; ++j) {
      out += intD[static_cast<std::size_t>(j)];
      const int left = n - 1 - j;
      if (s.thousands && left > 0 && left % 3 == 0) out += fs.ThousandSeparator;
    }
  };
  int intK = 0;
  int fracK = 0;
  for (const auto& t : s.tokens) {
    switch (t.kind) {
      case Section::Kind::Literal:
        out += t.text;
        break;
      case Section::Kind::IntDigit: {
        // Digits beyond the placeholders all go to the first one.
        const int from = intK == 0 ? 0 : std::max(0, n - p + intK);
        intDigits(from, std::max(0, n - p + intK + 1));
        ++intK;
        break;
      }
      case Section::Kind::Point:
        if (p == 0) intDigits(0, n);
        if (!fracD.empty()) out += fs.DecimalSeparator;
        break;
      case Section::Kind::FracDigit:
        if (fracK < static_cast<int>(fracD.size())) out += fracD[static_cast<std::size_t>(fracK)];
        ++fracK;
        break;
    }
  }
  return out;
}

}  // namespace

std::string FloatToStr(double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0) return "0";
  const char dec = FormatSettings().DecimalSeparator;
  const Digits d = ToDigits(std::fabs(v), -1);
  std::string out = v < 0 ? "-" : "";
  const int len = static_cast<int>(d.digits.size());
  if (d.point > 15 || d.point < -4) {
    out += d.digits[0];
    if (len > 1) {
      out += dec;
      out.append(d.digits, 1);
    }
    out += 'E';
    out += std::to_string(d.point - 1);
  } else if (d.point <= 0) {
    out += '0';
    out += dec;
    out.append(static_cast<std::size_t>(-d.point), '0');
    out += d.digits;
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(std::min(len, d.point)));
    if (d.point > len) out.append(static_cast<std::size_t>(d.point - len), '0');
    if (len > d.point) {
      out += dec;
      out.append(d.digits, static_cast<std::size_t>(d.point));
    }
  }
  return out;
}

std::string FormatFloat(std::string_view format, double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (format.empty()) return FloatToStr(v);
  const double a = std::fabs(v);
  if (a >= kMaxFixed) return FloatToStr(v);

  const auto parts = SplitSections(format);
  const Section positive = ParseSection(parts[0]);
  const bool negative = v < 0;
  // A negative section of its own writes the number without the minus sign.
  const bool ownNegative = negative && parts.size() > 1 && !parts[1].empty();
  const Section section = ownNegative ? ParseSection(parts[1]) : positive;
  Rounded r = RoundFor(section, a);
  if (r.zero) {
    // What rounds to zero is zero: the zero section if there is one, and never "-0,00".
    if (parts.size() > 2 && !parts[2].empty()) {
      const Section zero = ParseSection(parts[2]);
      return Render(zero, RoundFor(zero, 0).fixed, false);
    }
    return Render(positive, RoundFor(positive, 0).fixed, false);
  }
  return Render(section, std::move(r.fixed), negative && !ownNegative);
}

}  // namespace rtl
