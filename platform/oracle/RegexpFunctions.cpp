// Oracle's regular-expression functions (REGEXP_LIKE, _REPLACE, _SUBSTR, _INSTR, _COUNT) through
// PCRE2 in UTF mode: POSIX bracket classes, back references, Oracle's match flags (i, c, n, m,
// x), positions counted in characters. A pattern is compiled once per statement while it stays
// the same.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>

#include "SqlArgs.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

// Enough for any pattern a person writes; a runaway backtracking ends as an error, never a hang.
constexpr uint32_t kMatchLimit = 10'000'000;

struct CodeFree {
  void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct DataFree {
  void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct ContextFree {
  void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};

struct Compiled {
  std::string pattern, flags;
  std::unique_ptr<pcre2_code, CodeFree> code;
  std::unique_ptr<pcre2_match_data, DataFree> data;
  std::unique_ptr<pcre2_match_context, ContextFree> context;
};

[[noreturn]] void compileError(int code) {
  switch (code) {
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
      throw OraError(12725, "unmatched parentheses in regular expression");
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
      throw OraError(12726, "unmatched bracket in regular expression");
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
      throw OraError(12727, "invalid back reference in regular expression");
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
      throw OraError(12728, "invalid range in regular expression");
    case PCRE2_ERROR_UNKNOWN_POSIX_CLASS:
    case PCRE2_ERROR_POSIX_NO_SUPPORT_COLLATING:
      throw OraError(12729, "invalid character class in regular expression");
    default:
      throw OraError(12722, "regular expression internal error");
  }
}

// Oracle's match parameter: the last of i and c wins; n lets '.' match a newline; m makes ^ and
// $ match at each line; x ignores blanks in the pattern.
uint32_t optionsOf(std::string_view flags) {
  uint32_t o = PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY;
  for (char f : flags) {
    switch (f) {
      case 'i':
        o |= PCRE2_CASELESS;
        break;
      case 'c':
        o &= ~PCRE2_CASELESS;
        break;
      case 'n':
        o |= PCRE2_DOTALL;
        break;
      case 'm':
        o = (o | PCRE2_MULTILINE) & ~PCRE2_DOLLAR_ENDONLY;
        break;
      case 'x':
        o |= PCRE2_EXTENDED;
        break;
      default:
        throw OraError(1760, "illegal argument for function");
    }
  }
  return o;
}

// The compiled pattern of argument `at`, kept with the statement while it and the flags stay.
Compiled& compiled(sqlite3_context* c, int at, std::string_view pattern, std::string_view flags) {
  auto* kept = static_cast<Compiled*>(sqlite3_get_auxdata(c, at));
  if (kept && kept->pattern == pattern && kept->flags == flags) return *kept;
  auto fresh = std::make_unique<Compiled>();
  fresh->pattern = pattern;
  fresh->flags = flags;
  int error = 0;
  PCRE2_SIZE offset = 0;
  fresh->code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  optionsOf(flags), &error, &offset, nullptr));
  if (!fresh->code) compileError(error);
  fresh->data.reset(pcre2_match_data_create_from_pattern(fresh->code.get(), nullptr));
  fresh->context.reset(pcre2_match_context_create(nullptr));
  if (!fresh->data || !fresh->context) throw std::bad_alloc();
  pcre2_set_match_limit(fresh->context.get(), kMatchLimit);
  Compiled* raw = fresh.release();
  sqlite3_set_auxdata(c, at, raw, [](void* p) { delete static_cast<Compiled*>(p); });
  // SQLite may have dropped it at once (an argument that is not constant): ask again.
  if (sqlite3_get_auxdata(c, at) != raw) throw OraError(12722, "regular expression internal error");
  return *raw;
}

// One match: byte offsets of the whole match and of its groups.
struct Match {
  const PCRE2_SIZE* ovector;
  int groups;  // groups captured, the whole match included
  size_t start() const { return ovector[0]; }
  size_t end() const { return ovector[1]; }
};

// The matches of `re` in s from byte `from` on; `each` returns false to stop.
template <class Each>
void forEachMatch(Compiled& re, std::string_view s, size_t from, Each&& each) {
  while (from <= s.size()) {
    int rc = pcre2_match(re.code.get(), reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), from, 0,
                         re.data.get(), re.context.get());
    if (rc == PCRE2_ERROR_NOMATCH) return;
    if (rc < 0) throw OraError(12722, "regular expression internal error");
    Match m{pcre2_get_ovector_pointer(re.data.get()), rc};
    if (!each(m)) return;
    if (m.end() > m.start()) {
      from = m.end();
    } else {  // an empty match: go on after the next character
      if (m.end() >= s.size()) return;
      from = m.end() + utf8Offset(s.substr(m.end()), 1);
    }
  }
}

size_t charPosition(std::string_view s, size_t byte) {
  return utf8Length(s.substr(0, byte)) + 1;
}

// The byte offset of a 1-based character position; ORA-01428 before the first.
size_t startOffset(sqlite3_context* c, std::string_view s, sqlite3_value* v) {
  long long pos = wholeArg(c, v);
  if (pos < 1) throw OraError(1428, "argument is out of range");
  return utf8Offset(s, static_cast<size_t>(pos - 1));
}

long long occurrenceArg(sqlite3_context* c, sqlite3_value* v, long long least) {
  long long n = wholeArg(c, v);
  if (n < least) throw OraError(1428, "argument is out of range");
  return n;
}

// Whether an argument from `from` on is NULL, the flags at `flagsAt` apart: NULL flags are
// the default ones.
bool anyNull(int argc, Args a, int from, int flagsAt) {
  for (int i = from; i < argc; ++i)
    if (i != flagsAt && isNull(a[i])) return true;
  return false;
}

std::string_view flagsArg(int argc, Args a, int at) {
  return at < argc ? textOf(a[at]) : std::string_view();
}

// REGEXP_LIKE(source, pattern [, flags])
ORA_FN(fnRegexpLike) {
  if (anyNull(argc, a, 0, 2)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    Compiled& re = compiled(c, 1, textOf(a[1]), flagsArg(argc, a, 2));
    bool found = false;
    forEachMatch(re, s, 0, [&](const Match&) { return !(found = true); });
    sqlite3_result_int(c, found);
  });
}

// REGEXP_REPLACE(source, pattern [, replacement [, position [, occurrence [, flags]]]]):
// occurrence 0 replaces every match; \1 to \9 in the replacement stand for the groups.
ORA_FN(fnRegexpReplace) {
  if (isNull(a[0]) || anyNull(argc, a, 3, 5)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    if (isNull(a[1])) return resultText(c, s);
    std::string repl = argc > 2 && !isNull(a[2]) ? asText(c, a[2]) : std::string();
    size_t from = argc > 3 ? startOffset(c, s, a[3]) : 0;
    long long occ = argc > 4 ? occurrenceArg(c, a[4], 0) : 0;
    Compiled& re = compiled(c, 1, textOf(a[1]), flagsArg(argc, a, 5));
    std::string out = s.substr(0, from);
    size_t copied = from;
    long long n = 0;
    forEachMatch(re, s, from, [&](const Match& m) {
      if (occ != 0 && ++n != occ) return true;
      out.append(s, copied, m.start() - copied);
      for (size_t i = 0; i < repl.size(); ++i) {
        if (repl[i] == '\\' && i + 1 < repl.size() && repl[i + 1] >= '1' && repl[i + 1] <= '9') {
          int g = repl[++i] - '0';
          if (g < m.groups && m.ovector[2 * g] != PCRE2_UNSET)
            out.append(s, m.ovector[2 * g], m.ovector[2 * g + 1] - m.ovector[2 * g]);
        } else if (repl[i] == '\\' && i + 1 < repl.size() && repl[i + 1] == '\\') {
          out += repl[++i];
        } else {
          out += repl[i];
        }
      }
      if (out.size() > maxLength(c)) tooLong("REGEXP_REPLACE");
      copied = m.end();
      return occ == 0;
    });
    out.append(s, copied);
    resultText(c, out);
  });
}

// The occurrence-th match from the position on; false when there is none.
bool nthMatch(Compiled& re, std::string_view s, size_t from, long long occ, size_t& start,
              size_t& end, int group) {
  bool found = false;
  forEachMatch(re, s, from, [&](const Match& m) {
    if (--occ > 0) return true;
    // A group that took no part in the match gives none.
    found = group < m.groups && m.ovector[2 * group] != PCRE2_UNSET;
    if (!found) return false;
    start = m.ovector[2 * group];
    end = m.ovector[2 * group + 1];
    return false;
  });
  return found;
}

int groupArg(sqlite3_context* c, sqlite3_value* v) {
  long long g = wholeArg(c, v);
  if (g < 0 || g > 9) throw OraError(1428, "argument is out of range");
  return static_cast<int>(g);
}

// REGEXP_SUBSTR(source, pattern [, position [, occurrence [, flags [, group]]]])
ORA_FN(fnRegexpSubstr) {
  if (anyNull(argc, a, 0, 4)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    size_t from = argc > 2 ? startOffset(c, s, a[2]) : 0;
    long long occ = argc > 3 ? occurrenceArg(c, a[3], 1) : 1;
    Compiled& re = compiled(c, 1, textOf(a[1]), flagsArg(argc, a, 4));
    int group = argc > 5 ? groupArg(c, a[5]) : 0;
    size_t start = 0, end = 0;
    if (!nthMatch(re, s, from, occ, start, end, group)) return sqlite3_result_null(c);
    resultText(c, s.substr(start, end - start));
  });
}

// REGEXP_INSTR(source, pattern [, position [, occurrence [, return_option [, flags
// [, group]]]]]): the match's first character, or with return_option 1 the one after it.
ORA_FN(fnRegexpInstr) {
  if (anyNull(argc, a, 0, 5)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    size_t from = argc > 2 ? startOffset(c, s, a[2]) : 0;
    long long occ = argc > 3 ? occurrenceArg(c, a[3], 1) : 1;
    long long after = argc > 4 ? wholeArg(c, a[4]) : 0;
    if (after != 0 && after != 1) throw OraError(1428, "argument is out of range");
    Compiled& re = compiled(c, 1, textOf(a[1]), flagsArg(argc, a, 5));
    int group = argc > 6 ? groupArg(c, a[6]) : 0;
    size_t start = 0, end = 0;
    if (!nthMatch(re, s, from, occ, start, end, group)) return sqlite3_result_int(c, 0);
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(charPosition(s, after ? end : start)));
  });
}

// REGEXP_COUNT(source, pattern [, position [, flags]])
ORA_FN(fnRegexpCount) {
  if (anyNull(argc, a, 0, 3)) return sqlite3_result_null(c);
  BODY({
    std::string s = asText(c, a[0]);
    size_t from = argc > 2 ? startOffset(c, s, a[2]) : 0;
    Compiled& re = compiled(c, 1, textOf(a[1]), flagsArg(argc, a, 3));
    long long n = 0;
    forEachMatch(re, s, from, [&](const Match&) { return ++n, true; });
    sqlite3_result_int64(c, n);
  });
}

const Builtin kRegexpFunctions[] = {
    {"REGEXP_LIKE", 2, 3, fnRegexpLike, true},     {"REGEXP_REPLACE", 2, 6, fnRegexpReplace, true},
    {"REGEXP_SUBSTR", 2, 6, fnRegexpSubstr, true}, {"REGEXP_INSTR", 2, 7, fnRegexpInstr, true},
    {"REGEXP_COUNT", 2, 4, fnRegexpCount, true},
};

}  // namespace

void registerRegexpFunctions(Session& s) {
  registerTable(s, kRegexpFunctions);
}

}  // namespace ora::detail
