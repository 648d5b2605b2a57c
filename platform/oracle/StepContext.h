// What the rewrite steps share for one statement: its tokens, the translation being built, the
// tables it names, and the kind of a column or an expression as far as the catalog tells it.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Dialect.h"
#include "Lexer.h"
#include "Translator.h"

namespace ora::detail {

// A table named in a FROM, JOIN, INTO, UPDATE or DELETE clause, with its alias; an inline view
// has an alias and no table.
struct TableRef {
  std::string alias, schema, table;
};

struct StepContext {
  Tokens t;
  Translation& out;
  TranslateEnv& env;
  const Dialect& dialect() const { return env.dialect(); }
  std::vector<TableRef> tables;  // every table of the statement, sub-queries included
  // What the catalog said of each table the statement names, found or not: one look each.
  std::unordered_map<std::string, const TableInfo*> known;
  const TableInfo* table(const std::string& schema, const std::string& table);
  // The declared kind of a column reference (qualifier may be empty, or "S.T"); nullopt when
  // it is not a known column or the statement's tables disagree on it.
  std::optional<ColumnDesc> column(const std::string& qualifier, const std::string& name);
  // The kind a select list gave a column name (inline views), when it is known.
  std::optional<ColumnDesc> hinted(const std::string& name) const;
  ColumnDesc exprKind(size_t from, size_t to);  // [from, to) of t
  ColumnDesc castKind(size_t from, size_t to);  // inside CAST's parentheses
};

}  // namespace ora::detail
