#include "DateFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Nls.h"
#include "Ora.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

const Language kAmerican{
    "AMERICAN",
    {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
     "OCTOBER", "NOVEMBER", "DECEMBER"},
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
    {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
    {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"},
};

const Language kBrazilian{
    "BRAZILIAN PORTUGUESE",
    {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
     "OUTUBRO", "NOVEMBRO", "DEZEMBRO"},
    {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
    {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
     "SÁBADO"},
    {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"},
};

[[noreturn]] void notRecognized() {
  throw OraError(1821, "date format not recognized");
}

// --- the model's elements ---------------------------------------------------------------------

enum class El {
  Literal,
  FM,
  FX,
  AD,
  ADDot,
  AM,
  AMDot,
  CC,
  SCC,
  D,
  DAY,
  DD,
  DDD,
  DL,
  DS,
  DY,
  HH,
  HH12,
  HH24,
  I,
  IW,
  IY,
  IYY,
  IYYY,
  J,
  MI,
  MM,
  MON,
  MONTH,
  Q,
  RM,
  RR,
  RRRR,
  SS,
  SSSSS,
  TS,
  W,
  WW,
  X,
  Y,
  YCOMMA,
  YEAR,
  SYEAR,
  YY,
  YYY,
  YYYY,
  SYYYY,
  Refused,  // an element of timestamps or other calendars: none for a DATE
};

struct Spec {
  const char* name;
  El el;
  bool numeric;  // takes the TH and SP suffixes
};

// BC and PM are the same elements as AD and AM: they print the date's own era and meridian.
const Spec kSpecs[] = {
    {"A.D.", El::ADDot, false},  {"B.C.", El::ADDot, false},  {"A.M.", El::AMDot, false},
    {"P.M.", El::AMDot, false},  {"Y,YYY", El::YCOMMA, true}, {"AD", El::AD, false},
    {"BC", El::AD, false},       {"AM", El::AM, false},       {"PM", El::AM, false},
    {"CC", El::CC, true},        {"SCC", El::SCC, true},      {"D", El::D, true},
    {"DAY", El::DAY, false},     {"DD", El::DD, true},        {"DDD", El::DDD, true},
    {"DL", El::DL, false},       {"DS", El::DS, false},       {"DY", El::DY, false},
    {"E", El::Refused, false},   {"EE", El::Refused, false},  {"FF", El::Refused, false},
    {"FM", El::FM, false},       {"FX", El::FX, false},       {"HH", El::HH, true},
    {"HH12", El::HH12, true},    {"HH24", El::HH24, true},    {"I", El::I, true},
    {"IW", El::IW, true},        {"IY", El::IY, true},        {"IYY", El::IYY, true},
    {"IYYY", El::IYYY, true},    {"J", El::J, true},          {"MI", El::MI, true},
    {"MM", El::MM, true},        {"MON", El::MON, false},     {"MONTH", El::MONTH, false},
    {"Q", El::Q, true},          {"RM", El::RM, false},       {"RR", El::RR, true},
    {"RRRR", El::RRRR, true},    {"SS", El::SS, true},        {"SSSSS", El::SSSSS, true},
    {"TS", El::TS, false},       {"TZD", El::Refused, false}, {"TZH", El::Refused, false},
    {"TZM", El::Refused, false}, {"TZR", El::Refused, false}, {"W", El::W, true},
    {"WW", El::WW, true},        {"X", El::X, false},         {"Y", El::Y, true},
    {"YEAR", El::YEAR, false},   {"SYEAR", El::SYEAR, false}, {"YY", El::YY, true},
    {"YYY", El::YYY, true},      {"YYYY", El::YYYY, true},    {"SYYYY", El::SYYYY, true},
};

struct Item {
  El el = El::Literal;
  std::string text;  // a literal's text, or the element as written (its letter case)
  bool quoted = false;
  bool fm = false;  // fill mode in effect
  bool fx = false;
  bool th = false, thUpper = true, sp = false;
};

bool matchesAt(std::string_view f, size_t i, std::string_view name) {
  if (f.size() - i < name.size()) return false;
  for (size_t k = 0; k < name.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(f[i + k])) != name[k]) return false;
  return true;
}

std::vector<Item> parseModel(std::string_view f) {
  std::vector<Item> items;
  bool fm = false, fx = false;
  for (size_t i = 0; i < f.size();) {
    unsigned char ch = static_cast<unsigned char>(f[i]);
    if (ch == '"') {
      size_t end = f.find('"', i + 1);
      if (end == std::string_view::npos) notRecognized();
      items.push_back({El::Literal, std::string(f.substr(i + 1, end - i - 1)), true});
      i = end + 1;
      continue;
    }
    if (!std::isalnum(ch)) {
      // Punctuation and blanks stand for themselves (a character of several bytes whole).
      size_t n = 1;
      while (i + n < f.size() && (static_cast<unsigned char>(f[i + n]) & 0xC0) == 0x80) ++n;
      if (!items.empty() && items.back().el == El::Literal && !items.back().quoted)
        items.back().text.append(f.substr(i, n));
      else
        items.push_back({El::Literal, std::string(f.substr(i, n))});
      i += n;
      continue;
    }
    const Spec* best = nullptr;
    for (const Spec& s : kSpecs) {
      size_t len = std::char_traits<char>::length(s.name);
      if ((!best || len > std::char_traits<char>::length(best->name)) && matchesAt(f, i, s.name))
        best = &s;
    }
    if (!best || best->el == El::Refused) notRecognized();
    size_t len = std::char_traits<char>::length(best->name);
    Item it{best->el, std::string(f.substr(i, len))};
    i += len;
    if (best->el == El::FM) {
      fm = !fm;
      continue;
    }
    if (best->el == El::FX) {
      fx = !fx;
      continue;
    }
    it.fm = fm;
    it.fx = fx;
    if (best->numeric) {
      for (const char* suffix : {"SPTH", "THSP", "SP", "TH"}) {
        size_t n = std::char_traits<char>::length(suffix);
        if (!matchesAt(f, i, suffix)) continue;
        it.sp = suffix[0] == 'S' || n == 4;
        it.th = suffix[0] == 'T' || n == 4;
        it.thUpper = std::isupper(static_cast<unsigned char>(f[i])) != 0;
        i += n;
        break;
      }
    }
    items.push_back(std::move(it));
  }
  return items;
}

// --- letter case --------------------------------------------------------------------------------

enum class Case { Upper, Lower, Initcap };

// Oracle's rule: a lower-case first letter gives lower case; an upper-case first letter gives
// upper case when the second letter is upper case too, else an initial capital.
Case caseOf(std::string_view written) {
  char first = 0, second = 0;
  for (char ch : written)
    if (std::isalpha(static_cast<unsigned char>(ch))) {
      if (!first)
        first = ch;
      else if (!second)
        second = ch;
    }
  if (std::islower(static_cast<unsigned char>(first))) return Case::Lower;
  if (second && std::islower(static_cast<unsigned char>(second))) return Case::Initcap;
  return Case::Upper;
}

// `upper` in the case asked; `eachWord` capitalizes every word of a spelled number.
std::string shaped(std::string_view upper, Case c, bool eachWord = false) {
  if (c == Case::Upper) return std::string(upper);
  std::string lower = utf8Lower(upper);
  if (c == Case::Lower) return lower;
  std::string out;
  bool start = true;
  for (size_t i = 0; i < lower.size();) {
    size_t n = utf8Offset(std::string_view(lower).substr(i), 1);
    std::string_view one = std::string_view(lower).substr(i, n);
    out += start ? utf8Upper(one) : std::string(one);
    start = eachWord && (one == " " || one == "-");
    i += n;
  }
  return out;
}

// --- numbers in words ---------------------------------------------------------------------------

const char* const kOnes[] = {"ZERO",    "ONE",     "TWO",       "THREE",    "FOUR",
                             "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                             "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                             "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const char* const kTens[] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                             "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

std::string spell(long long n) {
  if (n < 0) return "MINUS " + spell(-n);
  if (n < 20) return kOnes[n];
  if (n < 100) return std::string(kTens[n / 10]) + (n % 10 ? "-" + spell(n % 10) : "");
  struct Scale {
    long long size;
    const char* name;
  };
  for (Scale s : {Scale{1000000000, "BILLION"}, Scale{1000000, "MILLION"}, Scale{1000, "THOUSAND"},
                  Scale{100, "HUNDRED"}})
    if (n >= s.size)
      return spell(n / s.size) + " " + s.name + (n % s.size ? " " + spell(n % s.size) : "");
  return {};
}

// "TWENTY-ONE" -> "TWENTY-FIRST": the last word becomes an ordinal.
std::string ordinalWords(std::string s) {
  size_t cut = s.find_last_of(" -");
  std::string last = s.substr(cut == std::string::npos ? 0 : cut + 1);
  s.erase(cut == std::string::npos ? 0 : cut + 1);
  static const std::pair<const char*, const char*> kIrregular[] = {
      {"ONE", "FIRST"},    {"TWO", "SECOND"}, {"THREE", "THIRD"},   {"FIVE", "FIFTH"},
      {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"}, {"TWELVE", "TWELFTH"}};
  for (auto [word, ordinal] : kIrregular)
    if (last == word) return s + ordinal;
  if (last.back() == 'Y') return s + last.substr(0, last.size() - 1) + "IETH";
  return s + last + "TH";
}

const char* ordinalSuffix(long long n) {
  n = std::llabs(n);
  if (n % 100 >= 11 && n % 100 <= 13) return "TH";
  switch (n % 10) {
    case 1:
      return "ST";
    case 2:
      return "ND";
    case 3:
      return "RD";
    default:
      return "TH";
  }
}

// The year in words as Oracle's YEAR gives it: "TWENTY TWENTY-SIX", "TWO THOUSAND FIVE".
std::string spellYear(long long y) {
  long long hi = y / 100, lo = y % 100;
  if (y < 100) return spell(y);
  if (lo == 0) return hi % 10 == 0 ? spell(y) : spell(hi) + " HUNDRED";
  if (hi % 10 == 0 && lo < 10) return spell(y);
  return spell(hi) + " " + spell(lo);
}

// --- the calendar -------------------------------------------------------------------------------

bool isLeap(long long y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int monthDays(long long y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

struct Civil {
  int y, m, d, hh, mi, ss;
  double day;  // the date at midnight
  int doy() const { return static_cast<int>(day - daysFromCivil(y, 1, 1)) + 1; }
  int secondsOfDay() const { return hh * 3600 + mi * 60 + ss; }
};

Civil civil(double days) {
  Civil c{};
  civilFromDays(days, c.y, c.m, c.d, c.hh, c.mi, c.ss);
  c.day = daysFromCivil(c.y, c.m, c.d);
  return c;
}

// The Monday that starts ISO year `y` (the week that holds 4 January).
double isoYearStart(int y) {
  double jan4 = daysFromCivil(y, 1, 4);
  return jan4 - (weekday(jan4) + 6) % 7;
}

int isoYear(const Civil& c) {
  if (c.day >= isoYearStart(c.y + 1)) return c.y + 1;
  if (c.day < isoYearStart(c.y)) return c.y - 1;
  return c.y;
}

// Oracle counts years from 1, with 1 BC before 1 AD; the calendar here has a year 0.
long long shownYear(int y) {
  return y > 0 ? y : 1 - static_cast<long long>(y);
}

const char* const kRoman[] = {"I",   "II",   "III", "IV", "V",  "VI",
                              "VII", "VIII", "IX",  "X",  "XI", "XII"};

size_t longest(const char* const* names, int n) {
  size_t w = 0;
  for (int i = 0; i < n; ++i) w = std::max(w, utf8Length(names[i]));
  return w;
}

std::string padded(std::string s, size_t width, bool fm) {
  size_t len = utf8Length(s);
  if (!fm && len < width) s.append(width - len, ' ');
  return s;
}

std::string digits(long long v, int width, bool fm) {
  std::string s = std::to_string(std::llabs(v));
  if (!fm && static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

// A numeric element with its suffixes: digits (zero-padded unless in fill mode), TH, SP.
std::string numeric(const Item& it, long long v, int width) {
  if (it.sp) {
    std::string words = spell(std::llabs(v));
    if (it.th) words = ordinalWords(words);
    return shaped(words, caseOf(it.text), true);
  }
  std::string s = digits(v, width, it.fm);
  if (it.th) s += it.thUpper ? ordinalSuffix(v) : utf8Lower(ordinalSuffix(v));
  return s;
}

}  // namespace

const Language& languageNamed(std::string_view nlsLanguage) {
  // Looked up for every conversion a statement makes: compared in place, without a copy.
  std::string_view br = kBrazilian.name;
  if (nlsLanguage.size() == br.size() &&
      std::equal(br.begin(), br.end(), nlsLanguage.begin(),
                 [](char x, char y) { return x == std::toupper(static_cast<unsigned char>(y)); }))
    return kBrazilian;
  return kAmerican;
}

int weekday(double days) {
  long long d = static_cast<long long>(std::floor(days));
  return static_cast<int>(((d + 6) % 7 + 7) % 7);  // 30/12/1899 was a Saturday
}

std::optional<int> weekdayNamed(std::string_view name, const Language& lang) {
  std::string u = utf8Upper(name);
  while (!u.empty() && u.back() == ' ') u.pop_back();
  for (int i = 0; i < 7; ++i)
    if (u == lang.days[i] || u == lang.daysShort[i]) return i;
  return std::nullopt;
}

std::string formatDate(double days, std::string_view fmt, const Language& lang) {
  std::vector<Item> items = parseModel(fmt);
  Civil c = civil(days);
  long long year = shownYear(c.y);
  bool bc = c.y <= 0;
  std::string out;
  for (const Item& it : items) {
    Case cs = caseOf(it.text);
    switch (it.el) {
      case El::Literal:
        out += it.text;
        break;
      case El::AD:
        out += shaped(bc ? "BC" : "AD", cs);
        break;
      case El::ADDot:
        out += shaped(bc ? "B.C." : "A.D.", cs);
        break;
      case El::AM:
        out += shaped(c.hh < 12 ? "AM" : "PM", cs);
        break;
      case El::AMDot:
        out += shaped(c.hh < 12 ? "A.M." : "P.M.", cs);
        break;
      case El::CC:
        out += numeric(it, (year - 1) / 100 + 1, 2);
        break;
      case El::SCC:
        out += (bc ? "-" : it.fm ? "" : " ") + numeric(it, (year - 1) / 100 + 1, 2);
        break;
      case El::D:
        out += numeric(it, weekday(days) + 1, 1);
        break;
      case El::DAY:
        out += padded(shaped(lang.days[weekday(days)], cs), longest(lang.days, 7), it.fm);
        break;
      case El::DY:
        out += padded(shaped(lang.daysShort[weekday(days)], cs), longest(lang.daysShort, 7), it.fm);
        break;
      case El::DD:
        out += numeric(it, c.d, 2);
        break;
      case El::DDD:
        out += numeric(it, c.doy(), 3);
        break;
      case El::DL:
        out += formatDate(days, "fmDay, Month dd, yyyy", lang);
        break;
      case El::DS:
        out += formatDate(days, "MM/DD/RRRR", lang);
        break;
      case El::TS:
        out += formatDate(days, "HH:MI:SS AM", lang);
        break;
      case El::HH:
      case El::HH12:
        out += numeric(it, c.hh % 12 == 0 ? 12 : c.hh % 12, 2);
        break;
      case El::HH24:
        out += numeric(it, c.hh, 2);
        break;
      case El::I:
        out += numeric(it, isoYear(c) % 10, 1);
        break;
      case El::IY:
        out += numeric(it, isoYear(c) % 100, 2);
        break;
      case El::IYY:
        out += numeric(it, isoYear(c) % 1000, 3);
        break;
      case El::IYYY:
        out += numeric(it, isoYear(c), 4);
        break;
      case El::IW:
        out += numeric(it, static_cast<long long>(c.day - isoYearStart(isoYear(c))) / 7 + 1, 2);
        break;
      case El::J:
        out += numeric(it, static_cast<long long>(c.day) + 2415019, 7);
        break;
      case El::MI:
        out += numeric(it, c.mi, 2);
        break;
      case El::MM:
        out += numeric(it, c.m, 2);
        break;
      case El::MON:
        out += padded(shaped(lang.monthsShort[c.m - 1], cs), longest(lang.monthsShort, 12), it.fm);
        break;
      case El::MONTH:
        out += padded(shaped(lang.months[c.m - 1], cs), longest(lang.months, 12), it.fm);
        break;
      case El::Q:
        out += numeric(it, (c.m - 1) / 3 + 1, 1);
        break;
      case El::RM:
        out += padded(shaped(kRoman[c.m - 1], cs), 4, it.fm);
        break;
      case El::SS:
        out += numeric(it, c.ss, 2);
        break;
      case El::SSSSS:
        out += numeric(it, c.secondsOfDay(), 5);
        break;
      case El::W:
        out += numeric(it, (c.d - 1) / 7 + 1, 1);
        break;
      case El::WW:
        out += numeric(it, (c.doy() - 1) / 7 + 1, 2);
        break;
      case El::X:
        out += '.';
        break;
      case El::Y:
        out += numeric(it, year % 10, 1);
        break;
      case El::YY:
      case El::RR:
        out += numeric(it, year % 100, 2);
        break;
      case El::YYY:
        out += numeric(it, year % 1000, 3);
        break;
      case El::YYYY:
      case El::RRRR:
        out += numeric(it, year, 4);
        break;
      case El::SYYYY:
        out += (bc ? "-" : it.fm ? "" : " ") + numeric(it, year, 4);
        break;
      case El::YCOMMA: {
        std::string s = digits(year, 4, it.fm);
        if (s.size() > 3) s.insert(s.size() - 3, ",");
        out += s;
        break;
      }
      case El::YEAR:
      case El::SYEAR:
        out += (it.el == El::SYEAR && bc ? "-" : "") + shaped(spellYear(year), cs, true);
        break;
      default:
        notRecognized();
    }
  }
  return out;
}

// --- TO_DATE --------------------------------------------------------------------------------

namespace {

[[noreturn]] void notNumeric() {
  throw OraError(1858, "a non-numeric character was found where a numeric was expected");
}

struct Reader {
  std::string_view t;
  size_t i = 0;

  bool atEnd() const { return i >= t.size(); }
  void skipBlanks() {
    while (i < t.size() && t[i] == ' ') ++i;
  }
  long long number(int maxDigits, bool sign = false) {
    skipBlanks();
    if (atEnd()) throw OraError(1840, "input value not long enough for date format");
    bool negative = false;
    if (sign && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    long long v = 0;
    int n = 0;
    while (i < t.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(t[i]))) {
      v = v * 10 + (t[i++] - '0');
      ++n;
    }
    if (n == 0) notNumeric();
    return negative ? -v : v;
  }
  // The longest of `names` (upper case) that the text starts with, or -1.
  int name(const char* const* names, int n) {
    int found = -1;
    size_t best = 0;
    for (int k = 0; k < n; ++k) {
      size_t chars = utf8Length(names[k]);
      size_t bytes = utf8Offset(t.substr(i), chars);
      if (bytes > best && utf8Upper(t.substr(i, bytes)) == names[k]) {
        found = k;
        best = bytes;
      }
    }
    i += best;
    return found;
  }
};

}  // namespace

double parseDate(std::string_view text, std::string_view fmt, const Language& lang,
                 double clockOffset) {
  std::vector<Item> items = parseModel(fmt);
  long long year = -1, month = -1, day = -1, dayOfYear = -1, julian = -1, hour = -1, minute = 0,
            second = 0, secondsOfDay = -1;
  bool twelve = false, pm = false, bc = false;
  auto once = [](long long& field, long long v) {
    if (field != -1) throw OraError(1810, "format code appears twice");
    field = v;
  };
  Reader r{text};
  r.skipBlanks();
  for (const Item& it : items) {
    switch (it.el) {
      case El::Literal:
        if (it.quoted) {
          r.skipBlanks();
          if (utf8Upper(r.t.substr(r.i, it.text.size())) != utf8Upper(it.text))
            throw OraError(1861, "literal does not match format string");
          r.i += it.text.size();
        } else {
          // Punctuation in the text may differ from the mask's, or be left out.
          for (size_t k = 0; k < it.text.size() && !r.atEnd(); ++k)
            if (!std::isalnum(static_cast<unsigned char>(r.t[r.i]))) ++r.i;
        }
        break;
      case El::AD:
      case El::ADDot: {
        r.skipBlanks();
        static const char* const kEras[] = {"AD", "A.D.", "BC", "B.C."};
        int k = r.name(kEras, 4);
        if (k < 0) throw OraError(1856, "BC/B.C. or AD/A.D. required");
        bc = k >= 2;
        break;
      }
      case El::AM:
      case El::AMDot: {
        r.skipBlanks();
        static const char* const kMeridians[] = {"AM", "A.M.", "PM", "P.M."};
        int k = r.name(kMeridians, 4);
        if (k < 0) throw OraError(1855, "AM/A.M. or PM/P.M. required");
        pm = k >= 2;
        twelve = true;
        break;
      }
      case El::D: {
        long long v = r.number(1);
        if (v < 1 || v > 7) throw OraError(1846, "not a valid day of the week");
        break;
      }
      case El::DAY:
      case El::DY: {
        r.skipBlanks();
        if (r.name(lang.days, 7) < 0 && r.name(lang.daysShort, 7) < 0)
          throw OraError(1846, "not a valid day of the week");
        break;
      }
      case El::DD:
        once(day, r.number(2));
        break;
      case El::DDD:
        once(dayOfYear, r.number(3));
        break;
      case El::HH:
      case El::HH12:
        once(hour, r.number(2));
        if (hour < 1 || hour > 12) throw OraError(1849, "hour must be between 1 and 12");
        twelve = true;
        break;
      case El::HH24:
        once(hour, r.number(2));
        if (hour > 23) throw OraError(1850, "hour must be between 0 and 23");
        break;
      case El::J:
        once(julian, r.number(7));
        if (julian < 1) throw OraError(1854, "julian date must be between 1 and 5373484");
        break;
      case El::MI:
        minute = r.number(2);
        if (minute > 59) throw OraError(1851, "minutes must be between 0 and 59");
        break;
      case El::SS:
        second = r.number(2);
        if (second > 59) throw OraError(1852, "seconds must be between 0 and 59");
        break;
      case El::SSSSS:
        once(secondsOfDay, r.number(5));
        if (secondsOfDay > 86399)
          throw OraError(1853, "seconds in day must be between 0 and 86399");
        break;
      case El::MM:
      case El::MON:
      case El::MONTH: {
        // Outside FX, a month by its number or by either of its names.
        r.skipBlanks();
        if (it.el == El::MM && !r.atEnd() && std::isdigit(static_cast<unsigned char>(r.t[r.i]))) {
          once(month, r.number(2));
          if (month < 1 || month > 12) throw OraError(1843, "not a valid month");
          break;
        }
        if (r.atEnd()) throw OraError(1840, "input value not long enough for date format");
        int k = r.name(lang.months, 12);
        if (k < 0) k = r.name(lang.monthsShort, 12);
        if (k < 0) throw OraError(1843, "not a valid month");
        once(month, k + 1);
        break;
      }
      case El::RM: {
        r.skipBlanks();
        int k = r.name(kRoman, 12);
        if (k < 0) throw OraError(1843, "not a valid month");
        once(month, k + 1);
        break;
      }
      case El::Y:
      case El::YY:
      case El::YYY:
      case El::RR:
      case El::YYYY:
      case El::RRRR:
      case El::SYYYY:
      case El::YCOMMA: {
        r.skipBlanks();
        size_t from = r.i;
        long long v = r.number(4, it.el == El::SYYYY);
        if (it.el == El::YCOMMA && v < 10 && r.i < r.t.size() && r.t[r.i] == ',') {
          ++r.i;
          size_t rest = r.i;
          v = v * 1000 + r.number(3);
          if (r.i - rest != 3) notNumeric();
        }
        size_t width = r.i - from;
        if (it.el == El::SYYYY && v < 0) {
          bc = true;
          v = -v;
        } else if (width <= 2 && (it.el == El::RR || it.el == El::RRRR)) {
          v += v >= 50 ? 1900 : 2000;
        } else if (width < 4 && (it.el == El::Y || it.el == El::YY || it.el == El::YYY)) {
          // The digits replace the last ones of the current year.
          int now, m, d, hh, mi, ss;
          civilFromDays(localNow(clockOffset), now, m, d, hh, mi, ss);
          long long unit = width == 1 ? 10 : width == 2 ? 100 : 1000;
          v += now - now % unit;
        }
        once(year, v);
        break;
      }
      case El::X:
        if (!r.atEnd() && r.t[r.i] == '.') ++r.i;
        break;
      default:
        throw OraError(1820, "format code cannot appear in date input format");
    }
    if (it.sp) throw OraError(1820, "format code cannot appear in date input format");
    if (it.th) {
      r.skipBlanks();
      static const char* const kSuffixes[] = {"ST", "ND", "RD", "TH"};
      if (r.name(kSuffixes, 4) < 0) throw OraError(1861, "literal does not match format string");
    }
  }
  r.skipBlanks();
  if (!r.atEnd())
    throw OraError(1830, "date format picture ends before converting entire input string");

  if (julian != -1) {
    if (julian > 5373484) throw OraError(1854, "julian date must be between 1 and 5373484");
    double d = static_cast<double>(julian - 2415019);
    Civil c = civil(d);
    if ((year != -1 && year != shownYear(c.y)) || (month != -1 && month != c.m) ||
        (day != -1 && day != c.d))
      throw OraError(1833, "month conflicts with Julian date");
    year = c.y, month = c.m, day = c.d;
  }
  if (year == -1 || month == -1) {
    // What the mask leaves out is the current month of the current year.
    int y, m, d, hh, mi, ss;
    civilFromDays(localNow(clockOffset), y, m, d, hh, mi, ss);
    if (year == -1) year = y;
    if (month == -1 && dayOfYear == -1) month = m;
  }
  if (year == 0) throw OraError(1841, "(full) year must be between -4713 and +9999, and not be 0");
  if (bc) year = 1 - year;
  if (year < -4711 || year > 9999)  // the first year is 4712 BC, counted here as -4711
    throw OraError(1841, "(full) year must be between -4713 and +9999, and not be 0");
  int y = static_cast<int>(year);
  double date;
  if (dayOfYear != -1) {
    if (dayOfYear < 1 || dayOfYear > (isLeap(y) ? 366 : 365))
      throw OraError(1848, "day of year must be between 1 and 365 (366 for leap year)");
    date = daysFromCivil(y, 1, 1) + static_cast<double>(dayOfYear - 1);
    if (month != -1 && civil(date).m != month)
      throw OraError(1831, "day of year conflicts with month");
  } else {
    if (day == -1) day = 1;
    if (day < 1 || day > monthDays(y, static_cast<int>(month)))
      throw OraError(1847, "day of month must be between 1 and last day of month");
    date = daysFromCivil(y, static_cast<int>(month), static_cast<int>(day));
  }
  long long h = hour == -1 ? 0 : hour;
  if (twelve) {
    if (hour == -1) h = 12;
    h = h % 12 + (pm ? 12 : 0);
  }
  long long secs = secondsOfDay != -1 ? secondsOfDay : h * 3600 + minute * 60 + second;
  return date + static_cast<double>(secs) / 86400.0;
}

// --- TRUNC and ROUND ------------------------------------------------------------------------

namespace {

enum class Unit {
  Century,
  Year,
  IsoYear,
  Quarter,
  Month,
  Week,
  IsoWeek,
  MonthWeek,
  Day,
  WeekDay,
  Hour,
  Minute
};

Unit unitOf(std::string_view fmt) {
  std::vector<Item> items = parseModel(fmt);
  const Item* one = nullptr;
  for (const Item& it : items) {
    if (it.el == El::Literal) {
      if (it.text.find_first_not_of(' ') != std::string::npos) notRecognized();
      continue;
    }
    if (one) throw OraError(1898, "too many precision specifiers");
    one = &it;
  }
  if (!one) notRecognized();
  switch (one->el) {
    case El::CC:
    case El::SCC:
      return Unit::Century;
    case El::SYYYY:
    case El::YYYY:
    case El::YEAR:
    case El::SYEAR:
    case El::YYY:
    case El::YY:
    case El::Y:
    case El::YCOMMA:
    case El::RR:
    case El::RRRR:
      return Unit::Year;
    case El::IYYY:
    case El::IYY:
    case El::IY:
    case El::I:
      return Unit::IsoYear;
    case El::Q:
      return Unit::Quarter;
    case El::MONTH:
    case El::MON:
    case El::MM:
    case El::RM:
      return Unit::Month;
    case El::WW:
      return Unit::Week;
    case El::IW:
      return Unit::IsoWeek;
    case El::W:
      return Unit::MonthWeek;
    case El::DDD:
    case El::DD:
    case El::J:
      return Unit::Day;
    case El::DAY:
    case El::DY:
    case El::D:
      return Unit::WeekDay;
    case El::HH:
    case El::HH12:
    case El::HH24:
      return Unit::Hour;
    case El::MI:
      return Unit::Minute;
    default:
      throw OraError(1899, "bad precision specifier");
  }
}

// The first day of the century of a year: 2001 for 2026; for a year before Christ, the
// earliest year of its century (100 BC for 50 BC).
double centuryStart(int y) {
  if (y > 0) return daysFromCivil((y - 1) / 100 * 100 + 1, 1, 1);
  long long k = (shownYear(y) - 1) / 100 + 1;
  return daysFromCivil(static_cast<int>(1 - 100 * k), 1, 1);
}

double truncTo(const Civil& c, Unit u) {
  switch (u) {
    case Unit::Century:
      return centuryStart(c.y);
    case Unit::Year:
      return daysFromCivil(c.y, 1, 1);
    case Unit::IsoYear:
      return isoYearStart(isoYear(c));
    case Unit::Quarter:
      return daysFromCivil(c.y, (c.m - 1) / 3 * 3 + 1, 1);
    case Unit::Month:
      return daysFromCivil(c.y, c.m, 1);
    case Unit::Week:
      return daysFromCivil(c.y, 1, 1) + (c.doy() - 1) / 7 * 7;
    case Unit::IsoWeek:
      return c.day - (weekday(c.day) + 6) % 7;
    case Unit::MonthWeek:
      return daysFromCivil(c.y, c.m, 1) + (c.d - 1) / 7 * 7;
    case Unit::Day:
      return c.day;
    case Unit::WeekDay:
      return c.day - weekday(c.day);
    case Unit::Hour:
      return c.day + c.hh * 3600 / 86400.0;
    case Unit::Minute:
      return c.day + (c.hh * 3600 + c.mi * 60) / 86400.0;
  }
  return c.day;
}

}  // namespace

int dateUnit(std::string_view fmt) {
  return static_cast<int>(unitOf(fmt));
}

double truncDate(double days, std::string_view fmt) {
  return truncDate(days, dateUnit(fmt));
}

double roundDate(double days, std::string_view fmt) {
  return roundDate(days, dateUnit(fmt));
}

double truncDate(double days, int unit) {
  return checkedDate(truncTo(civil(days), static_cast<Unit>(unit)));
}

static double roundToUnit(double days, int unit) {
  Unit u = static_cast<Unit>(unit);
  Civil c = civil(days);
  switch (u) {
    case Unit::Century:
      if (c.y <= 0) return centuryStart(c.y);
      return (c.y - 1) % 100 >= 50 ? centuryStart(c.y + 100) : centuryStart(c.y);
    case Unit::Year:
      return daysFromCivil(c.m >= 7 ? c.y + 1 : c.y, 1, 1);
    case Unit::IsoYear: {
      int iy = isoYear(c);
      return c.m >= 7 && iy == c.y ? isoYearStart(iy + 1) : isoYearStart(iy);
    }
    case Unit::Quarter: {
      int first = (c.m - 1) / 3 * 3 + 1;
      bool up = c.m > first + 1 || (c.m == first + 1 && c.d >= 16);
      return up ? (first == 10 ? daysFromCivil(c.y + 1, 1, 1) : daysFromCivil(c.y, first + 3, 1))
                : daysFromCivil(c.y, first, 1);
    }
    case Unit::Month:
      if (c.d < 16) return daysFromCivil(c.y, c.m, 1);
      return c.m == 12 ? daysFromCivil(c.y + 1, 1, 1) : daysFromCivil(c.y, c.m + 1, 1);
    case Unit::Week:
    case Unit::IsoWeek:
    case Unit::MonthWeek:
    case Unit::WeekDay: {
      // The nearer start of a week; a week cut short by the year's or the month's end has its
      // middle earlier.
      double start = truncTo(c, u), next = start + 7;
      if (u == Unit::Week) next = std::min(next, daysFromCivil(c.y + 1, 1, 1));
      if (u == Unit::MonthWeek)
        next = std::min(next,
                        c.m == 12 ? daysFromCivil(c.y + 1, 1, 1) : daysFromCivil(c.y, c.m + 1, 1));
      return days - start >= (next - start) / 2 ? next : start;
    }
    case Unit::Day:
      return c.secondsOfDay() >= 43200 ? c.day + 1 : c.day;
    case Unit::Hour: {
      int secs = (c.hh * 3600 + (c.mi * 60 + c.ss >= 1800 ? 3600 : 0));
      return c.day + secs / 86400.0;
    }
    case Unit::Minute: {
      int secs = c.hh * 3600 + c.mi * 60 + (c.ss >= 30 ? 60 : 0);
      return c.day + secs / 86400.0;
    }
  }
  return c.day;
}

// A rounded date stays within Oracle's years (ROUND of 31/12/9999 to the year is refused).
double roundDate(double days, int unit) {
  return checkedDate(roundToUnit(days, unit));
}

}  // namespace ora::detail
