#include "Translator.h"

#include <cstdlib>

#include "RewriteSteps.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

using StepFn = void (*)(StepContext&);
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
    {"empty text is NULL", emptyTextToNull},
    {"NLS conversions", nlsConversions},
    {"typed functions", typedFunctions},
    {"dates and numbers as text", valuesAsText},
    {"sequences", sequences},
    {"SYSDATE and USER", pseudoColumns},
    {"package calls", packageCalls},
    {"session tables", sessionTables},
    {"concatenation", concatenation},
    {"exact division", exactDivision},
    {"nulls sort high", nullOrdering},
    {"schema names", schemaNames},
};

constexpr Step kDdlSteps[] = {
    {"strip comments", stripComments},   {"fold unquoted names", foldNames},
    {"CREATE TABLE", createTable},       {"CREATE INDEX", createIndex},
    {"SYSDATE and USER", pseudoColumns}, {"session tables", sessionTables},
    {"schema names", schemaNames},
};

void runChain(StepContext& ctx, const Step* begin, const Step* end, bool keepTrace) {
  for (const Step* s = begin; s != end; ++s) {
    s->fn(ctx);
    if (keepTrace) ctx.out.trace.emplace_back(s->name, join(ctx.t));
  }
}

std::string passwordOf(const Tokens& t, size_t i, Translation& out) {
  if (i >= t.size()) throw TranslateError("IDENTIFIED BY without a password");
  if (t[i].type == Tok::Param) {
    out.params.push_back(t[i].text.substr(1));
    out.secretParam = 0;
    return {};
  }
  if (t[i].type == Tok::Quoted) return t[i].text.substr(1, t[i].text.size() - 2);
  if (t[i].type == Tok::Word || t[i].type == Tok::Number) return t[i].text;
  throw TranslateError("IDENTIFIED BY without a password");
}

std::vector<size_t> solids(const Tokens& t) {
  std::vector<size_t> r;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].type != Tok::Space) r.push_back(i);
  return r;
}

// SET ROLE, CREATE USER/ROLE, ALTER USER, GRANT, CREATE/DROP SEQUENCE: parsed here, run by the
// connection. The password stays out of `sql`, the trace and the cache.
bool parseSpecial(const Tokens& t, Translation& out) {
  auto s = solids(t);
  auto at = [&](size_t n) -> const Token& {
    static const Token none{Tok::Space, ""};
    return n < s.size() ? t[s[n]] : none;
  };
  auto u = [&](size_t n) { return utf8Upper(at(n).text); };
  auto name = [&](size_t n) { return identName(at(n)); };
  if (u(0) == "SET" && u(1) == "ROLE") {
    out.kind = StmtKind::SetRole;
    if (u(2) != "NONE") out.names.push_back(name(2));
    if (u(3) == "IDENTIFIED" && u(4) == "BY")
      out.secret = passwordOf(t, s.size() > 5 ? s[5] : t.size(), out);
    out.sql = "SET ROLE " + (out.names.empty() ? std::string("NONE") : out.names[0]);
    return true;
  }
  if ((u(0) == "CREATE" || u(0) == "ALTER") && (u(1) == "USER" || u(1) == "ROLE")) {
    out.kind = u(1) == "USER" ? StmtKind::CreateUser : StmtKind::CreateRole;
    out.names = {name(2), u(0)};
    if (u(3) == "IDENTIFIED" && u(4) == "BY")
      out.secret = passwordOf(t, s.size() > 5 ? s[5] : t.size(), out);
    else if (out.kind == StmtKind::CreateUser)
      throw TranslateError("CREATE USER without IDENTIFIED BY");
    out.sql = u(0) + " " + u(1) + " " + name(2);
    return true;
  }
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
    out.names.push_back("");  // roles, then grantees
    for (++n; n < s.size() && u(n) != "WITH"; ++n)
      if (at(n).type != Tok::Comma) out.names.push_back(name(n));
    out.sql = "GRANT";
    return true;
  }
  if ((u(0) == "CREATE" || u(0) == "DROP") && u(1) == "SEQUENCE") {
    out.kind = StmtKind::CreateSequence;
    std::string seq = name(2);
    size_t n = 3;
    if (at(3).type == Tok::Dot) seq += "." + name(4), n = 5;
    out.names = {seq, u(0)};
    for (; n < s.size(); ++n) {
      bool neg = at(n + 2).text == "-";
      long long v = std::atoll(at(neg ? n + 3 : n + 2).text.c_str()) * (neg ? -1 : 1);
      if (u(n) == "START" && u(n + 1) == "WITH") out.seqStart = v;
      if (u(n) == "INCREMENT" && u(n + 1) == "BY") out.seqIncrement = v;
    }
    out.sql = u(0) + " SEQUENCE " + seq;
    return true;
  }
  return false;
}

void parseBlock(const Tokens& raw, Translation& out, TranslateEnv& env, bool keepTrace) {
  out.kind = StmtKind::Block;
  Tokens t = raw;
  for (auto& k : t)
    if (k.type == Tok::Space) k.text = " ";
  size_t begin = trimFront(t, 0, t.size());
  if (t[begin].word("DECLARE")) throw TranslateError("DECLARE sections of PL/SQL blocks");
  size_t end = t.size();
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
    if (head == "NULL" && b == a + 1) {
      item.type = BlockItem::Type::Null;
    } else if (head == "COMMIT") {
      item.type = BlockItem::Type::Commit;
    } else if (head == "ROLLBACK") {
      item.type = BlockItem::Type::Rollback;
    } else if (head == "INSERT" || head == "UPDATE" || head == "DELETE" || head == "MERGE") {
      item.type = BlockItem::Type::Sql;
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
      const ProcedureDef* p = Registry::instance().procedure(name);
      if (!p && name.find('.') == std::string::npos)
        p = Registry::instance().procedure(env.defaultSchema() + "." + name);
      if (!p) {
        if (Registry::instance().function(name))
          throw OraError(6550, "'" + name + "' is not a procedure or is undefined");
        throw OraError(6550, "identifier '" + name + "' must be declared");
      }
      item.type = BlockItem::Type::Call;
      item.proc = p;
      int args = 0;
      if (open < b) {
        size_t close = matchParen(t, open);
        if (close + 1 != b && trimFront(t, close + 1, b) != b)
          throw TranslateError("the text after the call of " + name);
        std::string list = join(t, open + 1, close);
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
    described += " " + (item.sub ? item.sub->sql : text) + ";";
    out.block.push_back(std::move(item));
  }
  out.sql = described + " END;";
}

}  // namespace

std::shared_ptr<Translation> translate(std::string_view oracleSql, TranslateEnv& env,
                                       bool keepTrace) {
  auto out = std::make_shared<Translation>();
  out->oracle = std::string(oracleSql);
  Tokens raw = lex(oracleSql);
  size_t f = trimFront(raw, 0, raw.size());
  if (f == raw.size()) throw OraError(900, "invalid SQL statement");
  const std::string head = utf8Upper(raw[f].text);
  size_t second = nextSolid(raw, f);
  const std::string head2 = second < raw.size() ? utf8Upper(raw[second].text) : "";
  if (head == "BEGIN" || head == "DECLARE") {
    parseBlock(raw, *out, env, keepTrace);
    return out;
  }
  if ((head == "COMMIT" || head == "ROLLBACK") &&
      (head2.empty() || head2 == "WORK" || head2 == ";")) {
    out->kind = head == "COMMIT" ? StmtKind::Commit : StmtKind::Rollback;
    out->sql = head;
    return out;
  }
  if (parseSpecial(raw, *out)) return out;
  if (head == "MERGE") throw TranslateError("MERGE");
  StepContext ctx{std::move(raw), *out, env, {}};
  if (head == "SELECT" || head == "WITH" || head == "(") {
    out->kind = StmtKind::Query;
  } else if (head == "INSERT" || head == "UPDATE" || head == "DELETE") {
    out->kind = StmtKind::Dml;
  } else if (head == "CREATE" || head == "DROP" || head == "ALTER" || head == "TRUNCATE" ||
             head == "COMMENT") {
    out->kind = StmtKind::Ddl;
    if (head == "TRUNCATE") {  // TRUNCATE TABLE x: the rows go, the table stays
      size_t from =
          second < ctx.t.size() && ctx.t[second].word("TABLE") ? nextSolid(ctx.t, second) : second;
      ctx.t =
          lex("DELETE FROM " + join(Tokens(ctx.t.begin() + static_cast<long>(from), ctx.t.end())));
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
  out->sql = join(ctx.t);
  return out;
}

}  // namespace ora::detail
