/*
 * Turns one Oracle statement text into a Translation for the back end. After the text is checked
 * and lexed, the leading word picks the path. Blocks go to parseBlock, which translates each DML
 * statement, and each call's arguments, by calling translate again. COMMIT, ROLLBACK, SET
 * TRANSACTION and COMMENT return at once. parseSpecial parses role, user, grant and sequence
 * statements and keeps any password out of `sql`. All other statements go through one of two
 * ordered step chains. The chain's steps edit the tokens held in one StepContext, and the final
 * `sql` is the joined result, with an optional per-step trace.
 */
#include "Translator.h"

#include <charconv>
#include <cstdlib>

#include "RewriteSteps.h"
#include "StatementGuard.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

using StepFn = void (*)(StepContext&);
// A chain entry: `name` labels the trace entry written after `fn` runs.
struct Step {
  const char* name;
  StepFn fn;
};

// The chain for queries and DML, in order. Each step handles one construct.
constexpr Step kSqlSteps[] = {
    {"strip comments", stripComments},
    {"refuse CONNECT BY and ROWNUM", refuseUnsupported},
    {"fold unquoted names", foldNames},
    {"MINUS and FOR UPDATE", setOperatorsAndLocks},
    {"number parameters", numberParams},
    {"collect tables", collectTables},
    {"outer joins (+)", outerJoins},
    {"DELETE without FROM", deleteWithoutFrom},
    {"name select-list columns", nameSelectColumns},
    {"ANSI date literals", dateLiterals},
    {"empty text is NULL", emptyTextToNull},
    {"functions of the back end", backEndFunctions},
    {"CAST to a date, a text or a number", castTypes},
    {"TRIM ... FROM", trimFrom},
    {"EXTRACT ... FROM", extractFrom},
    {"LISTAGG ... WITHIN GROUP", listagg},
    {"dates in TRUNC, ROUND and DECODE", dateArguments},
    {"NLS conversions", nlsConversions},
    {"NUMBER scale on write", numberScale},
    {"typed functions", typedFunctions},
    {"dates and numbers as text", valuesAsText},
    {"sequences", sequences},
    {"SYSDATE and USER", pseudoColumns},
    {"package calls", packageCalls},
    {"session tables", sessionTables},
    {"concatenation", concatenation},
    {"exact division", exactDivision},
    {"date arithmetic", dateArithmetic},
    {"nulls sort high", nullOrdering},
    {"schema names", schemaNames},
    {"names as the back end stores them", storedNames},
    {"bound values the client converts", clientConversions},
};

// Used only for CREATE, DROP or ALTER whose second word is TABLE, INDEX, UNIQUE or GLOBAL (see
// translate); other DDL, such as CREATE VIEW, and TRUNCATE run kSqlSteps.
constexpr Step kDdlSteps[] = {
    {"strip comments", stripComments},
    {"fold unquoted names", foldNames},
    {"functions of the back end", backEndFunctions},
    {"CREATE TABLE", createTable},
    {"CREATE INDEX", createIndex},
    {"SYSDATE and USER", pseudoColumns},
    {"session tables", sessionTables},
    {"schema names", schemaNames},
    {"names as the back end stores them", storedNames},
};

// Each step sees the tokens exactly as the step before left them, so the order of the arrays is
// part of the translation. With keepTrace, each step adds one trace entry holding the whole text
// after it.
void runChain(StepContext& ctx, const Step* begin, const Step* end, bool keepTrace) {
  for (const Step* s = begin; s != end; ++s) {
    s->fn(ctx);
    if (keepTrace) ctx.out.trace.emplace_back(s->name, join(ctx.t));
  }
}

// `i` is an index into the full token list; callers pass t.size() when no token follows BY, which
// lands on the first error.
std::string passwordOf(const Tokens& t, size_t i, Translation& out) {
  if (i >= t.size()) throw TranslateError("IDENTIFIED BY without a password");
  if (t[i].type == Tok::Param) {
    // A bound password is recorded as the statement's only parameter (name without its leading
    // sign), so secretParam is 0 and the returned text is empty.
    out.params.push_back(t[i].text.substr(1));
    out.secretParam = 0;
    return {};
  }
  // A quoted password loses only its first and last character.
  if (t[i].type == Tok::Quoted) return t[i].text.substr(1, t[i].text.size() - 2);
  if (t[i].type == Tok::Word || t[i].type == Tok::Number) return t[i].text;
  throw TranslateError("IDENTIFIED BY without a password");
}

// Indexes of the non-space tokens, so parseSpecial can address the n-th word directly.
std::vector<size_t> solids(const Tokens& t) {
  std::vector<size_t> r;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].type != Tok::Space) r.push_back(i);
  return r;
}

// A number operand of CREATE SEQUENCE: [-]digits within the engine's 64-bit range.
long long sequenceNumber(const Token& sign, const Token& digits, bool& usedSign, const char* what) {
  // The first token counts as a sign only when it is + or -; otherwise it is the number itself,
  // and usedSign tells the caller to step over one token fewer. Example: START WITH -5 gives sign
  // "-", digits "5", v = 5, result -5, and the caller advances 4 tokens.
  usedSign = sign.type == Tok::Op && (sign.text == "-" || sign.text == "+");
  const Token& d = usedSign ? digits : sign;
  long long v = 0;
  // Only the digits are parsed, so a Number token with a fraction or exponent stops short of its
  // end and is refused.
  auto [p, ec] = std::from_chars(d.text.data(), d.text.data() + d.text.size(), v);
  if (d.type != Tok::Number || ec == std::errc::invalid_argument ||
      p != d.text.data() + d.text.size())
    throw OraError(
        933, std::string("SQL command not properly ended: ") + what + " needs a whole number");
  bool negative = usedSign && sign.text == "-";
  // A value beyond the 64-bit range is reported as a START WITH error chosen by its sign, whatever
  // clause it came from.
  if (ec == std::errc::result_out_of_range)
    throw negative ? OraError(4006, "START WITH cannot be less than MINVALUE")
                   : OraError(4008, "START WITH cannot be more than MAXVALUE");
  return negative ? -v : v;
}

// SET ROLE, CREATE USER/ROLE, ALTER USER, GRANT, CREATE/DROP SEQUENCE: parsed here, run by the
// connection. The password stays out of `sql`, the trace and the cache. Each takes only its own
// clauses: a name missing or anything left over is refused, never ignored.
bool parseSpecial(const Tokens& t, Translation& out) {
  auto s = solids(t);
  // Trailing ';' and '/' are dropped so endsAt sees only real clauses.
  while (!s.empty() && (t[s.back()].type == Tok::Semicolon ||
                        (t[s.back()].type == Tok::Op && t[s.back()].text == "/")))
    s.pop_back();  // as a script ends a statement
  // Past the last solid token this yields an empty Space token, so u(n) and name(n) compare
  // unequal instead of reading out of range.
  auto at = [&](size_t n) -> const Token& {
    static const Token none{Tok::Space, ""};
    return n < s.size() ? t[s[n]] : none;
  };
  auto u = [&](size_t n) { return utf8Upper(at(n).text); };
  auto name = [&](size_t n) { return identName(at(n)); };
  auto isObjectName = [&](size_t n) {
    return n < s.size() &&
           (at(n).type == Tok::Quoted || (at(n).type == Tok::Word && !isReservedWord(u(n))));
  };
  // Refuses the statement when any solid token remains at or after position n.
  auto endsAt = [&](size_t n, int code, const char* text) {
    if (n < s.size()) throw OraError(code, text);
  };
  // `names` holds the role, or stays empty for NONE; `sql` is a description that never carries the
  // password.
  if (u(0) == "SET" && u(1) == "ROLE") {
    out.kind = StmtKind::SetRole;
    if (!isObjectName(2)) throw OraError(1937, "missing or invalid role name");
    size_t n = 3;
    if (u(2) != "NONE") out.names.push_back(name(2));
    if (u(3) == "IDENTIFIED" && u(4) == "BY") {
      // s[5] maps the sixth solid token back to its position in `t`.
      out.secret = passwordOf(t, s.size() > 5 ? s[5] : t.size(), out);
      n = 6;
    }
    endsAt(n, 933, "SQL command not properly ended");
    out.sql = "SET ROLE " + (out.names.empty() ? std::string("NONE") : out.names[0]);
    return true;
  }
  // ALTER keeps the Create kinds; names[1] tells CREATE from ALTER. Example: ALTER USER x
  // IDENTIFIED BY pw gives names {X, ALTER}, secret "pw", sql "ALTER USER X". Because the kind is
  // CreateUser, ALTER USER also needs IDENTIFIED BY.
  if ((u(0) == "CREATE" || u(0) == "ALTER") && (u(1) == "USER" || u(1) == "ROLE")) {
    out.kind = u(1) == "USER" ? StmtKind::CreateUser : StmtKind::CreateRole;
    if (!isObjectName(2))
      throw out.kind == StmtKind::CreateUser ? OraError(1935, "missing user or role name")
                                             : OraError(1937, "missing or invalid role name");
    out.names = {name(2), u(0)};
    size_t n = 3;
    if (u(3) == "IDENTIFIED" && u(4) == "BY") {
      out.secret = passwordOf(t, s.size() > 5 ? s[5] : t.size(), out);
      n = 6;
    } else if (out.kind == StmtKind::CreateUser) {
      throw TranslateError("CREATE USER without IDENTIFIED BY");
    } else if (u(3) == "NOT" && u(4) == "IDENTIFIED") {
      n = 5;
    }
    endsAt(n, 922, "missing or invalid option");
    out.sql = u(0) + " " + u(1) + " " + name(2);
    return true;
  }
  // `names` becomes the privileges or roles, an empty separator, then the grantees; commas are
  // skipped. Example: GRANT A, B TO U1, U2 gives {A, B, "", U1, U2}. Anything from WITH onward is
  // not read.
  if (u(0) == "GRANT") {
    out.kind = StmtKind::Grant;
    size_t n = 1;
    for (; n < s.size() && u(n) != "TO"; ++n) {
      if (u(n) == "ON") {
        out.kind = StmtKind::Nothing;  // object privileges: every session may use every object
        out.sql = "GRANT";
        return true;
      }
      if (at(n).type != Tok::Comma) out.names.push_back(name(n));
    }
    if (out.names.empty()) throw OraError(990, "missing or invalid privilege");
    // The loop ran to the end without finding TO.
    if (n == s.size()) throw OraError(905, "missing keyword");
    out.names.push_back("");  // roles, then grantees
    size_t grantees = out.names.size();
    for (++n; n < s.size() && u(n) != "WITH"; ++n)
      if (at(n).type != Tok::Comma) out.names.push_back(name(n));
    if (out.names.size() == grantees) throw OraError(987, "missing or invalid username(s)");
    out.sql = "GRANT";
    return true;
  }
  // DROP SEQUENCE keeps the CreateSequence kind; names[1] says CREATE or DROP. An optional schema
  // prefix is joined as "S.SEQ".
  if ((u(0) == "CREATE" || u(0) == "DROP") && u(1) == "SEQUENCE") {
    out.kind = StmtKind::CreateSequence;
    if (!isObjectName(2)) throw OraError(2277, "invalid sequence name");
    std::string seq = name(2);
    size_t n = 3;
    if (at(3).type == Tok::Dot) {
      if (!isObjectName(4)) throw OraError(2277, "invalid sequence name");
      seq += "." + name(4), n = 5;
    }
    out.names = {seq, u(0)};
    if (u(0) == "DROP") endsAt(n, 933, "SQL command not properly ended");
    // Each option branch advances n past exactly the tokens it consumed, so an unknown word ends
    // the loop with ORA-00933.
    while (n < s.size()) {
      bool sign = false;
      if ((u(n) == "START" && u(n + 1) == "WITH") || (u(n) == "INCREMENT" && u(n + 1) == "BY")) {
        long long v = sequenceNumber(at(n + 2), at(n + 3), sign,
                                     u(n) == "START" ? "START WITH" : "INCREMENT BY");
        if (u(n) == "START") {
          out.seqStart = v;
        } else {
          if (v == 0) throw OraError(4002, "INCREMENT must be a non-zero integer");
          out.seqIncrement = v;
        }
        n += sign ? 4 : 3;
      } else if (u(n) == "CACHE") {
        // The CACHE value is only validated; nothing keeps it.
        sequenceNumber(at(n + 1), at(n + 2), sign, "CACHE");
        n += sign ? 3 : 2;
      } else if (u(n) == "NOCACHE" || u(n) == "NOCYCLE" || u(n) == "ORDER" || u(n) == "NOORDER" ||
                 u(n) == "NOMAXVALUE" || u(n) == "NOMINVALUE") {
        ++n;
      } else if (u(n) == "MAXVALUE" || u(n) == "MINVALUE" || u(n) == "CYCLE") {
        throw TranslateError("the sequence option " + u(n));
      } else {
        throw OraError(933, "SQL command not properly ended at " + u(n));
      }
    }
    out.sql = u(0) + " SEQUENCE " + seq;
    return true;
  }
  return false;
}

// TRUNCATE TABLE name [DROP [ALL] | REUSE STORAGE]: the rows go, the table stays.
Tokens truncateAsDelete(const Tokens& t, size_t second) {
  // `second` is the position of the word after TRUNCATE.
  if (second >= t.size() || !t[second].word("TABLE"))
    throw OraError(3290, "invalid truncate command - missing CLUSTER or TABLE keyword");
  size_t nameAt = nextSolid(t, second);
  if (nameAt >= t.size() || !isName(t[nameAt])) throw OraError(903, "invalid table name");
  size_t e = chainEnd(t, nameAt);
  // Starting from the name's last token, this finds the first solid token after the dotted name.
  size_t n = nextSolid(t, e - 1);
  if (n < t.size() && (t[n].word("DROP") || t[n].word("REUSE"))) {
    size_t m = nextSolid(t, n);
    if (t[n].word("DROP") && m < t.size() && t[m].word("ALL")) m = nextSolid(t, m);
    if (!(m < t.size() && t[m].word("STORAGE")))
      throw OraError(3291, "invalid truncate option - missing STORAGE keyword");
    n = nextSolid(t, m);
  }
  // Whatever follows the optional storage clause may only be the statement's terminator.
  if (n < t.size() && !onlyEndAfter(t, n - 1))
    throw OraError(3291, "invalid truncate option - missing STORAGE keyword");
  // Example: TRUNCATE TABLE s.t REUSE STORAGE; becomes the tokens of DELETE FROM s.t, which then
  // run the SQL chain as DML.
  return lex("DELETE FROM " +
             join(Tokens(t.begin() + static_cast<long>(nameAt), t.begin() + static_cast<long>(e))));
}

void parseBlock(const Tokens& raw, Translation& out, TranslateEnv& env, bool keepTrace) {
  out.kind = StmtKind::Block;
  Tokens t = raw;
  // Every blank run becomes one space, so statement texts joined below are single-spaced.
  for (auto& k : t)
    if (k.type == Tok::Space) k.text = " ";
  size_t begin = trimFront(t, 0, t.size());
  if (t[begin].word("DECLARE")) throw TranslateError("DECLARE sections of PL/SQL blocks");
  size_t end = t.size();
  // Trailing blanks, ';' and '/' are dropped so END must be the last word; `end` then excludes it,
  // and statements are split on top-level semicolons between BEGIN and END.
  while (end > begin && (t[end - 1].type == Tok::Space || t[end - 1].type == Tok::Semicolon ||
                         (t[end - 1].type == Tok::Op && t[end - 1].text == "/")))
    --end;
  if (end == begin || !t[end - 1].word("END")) throw TranslateError("a block without END");
  --end;
  // The block's parameters, in order of first appearance; each statement maps onto them.
  auto blockIndex = [&](const std::string& name) {
    std::string up = utf8Upper(name);
    for (size_t i = 0; i < out.params.size(); ++i)
      if (utf8Upper(out.params[i]) == up) return static_cast<int>(i);
    out.params.push_back(name);
    return static_cast<int>(out.params.size() - 1);
  };
  std::string described = "BEGIN";
  for (auto [a0, b0] : splitTopLevel(t, begin + 1, end, Tok::Semicolon)) {
    size_t a = trimFront(t, a0, b0), b = trimBack(t, a, b0);
    if (a >= b) continue;
    std::string text = join(t, a, b);
    const std::string head = utf8Upper(t[a].text);
    BlockItem item;
    // NULL counts as the empty statement only when it stands alone.
    if (head == "NULL" && b == a + 1) {
      item.type = BlockItem::Type::Null;
    } else if (head == "COMMIT") {
      item.type = BlockItem::Type::Commit;
    } else if (head == "ROLLBACK") {
      item.type = BlockItem::Type::Rollback;
    } else if (head == "INSERT" || head == "UPDATE" || head == "DELETE" || head == "MERGE") {
      item.type = BlockItem::Type::Sql;
      // The statement is translated on its own with the same env; its parameters are mapped onto
      // the block's below.
      item.sub = translate(text, env, keepTrace);
    } else if (head == "SELECT") {
      throw TranslateError("SELECT INTO in a PL/SQL block");
    } else if (t[a].type != Tok::Word || head == "BEGIN" || head == "IF" || head == "LOOP" ||
               head == "FOR" || head == "WHILE" || head == "DECLARE" || head == "EXECUTE" ||
               head == "RAISE" || head == "EXCEPTION") {
      throw TranslateError("the PL/SQL statement " + head);
    } else {
      // A procedure call: name [ (arguments) ].
      std::string name = identName(t[a]);
      size_t i = a + 1;
      while (i + 1 < b && t[i].type == Tok::Dot) {
        name += "." + identName(t[i + 1]);
        i += 2;
      }
      size_t open = trimFront(t, i, b);
      if (open < b && t[open].type != Tok::LParen)
        throw TranslateError("the PL/SQL statement after " + name +
                             " (assignments are not supported)");
      // An unqualified name is looked up as given first, then under the default schema.
      const ProcedureDef* p = Registry::instance().procedure(name);
      if (!p && name.find('.') == std::string::npos)
        p = Registry::instance().procedure(env.defaultSchema() + "." + name);
      if (!p) {
        // A registered function under that name gets its own message, telling a call of a function
        // apart from an unknown name.
        if (Registry::instance().function(name))
          throw OraError(6550, "'" + name + "' is not a procedure or is undefined");
        throw OraError(6550, "identifier '" + name + "' must be declared");
      }
      item.type = BlockItem::Type::Call;
      item.proc = p;
      int& args = item.args;
      if (open < b) {
        size_t close = matchParen(t, open);
        if (close + 1 != b && trimFront(t, close + 1, b) != b)
          throw TranslateError("the text after the call of " + name);
        std::string list = join(t, open + 1, close);
        // A non-empty argument list is counted by top-level commas and translated as SELECT list
        // FROM DUAL, so the steps rewrite the arguments too; empty parentheses leave args 0 and no
        // sub.
        if (trimFront(t, open + 1, close) < close) {
          args = static_cast<int>(splitTopLevel(t, open + 1, close, Tok::Comma).size());
          item.sub = translate("SELECT " + list + " FROM DUAL", env, keepTrace);
        }
      }
      if (args < p->minArgs || args > p->maxArgs)
        throw OraError(6550, "wrong number or types of arguments in call to '" + name + "'");
    }
    if (item.sub)
      for (const auto& n : item.sub->params) item.paramMap.push_back(blockIndex(n));
    // `described` shows each translated statement, or the block's own text for items without a
    // sub.
    described += " " + (item.sub ? item.sub->sql : text) + ";";
    out.block.push_back(std::move(item));
  }
  out.sql = described + " END;";
}

}  // namespace

std::shared_ptr<Translation> translate(std::string_view oracleSql, TranslateEnv& env,
                                       bool keepTrace) {
  checkStatementText(oracleSql);
  auto out = std::make_shared<Translation>();
  out->oracle = std::string(oracleSql);
  Tokens raw = lex(oracleSql);
  size_t f = trimFront(raw, 0, raw.size());
  // Empty or blank text has no statement.
  if (f == raw.size()) throw OraError(900, "invalid SQL statement");
  const std::string head = utf8Upper(raw[f].text);
  size_t second = nextSolid(raw, f);
  const std::string head2 = second < raw.size() ? utf8Upper(raw[second].text) : "";
  // The flag tells checkTokens whether the text is a PL/SQL block.
  checkTokens(raw, head == "BEGIN" || head == "DECLARE");
  if (head == "BEGIN" || head == "DECLARE") {
    parseBlock(raw, *out, env, keepTrace);
    return out;
  }
  // COMMIT or ROLLBACK must stand alone, optionally followed by WORK; any other form falls through
  // to the checks below.
  if ((head == "COMMIT" || head == "ROLLBACK") &&
      (onlyEndAfter(raw, f) || (head2 == "WORK" && onlyEndAfter(raw, second)))) {
    out->kind = head == "COMMIT" ? StmtKind::Commit : StmtKind::Rollback;
    out->sql = head;
    return out;
  }
  // Special statements are tried before the MERGE check and kind dispatch, and they never reach
  // the step chains.
  if (parseSpecial(raw, *out)) return out;
  if (head == "MERGE") throw TranslateError("MERGE");
  // The tokens move into the context; from here on they are read only through ctx.t, where
  // `second` still points at the same token.
  StepContext ctx{std::move(raw), *out, env, {}};
  if (head == "SELECT" || head == "WITH" || head == "(") {
    out->kind = StmtKind::Query;
  } else if (head == "INSERT" || head == "UPDATE" || head == "DELETE") {
    out->kind = StmtKind::Dml;
  } else if (head == "CREATE" || head == "DROP" || head == "ALTER" || head == "TRUNCATE" ||
             head == "COMMENT") {
    out->kind = StmtKind::Ddl;
    if (head == "TRUNCATE") {
      ctx.t = truncateAsDelete(ctx.t, second);
      // TRUNCATE becomes DML, so it runs kSqlSteps, not the DDL chain.
      out->kind = StmtKind::Dml;
    } else if (head == "COMMENT") {
      out->kind = StmtKind::Nothing;
      out->sql = "COMMENT";
      return out;
    }
  } else if (head == "SET" && head2 == "TRANSACTION") {
    out->kind = StmtKind::Nothing;
    out->sql = "SET TRANSACTION";
    return out;
  } else {
    throw TranslateError("the statement " + head);
  }
  if (out->kind == StmtKind::Ddl &&
      (head2 == "TABLE" || head2 == "INDEX" || head2 == "UNIQUE" || head2 == "GLOBAL")) {
    runChain(ctx, std::begin(kDdlSteps), std::end(kDdlSteps), keepTrace);
  } else {
    runChain(ctx, std::begin(kSqlSteps), std::end(kSqlSteps), keepTrace);
  }
  // The final SQL is whatever tokens the last step left.
  out->sql = join(ctx.t);
  return out;
}

}  // namespace ora::detail
