#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cmath>

#include "FrameDbTest.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

namespace frame::test {
namespace {

using rtl::Variant;

class RotinasGeraisTest : public FrameDbTest {
 protected:
  void Exec(const std::string& sql, const std::vector<ora::Value>& params = {}) {
    host_->execute(sql, params);
  }
  std::unique_ptr<bde::TQuery> Query(const std::string& sql) {
    auto q = std::make_unique<bde::TQuery>(nullptr);
    q->SetDatabaseName("Data_Base");
    q->SQL().Add(sql);
    return q;
  }
  static std::vector<unsigned char> Image(const char* format) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return {data.begin(), data.end()};
  }
};

TEST_F(RotinasGeraisTest, BuscaNomeEmpresa) {
  Exec(
      "UPDATE VORNA_FIS.EMPRESA SET RAZAO_SOCIAL = 'Frigorífico São João Ltda' "
      "WHERE CODIGO_EMPRESA = 1");
  struct Row {
    double empresa;
    const char* nome;
  } rows[] = {{0, "<Todas>"}, {-1, "<Todas>"}, {1, "FRIGORÍFICO SÃO JOÃO LTDA"}, {987654, ""}};
  for (const Row& r : rows) EXPECT_EQ(BuscaNomeEmpresa(r.empresa), r.nome) << r.empresa;
}

TEST_F(RotinasGeraisTest, BuscaValorBindsTheKeyAsTextAndAddsTheCondition) {
  Exec(
      "INSERT INTO VORNA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
      "DESCRICAO, ATIVA) VALUES (9001, 1, 990001, 'CONTA ATIVA', 1)");
  Exec(
      "INSERT INTO VORNA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
      "DESCRICAO, ATIVA) VALUES (9002, 1, 990002, 'CONTA INATIVA', 0)");
  const char* t = "VORNA_FIS.CONTA_CONTABIL";
  struct Row {
    const char* name;
    Variant key;
    const char* condicao;
    Variant expected;
  } rows[] = {
      {"number key found by its text", Variant(9001), "", Variant("CONTA ATIVA")},
      {"float key", Variant(9002.0), "", Variant("CONTA INATIVA")},
      {"text key", Variant("9001"), "", Variant("CONTA ATIVA")},
      {"condition keeps an active account", Variant(9001), "ativa = 1", Variant("CONTA ATIVA")},
      {"condition drops an inactive one", Variant(9002), "ativa = 1", Variant::Null()},
      {"no row", Variant(123456789), "", Variant::Null()},
      {"null key matches nothing", Variant::Null(), "", Variant::Null()},
  };
  for (const Row& r : rows)
    EXPECT_EQ(BuscaValor(t, "DESCRICAO", "CODIGO_CONTA_CONTABIL", r.condicao, r.key), r.expected)
        << r.name;
}

TEST_F(RotinasGeraisTest, BuscaValorWithAWrongColumnFailsWithTheDatabaseError) {
  EXPECT_THROW(BuscaValor("VORNA_FIS.EMPRESA", "NAO_EXISTE", "CODIGO_EMPRESA", "", Variant(1)),
               rtl::EDatabaseError);
}

TEST_F(RotinasGeraisTest, BuscaConfiguracao) {
  Exec("UPDATE VORNA.CONFIG_VORNA SET VALIDAR_CNPJ_CPF = 1, URL_BASE_WEBSERVICE_FISCAL = NULL");
  EXPECT_EQ(BuscaConfiguracao("validar_cnpj_cpf").ToInt(), 1);
  EXPECT_TRUE(BuscaConfiguracao("URL_BASE_WEBSERVICE_FISCAL").IsNull());
  EXPECT_THROW(BuscaConfiguracao("NAO_EXISTE"), rtl::EDatabaseError);
  Exec("DELETE FROM VORNA.CONFIG_VORNA");
  EXPECT_TRUE(BuscaConfiguracao("validar_cnpj_cpf").IsNull());
}

TEST_F(RotinasGeraisTest, EmpresaAtualIsZeroWithoutACompany) {
  EXPECT_EQ(EmpresaAtual().ToInt(), 0);
  EXPECT_EQ(EmpresaAtual().type(), Variant::Type::Integer);
  Exec("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:1); END;", {ora::Value::real(3)});
  EXPECT_EQ(EmpresaAtual().ToInt(), 3);
}

TEST_F(RotinasGeraisTest, ProximoSequencialTrimsTheNameAndNamesItWhenMissing) {
  double a = ProximoSequencial("  VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO ");
  double b = ProximoSequencial("VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO");
  EXPECT_EQ(b, a + 1);
  try {
    ProximoSequencial("  VORNA_FIS.SQ_NAO_EXISTE  ");
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Sequence VORNA_FIS.SQ_NAO_EXISTE não existe!");
  }
}

TEST_F(RotinasGeraisTest, DataHoraServidorReadsTheServerClock) {
  host_->setClockOffset(3 * 3600);
  double diff = DataHoraServidor() - rtl::Now();
  EXPECT_NEAR(diff, 0.125, 2.0 / 86400);
}

TEST_F(RotinasGeraisTest, RegistroAlterado) {
  EXPECT_FALSE(RegistroAlterado(nullptr));
  auto q = Query(
      "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM VORNA_FIS.EMPRESA "
      "WHERE CODIGO_EMPRESA = :c");
  q->ParamByName("c")->SetAsInteger(1);
  EXPECT_FALSE(RegistroAlterado(q.get())) << "closed";
  bde::TUpdateSQL upd(nullptr);
  q->SetCachedUpdates(true);
  q->SetUpdateObject(&upd);
  q->Open();
  EXPECT_FALSE(RegistroAlterado(q.get())) << "browsing";

  q->Edit();
  EXPECT_FALSE(RegistroAlterado(q.get())) << "edit without a change";
  q->FieldByName("RAZAO_SOCIAL")->SetAsString(q->FieldByName("RAZAO_SOCIAL")->AsString());
  EXPECT_FALSE(RegistroAlterado(q.get())) << "same text set again";
  q->FieldByName("RAZAO_SOCIAL")->SetAsString("Outra Razão");
  EXPECT_TRUE(RegistroAlterado(q.get())) << "changed text";
  q->Cancel();

  q->Edit();
  static_cast<bde::TBlobField*>(q->FieldByName("LOGOTIPO"))->SetAsBytes({1, 2, 3});
  EXPECT_TRUE(RegistroAlterado(q.get())) << "blob written";
  q->Cancel();

  q->Insert();
  EXPECT_FALSE(RegistroAlterado(q.get())) << "insert with every field null";
  q->FieldByName("CODIGO_EMPRESA")->SetAsInteger(77);
  EXPECT_TRUE(RegistroAlterado(q.get())) << "insert with one field set";
  q->Cancel();

  auto empty = Query("SELECT CODIGO_EMPRESA FROM VORNA_FIS.EMPRESA WHERE 1 = 0");
  empty->Open();
  EXPECT_FALSE(RegistroAlterado(empty.get())) << "no rows";
}

TEST_F(RotinasGeraisTest, SubstituiTexto) {
  struct Row {
    const char* texto;
    const char* antigo;
    const char* novo;
    const char* expected;
  } rows[] = {
      {"28.345.671-0", ".", "", "28345671-0"},
      {"aaa", "a", "aa", "aaaaaa"},  // a replacement is never scanned again
      {"abc", "", "x", "abc"},
      {"ABC", "b", "x", "ABC"},  // case-sensitive
      {"*BDE**BDE*USER NAME", "*BDE*", "", "USER NAME"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SubstituiTexto(r.texto, r.antigo, r.novo), r.expected) << r.texto;
}

TEST_F(RotinasGeraisTest, ParametrosBDEReadsTheHostRowsInOrderAndDeletesThem) {
  auto put = [&](const char* name, const char* value, double order) {
    Exec("INSERT INTO VORNA.VORNA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:1, :2, :3)",
         {ora::Value::text(name), ora::Value::text(value), ora::Value::real(order)});
  };
  put("*BDE*USER NAME", "VORNA_APP", 2);
  put("*BDE*SERVER NAME", "/srv/erp", 1);
  put("*BDE*LANGUAGE", "2", 3);
  put("OUTRA COISA", "fica", 0);
  put("x*BDE*", "não começa com a marca", 4);

  std::string text = "lixo";
  ParametrosBDE(text);
  EXPECT_EQ(text, "SERVER NAME=/srv/erp\r\nUSER NAME=VORNA_APP\r\nLANGUAGE=2\r\n");
  EXPECT_EQ(host_->scalar("SELECT COUNT(*) FROM VORNA.VORNA_SESSION").asInteger(), 2);

  ParametrosBDE(text);
  EXPECT_EQ(text, "") << "the rows are gone after the first read";
}

TEST_F(RotinasGeraisTest, LogotipoEmpresa) {
  EXPECT_EQ(LogotipoEmpresa(), nullptr) << "no current company";
  Exec("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
  Exec("UPDATE VORNA_FIS.EMPRESA SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 1");
  EXPECT_EQ(LogotipoEmpresa(), nullptr) << "no logo";

  std::vector<unsigned char> bmp = Image("BMP");
  Exec("UPDATE VORNA_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 1",
       {ora::Value::blob(bmp)});
  std::unique_ptr<vcl::TPicture> logo = LogotipoEmpresa();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->Width(), 4);
  EXPECT_EQ(logo->Height(), 3);

  Exec("UPDATE VORNA_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 1",
       {ora::Value::blob(Image("PNG"))});
  EXPECT_EQ(LogotipoEmpresa(), nullptr) << "a picture that is not a bitmap";
  Exec("UPDATE VORNA_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 1",
       {ora::Value::blob({'B', 'M', 0, 1, 2})});
  EXPECT_EQ(LogotipoEmpresa(), nullptr) << "broken bitmap data";
}

}  // namespace
}  // namespace frame::test
