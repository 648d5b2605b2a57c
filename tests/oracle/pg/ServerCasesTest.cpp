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

// Rows whose construct is not on the server yet, each refused or failing there, never giving
// rows that might be wrong.
const std::set<std::string> kNotOnServer = {
    // A parameter only tested for NULL: the server wants a type for it.
    "empty_bind_is_null",
    // The packages' functions and the session tables run on the server once the packages do.
    "package_function_inside_nvl",
    "package_function_lower_case",
    "package_function_with_column",
    "package_function_without_parentheses",
    "rights_triple",
    "session_rows",
    // The session's DUAL is a view of one row, which takes no UPDATE.
    "update_dual",
};

class ServerCase : public oratest::OraTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    OraTest::SetUp();
    for (const char* row : {"INSERT INTO T1.EMP (ID, NOME, SALARIO, ADMISSAO, \"Código\") VALUES "
                            "(1, 'Ana', 1500.5, TO_DATE('15/01/2024', 'DD/MM/YYYY'), 'A1')",
                            "INSERT INTO T1.EMP (ID, NOME) VALUES (2, 'bruno')",
                            "INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (3, 'Ação', 2000)",
                            "INSERT INTO T1.ITEM (ID, EMP_ID, DESCRICAO) VALUES (10, 3, 'item')"}) {
      db->execute(row);
      server.session->execute(row);
    }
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
