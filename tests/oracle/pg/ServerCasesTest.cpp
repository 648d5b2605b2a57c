// The dialect's table of cases on both back ends: each row the server handles runs through
// ora::Connection on the embedded database and on a server database made from the same plain
// Oracle DDL and DML, and both must give the expected rows with the same column names and kinds.
// The rows the server does not run yet must be refused as such, never run otherwise.
#include <unistd.h>

#include <set>
#include <string>

#include "DialectCases.h"
#include "OraTestDb.h"
#include "PgFixture.h"
#include "ServerDb.h"
#include "ValueText.h"

namespace {

using oratest::dialect::Case;
using oratest::dialect::kCases;

// Rows whose construct is not on the server yet. Refused before they run: the functions the
// embedded engine implements in C++ (TO_CHAR, TO_DATE, TO_NUMBER, ADD_MONTHS, TRUNC, ROUND, MOD,
// LPAD, REPLACE, GREATEST, ...), dates as values or as text, numbers in ||, SUBSTR / INSTR in
// their Oracle-only forms. Failing on the server with another
// error than the embedded back end's: a parameter of no known type, a missing sequence,
// CURRVAL first, ROWID, an update of DUAL, text meeting a number.
const std::set<std::string> kNotOnServer = {
    "add_months_last_day",
    "ansi_date_compares",
    "ansi_date_inserted",
    "ansi_date_no_blank",
    "ansi_date_shown",
    "ansi_timestamp",
    "concat_number",
    "concat_precedence",
    "concat_with_blanks",
    "currval_before_nextval",
    "date_arithmetic_out_of_range_compared",
    "date_arithmetic_out_of_range_inserted",
    "date_arithmetic_out_of_range_stored",
    "date_arithmetic_stored",
    "date_before_christ_from_months",
    "date_before_oracle_refused",
    "date_difference",
    "date_expression_against_text",
    "date_first_day_of_oracle",
    "date_in_text_functions",
    "date_like",
    "date_minus_hours",
    "date_not_like",
    "date_past_9999_refused",
    "date_plus_one",
    "date_searched_in_wrapped_statement",
    "date_year_1_bc_follows_1_ad",
    "date_year_zero_refused",
    "date_year_zero_refused_with_mask",
    "empty_bind_is_null",
    "greatest_least",
    "insert_text_into_date",
    "instr_occurrence",
    "mod",
    "number_against_text_literal",
    "number_in_text_function",
    "pad",
    "quoted_aliases_in_filter",
    "replace_without_target",
    "round_half_away",
    "rowid_selectable",
    "sequence_missing",
    "substr_negative",
    "substr_position_zero",
    "text_against_date",
    "text_against_date_invalid",
    "text_against_inline_view_expression",
    "text_expression_against_number",
    "to_char_date",
    "to_char_date_column_default_format",
    "to_char_datetime",
    "to_char_number_mask",
    "to_date_garbage",
    "to_date_invalid",
    "to_number",
    "to_number_invalid",
    "trunc_date",
    "trunc_number",
    "update_dual",
};

class ServerCase : public oratest::OraTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    OraTest::SetUp();
    db->execute(
        "INSERT INTO T1.EMP (ID, NOME, SALARIO, ADMISSAO, \"Código\") VALUES "
        "(1, 'Ana', 1500.5, TO_DATE('15/01/2024', 'DD/MM/YYYY'), 'A1')");
    server.session->execute(
        "INSERT INTO T1.EMP (ID, NOME, SALARIO, \"Código\") VALUES (1, 'Ana', 1500.5, 'A1')");
    for (const char* row : {"INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'bruno')",
                            "INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (3, 'Ação', 2000)",
                            "INSERT INTO T1.ITEM (ID, EMP_ID, DESCRICAO) VALUES (10, 3, 'item')"}) {
      db->execute(row);
      server.session->execute(row);
    }
    // Dates as bound values are not on the server yet: the one date goes in directly.
    server.admin->exec("UPDATE \"T1\".\"EMP\" SET \"ADMISSAO\" = '2024-01-15' WHERE \"ID\" = 1");
  }
  servertest::ServerDb server;
};

// The rows a statement gives as text, or its error.
struct Outcome {
  std::string rows;
  int code = 0;
  std::string error;
  std::vector<std::pair<std::string, ora::Kind>> columns;
};

Outcome run(ora::Connection& c, const Case& k) {
  Outcome o;
  try {
    auto st = c.prepare(k.sql);
    for (size_t i = 0; i < k.params.size(); ++i) st->bind(static_cast<int>(i), k.params[i]);
    st->execute();
    for (int i = 0; i < st->columnCount(); ++i)
      o.columns.emplace_back(st->column(i).name, st->column(i).kind);
    o.rows = k.expected && k.expected[0] == '#' ? "#" + std::to_string(st->rowsAffected())
                                                : vorna::test::RowsText(*st);
  } catch (const ora::OraError& e) {
    o.code = e.code();
    o.error = e.what();
  }
  return o;
}

TEST_P(ServerCase, GivesWhatTheEmbeddedBackEndGives) {
  const Case& k = GetParam();
  Outcome server = run(*this->server.session, k);
  if (kNotOnServer.count(k.name)) {
    // Refused before it runs, or failing on the server: never rows that might be wrong.
    EXPECT_NE(server.code, 0) << "runs on the server now: " << server.rows << " ["
                              << this->server.session->lastTranslation() << "]";
    return;
  }
  Outcome embedded = run(*db, k);
  if (!k.expected) {
    EXPECT_EQ(server.code, k.code)
        << server.error << " [" << this->server.session->lastTranslation() << "]";
    return;
  }
  EXPECT_EQ(server.code, 0) << server.error << " [" << this->server.session->lastTranslation()
                            << "]";
  EXPECT_EQ(server.rows, k.expected) << this->server.session->lastTranslation();
  EXPECT_EQ(server.rows, embedded.rows);
  EXPECT_EQ(server.columns, embedded.columns) << this->server.session->lastTranslation();
}

INSTANTIATE_TEST_SUITE_P(Server, ServerCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
