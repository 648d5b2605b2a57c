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

using ora::Value;
using oratest::T;
using oratest::dialect::Case;
using oratest::dialect::kCases;

// Rows whose construct is not on the server yet, each refused or failing there, never giving
// rows that might be wrong.
const std::set<std::string> kNotOnServer = {
    // A parameter only tested for NULL: the server wants a type for it.
    "empty_bind_is_null",
};

// The rows of OraTestDb.h on both back ends: `db` embedded, `server.session` on the server.
class BothBackEnds : public oratest::OraTest {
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

class ServerCase : public BothBackEnds, public ::testing::WithParamInterface<Case> {};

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

// A date bound as a value (the platform's TDateTime, days since 30/12/1899) is a timestamp on
// the server: stored, compared and given back as the same day and second, before 1900 too.
TEST_F(BothBackEnds, ADateBoundAsAValueIsTheSameDateOnBoth) {
  const double kNoonOf15Jan2024 = 45306.5, kFirstDayAD = -693593.0;
  for (ora::Connection* c : {db.get(), server.session.get()}) {
    SCOPED_TRACE(c == db.get() ? "embedded" : "server");
    for (double day : {kNoonOf15Jan2024, kFirstDayAD}) {
      c->execute("UPDATE T1.EMP SET ADMISSAO = :1 WHERE ID = 2", std::vector{Value::real(day)});
      auto st = c->prepare(
          "SELECT ADMISSAO, TO_CHAR(ADMISSAO, 'DD/MM/YYYY HH24:MI:SS'), ADD_MONTHS(ADMISSAO, 1) - "
          "ADMISSAO FROM T1.EMP WHERE ADMISSAO = :1");
      st->bind(0, Value::real(day));
      st->execute();
      ASSERT_TRUE(st->next()) << c->lastTranslation();
      EXPECT_EQ(st->value(0).asReal(), day);
      EXPECT_EQ(st->column(0).kind, ora::Kind::Date);
      EXPECT_EQ(st->value(1).asText(),
                day == kFirstDayAD ? "01/01/0001 00:00:00" : "15/01/2024 12:00:00");
      EXPECT_EQ(st->value(2).asReal(), 31);
      EXPECT_FALSE(st->next());
    }
    // A bound text is read as a date by the NLS, whatever character it starts with.
    try {
      c->execute("SELECT COUNT(*) FROM T1.EMP WHERE ADMISSAO = :1",
                 std::vector{Value::text("\x1f"
                                         "45306")});
      ADD_FAILURE() << "a text of no date taken as one";
    } catch (const ora::OraError& e) {
      EXPECT_EQ(e.code(), 1858) << e.what();
    }
  }
}

// Texts meet numbers and dates by the session's NLS settings, which the server's functions read
// from the session; a rollback that undoes the server's copy of them does not lose them.
TEST_F(BothBackEnds, TextConvertsByTheSessionsNlsSettings) {
  for (ora::Connection* c : {db.get(), server.session.get()}) {
    SCOPED_TRACE(c == db.get() ? "embedded" : "server");
    c->startTransaction();
    c->state().set(ora::session::kNlsNumericCharacters, Value::text(",."));
    c->state().set(ora::session::kNlsDateFormat, Value::text("YYYY-MM-DD"));
    c->state().set(ora::session::kNlsLanguage, Value::text("BRAZILIAN PORTUGUESE"));
    EXPECT_EQ(c->execute("UPDATE T1.EMP SET SALARIO = :1 WHERE ID = 2", std::vector{T("12,5")}), 1);
    c->rollback();
    EXPECT_EQ(c->execute("UPDATE T1.EMP SET SALARIO = :1, ADMISSAO = :2 WHERE ID = 2",
                         std::vector{T("12,5"), T("2024-03-04")}),
              1);
    auto st = c->prepare(
        "SELECT SALARIO || '', TO_CHAR(ADMISSAO), TO_CHAR(ADMISSAO, 'fmDay, DD \"de\" Month'), "
        "TO_CHAR(1234.5, 'FM9G990D00'), TO_NUMBER('1.234,5', '9G999D9') FROM T1.EMP WHERE "
        "ADMISSAO = :1");
    st->bind(0, T("2024-03-04"));
    st->execute();
    EXPECT_EQ(vorna::test::RowsText(*st),
              "12,5|2024-03-04|Segunda-feira, 4 de Março|1.234,50|1234.5")
        << c->lastTranslation();
    try {
      c->execute("SELECT COUNT(*) FROM T1.EMP WHERE SALARIO = :1", std::vector{T("12.5")});
      ADD_FAILURE() << "the group separator taken for the decimal one";
    } catch (const ora::OraError& e) {
      EXPECT_EQ(e.code(), 1722) << e.what();
    }
  }
}

// A bound value meeting a number or a date converts alike on both back ends (the server's
// client converts it before the server reads it): a text by the session's NLS, a date checked
// to lie within Oracle's years.
TEST_F(BothBackEnds, BoundValuesConvertAlikeOnBoth) {
  struct Case {
    const char* column;
    Value v;
    const char* numeric;  // NLS_NUMERIC_CHARACTERS
    const char* expected;
    int code;
  } cases[] = {
      {"SALARIO", T(" 12,5 "), ",.", "12.5", 0},
      {"SALARIO", T("-1,5e2"), ",.", "-150", 0},
      {"SALARIO", T("1.5"), ".,", "1.5", 0},
      {"SALARIO", T("12.5"), ",.", nullptr, 1722},  // the group separator
      {"SALARIO", T("5e"), ".,", nullptr, 1722},
      {"SALARIO", Value::real(0.25), ",.", ".25", 0},
      {"ADMISSAO", T("15/01/2024"), ".,", "15/01/2024 00:00:00", 0},
      {"ADMISSAO", T("15/01/2024 13:45:10"), ".,", "15/01/2024 13:45:10", 0},
      {"ADMISSAO", T("31/02/2024"), ".,", nullptr, 1847},
      {"ADMISSAO", Value::real(45306.5), ".,", "15/01/2024 12:00:00", 0},
      {"ADMISSAO", Value::real(1e7), ".,", nullptr, 1841},
  };
  for (ora::Connection* c : {db.get(), server.session.get()}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(c == db.get() ? "embedded: " : "server: ") + k.column + " " +
                   vorna::test::ValueText(k.v) + " with " + k.numeric);
      c->state().set(ora::session::kNlsNumericCharacters, Value::text(k.numeric));
      const std::string column = k.column;
      try {
        c->execute("UPDATE T1.EMP SET " + column + " = :1 WHERE ID = 2", std::vector{k.v});
        EXPECT_EQ(k.code, 0) << "no error";
        c->state().set(ora::session::kNlsNumericCharacters, Value::text(".,"));
        const Value got =
            c->scalar(column == "SALARIO" ? "SELECT SALARIO || '' FROM T1.EMP WHERE ID = 2"
                                          : "SELECT TO_CHAR(ADMISSAO, 'DD/MM/YYYY HH24:MI:SS') "
                                            "FROM T1.EMP WHERE ID = 2");
        EXPECT_EQ(got, T(k.expected ? k.expected : ""));
      } catch (const ora::OraError& e) {
        EXPECT_EQ(e.code(), k.code) << e.what();
      }
    }
    c->state().erase(ora::session::kNlsNumericCharacters);
  }
}

// A written value its column cannot hold is named by its column, the same on both back ends
// (the server's own error names none), and never by its value.
TEST_F(BothBackEnds, AValueTooLargeNamesItsColumn) {
  const char* const tooLong = "um nome longo demais para a coluna";
  const char* const kNome =
      "ORA-12899: value too large for column \"T1\".\"EMP\".\"NOME\" (maximum: 20)";
  const char* const kSalario =
      "ORA-01438: value larger than specified precision allowed for this column "
      "\"T1\".\"EMP\".\"SALARIO\"";
  const struct {
    const char* sql;
    std::vector<Value> params;
    const char* text;
  } cases[] = {
      {"INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)", {Value::integer(9), T(tooLong)}, kNome},
      {"UPDATE T1.EMP SET SALARIO = :s, \"NOME\" = :n WHERE ID = 1",
       {Value::integer(5), T(tooLong)},
       kNome},
      {"UPDATE T1.EMP SET SALARIO = :1 WHERE ID = 1", {Value::real(123456789.5)}, kSalario},
      {"INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (9, 'Nova', :1)",
       {T("99999999.995")},
       kSalario},
      {"UPDATE T1.EMP SET ID = :1 WHERE ID = 1",
       {Value::integer(12345678901)},
       "ORA-01438: value larger than specified precision allowed for this column "
       "\"T1\".\"EMP\".\"ID\""},
  };
  for (ora::Connection* c : {db.get(), server.session.get()}) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(c == db.get() ? "embedded: " : "server: ") + k.sql);
      try {
        c->execute(k.sql, k.params);
        ADD_FAILURE() << "no error";
      } catch (const ora::OraError& e) {
        EXPECT_EQ(std::string(e.what()), k.text);
        EXPECT_EQ(std::string(e.what()).find(tooLong), std::string::npos);
      }
    }
  }
}

// A statement that fails inside a transaction is undone alone, as in Oracle: the rows written
// before it stay, the statements after it run, and the commit keeps them all; of the failed one
// nothing stays, not even the rows it had written before it failed. The first statement of a
// transaction as well.
TEST_F(BothBackEnds, AFailedStatementInATransactionIsUndoneAlone) {
  struct Case {
    const char* label;
    const char* sql;
    int code;
  };
  const Case cases[] = {
      {"a key taken", "INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'Outra')", 1},
      {"its second row", "UPDATE T1.EMP SET NOME = 'mesmo' WHERE ID IN (2, 3)", 1},
      {"refused before it runs", "INSERT INTO T1.NADA (ID) VALUES (1)", 942},
      {"inside a block",
       "BEGIN INSERT INTO T1.EMP (ID, NOME) VALUES (60, 'bloco'); UPDATE T1.EMP SET NOME = "
       "'mesmo' WHERE ID = 2; INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'Outra'); END;",
       1},
  };
  for (ora::Connection* c : {db.get(), server.session.get()}) {
    auto other = c == db.get() ? connect() : server.connect();
    for (bool first : {false, true})
      for (const Case& k : cases) {
        SCOPED_TRACE(std::string(c == db.get() ? "embedded: " : "server: ") + k.label +
                     (first ? ", first in its transaction" : ""));
        c->startTransaction();
        if (!first) c->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (50, 'antes')");
        try {
          c->execute(k.sql);
          ADD_FAILURE() << "no error";
        } catch (const ora::OraError& e) {
          EXPECT_EQ(e.code(), k.code) << e.what();
        }
        EXPECT_TRUE(c->inTransaction());
        EXPECT_EQ(c->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (51, 'depois')"), 1);
        c->commit();
        auto rows = other->prepare("SELECT ID, NOME FROM T1.EMP ORDER BY ID");
        rows->execute();
        EXPECT_EQ(vorna::test::RowsText(*rows),
                  std::string("1|Ana;2|bruno;3|Ação;") + (first ? "" : "50|antes;") + "51|depois");
        c->execute("DELETE FROM T1.EMP WHERE ID >= 50");
      }
  }
}

// A row read FOR UPDATE stays the transaction's after a statement of it failed: another session
// cannot take it until the commit, and the transaction changes it.
TEST_F(BothBackEnds, AFailedStatementKeepsTheRowsLockedBeforeIt) {
  for (ora::Connection* c : {db.get(), server.session.get()}) {
    SCOPED_TRACE(c == db.get() ? "embedded" : "server");
    const bool locks = c == server.session.get();  // the embedded back end locks the file
    auto other = locks ? server.connect() : connect();
    c->startTransaction();
    EXPECT_EQ(c->scalar("SELECT NOME FROM T1.EMP WHERE ID = 3 FOR UPDATE"), T("Ação"));
    EXPECT_THROW(c->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (3, 'Outra')"), ora::OraError);
    if (locks) {
      other->startTransaction();
      try {
        other->scalar("SELECT NOME FROM T1.EMP WHERE ID = 3 FOR UPDATE NOWAIT");
        ADD_FAILURE() << "the row was not locked any more";
      } catch (const ora::OraError& e) {
        EXPECT_EQ(e.code(), 54) << e.what();
      }
      other->rollback();
    }
    EXPECT_EQ(c->execute("UPDATE T1.EMP SET SALARIO = 2500 WHERE ID = 3"), 1);
    c->commit();
    EXPECT_EQ(other->scalar("SELECT SALARIO FROM T1.EMP WHERE ID = 3").asReal(), 2500.0);
  }
}

}  // namespace
