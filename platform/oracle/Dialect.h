// What the rewrite writes differently for each back end: one method per construct whose output
// differs, so that the chain of steps (Translator.cpp) stays one chain for both. The embedded
// back end's methods (SqliteDialect.cpp) give the SQLite text; the server's (pg/PgDialect.cpp)
// give PostgreSQL's, or refuse a construct it does not run yet with TranslateError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Lexer.h"
#include "Ora.h"
#include "Translator.h"

namespace ora::detail {

class Dialect {
 public:
  virtual ~Dialect() = default;

  // One of the engine's own SQL functions written in C++ (ORA_TODATE, ORA_DATE_TO_CHAR, ...),
  // which `construct` needs: its name, or a refusal where the back end has none.
  virtual const char* helper(const char* name, std::string_view construct) const = 0;
  // An Oracle function called by name (NVL, DECODE, TO_CHAR, ...): replaces the call at
  // t[at] (its name; t[open] its parenthesis), or refuses it. Returns where the scan goes on;
  // `at` leaves the call as it is.
  virtual size_t functionCall(Tokens& t, size_t at, size_t open) const = 0;

  // The n-th parameter (from 1) at its `occurrence`-th place in the statement (from 1).
  virtual std::string parameter(size_t n, size_t occurrence) const = 0;
  // Whether each place of a parameter is a parameter of its own (Translation::places), so that
  // the back end gives each the type its own place wants.
  virtual bool parameterPerPlace() const = 0;
  // A table, index or sequence of a schema as the statement names it.
  virtual std::string objectName(std::string_view schema, std::string_view name) const = 0;
  // An index's own name in CREATE INDEX (it lives where the table does).
  virtual std::string indexName(std::string_view schema, std::string_view name) const = 0;
  // A schema's table as a REFERENCES clause of `ownSchema`'s table names it; empty when the back
  // end does not enforce such a reference.
  virtual std::string referencedTable(std::string_view ownSchema, std::string_view schema,
                                      std::string_view name) const = 0;
  // Whether FOR UPDATE stays in the statement (it locks rows) or goes.
  virtual bool keepsRowLocks() const = 0;
  // Whether the tables of a FROM list ahead of the LEFT JOINs that replace (+) are joined by
  // CROSS JOIN rather than commas: where a LEFT JOIN after a comma joins only the item right
  // before it, so its ON could not name the others.
  virtual bool crossJoinsAheadOfOuterJoins() const = 0;
  // seq.NEXTVAL / seq.CURRVAL; `seq` as written ("S.SEQ" or "SEQ").
  virtual Tokens sequenceValue(const std::string& seq, bool next,
                               const std::string& defaultSchema) const = 0;
  virtual Tokens sysdate() const = 0;
  virtual Tokens user() const = 0;
  // a || b || ...: each operand as tokens, a date already made text.
  virtual Tokens concatenation(std::vector<Tokens> operands) const = 0;
  // The function that writes a number operand of || as the session's NLS does; null when the
  // concatenation itself does.
  virtual const char* numberInConcatenation() const = 0;
  // date + n, date - n and n + date (`difference` false), date - date (true): the function that
  // computes it; null when the back end's own + and - do.
  virtual const char* dateArithmetic(bool difference) const = 0;
  // The function that refuses a zero divisor; null when the back end refuses it itself.
  virtual const char* divisorCheck() const = 0;
  // The conversion of a bound value or a literal compared with or stored in a column of kind k;
  // null when the back end converts it by itself.
  virtual const char* valueConversion(Kind k) const = 0;
  // The conversion of a value that a column `d` is tested for equality with, when the back end
  // has one of its own for that column (one that keeps its index usable); null otherwise.
  virtual const char* equalityConversion(const ColumnDesc& d) const = 0;
  // Whether a NUMBER(p,s) column rounds a written value to its scale by itself.
  virtual bool roundsToScale() const = 0;
  // A session table's qualifier, or a refusal.
  virtual std::string sessionTableQualifier() const = 0;

  // CREATE TABLE: a column's type as declared in Oracle ("VARCHAR2(40)", "NUMBER(12,2)"), in
  // a table of the database or in a session table.
  virtual std::string columnType(const std::string& oracleDecl, bool sessionTable) const = 0;
  // The checks that keep what the declared type promises, where the back end does not.
  virtual std::vector<std::string> typeChecks(const std::string& column, const std::string& id,
                                              const ColumnDesc& d) const = 0;

  // The last step: names as the back end stores them.
  virtual void storedNames(Tokens& t) const = 0;
  // After it: the conversion of a bound value at t[at] (the back end's function, then "(", the
  // parameter and ")") made by the client instead, where the back end's own costs a call per
  // value. Replaces the call with what takes the converted value, sets `place` (from 0) and
  // says how to convert; None leaves the call as it is.
  virtual BoundConversion clientConversion(Tokens& t, size_t at, size_t& place) const = 0;
};

const Dialect& sqliteDialect();

}  // namespace ora::detail
