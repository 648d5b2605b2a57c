#include "OraTestDb.h"

#include "ValueText.h"

namespace oratest {

using ora::Value;

void registerTestObjects() {
  static const bool done = [] {
    auto& r = ora::Registry::instance();
    r.addSchema({"T1"});
    r.addSchema({"T2"});
    r.addTempTable(
        {"T1", "SESSAO",
         "CREATE TABLE SESSAO (NAME VARCHAR2(100), C_VALUE VARCHAR2(200), N_VALUE NUMBER)"});
    // A package with per-session state, as the ERP's packages keep it.
    r.addFunction({"T1.PKG_TESTE.GET_VALOR", 0, 0, ora::Kind::Number,
                   [](ora::Connection& c, std::span<const Value>) {
                     return c.state().get("PKG_TESTE.VALOR");
                   }});
    r.addProcedure(
        {"T1.PKG_TESTE.SET_VALOR", 1, 1, [](ora::Connection& c, std::span<const Value> a) {
           c.state().set("PKG_TESTE.VALOR", a[0]);
         }});
    r.addFunction({"T1.PKG_TESTE.DOBRO", 1, 1, ora::Kind::Number,
                   [](ora::Connection&, std::span<const Value> a) {
                     return a[0].isNull() ? Value() : Value::real(a[0].asReal() * 2);
                   }});
    r.addFunction({"T1.PKG_TESTE.SAUDACAO", 1, 1, ora::Kind::Varchar,
                   [](ora::Connection&, std::span<const Value> a) {
                     return Value::text("Olá " + (a[0].isNull() ? std::string() : a[0].asText()));
                   }});
    r.addProcedure({"T1.PKG_TESTE.FALHA", 0, 1, [](ora::Connection&, std::span<const Value>) {
                      throw ora::OraError(20001, "CTB_ONLINE: lançamento inconsistente");
                    }});
    // A procedure that writes through the session, as package code does.
    r.addProcedure({"T1.PKG_TESTE.GRAVA", 2, 2, [](ora::Connection& c, std::span<const Value> a) {
                      c.execute("INSERT INTO T1.EMP (ID, NOME) VALUES (:1, :2)", a);
                    }});
    r.addProcedure({"T1.ZERA", 0, 0, [](ora::Connection& c, std::span<const Value>) {
                      c.state().erase("PKG_TESTE.VALOR");
                    }});
    return true;
  }();
  (void)done;
}

void OraTest::SetUp() {
  registerTestObjects();
  admin = ora::Database::create(dir.string());
  ora::Database::createUser(dir.string(), "tester", "s3cret-Pw");
  db = connect();
  for (const char* s : fixtureDdl()) db->execute(s);
}

std::span<const char* const> fixtureDdl() {
  static const char* const ddl[] = {
      "CREATE TABLE T1.EMP (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20) NOT NULL, "
      "SALARIO NUMBER(10,2), ADMISSAO DATE, \"Código\" VARCHAR2(5), FOTO BLOB, "
      "CONSTRAINT UK_EMP_NOME UNIQUE (NOME))",
      "CREATE TABLE T1.ITEM (ID INTEGER PRIMARY KEY, EMP_ID NUMBER(10) REFERENCES T1.EMP (ID), "
      "DESCRICAO VARCHAR2(300), SIGLA CHAR(2))",
      "CREATE TABLE T2.DEPT (ID NUMBER PRIMARY KEY, NOME VARCHAR2(30))",
      "CREATE SEQUENCE T1.SQ_EMP START WITH 10 INCREMENT BY 5",
  };
  return ddl;
}

void OraTest::TearDown() {
  db.reset();
  admin.reset();
}

std::shared_ptr<ora::Connection> OraTest::connect() {
  return ora::Connection::open(dir.string(), {"tester", "s3cret-Pw"});
}

void OraTest::expectOraCode(ora::Connection& c, const std::string& sql, int code,
                            std::span<const Value> params) {
  try {
    c.execute(sql, params);
    ADD_FAILURE() << "no error for: " << sql;
  } catch (const ora::OraError& e) {
    EXPECT_EQ(e.code(), code) << sql << " -> " << e.what() << " [" << e.detail() << "]";
  }
}

void OraTest::expectCase(const char* sql, std::span<const Value> params, const char* expected,
                         int code) {
  if (!expected) return expectOraCode(*db, sql, code, params);
  auto st = db->prepare(sql);
  for (size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i), params[i]);
  try {
    st->execute();
  } catch (const ora::OraError& e) {
    FAIL() << e.what() << " [" << e.detail() << "]";
  }
  const std::string got =
      expected[0] == '#' ? "#" + std::to_string(st->rowsAffected()) : vorna::test::RowsText(*st);
  EXPECT_EQ(got, expected) << db->lastTranslation();
}

}  // namespace oratest
