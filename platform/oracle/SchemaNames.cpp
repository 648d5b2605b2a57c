// The step that maps Oracle's table names onto the names the database file stores them under
// (see Database.cpp): SCHEMA.TABLE becomes "SCHEMA.TABLE", an unqualified name of a schema's
// table the same, and SCHEMA.TABLE.COLUMN becomes TABLE.COLUMN. A table without an alias gets
// its own name as alias, so TABLE.COLUMN keeps meaning what it means in Oracle.
#include "Catalog.h"
#include "Database.h"
#include "RewriteSteps.h"
#include "TokenScan.h"
#include "Unicode.h"

namespace ora::detail {

namespace {

// Words that may follow a table and are not its alias.
bool endsTableRef(const Token& k) {
  if (k.type != Tok::Word) return true;
  const std::string u = utf8Upper(k.text);
  return isReservedWord(u) || u == "EXCEPT" || u == "WHEN" || u == "THEN" || u == "ELSE" ||
         u == "END" || u == "INDEXED" || u == "NOT";
}

class Mapper {
 public:
  explicit Mapper(StepContext& c) : c_(c), t_(c.t) {}

  void run() {
    const bool ddl = c_.out.kind == StmtKind::Ddl;
    for (size_t i = 0; i < t_.size(); ++i) {
      if (t_[i].type != Tok::Word) continue;
      const std::string u = utf8Upper(t_[i].text);
      if (u == "FROM") {
        size_t j = ref(i + 1, true);
        for (size_t n = nextSolid(t_, j - 1); n < t_.size() && t_[n].type == Tok::Comma;
             n = nextSolid(t_, j - 1))
          j = ref(n + 1, true);
      } else if (u == "JOIN" || (u == "INTO" && i > 0) || u == "UPDATE" ||
                 (u == "DELETE" &&
                  !(nextSolid(t_, i) < t_.size() && t_[nextSolid(t_, i)].word("FROM")))) {
        ref(i + 1, !ddl);
      } else if (ddl && (u == "TABLE" || u == "VIEW" || u == "REFERENCES" || u == "INDEX")) {
        ref(i + 1, false);
      }
    }
    columns();
  }

 private:
  // The table at or after i; returns one past it and its alias.
  size_t ref(size_t i, bool alias) {
    size_t j = i < t_.size() && t_[i].type != Tok::Space ? i : nextSolid(t_, i);
    if (j >= t_.size()) return j;
    if (t_[j].type == Tok::LParen) return skipAlias(std::min(matchParen(t_, j) + 1, t_.size()));
    if (!isName(t_[j])) return j + 1;
    std::vector<std::string> parts;
    size_t e = chainEnd(t_, j, &parts);
    if (e < t_.size() && t_[e].type == Tok::LParen) return e;
    std::string schema;
    if (parts.size() == 2 && c_.env.isSchema(parts[0])) {
      schema = parts[0];
    } else if (parts.size() == 1 && parts[0].find('.') == std::string::npos) {
      const TableInfo* ti = c_.table("", parts[0]);
      if (ti && !ti->schema.empty() && !c_.env.isTempTable(ti->schema, parts[0]))
        schema = ti->schema;
    }
    if (schema.empty()) return skipAlias(e);
    Token name = t_[e - 1];
    replaceTokens(t_, j, e, {{Tok::Quoted, c_.dialect().objectName(schema, parts.back())}});
    e = j + 1;
    size_t a = nextSolid(t_, j);
    bool named = a < t_.size() && isName(t_[a]) && !endsTableRef(t_[a]) &&
                 !(a + 1 < t_.size() && t_[a + 1].type == Tok::LParen);
    if (named || (a < t_.size() && t_[a].word("AS"))) return skipAlias(e);
    if (!alias) return e;
    t_.insert(t_.begin() + static_cast<long>(e),
              {opToken(Tok::Space, " "), wordToken("AS"), opToken(Tok::Space, " "), name});
    return e + 4;
  }

  // Past `[AS] alias` at or after e, when there is one.
  size_t skipAlias(size_t e) {
    size_t a = e < t_.size() ? nextSolid(t_, e - 1) : e;
    if (a < t_.size() && t_[a].word("AS")) return nextSolid(t_, a) + 1;
    if (a < t_.size() && isName(t_[a]) && !endsTableRef(t_[a]) &&
        !(a + 1 < t_.size() && t_[a + 1].type == Tok::LParen))
      return a + 1;
    return e;
  }

  // SCHEMA.TABLE.COLUMN and SCHEMA.TABLE.* lose the schema: the table is known by its alias.
  void columns() {
    for (size_t i = 0; i + 2 < t_.size(); ++i) {
      if (!startsChain(t_, i) || t_[i + 1].type != Tok::Dot || !c_.env.isSchema(identName(t_[i])))
        continue;
      size_t e = chainEnd(t_, i);
      if (e < t_.size() && t_[e].type == Tok::LParen) continue;
      if (e - i >= 5 || (e < t_.size() && t_[e].type == Tok::Dot))
        t_.erase(t_.begin() + static_cast<long>(i), t_.begin() + static_cast<long>(i + 2));
    }
  }

  StepContext& c_;
  Tokens& t_;
};

}  // namespace

void schemaNames(StepContext& c) {
  Mapper(c).run();
}

}  // namespace ora::detail
