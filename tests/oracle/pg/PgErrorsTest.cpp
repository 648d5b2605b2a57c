// The server's errors, each provoked for real, come in Oracle's words: the code, a text that
// names the constraint or column, and nothing of the statement, its values or the password.
#include <functional>
#include <string>
#include <vector>

#include "PgFixture.h"
#include "pg/PgErrors.h"

namespace pgtest {
namespace {

using ora::Value;
using ora::pg::PgConnection;

struct ErrorCase {
  const char* name;
  const char* sql;  // run on session a, after `before`
  std::vector<Value> params;
  int code;
  const char* text;  // what() after the code; {S} is the test's schema
  // What the case needs first: `a` is the session that fails, `b` another one.
  std::function<void(const std::string& schema, PgConnection& a, PgConnection& b)> before;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

const ErrorCase kErrors[] = {
    // The engine's server functions raise Oracle's code in their message; anything else that
    // raises their SQLSTATE is no text of theirs, and is not shown.
    {"engine_function",
     "DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = 'VR000', MESSAGE = 'ORA-01843: not a valid "
     "month'; END $$",
     {},
     1843,
     "not a valid month"},
    {"engine_state_without_code",
     "DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = 'VR000', MESSAGE = 'month 7713 is bad'; END $$",
     {},
     600,
     "internal error in the database server (SQLSTATE VR000)"},
    {"unique",
     "INSERT INTO parent (id, code) VALUES ($1, $2)",
     {I(3), T("alpha-code-41")},
     1,
     "unique constraint ({S}.UQ_PARENT_CODE) violated"},
    {"child_insert_without_parent",
     "INSERT INTO child (id, parent_id) VALUES ($1, $2)",
     {I(11), I(7777)},
     2291,
     "integrity constraint ({S}.FK_CHILD_PARENT) violated - parent key "
     "not found"},
    {"child_update_without_parent",
     "UPDATE child SET parent_id = $1 WHERE id = 10",
     {I(8888)},
     2291,
     "integrity constraint ({S}.FK_CHILD_PARENT) violated - parent key not found"},
    {"parent_delete_with_child",
     "DELETE FROM parent WHERE id = $1",
     {I(501)},
     2292,
     "integrity constraint ({S}.FK_CHILD_PARENT) violated - child record found"},
    {"parent_key_update_with_child",
     "UPDATE parent SET id = $1 WHERE id = 501",
     {I(9001)},
     2292,
     "integrity constraint ({S}.FK_CHILD_PARENT) violated - child record found"},
    {"not_null",
     "INSERT INTO child (id, qty) VALUES ($1, $2)",
     {I(12), Value()},
     1400,
     "cannot insert NULL into (\"{S}\".\"CHILD\".\"QTY\")"},
    {"check",
     "UPDATE child SET qty = $1 WHERE id = 10",
     {I(-555)},
     2290,
     "check constraint ({S}.CK_CHILD_QTY) violated"},
    {"text_too_long",
     "UPDATE child SET name = $1 WHERE id = 10",
     {T("toolongname")},
     12899,
     "value too large for column (maximum: 3)"},
    {"numeric_precision",
     "UPDATE child SET amount = $1 WHERE id = 10",
     {T("12345.6")},
     1438,
     "value larger than specified precision allowed for this column"},
    {"division_by_zero", "SELECT 7070 / $1::int", {I(0)}, 1476, "divisor is equal to zero"},
    {"invalid_number", "SELECT $1::int", {T("notanumber-31")}, 1722, "invalid number"},
    {"undefined_table", "SELECT * FROM no_such_table", {}, 942, "table or view does not exist"},
    {"undefined_column",
     "SELECT no_such_col FROM parent",
     {},
     904,
     "\"NO_SUCH_COL\": invalid identifier"},
    {"undefined_function",
     "SELECT no_such_fn($1)",
     {T("fn-arg-77")},
     904,
     "\"NO_SUCH_FN\": invalid identifier"},
    {"insufficient_privilege",
     "SELECT code FROM parent WHERE id = $1",
     {I(501)},
     1031,
     "insufficient privileges",
     [](const std::string& schema, PgConnection& a, PgConnection&) {
       a.exec("CREATE ROLE reader_without_rights NOLOGIN");
       a.exec("GRANT USAGE ON SCHEMA " + schema + " TO reader_without_rights");
       a.exec("SET ROLE reader_without_rights");
     }},
    {"row_locked_nowait",
     "SELECT code FROM parent WHERE id = $1 FOR UPDATE NOWAIT",
     {I(501)},
     54,
     "resource busy and acquire with NOWAIT specified or timeout expired",
     [](const std::string&, PgConnection&, PgConnection& b) {
       b.begin();
       b.run("SELECT code FROM parent WHERE id = 501 FOR UPDATE");
     }},
    {"serialization",
     "UPDATE parent SET code = $1 WHERE id = 501",
     {T("mine-code-99")},
     8177,
     "can't serialize access for this transaction",
     [](const std::string&, PgConnection& a, PgConnection& b) {
       a.exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
       a.run("SELECT count(*) FROM parent");
       b.run("UPDATE parent SET code = 'theirs-code' WHERE id = 501");
     }},
    {"statement_timeout",
     "SELECT pg_sleep($1)",
     {I(600)},
     1013,
     "user requested cancel of current operation",
     [](const std::string&, PgConnection& a, PgConnection&) {
       a.exec("SET statement_timeout = 50");
     }},
};

class PgErrorCase : public PgTest, public ::testing::WithParamInterface<ErrorCase> {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    db->exec(
        "CREATE TABLE parent (id int PRIMARY KEY, code varchar(20) CONSTRAINT uq_parent_code "
        "UNIQUE);"
        "CREATE TABLE child (id int PRIMARY KEY, parent_id int CONSTRAINT fk_child_parent "
        "REFERENCES parent (id), name varchar(3), amount numeric(3,1), qty int NOT NULL DEFAULT "
        "0 CONSTRAINT ck_child_qty CHECK (qty >= 0));"
        "INSERT INTO parent VALUES (501, 'alpha-code-41'), (502, 'beta-code-42');"
        "INSERT INTO child (id, parent_id) VALUES (10, 501)");
  }
  void TearDown() override {
    PgTest::TearDown();
    if (std::string(GetParam().name) == "insufficient_privilege") {
      PgConnection admin(Cluster::get().adminUrl, Cluster::get().password);
      admin.exec("DROP ROLE reader_without_rights");
    }
  }
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

TEST_P(PgErrorCase, ComesInOracleWordsWithoutTheStatement) {
  const ErrorCase& c = GetParam();
  auto other = connect();
  if (c.before) c.before(schema, *db, *other);
  ora::OraError e = errorOf([&] { db->run(c.sql, c.params); });

  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", c.code);
  EXPECT_EQ(e.code(), c.code) << e.what() << " [" << e.detail() << "]";
  EXPECT_EQ(std::string(e.what()), prefix + replaced(c.text, "{S}", upperSchema()));
  const std::string what = e.what();
  EXPECT_EQ(what.find(c.sql), std::string::npos);
  for (const Value& v : c.params) {
    // Numbers too short to tell from the digits of an error code are left out.
    std::string bound = v.type() == Value::Type::Text ? v.asText()
                        : v.type() == Value::Type::Integer && std::abs(v.asInteger()) > 99
                            ? std::to_string(v.asInteger())
                            : "";
    if (!bound.empty()) {
      EXPECT_EQ(what.find(bound), std::string::npos) << what;
    }
  }
  EXPECT_EQ(what.find(Cluster::get().password), std::string::npos);
  // The server's own words are kept for the developer's trace.
  EXPECT_NE(e.detail().find("SQLSTATE "), std::string::npos) << e.detail();

  // The session outlives the error: the failed transaction (if any) rolls back.
  EXPECT_TRUE(db->isAlive());
  if (db->inTransaction()) db->rollback();
  EXPECT_EQ(db->run("SELECT 1").value(0, 0), I(1));
}

INSTANTIATE_TEST_SUITE_P(Server, PgErrorCase, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that speaks another language words a foreign key's two sides apart differently; the
// side is then the statement's, and for an UPDATE the message's order of names.
TEST(PgForeignKeySide, IsToldApartInAnotherLanguage) {
  using ora::pg::Operation;
  const std::string child =
      "inserção ou atualização em tabela \"{T}\" viola restrição de chave estrangeira \"{K}\"";
  const std::string parent =
      "atualização ou exclusão em tabela \"{P}\" viola restrição de chave estrangeira \"{K}\" em "
      "\"{T}\"";
  struct Case {
    const char* name;
    const std::string& message;
    const char *table, *parentTable, *constraint;
    Operation op;
    int code;
  } cases[] = {
      {"child_update", child, "filho", "pai", "fk_filho_pai", Operation::Update, 2291},
      {"parent_update", parent, "filho", "pai", "fk_filho_pai", Operation::Update, 2292},
      {"self_reference_child_update", child, "no", "no", "fk_no_pai", Operation::Update, 2291},
      {"self_reference_parent_update", parent, "no", "no", "fk_no_pai", Operation::Update, 2292},
      {"insert", child, "filho", "pai", "fk_filho_pai", Operation::Insert, 2291},
      {"delete", parent, "filho", "pai", "fk_filho_pai", Operation::Delete, 2292},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ora::pg::PgDiagnostics d;
    d.sqlstate = "23503";
    d.severity = "ERROR";
    d.schema = "vorna";
    d.table = c.table;
    d.constraint = c.constraint;
    d.message = replaced(replaced(replaced(c.message, "{T}", c.table), "{P}", c.parentTable), "{K}",
                         c.constraint);
    EXPECT_EQ(ora::pg::oraErrorOf(d, c.op).code(), c.code);
  }
}

}  // namespace
}  // namespace pgtest
