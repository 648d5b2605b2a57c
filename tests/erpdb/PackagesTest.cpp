// The packages as the plug-ins call them, on a fresh database: an embedded folder, or, in the
// server pass, a database of the test cluster with the packages in the server's language
// (ServerPackages.cpp). The same cases hold on both.
#include <string>
#include <vector>

#include "TestDatabase.h"
#include "TestTarget.h"

namespace erpdb::test {
namespace {

using ora::Value;

class PackagesTest : public ErpDbTest {};

constexpr const char* kRights =
    "SELECT NVL(vorna.pkg_vorna.get_NO_INSERT,0) NO_INSERT, "
    "NVL(vorna.pkg_vorna.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(vorna.pkg_vorna.get_NO_DELETE,0) NO_DELETE from DUAL";

std::vector<std::int64_t> Rights(ora::Connection& c) {
  auto st = c.prepare(kRights);
  st->execute();
  EXPECT_TRUE(st->next());
  EXPECT_EQ(st->column(0).name, "NO_INSERT");
  EXPECT_EQ(st->column(2).name, "NO_DELETE");
  std::vector<std::int64_t> r;
  for (int i = 0; i < 3; ++i) r.push_back(st->value(i).asInteger());
  return r;
}

TEST_F(PackagesTest, CompanyAndRightsBelongToTheirSession) {
  auto a = Session();
  auto b = Session();
  const char* getEmpresa = "select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual";
  EXPECT_TRUE(Scalar(*a, getEmpresa).isNull());

  std::vector<Value> three = {Value::real(3.0)};
  a->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;", three);
  EXPECT_EQ(Scalar(*a, getEmpresa).asInteger(), 3);
  EXPECT_TRUE(Scalar(*b, getEmpresa).isNull());

  a->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(1, 0, 1); END;");
  EXPECT_EQ(Rights(*a), (std::vector<std::int64_t>{1, 0, 1}));
  EXPECT_EQ(Rights(*b), (std::vector<std::int64_t>{0, 0, 0}));

  // The company selects its logo row, as LogotipoEmpresa reads it.
  EXPECT_EQ(Scalar(*a,
                   "SELECT RAZAO_SOCIAL FROM VORNA_FIS.EMPRESA\n"
                   " WHERE CODIGO_EMPRESA = VORNA.PKG_VORNA.GET_EMPRESA")
                .asText(),
            "Campo Verde Alimentos Ltda");
  EXPECT_TRUE(Scalar(*b,
                     "SELECT LOGOTIPO FROM VORNA_FIS.EMPRESA\n"
                     " WHERE CODIGO_EMPRESA = VORNA.PKG_VORNA.GET_EMPRESA")
                  .isNull());
}

TEST_F(PackagesTest, RightsTripleReadsNullAsZero) {
  struct Case {
    Value set;
    std::int64_t read;
  };
  const Case cases[] = {
      {Value(), 0}, {Value::integer(0), 0}, {Value::integer(1), 1}, {Value::integer(2), 2}};
  auto c = Session();
  for (const Case& k : cases) {
    std::vector<Value> args = {k.set, k.set, k.set};
    c->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(:1, :2, :3); END;", args);
    EXPECT_EQ(Rights(*c), (std::vector<std::int64_t>{k.read, k.read, k.read}));
  }
  // A company cleared with NULL reads as NULL again.
  c->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
  std::vector<Value> none = {Value()};
  c->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:1); END;", none);
  EXPECT_TRUE(Scalar(*c, "select VORNA.PKG_VORNA.Get_Empresa from dual").isNull());
}

TEST_F(PackagesTest, NlsParametersMakeBrazilianTextConvert) {
  auto c = Session();
  EXPECT_EQ(c->state().get("NLS_NUMERIC_CHARACTERS"), Value::text(",."));
  EXPECT_EQ(c->state().get("NLS_DATE_FORMAT"), Value::text("DD/MM/YYYY"));
  // A company code typed as text with a decimal comma.
  std::vector<Value> text = {Value::text("2,0")};
  c->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:1); END;", text);
  EXPECT_EQ(Scalar(*c, "select VORNA.PKG_VORNA.GET_EMPRESA from dual").asInteger(), 2);
  int code = 0;
  std::vector<Value> bad = {Value::text("dois")};
  OraErrorOf([&] { c->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:1); END;", bad); }, &code);
  EXPECT_EQ(code, 6502);
}

TEST_F(PackagesTest, PossuiFilhosCountsChildAccounts) {
  struct Case {
    Value id;
    std::int64_t children;
  };
  const Case cases[] = {
      {Value::integer(4), 0},    // CAIXA GERAL, a leaf
      {Value::integer(3), 3},    // DISPONIBILIDADES
      {Value::integer(1), 1},    // ATIVO
      {Value::integer(109), 6},  // company 2's OBRIGAÇÕES TRIBUTÁRIAS
      {Value::integer(999), 0},  // no such account
      {Value(), 0},
  };
  auto c = Session();
  for (const Case& k : cases) {
    std::vector<Value> p = {k.id};
    EXPECT_EQ(Scalar(*c, "select vorna_fis.pkg_conta_contabil.possui_filhos(:1) from dual", p)
                  .asInteger(),
              k.children);
  }
  // Called per row inside a query, as the account check of the company screen does.
  auto st = c->prepare(
      "select c.codigo_conta_contabil, "
      "vorna_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) possui_filhos "
      "from vorna_fis.conta_contabil c where c.conta = :numero_conta and c.codigo_empresa = "
      ":codigo_empresa");
  st->bind(0, Value::real(1101));
  st->bind(1, Value::real(2));
  st->execute();
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->column(1).name, "POSSUI_FILHOS");
  EXPECT_EQ(st->value(0).asInteger(), 103);
  EXPECT_EQ(st->value(1).asInteger(), 3);
  EXPECT_FALSE(st->next());
}

TEST_F(PackagesTest, SequencesGiveNewIds) {
  auto c = Session();
  for (const char* seq :
       {"Vorna_Fis.SQ_Substituto_Tributario", "Vorna_Fis.SQ_EMPRESA_BENEFICIO_ICMS",
        "VORNA_FIS.SQ_EMPRESA_HIST_BANCARIO_EFD", "VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO"}) {
    SCOPED_TRACE(seq);
    std::string sql = std::string("SELECT ") + seq + ".NEXTVAL SEQUENCIAL FROM DUAL";
    double first = Scalar(*c, sql).asReal();
    EXPECT_EQ(Scalar(*c, sql).asReal(), first + 1);
  }
  // Another session does not get the same id.
  auto other = Session();
  double mine =
      Scalar(*c, "SELECT VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO.NEXTVAL FROM DUAL").asReal();
  double theirs =
      Scalar(*other, "SELECT VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO.NEXTVAL FROM DUAL").asReal();
  EXPECT_NE(mine, theirs);
}

// The message for each real engine error, through the statement the error window runs.
TEST_F(PackagesTest, MensagemErroTranslatesEngineErrors) {
  struct Case {
    const char* what;
    const char* statement;
    const char* message;
    // Where the server's error says less: it names no column of a value too large.
    const char* serverMessage = nullptr;
  };
  const Case cases[] = {
      {"duplicate key",
       "INSERT INTO VORNA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'Outra', 'MS')",
       "Registro duplicado: já existe um registro com esta chave"},
      {"missing parent",
       "INSERT INTO VORNA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
       "DESCRICAO) VALUES (500, 77, 9, 'SEM EMPRESA')",
       "Registro relacionado não encontrado: o código informado não está cadastrado"},
      {"child rows", "DELETE FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1",
       "O registro não pode ser excluído ou alterado: existem registros que dependem dele"},
      {"value too large", "UPDATE VORNA_FIS.EMPRESA SET UF = 'MSX' WHERE CODIGO_EMPRESA = 1",
       "Valor muito grande para o campo UF da tabela VORNA_FIS.EMPRESA (máximo: 2).",
       "Valor muito grande para o campo (máximo: 2)."},
      {"number too large",
       "INSERT INTO VORNA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1234567, 'X', "
       "'MS')",
       "Valor maior que a precisão permitida para o campo CODIGO_EMPRESA da tabela "
       "VORNA_FIS.EMPRESA.",
       "Valor maior que a precisão permitida para o campo."},
      {"required column",
       "INSERT INTO VORNA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (9, NULL, 'MS')",
       "O campo RAZAO_SOCIAL da tabela VORNA_FIS.EMPRESA é de preenchimento obrigatório."},
  };
  auto c = Session();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string raw = OraErrorOf([&] { c->execute(k.statement); });
    std::vector<Value> p = {Value::text(raw)};
    Value msg = Scalar(*c, "select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual", p);
    ASSERT_EQ(msg.type(), Value::Type::Text) << raw;
    const char* expected = vorna::test::OnServer() && k.serverMessage ? k.serverMessage : k.message;
    EXPECT_TRUE(msg.asText().starts_with(expected)) << raw << "\n" << msg.asText();
  }
}

TEST_F(PackagesTest, MensagemErroReadsAnyLayerOfText) {
  struct Case {
    Value raw;
    Value message;
  };
  const Case cases[] = {
      {Value::text("ORA-01722: invalid number"), Value::text("ORA-01722: invalid number")},
      {Value::text("Falha de comunicação"), Value::text("Falha de comunicação")},
      {Value(), Value()},
      // The layers above may put their own words before the engine's text.
      {Value::text("General SQL error.\r\nORA-01400: cannot insert NULL into "
                   "(\"VORNA_MAT\".\"ESTADO\".\"NOME\")"),
       Value::text("O campo NOME da tabela VORNA_MAT.ESTADO é de preenchimento obrigatório.")},
      // Oracle's own wording gives the size typed as well.
      {Value::text("ORA-12899: value too large for column \"VORNA_FIS\".\"EMPRESA\".\"SIGLA\" "
                   "(actual: 12, maximum: 10)"),
       Value::text("Valor muito grande para o campo SIGLA da tabela VORNA_FIS.EMPRESA (tamanho "
                   "informado: 12, máximo: 10).")},
      {Value::text("ORA-01704: string literal too long: a LIKE pattern holds at most 50000 "
                   "bytes"),
       Value::text("O texto informado é longo demais para a pesquisa (máximo: 50000 bytes).")},
      // Oracle's own ORA-01438 names no column.
      {Value::text("ORA-01438: value larger than specified precision allowed for this column"),
       Value::text("Valor maior que a precisão permitida para o campo.")},
      {Value::text("ORA-00001: unique constraint violated"),
       Value::text("Registro duplicado: já existe um registro com esta chave.")},
  };
  auto c = Session();
  for (const Case& k : cases) {
    std::vector<Value> p = {k.raw};
    EXPECT_EQ(Scalar(*c, "select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual", p),
              k.message);
  }
}

TEST_F(PackagesTest, FailedPostingIsRecordedAndCleared) {
  auto c = Session();
  auto other = Session();
  std::string longText(300, 'x');
  const char* fail = "BEGIN VORNA_FIS.PKG_CONTABILIZACAO.TESTE_FALHA(:1, :2, :3, :4, :5); END;";
  std::vector<Value> first = {Value::integer(1), Value::integer(501), Value::text("NF"),
                              Value::text("000123"), Value::text("Conta sem contrapartida")};
  std::vector<Value> second = {Value::integer(1), Value::integer(502), Value::text("DUP"),
                               Value::text("000124"), Value::text(longText)};
  int code = 0;
  EXPECT_NE(OraErrorOf([&] { c->execute(fail, first); }, &code).find("CTB_ONLINE"),
            std::string::npos);
  EXPECT_EQ(code, 20001);
  OraErrorOf([&] { c->execute(fail, second); });

  c->execute("BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
  auto st = c->prepare(
      "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
      "  from vorna_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie");
  st->execute();
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->value(4).asText(), "000124");  // DUP sorts before NF
  EXPECT_EQ(st->value(5).asText(), longText);
  EXPECT_EQ(st->value(6).asText(), std::string(250, 'x'));
  ASSERT_TRUE(st->next());
  EXPECT_EQ(st->value(0).asInteger(), 1);
  EXPECT_EQ(st->value(2).asInteger(), 501);
  EXPECT_EQ(st->value(3).asText(), "NF");
  EXPECT_EQ(st->value(5).asText(), "Conta sem contrapartida");
  EXPECT_FALSE(st->value(1).isNull());
  EXPECT_FALSE(st->next());
  st.reset();
  const char* count = "select count(*) from vorna_fis.inconsistencia_contabilizacao";
  // The other session has staged nothing of its own.
  other->execute("BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
  EXPECT_EQ(Scalar(*other, count).asInteger(), 0);

  c->execute(
      "BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
      "VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
  EXPECT_EQ(Scalar(*c, count).asInteger(), 0);
  // Nothing left to record after the reset.
  c->execute("BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
  EXPECT_EQ(Scalar(*c, count).asInteger(), 0);
}

}  // namespace
}  // namespace erpdb::test
