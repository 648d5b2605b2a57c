// Oracle's text functions that SQLite has not or has otherwise: CONCAT, INITCAP, TRANSLATE,
// TRIM / LTRIM / RTRIM (NULL for what ends empty), ASCII, the byte-wise LENGTHB, SUBSTRB and
// INSTRB (bytes of the database's UTF-8), and CAST to CHAR(n) and VARCHAR2(n).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "SqlArgs.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

// The characters of a UTF-8 text, each whole.
std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8Offset(s.substr(i), 1);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

bool anyNull(int argc, Args a) {
  for (int i = 0; i < argc; ++i)
    if (isNull(a[i])) return true;
  return false;
}

ORA_FN(fnConcat) {
  if (argc != 2) return guarded(c, [] { throw OraError(909, "invalid number of arguments"); });
  BODY({
    std::string r = isNull(a[0]) ? std::string() : asText(c, a[0]);
    if (!isNull(a[1])) r += asText(c, a[1]);
    resultText(c, r);
  });
}

// Words begin after anything that is not a letter or a digit.
ORA_FN(fnInitcap) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]), out;
    out.reserve(s.size());
    bool start = true;
    for (std::string_view ch : characters(s)) {
      unsigned char b = static_cast<unsigned char>(ch[0]);
      bool word = b >= 0x80 || std::isalnum(b);
      out += word ? (start ? utf8Upper(ch) : utf8Lower(ch)) : std::string(ch);
      start = !word;
    }
    resultText(c, out);
  });
}

ORA_FN(fnTranslate) {
  if (anyNull(argc, a)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]), fromText = asText(c, a[1]), toText = asText(c, a[2]);
    auto from = characters(fromText), to = characters(toText);
    std::string out;
    for (std::string_view ch : characters(s)) {
      size_t k = 0;
      while (k < from.size() && from[k] != ch) ++k;
      if (k == from.size())
        out += ch;
      else if (k < to.size())
        out += to[k];  // beyond the replacements, a character goes
    }
    resultText(c, out);
  });
}

// Cuts characters of `set` from the front and/or the back of s.
std::string trimmed(std::string_view s, std::string_view set, bool front, bool back) {
  auto chars = characters(s), drop = characters(set);
  auto dropped = [&](std::string_view ch) {
    for (auto d : drop)
      if (d == ch) return true;
    return false;
  };
  size_t a = 0, b = chars.size();
  while (front && a < b && dropped(chars[a])) ++a;
  while (back && b > a && dropped(chars[b - 1])) --b;
  std::string out;
  for (size_t i = a; i < b; ++i) out += chars[i];
  return out;
}

template <bool Front, bool Back>
void trimSet(sqlite3_context* c, int argc, Args a) {
  if (anyNull(argc, a)) return sqlite3_result_null(c);
  BODY(resultText(c, trimmed(asText(c, a[0]), argc > 1 ? asText(c, a[1]) : " ", Front, Back));)
}

// ORA_TRIM(s, c, 'L' | 'T' | 'B'): TRIM(LEADING | TRAILING | BOTH c FROM s).
ORA_FN(fnTrimFrom) {
  if (anyNull(argc, a)) return sqlite3_result_null(c);
  BODY({
    std::string set = asText(c, a[1]);
    if (utf8Length(set) != 1) throw OraError(30001, "trim set should have only one character");
    std::string_view mode = textOf(a[2]);
    resultText(c, trimmed(asText(c, a[0]), set, mode != "T", mode != "L"));
  });
}

// The code of the first character: its UTF-8 bytes read as one number, as CHR takes it back.
ORA_FN(fnAscii) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    size_t n = utf8Offset(s, 1);
    long long code = 0;
    for (size_t i = 0; i < n; ++i) code = code * 256 + static_cast<unsigned char>(s[i]);
    sqlite3_result_int64(c, code);
  });
}

ORA_FN(fnLengthb) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY(sqlite3_result_int64(c, static_cast<sqlite3_int64>(asText(c, a[0]).size()));)
}

bool continuation(char b) {
  return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}

// SUBSTR by bytes; a character cut at either end becomes blanks, as Oracle gives it.
ORA_FN(fnSubstrb) {
  if (anyNull(argc, a)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    long long len = static_cast<long long>(s.size()), start, n;
    if (!substrSpan(c, argc, a, len, start, n)) return sqlite3_result_null(c);
    size_t from = static_cast<size_t>(start);
    size_t to = static_cast<size_t>(std::min(len, start + n));
    std::string out = s.substr(from, to - from);
    for (size_t i = 0; i < out.size() && continuation(out[i]); ++i) out[i] = ' ';
    if (to < s.size() && continuation(s[to])) {
      size_t i = out.size();
      while (i > 0 && continuation(out[i - 1])) --i;
      if (i > 0) --i;  // the lead byte of the character cut short
      for (; i < out.size(); ++i) out[i] = ' ';
    }
    resultText(c, out);
  });
}

// INSTR by bytes.
ORA_FN(fnInstrb) {
  if (anyNull(argc, a)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]), sub = asText(c, a[1]);
    long long pos = argc > 2 ? wholeArg(c, a[2]) : 1;
    long long occ = argc > 3 ? wholeArg(c, a[3]) : 1;
    if (pos == 0 || occ < 1) return sqlite3_result_int64(c, 0);
    long long len = static_cast<long long>(s.size()), found = 0;
    if (pos > 0) {
      for (size_t at = s.find(sub, static_cast<size_t>(std::min(pos - 1, len)));
           at != std::string::npos; at = s.find(sub, at + 1))
        if (--occ == 0) {
          found = static_cast<long long>(at) + 1;
          break;
        }
    } else {
      long long last = len + pos;  // the latest byte a match may start at
      if (last >= 0)
        for (size_t at = s.rfind(sub, static_cast<size_t>(last)); at != std::string::npos;
             at = at == 0 ? std::string::npos : s.rfind(sub, at - 1))
          if (--occ == 0) {
            found = static_cast<long long>(at) + 1;
            break;
          }
    }
    sqlite3_result_int64(c, found);
  });
}

// ORA_CAST_CHAR(x, n, fixed): CAST(x AS CHAR(n)) when fixed, padded with blanks to n
// characters, or CAST(x AS VARCHAR2(n)). A longer text is cut; a number that does not fit is
// refused.
ORA_FN(fnCastChar) {
  (void)argc;
  if (isNull(a[0])) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    long long n = wholeArg(c, a[1]);
    if (n < 1 || n > 32767) throw OraError(910, "specified length too long for its datatype");
    size_t want = static_cast<size_t>(n), len = utf8Length(s);
    if (len > want) {
      if (isNumeric(a[0])) throw OraError(25137, "Data value out of range");
      s.resize(utf8Offset(s, want));
    } else if (sqlite3_value_int(a[2]) != 0) {
      s.append(want - len, ' ');
    }
    resultText(c, s);
  });
}

const Builtin kTextFunctions[] = {
    {"CONCAT", 0, -1, fnConcat, true},
    {"INITCAP", 1, 1, fnInitcap, true},
    {"TRANSLATE", 3, 3, fnTranslate, true},
    {"TRIM", 1, 1, trimSet<true, true>, true},
    {"LTRIM", 1, 2, trimSet<true, false>, true},
    {"RTRIM", 1, 2, trimSet<false, true>, true},
    {"ORA_TRIM", 3, 3, fnTrimFrom, true},
    {"ASCII", 1, 1, fnAscii, true},
    {"LENGTHB", 1, 1, fnLengthb, true},
    {"SUBSTRB", 2, 3, fnSubstrb, true},
    {"INSTRB", 2, 4, fnInstrb, true},
    {"ORA_CAST_CHAR", 3, 3, fnCastChar, true},
};

}  // namespace

void registerTextFunctions(Session& s) {
  registerTable(s, kTextFunctions);
}

}  // namespace ora::detail
