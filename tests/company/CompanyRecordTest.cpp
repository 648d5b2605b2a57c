// The company record's statements on a fresh demo database: the list query with its joins, the
// three statements of its update object and the account query, run through the engine with
// parameters bound by name, as the data layer binds them.
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EmpresaSql.h"
#include "TestDatabase.h"
#include "TestTarget.h"
#include "ValueText.h"

namespace erpdb::test {
namespace {

using company::SqlLines;
using ora::Value;
using Row = std::map<std::string, Value>;

// A value as text, so that tables of cases can name numbers, texts and NULL alike.
std::string Text(const Value& v) {
  return vorna::test::ValueText(v, "<null>");
}

// Binds every parameter of the statement by name from `params`; one not given is NULL.
std::unique_ptr<ora::Statement> Prepare(ora::Connection& c, const SqlLines& sql,
                                        const Row& params) {
  // The statement is prepared from the joined text of its lines, so parameter names and indexes
  // come from the engine's parse of that text rather than from the lines themselves.
  auto st = c.prepare(company::TextoSQL(sql));
  for (int i = 0; i < st->paramCount(); ++i) {
    std::string name = st->paramName(i);
    // The name is upper-cased before the lookup, so a key in `params` is found only if it is
    // written in upper case; ":codigo_empresa" in the SQL finds "CODIGO_EMPRESA".
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto it = params.find(name);
    // Binding is by index, so a name that occurs twice in the statement is bound once per
    // occurrence, each time from the same entry.
    st->bind(i, it == params.end() ? Value() : it->second);
  }
  return st;
}

// Runs a query and turns each result row into a map keyed by column name. If two columns share a
// name, the later column's value overwrites the earlier one in the row.
std::vector<Row> Rows(ora::Connection& c, const SqlLines& sql, const Row& params = {}) {
  auto st = Prepare(c, sql, params);
  st->execute();
  std::vector<Row> rows;
  while (st->next()) {
    Row r;
    for (int i = 0; i < st->columnCount(); ++i) r[st->column(i).name] = st->value(i);
    rows.push_back(std::move(r));
  }
  return rows;
}

// Returns the engine's affected-row count. The tests use it to tell a write that matched its key
// (1) from one that matched nothing (0).
std::int64_t Execute(ora::Connection& c, const SqlLines& sql, const Row& params) {
  auto st = Prepare(c, sql, params);
  st->execute();
  return st->rowsAffected();
}

// The joined columns of the list, as the screens name them.
const char* const kJoinedColumns[] = {"NUMERO_CONTA_MULTA",
                                      "DESCRICAO_MULTA",
                                      "NUMERO_CONTA_DESCONTO",
                                      "DESCRICAO_DESCONTO",
                                      "NUMERO_CONTA_ABATIMENTO",
                                      "DESCRICAO_ABATIMENTO",
                                      "NUMERO_CONTA_MORA",
                                      "DESCRICAO_MORA",
                                      "NUMERO_CONTA_DESPESA",
                                      "DESCRICAO_DESPESA",
                                      "DESCRICAO_PGTO_ACRES1",
                                      "DESCRICAO_PGTO_ACRES2",
                                      "DESCRICAO_PGTO_DESC1",
                                      "DESCRICAO_PGTO_DESC2",
                                      "DESCRICAO_REC_ACRES1",
                                      "DESCRICAO_REC_ACRES2",
                                      "DESCRICAO_REC_DESC1",
                                      "DESCRICAO_REC_DESC2",
                                      "CONTA_INSS",
                                      "DESCRICAO_INSS",
                                      "CONTA_PIS",
                                      "DESCRICAO_PIS",
                                      "CONTA_IRRF",
                                      "DESCRICAO_IRRF",
                                      "CONTA_CONFINS",
                                      "DESCRICAO_CONFINS",
                                      "CONTA_ICMS",
                                      "DESCRICAO_ICMS",
                                      "CONTA_FUNRURAL",
                                      "DESCRICAO_FUNRURAL",
                                      "DESCRICAO_DENTRO_ESTADO",
                                      "DESCRICAO_FORA_ESTADO",
                                      "DESCRICAO_EXPORTACAO",
                                      "DESCRICAO_FATURA",
                                      "DESCRICAO_HIST_PGTO",
                                      "DESCRICAO_HIST_REC",
                                      "DESCRICAO_UF",
                                      "DESCRICAO_BAIXA",
                                      "DESCRICAO_INDICE",
                                      "DESCRICAO_EMPENHO",
                                      "Nome do Banco",
                                      "CODIGO_PAIS",
                                      "NOME_PAIS",
                                      "DESC_TIPO_IMPOSTO_ISS",
                                      "DESC_TIPO_IMPOSTO_ISS_RETIDO",
                                      "RAZAO_EMPRESA_LOCAL_FUNDERSUL",
                                      "DESC_ESPECIE_FUNDERSUL",
                                      "CODIGO_ESPECIE",
                                      "RAZAO_FORNECEDOR_FUNDERSUL",
                                      "CONTA_FUNDERSUL",
                                      "DESC_CONTA_CONTABIL_FUNDERSUL",
                                      "DESC_OBJETO_FUNDERSUL",
                                      "CODIGO_NATUREZA_PEFIN",
                                      "DESCRICAO_NATUREZA_PEFIN",
                                      "DESC_HICMS"};

// Each test gets its own session on the demo database. The helpers below read the list the way the
// screens do and the raw table the way a check needs it.
class CompanyRecordTest : public ErpDbTest {
 protected:
  void SetUp() override {
    ErpDbTest::SetUp();
    // The session is opened only after the base set-up has run.
    c_ = Session();
  }

  // The list query takes no parameters, so every bind is skipped.
  std::vector<Row> List() { return Rows(*c_, company::Q_EmpresaSQL()); }

  // Codes come out in list order, which is the query's ORDER BY on CODIGO_EMPRESA. The tests
  // compare against ascending vectors such as {1, 2, 3, 4}.
  std::vector<std::int64_t> ListedCodes() {
    std::vector<std::int64_t> codes;
    for (const Row& r : List()) codes.push_back(r.at("CODIGO_EMPRESA").asInteger());
    return codes;
  }

  // A company that is not listed records a failure but returns an empty row, so the test goes on.
  // A caller either checks empty() or fails on the first at().
  Row Listed(std::int64_t code) {
    for (Row& r : List())
      if (r.at("CODIGO_EMPRESA").asInteger() == code) return r;
    ADD_FAILURE() << "company " << code << " not listed";
    return {};
  }

  // Every stored column of every company, in code order.
  std::vector<Row> Stored() {
    // This is the table as stored, without the list's joins, so its column set is the table's own.
    // Comparing it before and after a write shows exactly which columns changed.
    return Rows(*c_, {"SELECT * FROM VORNA_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"});
  }

  // The parameters of Upd_Empresa for a row as the list read it.
  static Row WriteParams(const Row& row) {
    Row p;
    // Every written column is copied from the read row, and at() throws if the list lacks one of
    // them. The code read is also passed as OLD_CODIGO_EMPRESA, which the modify and delete use to
    // find the row.
    for (const char* col : company::ColunasGravadasEmpresa()) p[col] = row.at(col);
    p["OLD_CODIGO_EMPRESA"] = row.at("CODIGO_EMPRESA");
    return p;
  }

  // Only the columns a new company must have; everything else NULL.
  static Row NewCompany(std::int64_t code) {
    // The other columns are absent from the map, so Prepare binds them as NULL.
    return {{"CODIGO_EMPRESA", Value::integer(code)},
            {"RAZAO_SOCIAL", Value::text("Campo Verde Logística Ltda")},
            {"UF", Value::text("MS")},
            {"ID_PAIS", Value::integer(1)}};
  }

  std::shared_ptr<ora::Connection> c_;
};

// Checks the outer lines of each statement and that the written column list matches the table
// column for column.
TEST_F(CompanyRecordTest, StatementsCarryTheProgramNumberAndTheWrittenColumnsAreTheTables) {
  EXPECT_EQ(company::Q_EmpresaSQL().front(), "SELECT /*PRG #3611*/ EMPRESA.*,");
  EXPECT_EQ(company::Q_EmpresaSQL().back(), " ORDER BY EMPRESA.CODIGO_EMPRESA");
  EXPECT_EQ(company::Upd_EmpresaModifySQL().front(), "update /*PRG #3611*/ VORNA_FIS.EMPRESA");
  EXPECT_EQ(company::Upd_EmpresaInsertSQL().front(), "insert /*PRG #3611*/ into VORNA_FIS.EMPRESA");
  EXPECT_EQ(company::Upd_EmpresaDeleteSQL().front(), "delete /*PRG #3611*/ from VORNA_FIS.EMPRESA");
  EXPECT_TRUE(company::Q_ValidaContaSQL().front().starts_with("select /* PRG # 3611 */ "));

  // Every column of the table is written, each once, and the key only by the insert.
  std::set<std::string> written;
  // insert() returns false for a name already in the set, so a column written twice fails here.
  for (const char* col : company::ColunasGravadasEmpresa()) EXPECT_TRUE(written.insert(col).second);
  EXPECT_EQ(written.size(), 195u);
  std::set<std::string> stored;
  std::vector<Row> rows = Stored();
  // The names of the first stored row are the table's columns, so the set equality checks both
  // directions: no table column is missing from the written list, and no written name is absent
  // from the table.
  for (const auto& [name, value] : rows.front()) stored.insert(name);
  EXPECT_EQ(stored, written);

  auto modify = c_->prepare(company::TextoSQL(company::Upd_EmpresaModifySQL()));
  // The modify has 195 parameters but none named CODIGO_EMPRESA, so it cannot change the key. The
  // row is found through OLD_CODIGO_EMPRESA.
  EXPECT_EQ(modify->paramCount(), 195);  // 194 new values and the old key
  EXPECT_EQ(modify->paramIndex("CODIGO_EMPRESA"), -1);
  EXPECT_GE(modify->paramIndex("OLD_CODIGO_EMPRESA"), 0);
  auto insert = c_->prepare(company::TextoSQL(company::Upd_EmpresaInsertSQL()));
  EXPECT_EQ(insert->paramCount(), 195);
  // The insert binds all 195 columns, the key included, and takes no old key.
  EXPECT_EQ(insert->paramIndex("OLD_CODIGO_EMPRESA"), -1);
}

TEST_F(CompanyRecordTest, ListsEveryDemoCompanyOnceWithTheTableColumnsFirst) {
  // The statement is prepared directly so that its column metadata can be read in order. Rows()
  // would lose that order in its map.
  auto st = c_->prepare(company::TextoSQL(company::Q_EmpresaSQL()));
  st->execute();
  std::size_t stored = Stored().front().size();
  // With 195 stored columns and 55 joined names, the list must have 250 columns.
  ASSERT_EQ(static_cast<std::size_t>(st->columnCount()), stored + std::size(kJoinedColumns));
  // EMPRESA.* comes first, so column 0 is the table's first column.
  EXPECT_EQ(st->column(0).name, "CODIGO_EMPRESA");
  for (std::size_t i = 0; i < std::size(kJoinedColumns); ++i)
    EXPECT_EQ(st->column(static_cast<int>(stored + i)).name, kJoinedColumns[i]);
  // The statement is released before the list is run again through ListedCodes.
  st.reset();

  // The four demo companies each appear once, in ascending code order.
  EXPECT_EQ(ListedCodes(), (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// Every coded column of the demo companies resolves to the expected description or account number.
// Company 4's unset codes show as NULL.
TEST_F(CompanyRecordTest, ShowsTheDescriptionOfEveryCodedColumn) {
  struct Case {
    std::int64_t empresa;
    const char* column;
    const char* expected;
  };
  const Case cases[] = {
      {1, "NUMERO_CONTA_MULTA", "3101"},
      {1, "DESCRICAO_MULTA", "JUROS E MULTAS RECEBIDOS"},
      {1, "DESCRICAO_MORA", "JUROS DE MORA RECEBIDOS"},
      {1, "NUMERO_CONTA_DESCONTO", "4102"},
      {1, "DESCRICAO_ABATIMENTO", "ABATIMENTOS CONCEDIDOS"},
      {1, "DESCRICAO_DESPESA", "DESPESAS BANCÁRIAS"},
      {1, "CONTA_INSS", "210104"},
      {1, "DESCRICAO_CONFINS", "COFINS A RECOLHER"},
      {1, "DESCRICAO_FUNRURAL", "FUNRURAL A RECOLHER"},
      {1, "DESCRICAO_DENTRO_ESTADO", "VENDA DE PRODUÇÃO DO ESTABELECIMENTO"},
      {1, "DESCRICAO_EXPORTACAO", "VENDA DE PRODUÇÃO DO ESTABELECIMENTO - EXPORTAÇÃO"},
      {1, "DESCRICAO_FATURA", "FATURAMENTO PARA ENTREGA FUTURA"},
      {1, "DESCRICAO_HIST_PGTO", "PAGAMENTO DE TÍTULOS"},
      {1, "DESCRICAO_HIST_REC", "RECEBIMENTO DE TÍTULOS"},
      {1, "DESCRICAO_UF", "Mato Grosso do Sul"},
      {1, "DESCRICAO_BAIXA", "DEVOLUÇÃO DE MERCADORIA"},
      {1, "DESCRICAO_INDICE", "REAL"},
      {1, "DESCRICAO_EMPENHO", "FATURAMENTO DE VENDAS"},
      {1, "Nome do Banco", "Banco Pantanal S.A."},
      {1, "CODIGO_PAIS", "1058"},
      {1, "NOME_PAIS", "Brasil"},
      {1, "DESC_TIPO_IMPOSTO_ISS", "ISS"},
      {1, "DESC_TIPO_IMPOSTO_ISS_RETIDO", "ISS RETIDO"},
      {1, "RAZAO_EMPRESA_LOCAL_FUNDERSUL", "Frigorífico Campo Verde Ltda"},
      {1, "CODIGO_ESPECIE", "GR"},
      {1, "DESC_ESPECIE_FUNDERSUL", "GUIA DE RECOLHIMENTO"},
      {1, "RAZAO_FORNECEDOR_FUNDERSUL", "Agência Estadual de Arrecadação Rodoviária"},
      {1, "CONTA_FUNDERSUL", "4201"},
      {1, "DESC_CONTA_CONTABIL_FUNDERSUL", "CONTRIBUIÇÃO FUNDERSUL"},
      {1, "DESC_OBJETO_FUNDERSUL", "COMPRA DE GADO"},
      {1, "CODIGO_NATUREZA_PEFIN", "NF"},
      {1, "DESCRICAO_NATUREZA_PEFIN", "NOTA FISCAL"},
      {2, "DESCRICAO_UF", "Mato Grosso"},
      {2, "CONTA_INSS", "210104"},  // company 2's own account of that number
      {2, "DESC_HICMS",
       "Estorno de crédito nas saídas isentas de gado em pé, conforme regulamento estadual do "
       "ICMS"},
      {3, "DESCRICAO_UF", "Goiás"},
      {4, "DESCRICAO_MULTA", "<null>"},
      {4, "CONTA_INSS", "<null>"},
      {4, "Nome do Banco", "Banco Araguaia de Investimentos S.A."},
      {4, "DESCRICAO_INDICE", "DÓLAR AMERICANO"},
  };
  std::map<std::int64_t, Row> rows;
  // Rows are indexed by code, so each case can look up its company directly.
  for (Row& r : List()) rows[r.at("CODIGO_EMPRESA").asInteger()] = std::move(r);
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.empresa) + " " + k.column);
    // contains() is checked before operator[], so a missing company stops the case rather than
    // inserting an empty row.
    ASSERT_TRUE(rows.contains(k.empresa));
    ASSERT_TRUE(rows[k.empresa].contains(k.column));
    EXPECT_EQ(Text(rows[k.empresa].at(k.column)), k.expected);
  }
}

// The eight columns hold account numbers: the company's own account first, else its head
// office's, never another company's, and never a second row for the company.
TEST_F(CompanyRecordTest, PaymentAndReceiptDescriptionsComeFromTheCompanyOrItsHeadOffice) {
  // Company 2 is given its own wording for account 4101. This lets its own account be told apart
  // from its head office's account of the same number.
  c_->execute(
      "UPDATE VORNA_FIS.CONTA_CONTABIL SET DESCRICAO = 'JUROS E MULTAS PAGOS - AGRO' "
      "WHERE CODIGO_EMPRESA = 2 AND CONTA = 4101");
  // Company 4 now stores 4101, which appears in the cases only in other companies' charts, so its
  // description must stay NULL.
  c_->execute("UPDATE VORNA_FIS.EMPRESA SET PAGAMENTO_ACRESCIMO1 = 4101 WHERE CODIGO_EMPRESA = 4");
  struct Case {
    std::int64_t empresa;
    const char* column;
    const char* expected;
  };
  const Case cases[] = {
      {1, "DESCRICAO_PGTO_ACRES1", "JUROS E MULTAS PAGOS"},
      {1, "DESCRICAO_PGTO_ACRES2", "JUROS DE MORA PAGOS"},
      {1, "DESCRICAO_PGTO_DESC1", "DESCONTOS OBTIDOS"},
      {1, "DESCRICAO_PGTO_DESC2", "ABATIMENTOS OBTIDOS"},
      {1, "DESCRICAO_REC_ACRES1", "JUROS E MULTAS RECEBIDOS"},
      {1, "DESCRICAO_REC_ACRES2", "JUROS DE MORA RECEBIDOS"},
      {1, "DESCRICAO_REC_DESC1", "DESCONTOS CONCEDIDOS"},
      {1, "DESCRICAO_REC_DESC2", "ABATIMENTOS CONCEDIDOS"},
      {2, "DESCRICAO_PGTO_ACRES1", "JUROS E MULTAS PAGOS - AGRO"},  // own, not the head office's
      {3, "DESCRICAO_PGTO_ACRES1", "JUROS E MULTAS PAGOS"},         // the head office's
      {3, "DESCRICAO_REC_DESC1", "DESCONTOS CONCEDIDOS"},
      {3, "DESCRICAO_PGTO_ACRES2", "<null>"},  // no number stored
      {4, "DESCRICAO_PGTO_ACRES1", "<null>"},  // only other companies have the number
  };
  std::vector<Row> list = List();
  std::map<std::int64_t, Row> rows;
  // emplace() fails for a code already seen. This catches a join that yields a second row for one
  // company.
  for (Row& r : list) EXPECT_TRUE(rows.emplace(r.at("CODIGO_EMPRESA").asInteger(), r).second);
  // Exactly four rows: the extra accounts of company 2 must not multiply its row.
  EXPECT_EQ(list.size(), 4u);
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.empresa) + " " + k.column);
    EXPECT_EQ(Text(rows.at(k.empresa).at(k.column)), k.expected);
  }
}

// A company whose coded columns point at nothing is still listed, with those joined columns NULL.
TEST_F(CompanyRecordTest, CompanyWhoseCodesFindNoRowsStillShows) {
  Row p = NewCompany(50);
  // These codes are chosen to match no row in their lookup tables.
  p["CODIGO_MULTA"] = Value::integer(99999);
  p["CODIGO_BANCO"] = Value::integer(999);
  p["PAGAMENTO_DESCONTO1"] = Value::integer(987654);
  ASSERT_EQ(Execute(*c_, company::Upd_EmpresaInsertSQL(), p), 1);
  Row r = Listed(50);
  ASSERT_FALSE(r.empty());
  for (const char* col : kJoinedColumns) {
    SCOPED_TRACE(col);
    std::string name = col;
    // UF 'MS' and country 1 come from NewCompany and do resolve. Every other joined column has no
    // match, so it must be NULL.
    if (name == "DESCRICAO_UF")
      EXPECT_EQ(Text(r.at(name)), "Mato Grosso do Sul");
    else if (name == "CODIGO_PAIS" || name == "NOME_PAIS")
      EXPECT_FALSE(r.at(name).isNull());
    else
      EXPECT_TRUE(r.at(name).isNull()) << Text(r.at(name));
  }
}

// The state and the country behave differently from the other codes: when either fails to resolve,
// the company leaves the list.
TEST_F(CompanyRecordTest, CompanyWhoseStateOrCountryDoesNotResolveIsHidden) {
  const char* cases[] = {
      "UPDATE VORNA_FIS.EMPRESA SET UF = 'XX' WHERE CODIGO_EMPRESA = 4",
      "UPDATE VORNA_FIS.EMPRESA SET ID_PAIS = NULL WHERE CODIGO_EMPRESA = 4",
  };
  for (const char* change : cases) {
    SCOPED_TRACE(change);
    // Each change runs in its own transaction and is rolled back, so the next case and the final
    // check see the demo data unchanged.
    c_->startTransaction();
    c_->execute(change);
    EXPECT_EQ(ListedCodes(), (std::vector<std::int64_t>{1, 2, 3}));
    c_->rollback();
  }
  EXPECT_EQ(ListedCodes(), (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST_F(CompanyRecordTest, ModifyWritesTheRowAsReadKeyedOnTheOldCode) {
  std::vector<Row> before = Stored();
  // The row is written back as the list read it, so only the overrides below differ from the
  // stored values.
  Row p = WriteParams(Listed(2));
  p["RAZAO_SOCIAL"] = Value::text("Campo Verde Pecuária Ltda");
  // The modify has no CODIGO_EMPRESA parameter, so this 99 is never bound and the row keeps code
  // 2.
  p["CODIGO_EMPRESA"] = Value::integer(99);  // a changed code never moves the row
  EXPECT_EQ(Execute(*c_, company::Upd_EmpresaModifySQL(), p), 1);

  std::vector<Row> after = Stored();
  ASSERT_EQ(after.size(), before.size());
  // Stored() is ordered by code and the codes are 1 to 4, so index 1 is company 2. Its new name is
  // the only expected difference.
  before[1]["RAZAO_SOCIAL"] = Value::text("Campo Verde Pecuária Ltda");
  for (std::size_t i = 0; i < before.size(); ++i)
    for (const auto& [name, value] : before[i]) {
      SCOPED_TRACE(std::to_string(i) + " " + name);
      // Every column of every company is compared as text, which also shows that no other row was
      // touched.
      EXPECT_EQ(Text(after[i].at(name)), Text(value));
    }

  // An old key that matches no company makes the modify affect 0 rows instead of failing.
  p["OLD_CODIGO_EMPRESA"] = Value::integer(77);  // no such company: nothing touched
  EXPECT_EQ(Execute(*c_, company::Upd_EmpresaModifySQL(), p), 0);
}

// Four columns are stored through expressions rather than as bound. For the first two, 0 becomes
// NULL; for the last two, NULL becomes 0. Both the modify and the insert are checked.
TEST_F(CompanyRecordTest, FourColumnsAreWrittenThroughTheirExpressions) {
  struct Case {
    const char* column;
    Value value;
    const char* stored;
  };
  const Case cases[] = {
      {"METODO_AJUS_TIPO_CREDITO", Value::real(0), "<null>"},
      {"METODO_AJUS_TIPO_CREDITO", Value::real(106), "106"},
      {"METODO_AJUS_TIPO_CREDITO", Value(), "<null>"},
      {"METODO_AJUS_CODIGO_AJUSTE", Value::integer(0), "<null>"},
      {"METODO_AJUS_CODIGO_AJUSTE", Value::integer(3), "3"},
      {"GERA_REGISTRO_C197_PCAT66", Value(), "0"},
      {"GERA_REGISTRO_C197_PCAT66", Value::integer(1), "1"},
      {"GERA_REGISTRO_D197_PCAT66", Value(), "0"},
      {"GERA_REGISTRO_D197_PCAT66", Value::integer(1), "1"},
  };
  // Each case starts again from this one read, so a value set by an earlier case is overwritten by
  // the read value.
  Row read = Listed(1);
  // ++code gives each case its own new company, 71 through 79 for the nine cases.
  std::int64_t code = 70;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.column) + " " + Text(k.value));
    Row p = WriteParams(read);
    p[k.column] = k.value;
    ASSERT_EQ(Execute(*c_, company::Upd_EmpresaModifySQL(), p), 1);
    std::string sql =
        std::string("SELECT ") + k.column + " FROM VORNA_FIS.EMPRESA WHERE " + "CODIGO_EMPRESA = 1";
    // This reads the value the modify stored for company 1.
    EXPECT_EQ(Text(c_->scalar(sql)), k.stored);

    Row n = NewCompany(++code);
    n[k.column] = k.value;
    ASSERT_EQ(Execute(*c_, company::Upd_EmpresaInsertSQL(), n), 1);
    std::vector<Value> key = {Value::integer(code)};
    // This reads the value the insert stored, with the new code bound by position.
    sql = std::string("SELECT ") + k.column + " FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1";
    EXPECT_EQ(Text(c_->scalar(sql, key)), k.stored);
  }
}

// A company with only its required columns can be inserted, listed and deleted. A second delete
// finds nothing.
TEST_F(CompanyRecordTest, InsertWithMostColumnsNullThenDelete) {
  Row p = NewCompany(60);
  p["CEP"] = Value::text("79002-010");
  EXPECT_EQ(Execute(*c_, company::Upd_EmpresaInsertSQL(), p), 1);
  EXPECT_EQ(ListedCodes(), (std::vector<std::int64_t>{1, 2, 3, 4, 60}));
  Row r = Listed(60);
  EXPECT_EQ(Text(r.at("RAZAO_SOCIAL")), "Campo Verde Logística Ltda");
  EXPECT_EQ(Text(r.at("CEP")), "79002-010");
  EXPECT_TRUE(r.at("CGC").isNull());

  // The key is bound as a real 60 and still matches the company with code 60.
  EXPECT_EQ(
      Execute(*c_, company::Upd_EmpresaDeleteSQL(), {{"OLD_CODIGO_EMPRESA", Value::real(60)}}), 1);
  EXPECT_EQ(ListedCodes(), (std::vector<std::int64_t>{1, 2, 3, 4}));
  // The company is already gone, so the same delete affects 0 rows.
  EXPECT_EQ(
      Execute(*c_, company::Upd_EmpresaDeleteSQL(), {{"OLD_CODIGO_EMPRESA", Value::real(60)}}), 0);
}

// Each refused write must report the engine error code its case names, and must leave the table as
// it was.
TEST_F(CompanyRecordTest, WritesRefusedByTheDatabase) {
  struct Case {
    const char* what;
    const SqlLines* sql;
    Row params;
    int code;
  };
  // Code 1 already belongs to a demo company.
  Row duplicate = NewCompany(1);
  Row noName = NewCompany(61);
  // Erasing the name makes Prepare bind RAZAO_SOCIAL as NULL.
  noName.erase("RAZAO_SOCIAL");
  Row longState = WriteParams(Listed(3));
  longState["UF"] = Value::text("GOX");
  const Case cases[] = {
      {"duplicate company code", &company::Upd_EmpresaInsertSQL(), duplicate, 1},
      {"company without a name", &company::Upd_EmpresaInsertSQL(), noName, 1400},
      {"state longer than two letters", &company::Upd_EmpresaModifySQL(), longState, 12899},
      // Its accounts, branches and child rows stay: the company cannot go before them.
      {"company with accounts",
       &company::Upd_EmpresaDeleteSQL(),
       {{"OLD_CODIGO_EMPRESA", Value::integer(1)}},
       2292},
      {"branch with tax substitutes",
       &company::Upd_EmpresaDeleteSQL(),
       {{"OLD_CODIGO_EMPRESA", Value::integer(3)}},
       2292},
  };
  std::vector<Row> before = Stored();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // code starts at 0, so a write that goes through without an error fails the comparison with
    // the nonzero code each case expects.
    int code = 0;
    OraErrorOf([&] { Execute(*c_, *k.sql, k.params); }, &code);
    EXPECT_EQ(code, k.code);
  }
  // No refused insert or delete changed the number of companies.
  EXPECT_EQ(Stored().size(), before.size());
  EXPECT_EQ(Text(Stored()[2].at("UF")), "GO");
}

// A company that child rows still refer to stays; the error names the key of those rows, and the
// error window's translation keeps that name.
TEST_F(CompanyRecordTest, ADeleteHeldByChildRowsNamesTheirKey) {
  // The cases go on in the transaction a refused statement was in.
  struct Case {
    const char* child;
    // The constraint name the refused delete must report.
    const char* key;
  };
  const Case cases[] = {
      {"INSERT INTO VORNA_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF) "
       "VALUES (9001, 60, 'SP')",
       "FK_SUBSTITUTO_TRIB_EMPRESA"},
      {"INSERT INTO VORNA_FIS.CFOP_ICMSST_SUBSTITUIDO (ID_CFOP_ICMSST_SUBSTITUIDO, CODIGO_EMPRESA, "
       "CODIGO_NATUREZA_OPERACAO) VALUES (9001, 60, 1.102)",
       "FK_CFOP_ICMSST_EMPRESA"},
      {"INSERT INTO VORNA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (60, 61)",
       "FK_FILIAL_MATRIZ"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    c_->startTransaction();
    // Company 61 is inserted as well because the FILIAL case needs a second company as the branch.
    Execute(*c_, company::Upd_EmpresaInsertSQL(), NewCompany(60));
    Execute(*c_, company::Upd_EmpresaInsertSQL(), NewCompany(61));
    c_->execute(k.child);
    std::string error = OraErrorOf([&] {
      Execute(*c_, company::Upd_EmpresaDeleteSQL(), {{"OLD_CODIGO_EMPRESA", Value::integer(60)}});
    });
    // The whole message is compared, so the constraint name must appear qualified by its owner.
    EXPECT_EQ(error, std::string("ORA-02292: integrity constraint (VORNA_FIS.") + k.key +
                         ") violated - child record found");
    // The message the user sees from pkg_erro must carry the same qualified constraint name.
    EXPECT_EQ(Text(c_->scalar("SELECT vorna.pkg_erro.mensagem_erro(:1) FROM DUAL",
                              std::vector<Value>{Value::text(error)})),
              std::string("O registro não pode ser excluído ou alterado: existem registros que "
                          "dependem dele (VORNA_FIS.") +
                  k.key + ").");
    // The refused delete left company 60 in place within the same transaction.
    EXPECT_EQ(Text(c_->scalar("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 60")),
              "1");
    // Rolling back removes 60, 61 and the child row, so the next case can insert them again.
    c_->rollback();
  }
}

// The account query returns the id and the child count for a number, taking the company's own
// chart and then its head office's. Another company's account is not returned.
TEST_F(CompanyRecordTest, ValidaContaFindsTheAccountOfTheCompanyOrItsHeadOffice) {
  struct Case {
    // Both numbers are bound as reals, as the data layer binds them.
    double conta, empresa;
    std::vector<std::string> rows;  // "id/children"
  };
  const Case cases[] = {
      {4101, 1, {"22/0"}},
      {41, 1, {"21/5"}},             // a grouping account
      {110103, 1, {"6/0"}},          // inactive, still found: the save only needs the id
      {4101, 3, {"22/0"}},           // company 3 has no chart: its head office's
      {4101, 2, {"122/0", "22/0"}},  // its own first, then its head office's
      {4101, 4, {}},                 // another company's number
      {999999, 1, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.conta) + " of " + std::to_string(k.empresa));
    std::vector<std::string> got;
    // The parameters are named in upper case so that Prepare finds them whatever case the
    // statement uses.
    for (const Row& r :
         Rows(*c_, company::Q_ValidaContaSQL(),
              {{"NUMERO_CONTA", Value::real(k.conta)}, {"CODIGO_EMPRESA", Value::real(k.empresa)}}))
      got.push_back(Text(r.at("CODIGO_CONTA_CONTABIL")) + "/" + Text(r.at("POSSUI_FILHOS")));
    // The order of the rows is compared too: for company 2, id 122 must come before 22.
    EXPECT_EQ(got, k.rows);
  }
}

// The demo's child rows took their ids from the sequences, so the screens' next ids are free.
TEST_F(CompanyRecordTest, DemoChildRowsLeaveTheSequencesAhead) {
  struct Case {
    const char* sequence;
    const char* table;
    const char* id;
  };
  const Case cases[] = {
      {"Vorna_Fis.SQ_Substituto_Tributario", "VORNA_FIS.SUBSTITUTO_TRIBUTARIO",
       "ID_SUBSTITUTO_TRIBUTARIO"},
      {"Vorna_Fis.SQ_EMPRESA_BENEFICIO_ICMS", "VORNA_FIS.EMPRESA_BENEFICIO_ICMS",
       "ID_EMPRESA_BENEFICIO_ICMS"},
      {"VORNA_FIS.SQ_EMPRESA_HIST_BANCARIO_EFD", "VORNA_FIS.EMPRESA_HISTORICO_BANCARIO_EFD",
       "ID_EMPRESA_HIST_BANCARIO_EFD"},
      {"VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO", "VORNA_FIS.CFOP_ICMSST_SUBSTITUIDO",
       "ID_CFOP_ICMSST_SUBSTITUIDO"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.table);
    // The table must already hold rows; otherwise there is nothing to compare the sequence
    // against.
    Value max = c_->scalar(std::string("SELECT MAX(") + k.id + ") FROM " + k.table);
    ASSERT_FALSE(max.isNull());
    // NEXTVAL advances the sequence, so each run of this test uses up one value of each sequence.
    Value next = c_->scalar(std::string("SELECT ") + k.sequence + ".NEXTVAL FROM DUAL");
    // The values are compared as reals, which holds whether the engine returns the ids as integers
    // or as numbers.
    EXPECT_GT(next.asReal(), max.asReal());
  }
  // The lists of the detail screen read them with their descriptions.
  std::vector<std::string> substitutes;
  for (const Row& r :
       Rows(*c_,
            {"SELECT /*PRG# 5998*/ SUBSTITUTO_TRIBUTARIO.*, ESTADO.NOME DESCRICAO_UF",
             "  FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO, VORNA_MAT.ESTADO",
             " WHERE SUBSTITUTO_TRIBUTARIO.UF = ESTADO.UF",
             "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA ORDER BY 1"},
            {{"CODIGO_EMPRESA", Value::real(1)}}))
    substitutes.push_back(Text(r.at("UF")) + " " + Text(r.at("DESCRICAO_UF")));
  // ORDER BY 1 sorts on the first column of SUBSTITUTO_TRIBUTARIO.*, so the expected order follows
  // that column and not the state names.
  EXPECT_EQ(substitutes, (std::vector<std::string>{"SP São Paulo", "GO Goiás"}));
}

}  // namespace
}  // namespace erpdb::test
