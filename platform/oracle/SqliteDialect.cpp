// The embedded back end's dialect: the SQLite text the rewrite has always given.
#include "Database.h"
#include "Dialect.h"
#include "TokenScan.h"

namespace ora::detail {

namespace {

Tokens call(const char* fn, Tokens args = {}) {
  Tokens r{wordToken(fn), opToken(Tok::LParen, "(")};
  r.insert(r.end(), args.begin(), args.end());
  r.push_back(opToken(Tok::RParen, ")"));
  return r;
}

class SqliteDialect final : public Dialect {
 public:
  const char* helper(const char* name, std::string_view) const override { return name; }
  size_t functionCall(Tokens&, size_t at, size_t) const override { return at; }
  std::string parameter(size_t n, size_t) const override { return "?" + std::to_string(n); }
  bool parameterPerPlace() const override { return false; }
  std::string objectName(std::string_view schema, std::string_view name) const override {
    return quotedStoredName(schema, name);
  }
  std::string indexName(std::string_view schema, std::string_view name) const override {
    return quotedStoredName(schema, name);
  }
  // A reference into another schema is not enforced: the schemas' scripts create them one
  // after another, and a file keeps no key across what it names.
  std::string referencedTable(std::string_view ownSchema, std::string_view schema,
                              std::string_view name) const override {
    if (!schema.empty() && schema != ownSchema) return {};
    return ownSchema.empty() || ownSchema == "MAIN" ? std::string(name)
                                                    : quotedStoredName(ownSchema, name);
  }
  // SQLite locks the file, never rows.
  bool keepsRowLocks() const override { return false; }
  // Commas leave the planner free to order the tables (CROSS JOIN would fix their order).
  bool crossJoinsAheadOfOuterJoins() const override { return false; }
  Tokens sequenceValue(const std::string& seq, bool next, const std::string&) const override {
    return call(next ? "ORA_NEXTVAL" : "ORA_CURRVAL", {{Tok::String, quoteString(seq)}});
  }
  Tokens sysdate() const override { return call("ORA_SYSDATE"); }
  Tokens user() const override { return call("ORA_USER"); }
  Tokens concatenation(std::vector<Tokens> operands) const override {
    Tokens r{wordToken("ORA_CONCAT"), opToken(Tok::LParen, "(")};
    for (size_t n = 0; n < operands.size(); ++n) {
      if (n) r.push_back(opToken(Tok::Comma, ","));
      r.insert(r.end(), operands[n].begin(), operands[n].end());
    }
    r.push_back(opToken(Tok::RParen, ")"));
    return r;
  }
  // ORA_CONCAT writes numbers itself; dates are numbers of days to SQLite.
  const char* numberInConcatenation() const override { return nullptr; }
  const char* dateArithmetic(bool) const override { return nullptr; }
  const char* divisorCheck() const override { return "ORA_DIVISOR"; }
  const char* valueConversion(Kind k) const override {
    if (k == Kind::Number) return "ORA_TONUMBER";
    if (k == Kind::Date) return "ORA_TODATE";
    return nullptr;
  }
  const char* equalityConversion(const ColumnDesc&) const override { return nullptr; }
  bool roundsToScale() const override { return false; }
  std::string sessionTableQualifier() const override { return "TEMP"; }
  std::string columnType(const std::string& oracleDecl, bool) const override { return oracleDecl; }
  // SQLite keeps any value in any column: the checks keep sizes, kinds and precisions.
  std::vector<std::string> typeChecks(const std::string& col, const std::string& id,
                                      const ColumnDesc& d) const override {
    std::vector<std::string> checks;
    if ((d.kind == Kind::Varchar || d.kind == Kind::Char) && d.size > 0)
      checks.push_back("CONSTRAINT \"ORA12899$" + id + "$" + std::to_string(d.size) +
                       "\" CHECK (LENGTH(" + col + ") <= " + std::to_string(d.size) + ")");
    if (d.kind == Kind::Number || d.kind == Kind::Date)
      checks.push_back("CONSTRAINT \"ORA" +
                       std::string(d.kind == Kind::Number ? "01722$" : "01858$") + id +
                       "\" CHECK (TYPEOF(" + col + ") IN ('integer', 'real', 'null'))");
    // At most p - s digits before the point, on the value as rounded on write (NumberScale.h).
    if (d.kind == Kind::Number && d.precision > 0 && d.precision - d.scale < 38)
      checks.push_back("CONSTRAINT \"ORA01438$" + id + "\" CHECK (" + col + " IS NULL OR ABS(" +
                       col + ") < 1e" + std::to_string(d.precision - d.scale) + ")");
    return checks;
  }
  // Unquoted names are found whatever their case.
  void storedNames(Tokens&) const override {}
  // ORA_TONUMBER and ORA_TODATE of a bound value run once per statement in SQLite.
  BoundConversion clientConversion(Tokens&, size_t, size_t&) const override {
    return BoundConversion::None;
  }
};

}  // namespace

const Dialect& sqliteDialect() {
  static const SqliteDialect d;
  return d;
}

}  // namespace ora::detail
