// The server back end's dialect: the PostgreSQL text for what the rewrite writes differently.
// Names are stored as Oracle shows them, quoted in upper case, so that a result column comes back
// with Oracle's name. What the server does not run yet is refused, naming the construct.
#include "pg/PgDialect.h"

#include <array>
#include <cctype>
#include <string_view>

#include "Catalog.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::pg {

using detail::opToken;
using detail::Tok;
using detail::Token;
using detail::Tokens;
using detail::wordToken;

namespace {

// NUMBER(p) with no fraction and up to this many digits is a bigint on the server, of the
// type "ORA$".numberP ("ORA$" schema in ServerFunctions.cpp).
constexpr int kWholeDigits = 18;
constexpr std::string_view kWholeType = "number";

bool isWhole(const ColumnDesc& d) {
  return d.kind == Kind::Number && d.precision > 0 && d.precision <= kWholeDigits && d.scale == 0;
}

[[noreturn]] void refuse(std::string_view construct) {
  throw TranslateError(std::string(construct) +
                       ", which is not available on the database server yet");
}

std::string quotedName(std::string_view name) {
  std::string q = "\"";
  for (char ch : name) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return q + "\"";
}

template <size_t N>
bool among(const std::array<std::string_view, N>& words, std::string_view w) {
  for (auto x : words)
    if (x == w) return true;
  return false;
}

// The server's words that the rewrite leaves in a statement: never taken for names.
constexpr std::array<std::string_view, 88> kKeywords = {
    "SELECT",     "FROM",         "WHERE",     "AND",      "OR",         "NOT",       "NULL",
    "IS",         "IN",           "LIKE",      "ESCAPE",   "BETWEEN",    "AS",        "ON",
    "JOIN",       "LEFT",         "RIGHT",     "INNER",    "OUTER",      "FULL",      "CROSS",
    "NATURAL",    "USING",        "GROUP",     "BY",       "ORDER",      "HAVING",    "UNION",
    "ALL",        "EXCEPT",       "INTERSECT", "DISTINCT", "CASE",       "WHEN",      "THEN",
    "ELSE",       "END",          "INSERT",    "INTO",     "VALUES",     "UPDATE",    "SET",
    "DELETE",     "ASC",          "DESC",      "NULLS",    "FIRST",      "LAST",      "FOR",
    "NOWAIT",     "SKIP",         "LOCKED",    "EXISTS",   "ANY",        "SOME",      "CREATE",
    "TABLE",      "INDEX",        "UNIQUE",    "PRIMARY",  "KEY",        "FOREIGN",   "REFERENCES",
    "CONSTRAINT", "CHECK",        "DEFAULT",   "DROP",     "CASCADE",    "RESTRICT",  "NO",
    "ACTION",     "CURRENT_USER", "NUMERIC",   "VARCHAR",  "CHAR",       "TIMESTAMP", "BYTEA",
    "TEXT",       "WITH",         "TRUE",      "FALSE",    "DEFERRABLE", "INITIALLY", "DEFERRED",
    "IMMEDIATE",  "WITHIN",       "ROWS",      "PG_TEMP"};

// Functions the server has with Oracle's meaning, and words a column list or a type puts before
// a parenthesis.
constexpr std::array<std::string_view, 22> kSame = {
    "COUNT",  "SUM",     "MIN",    "MAX",      "AVG",  "COALESCE", "UPPER", "LOWER",
    "LENGTH", "ABS",     "NUMBER", "VARCHAR2", "CHAR", "INTEGER",  "KEY",   "UNIQUE",
    "CHECK",  "DEFAULT", "WHEN",   "THEN",     "ELSE", "NULLIF"};

// Oracle's functions and the engine's helpers that the functions of "ORA$" answer
// (ServerFunctions.cpp). The chain writes them by their embedded names, which its steps know
// the kinds of; the last step names the server's.
struct ServerFunction {
  std::string_view name;
  const char* server;
};
constexpr ServerFunction kServerFunctions[] = {
    {"TO_CHAR", "\"ORA$\".to_char"},
    {"TO_DATE", "\"ORA$\".to_date"},
    {"TO_NUMBER", "\"ORA$\".to_number"},
    {"ADD_MONTHS", "\"ORA$\".add_months"},
    {"LAST_DAY", "\"ORA$\".last_day"},
    {"MONTHS_BETWEEN", "\"ORA$\".months_between"},
    {"TRUNC", "\"ORA$\".trunc"},
    {"ROUND", "\"ORA$\".round"},
    {"MOD", "\"ORA$\".mod"},
    {"LPAD", "\"ORA$\".lpad"},
    {"RPAD", "\"ORA$\".rpad"},
    {"REPLACE", "\"ORA$\".replace"},
    {"GREATEST", "\"ORA$\".greatest"},
    {"LEAST", "\"ORA$\".least"},
    {"SUBSTR", "\"ORA$\".substr"},
    {"INSTR", "\"ORA$\".instr"},
    {"TRIM", "\"ORA$\".trim"},
    {"LTRIM", "\"ORA$\".ltrim"},
    {"RTRIM", "\"ORA$\".rtrim"},
    {"ORA_TODATE", "\"ORA$\".todate"},
    {"ORA_TONUMBER", "\"ORA$\".tonumber"},
    {"ORA_TOWHOLE", "\"ORA$\".towhole"},
    {"ORA_DATE_TO_CHAR", "\"ORA$\".date_to_char"},
    {"ORA_TRUNC_DATE", "\"ORA$\".trunc_date"},
    {"ORA_ROUND_DATE", "\"ORA$\".round_date"},
    {"ORA_DATE_ADD", "\"ORA$\".date_add"},
    {"ORA_DATE_DIFF", "\"ORA$\".date_diff"},
};

const ServerFunction* serverFunction(std::string_view upperName) {
  for (const auto& f : kServerFunctions)
    if (f.name == upperName) return &f;
  return nullptr;
}

void append(Tokens& out, std::initializer_list<Token> with) {
  out.insert(out.end(), with);
}

void appendGroup(Tokens& out, const Tokens& t, std::pair<size_t, size_t> r) {
  out.push_back(opToken(Tok::LParen, "("));
  out.insert(out.end(), t.begin() + static_cast<long>(r.first),
             t.begin() + static_cast<long>(r.second));
  out.push_back(opToken(Tok::RParen, ")"));
}

Token space() {
  return opToken(Tok::Space, " ");
}

class ServerDialect final : public detail::Dialect {
 public:
  const char* helper(const char* name, std::string_view construct) const override {
    if (!serverFunction(name)) refuse(construct);
    return name;
  }

  size_t functionCall(Tokens& t, size_t at, size_t open) const override {
    const std::string name = detail::utf8Upper(t[at].text);
    if (among(kSame, name) || serverFunction(name)) return at;
    size_t close = detail::matchParen(t, open);
    if (close >= t.size()) return at;  // the server says what is wrong with it
    auto args = detail::splitTopLevel(t, open + 1, close, Tok::Comma);
    auto arity = [&](size_t lo, size_t hi) {
      if (args.size() < lo || args.size() > hi) throw OraError(909, "invalid number of arguments");
    };
    Tokens with;
    if (name == "NVL") {
      arity(2, 2);
      t[at] = wordToken("COALESCE");
      return at;
    }
    if (name == "NVL2") {
      arity(3, 3);
      with = {wordToken("CASE"), space(), wordToken("WHEN"), space()};
      appendGroup(with, t, args[0]);
      append(with, {space(), wordToken("IS"), space(), wordToken("NOT"), space(), wordToken("NULL"),
                    space(), wordToken("THEN"), space()});
      appendGroup(with, t, args[1]);
      append(with, {space(), wordToken("ELSE"), space()});
      appendGroup(with, t, args[2]);
      append(with, {space(), wordToken("END")});
    } else if (name == "DECODE") {
      if (args.size() < 3) throw OraError(938, "not enough arguments for function");
      // Oracle's DECODE finds NULL equal to NULL.
      with = {wordToken("CASE")};
      size_t n = 1;
      for (; n + 1 < args.size(); n += 2) {
        append(with, {space(), wordToken("WHEN"), space()});
        appendGroup(with, t, args[0]);
        append(with, {space(), wordToken("IS"), space(), wordToken("NOT"), space(),
                      wordToken("DISTINCT"), space(), wordToken("FROM"), space()});
        appendGroup(with, t, args[n]);
        append(with, {space(), wordToken("THEN"), space()});
        appendGroup(with, t, args[n + 1]);
      }
      if (n < args.size()) {
        append(with, {space(), wordToken("ELSE"), space()});
        appendGroup(with, t, args[n]);
      }
      append(with, {space(), wordToken("END")});
    } else {
      refuse("the function " + name);
    }
    detail::replaceTokens(t, at, close + 1, std::move(with));
    return at;
  }

  // A value compared with a number in one place and added to in another would otherwise get
  // one type for both from the server.
  std::string parameter(size_t, size_t occurrence) const override {
    return "$" + std::to_string(occurrence);
  }
  bool parameterPerPlace() const override { return true; }
  std::string objectName(std::string_view schema, std::string_view name) const override {
    return schema.empty() ? quotedName(name) : quotedName(schema) + "." + quotedName(name);
  }
  std::string indexName(std::string_view, std::string_view name) const override {
    return quotedName(name);
  }
  std::string referencedTable(std::string_view ownSchema, std::string_view schema,
                              std::string_view name) const override {
    return objectName(schema.empty() ? ownSchema : schema, name);
  }
  bool keepsRowLocks() const override { return true; }
  bool crossJoinsAheadOfOuterJoins() const override { return true; }
  Tokens sequenceValue(const std::string& seq, bool next,
                       const std::string& defaultSchema) const override {
    size_t dot = seq.find('.');
    std::string schema = dot == std::string::npos ? defaultSchema : seq.substr(0, dot);
    std::string name = dot == std::string::npos ? seq : seq.substr(dot + 1);
    return {wordToken(next ? "\"ORA$\".nextval" : "\"ORA$\".currval"), opToken(Tok::LParen, "("),
            Token{Tok::String, detail::quoteString(objectName(schema, name))},
            opToken(Tok::RParen, ")")};
  }
  // Written as the embedded helper until the last step, so that the steps know it is a date.
  Tokens sysdate() const override {
    return {wordToken("ORA_SYSDATE"), opToken(Tok::LParen, "("), opToken(Tok::RParen, ")")};
  }
  Tokens user() const override {
    return {wordToken("UPPER"), opToken(Tok::LParen, "("), wordToken("CURRENT_USER"),
            opToken(Tok::RParen, ")")};
  }
  // CONCAT passes over NULL as Oracle's || does, and Oracle's empty text is NULL.
  Tokens concatenation(std::vector<Tokens> operands) const override {
    Tokens r{wordToken("NULLIF"), opToken(Tok::LParen, "("), wordToken("CONCAT"),
             opToken(Tok::LParen, "(")};
    for (size_t n = 0; n < operands.size(); ++n) {
      if (n) r.push_back(opToken(Tok::Comma, ","));
      r.insert(r.end(), operands[n].begin(), operands[n].end());
    }
    append(r, {opToken(Tok::RParen, ")"), opToken(Tok::Comma, ","), Token{Tok::String, "''"},
               opToken(Tok::RParen, ")")});
    return r;
  }
  const char* numberInConcatenation() const override { return "TO_CHAR"; }
  const char* dateArithmetic(bool difference) const override {
    return difference ? "ORA_DATE_DIFF" : "ORA_DATE_ADD";
  }
  const char* divisorCheck() const override { return nullptr; }  // 22012: ORA-01476
  // A text by the session's NLS; a bound value as the client marks it (PgValue.h).
  const char* valueConversion(Kind k) const override {
    if (k == Kind::Date) return "ORA_TODATE";
    if (k == Kind::Number) return "ORA_TONUMBER";
    return nullptr;
  }
  // A whole-number column is a bigint: the value it is compared with is made one too, or the
  // server would compare both as numeric, which no index on the column serves (and row
  // security would scan the table for).
  const char* equalityConversion(const ColumnDesc& d) const override {
    return isWhole(d) ? "ORA_TOWHOLE" : nullptr;
  }
  bool roundsToScale() const override { return true; }
  // The session's own schema: a session table is created there by each session (PgSession.cpp).
  std::string sessionTableQualifier() const override { return "pg_temp"; }

  std::string columnType(const std::string& oracleDecl, bool sessionTable) const override {
    ColumnDesc d;
    detail::parseDeclType(oracleDecl, d);
    switch (d.kind) {
      case Kind::Varchar:
        if (d.size > 0) return "VARCHAR(" + std::to_string(d.size) + ")";
        break;
      case Kind::Char:
        return "CHAR(" + std::to_string(d.size > 0 ? d.size : 1) + ")";
      case Kind::Number:
        if (d.precision <= 0) return "NUMERIC";
        // A session table is the session's alone, under no row security: it keeps numeric,
        // and so needs nothing of "ORA$" (a session makes its tables before the administrator
        // has made that schema).
        if (isWhole(d) && !sessionTable)
          return "\"ORA$\".\"" + std::string(kWholeType) + std::to_string(d.precision) + "\"";
        return "NUMERIC(" + std::to_string(d.precision) +
               (d.scale >= 0 ? "," + std::to_string(d.scale) : std::string()) + ")";
      case Kind::Date:
        return "TIMESTAMP(0)";
      case Kind::Blob:
        return "BYTEA";
      case Kind::Clob:
        return "TEXT";
      default:
        break;
    }
    refuse("the column type " + oracleDecl);
  }
  std::vector<std::string> typeChecks(const std::string&, const std::string&,
                                      const ColumnDesc&) const override {
    return {};  // the server's types keep sizes and precisions themselves
  }

  void storedNames(Tokens& t) const override {
    // The server wants a name for every query in a FROM clause.
    int views = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].type != Tok::LParen) continue;
      size_t p = detail::prevSolid(t, i), n = detail::nextSolid(t, i);
      if (p == size_t(-1) || !(t[p].word("FROM") || t[p].word("JOIN")) || n >= t.size() ||
          !t[n].word("SELECT"))
        continue;
      size_t close = detail::matchParen(t, i);
      if (close >= t.size()) continue;
      size_t a = detail::nextSolid(t, close);
      bool named =
          a < t.size() &&
          (t[a].type == Tok::Quoted || t[a].word("AS") ||
           (t[a].type == Tok::Word && !detail::isReservedWord(detail::utf8Upper(t[a].text))));
      if (!named)
        t.insert(t.begin() + static_cast<long>(close) + 1,
                 {space(), wordToken("AS"), space(),
                  Token{Tok::Quoted, "\"ORA$VIEW" + std::to_string(++views) + "\""}});
    }
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].type != Tok::Word) continue;
      size_t n = detail::nextSolid(t, i);
      size_t p = detail::prevSolid(t, i);
      bool listed =
          p != size_t(-1) && (t[p].word("INTO") || t[p].word("TABLE") || t[p].word("ON") ||
                              t[p].word("REFERENCES") || t[p].word("AS"));
      if (n < t.size() && t[n].type == Tok::LParen && !listed &&
          !(i > 0 && t[i - 1].type == Tok::Dot)) {  // a function
        const std::string fn = detail::utf8Upper(t[i].text);
        if (fn == "ORA_SYSDATE") {
          // Oracle's DATE keeps whole seconds.
          t[i] = wordToken("LOCALTIMESTAMP");
          t.insert(t.begin() + static_cast<long>(n) + 1, Token{Tok::Number, "0"});
        } else if (const ServerFunction* f = serverFunction(fn)) {
          t[i] = wordToken(f->server);
        }
        continue;
      }
      const std::string up = detail::utf8Upper(t[i].text);
      if (among(kKeywords, up)) continue;
      // A row's address while it stays where it is, as Oracle's ROWID is.
      if (up == "ROWID") {
        t[i] = wordToken("ctid");
        continue;
      }
      t[i] = Token{Tok::Quoted, quotedName(up)};
    }
  }
  // A bound value the engine's conversions would take as text: the client converts it by the
  // session's NLS instead (a call of PL/pgSQL per value costs what a statement of a hundred
  // values feels), and the server reads it as the type the conversion gives. A whole number is
  // still rounded here, as the column keeps it.
  detail::BoundConversion clientConversion(Tokens& t, size_t at, size_t& place) const override {
    using detail::BoundConversion;
    const std::string& fn = t[at].text;
    const bool whole = fn == "\"ORA$\".towhole";
    const BoundConversion how = fn == "\"ORA$\".tonumber" || whole ? BoundConversion::Number
                                : fn == "\"ORA$\".todate"          ? BoundConversion::Date
                                                                   : BoundConversion::None;
    const std::string& param = t[at + 2].text;  // "$n": the n-th place
    if (how == BoundConversion::None || param.size() < 2 || param[0] != '$') return how;
    place = std::stoul(param.substr(1)) - 1;
    auto cast = [](Tokens inner, const char* type) {
      Tokens r = {wordToken("CAST"), opToken(Tok::LParen, "(")};
      r.insert(r.end(), inner.begin(), inner.end());
      append(r, {space(), wordToken("AS"), space(), wordToken(type), opToken(Tok::RParen, ")")});
      return r;
    };
    Tokens with = cast({t[at + 2]}, how == BoundConversion::Date ? "timestamp" : "numeric");
    if (whole) {
      Tokens rounded = {wordToken("round"), opToken(Tok::LParen, "(")};
      rounded.insert(rounded.end(), with.begin(), with.end());
      rounded.push_back(opToken(Tok::RParen, ")"));
      with = cast(std::move(rounded), "bigint");
    }
    detail::replaceTokens(t, at, at + 4, std::move(with));
    return how;
  }
};

}  // namespace

const detail::Dialect& serverDialect() {
  static const ServerDialect d;
  return d;
}

std::string oracleDecl(const std::string& type) {
  auto args = [&] {
    size_t p = type.find('(');
    return p == std::string::npos ? std::string() : type.substr(p);
  };
  // The whole-number types, named with their schema or not as the session's search path has it.
  for (std::string whole : {"\"ORA$\"." + std::string(kWholeType), std::string(kWholeType)})
    if (type.rfind(whole, 0) == 0 && type.size() > whole.size() &&
        std::isdigit(static_cast<unsigned char>(type[whole.size()])))
      return "NUMBER(" + type.substr(whole.size()) + ")";
  if (type.rfind("character varying", 0) == 0) return "VARCHAR2" + args();
  if (type.rfind("character", 0) == 0) return "CHAR" + args();
  if (type.rfind("numeric", 0) == 0) return "NUMBER" + args();
  if (type.rfind("timestamp", 0) == 0) return "DATE";
  if (type == "bytea") return "BLOB";
  if (type == "text") return "CLOB";
  return {};
}

}  // namespace ora::pg
