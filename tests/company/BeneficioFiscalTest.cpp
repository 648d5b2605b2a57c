// The benefit-code wizard on a fresh demo database against the fiscal web-service stand-in run
// in-process: the fetch and its failures, the import, the divergent list at a fixed clock, the
// suggestions, the marking walk and the apply.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FiscalWs.h"
#include "FrameDbTest.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_EmpresaDetalheBeneficioFiscal.h"
#include "U_Library.h"
#include "db/Fields.h"
#include "rtl/Variant.h"
#include "vcl/Application.h"
#include "vcl/Interaction.h"
#include "vcl/Script.h"

namespace company::test {
namespace {

constexpr const char* kSenha = "senha-do-teste-fiscal";

// One benefit object of a reply; dates are texts (or null) as the service writes them.
std::string Objeto(const std::string& codigo, const std::string& cst, const std::string& operacao,
                   const std::string& inicio, const std::string& fim,
                   const std::string& uf = "GO") {
  auto data = [](const std::string& d) { return d == "null" ? d : "\"" + d + "\""; };
  return "{\"codigo_beneficio\":\"" + codigo + "\",\"uf\":\"" + uf + "\",\"cst\":\"" + cst +
         "\",\"operacao\":\"" + operacao + "\",\"inicio_vigencia\":" + data(inicio) +
         ",\"fim_vigencia\":" + data(fim) + ",\"data_ultima_atualizacao\":\"2024-06-01 10:00:00\"}";
}

std::string Resposta(const std::vector<std::string>& objetos) {
  std::string s = "{\"result\":[[";
  for (std::size_t i = 0; i < objetos.size(); ++i) s += (i ? "," : "") + objetos[i];
  return s + "]]}";
}

class BeneficioFiscalTest : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    setenv("VORNA_FISCAL_WS_PASSWORD", kSenha, 1);
    setenv("VORNA_FISCAL_WS_TIMEOUT", "1", 1);
    fiscalws::TServerOptions o;
    o.fixtures = fixtures_.path();
    o.password = kSenha;
    server_ = std::make_unique<fiscalws::TFiscalWsServer>(o);
    server_->Start();
    Url(server_->BaseURL());
    // SYSDATE at noon today, so "today 00:00" has passed and "today 23:59" has not.
    const double agora = host_->scalar("SELECT SYSDATE FROM DUAL").asReal();
    host_->setClockOffset((std::floor(agora) + 0.5 - agora) * 86400.0);
    hoje_ = std::floor(host_->scalar("SELECT SYSDATE FROM DUAL").asReal());
    frame::F_PesquisaGlobal5 = app->CreateForm<frame::TF_PesquisaGlobal5>();
  }
  void TearDown() override {
    frame::F_PesquisaGlobal5 = nullptr;
    server_.reset();
    unsetenv("VORNA_FISCAL_WS_PASSWORD");
    unsetenv("VORNA_FISCAL_WS_TIMEOUT");
    FrameScreenTest::TearDown();
  }

  void Url(const std::string& url) {
    const std::vector<ora::Value> v{ora::Value::text(url)};
    host_->execute("UPDATE VORNA.CONFIG_VORNA SET URL_BASE_WEBSERVICE_FISCAL = :1", v);
  }
  void Fixture(const std::string& uf, const std::string& json, const std::string& reply = {}) {
    std::ofstream(fixtures_.path() + "/" + uf + ".json") << json;
    const std::string path = fixtures_.path() + "/" + uf + ".reply";
    std::remove(path.c_str());
    if (!reply.empty()) std::ofstream(path) << reply;
  }
  // yyyy-mm-dd hh:nn:ss of today plus `dias`, at `hora`.
  std::string Dia(int dias, const std::string& hora = "00:00:00") const {
    return rtl::FormatDateTime("yyyy-mm-dd", hoje_ + dias) + " " + hora;
  }
  long Conta(const std::string& sql) { return static_cast<long>(host_->scalar(sql).asInteger()); }
  long Referencias() { return Conta("SELECT COUNT(*) FROM VORNA_FIS.BENEFICIO_ICMS_WS"); }

  // The wizard for a company, shown modally; `inside` acts in it, then it closes (a question
  // about rows left is answered Yes).
  TF_EmpresaDetalheBeneficioFiscal* wizard = nullptr;
  void Abre(double empresa, const std::function<void()>& inside) {
    std::unique_ptr<TF_EmpresaDetalheBeneficioFiscal> w(
        vcl::NewForm<TF_EmpresaDetalheBeneficioFiscal>(app.get()));
    wizard = w.get();
    w->codigo_empresa = empresa;
    script->ExpectModal("F_EmpresaDetalheBeneficioFiscal", [&](vcl::TForm&) {
      inside();
      if (wizard->Q_BeneficioFiscal_Divergente->Active() &&
          !wizard->Q_BeneficioFiscal_Divergente->IsEmpty())
        script->ExpectBox(vcl::mtConfirmation, "Ainda existem registros", vcl::mrYes);
      script->Click(wizard->SpeedButton1);
    });
    w->ShowModal();
    wizard = nullptr;
  }
  // The list as CST|current code|operation|expired per row.
  std::vector<std::string> Lista() {
    std::vector<std::string> out;
    bde::TQuery& q = *wizard->Q_BeneficioFiscal_Divergente;
    if (!q.Active()) return out;
    for (int i = 0; i < q.RecordCount(); ++i) {
      std::string row;
      for (const char* f : {"CST", "CODIGO_BENEFICIO_ATUAL", "OPERACAO", "DESC_EXPIRADO"}) {
        const ora::Value x = q.RowValue(i, q.FieldByName(f)->Index());
        row += (row.empty() ? "" : "|") + (x.isNull() ? std::string() : x.asText());
      }
      out.push_back(row);
    }
    return out;
  }
  std::vector<std::string> Empresa3() {
    std::vector<std::string> out;
    auto st = host_->prepare(
        "SELECT CODIGO_SITUACAO_TRIBUTARIA || '|' || CODIGO_BENEFICIO || '|' || NVL(OPERACAO, '-')"
        "  FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS WHERE CODIGO_EMPRESA = 3 ORDER BY 1");
    st->execute();
    while (st->next()) out.push_back(st->value(0).asText());
    return out;
  }

  vorna::test::TempDir fixtures_;
  std::unique_ptr<fiscalws::TFiscalWsServer> server_;
  double hoje_ = 0;
};

// Company 3 is in GO with 20/GO822003 (I), 20/GO822004 (F) and 40/GO811002 (A).
TEST_F(BeneficioFiscalTest, FetchesImportsAndListsTheDivergentCodes) {
  Fixture("GO", Resposta({
                    Objeto("GO822003", "20", "I", "2019-01-01 00:00:00", Dia(-30)),
                    Objeto("GO822005", "20", "I", "null", "null"),
                    Objeto("GO811002", "40", "A", "2020-01-01T00:00:00", Dia(365)),
                    Objeto("GO800001", "00", "", "2020-01-01 00:00:00", "null"),
                    Objeto("GO810001", "10", "F", Dia(1), "null"),
                    Objeto("GO851001", "51", "\\u00e9", "2020-01-01 00:00:00", "null"),
                    Objeto("MS800001", "00", "I", "2020-01-01 00:00:00", "null", "MS"),
                }));
  Abre(3, [&] {
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(wizard->lblDescricaoEmpresa->Caption(), "3 Campo Verde Alimentos Ltda");
    EXPECT_EQ(wizard->lblUFEmpresa->Caption(), "GO");
    // 00 is listed for GO's code only; 10 starts tomorrow; 20's expired code is an update.
    EXPECT_EQ(Lista(), (std::vector<std::string>{"00||Incluir|Não", "20|GO822003|Atualizar|Sim",
                                                 "51||Incluir|Não"}));
    EXPECT_EQ(
        script->GridColumns(wizard->grdBeneficioFiscalDivergente),
        (std::vector<std::string>{"CST", "Descrição", "Código", "Data Fim Vigência", "Expirado",
                                  "Operação", "Código", "Operação", " Aplicar "}));
    EXPECT_EQ(wizard->grdBeneficioFiscalDivergenteDBTb->BandColumns(2),
              (std::vector<std::string>{"Código", "Operação", " Aplicar "}));
    // Expired rows in red; the two columns the user edits on pale yellow.
    auto* view = wizard->grdBeneficioFiscalDivergenteDBTb;
    for (int row = 0; row < 3; ++row) {
      for (const char* campo : {"CST", "CODIGO_BENEFICIO_SUGERIDO"}) {
        vcl::TcxViewInfo info;
        info.RecordIndex = row;
        info.Column = view->GetColumnByFieldName(campo);
        bool done = false;
        view->OnCustomDrawCell(view, info, done);
        EXPECT_EQ(info.FontColor, row == 1 ? vcl::clRed : vcl::clBlack) << row;
        EXPECT_EQ(info.Color, std::string(campo) == "CST" ? vcl::clWindow : vcl::TColor(13303807));
      }
    }
  });
  EXPECT_EQ(Referencias(), 7);
  EXPECT_EQ(host_
                ->scalar("SELECT INICIO_VIGENCIA FROM VORNA_FIS.BENEFICIO_ICMS_WS"
                         " WHERE CODIGO_BENEFICIO = 'GO822005'")
                .asReal(),
            0.0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM VORNA_FIS.BENEFICIO_ICMS_WS WHERE FIM_VIGENCIA IS NULL"),
            5);
  // An escaped letter outside ASCII arrives as the letter; the import's ASCII pass keeps escapes.
  EXPECT_EQ(host_
                ->scalar("SELECT NVL(OPERACAO, '-') FROM VORNA_FIS.BENEFICIO_ICMS_WS"
                         " WHERE CODIGO_BENEFICIO = 'GO851001'")
                .asText(),
            "\xC3\xA9");
  const auto log = server_->RequestLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("\"path\":\"/datasnap/rest/TBrivantoFiscal/BeneficioICMS/GO\""),
            std::string::npos);
  EXPECT_NE(log[0].find("\"content_type\":\"application/json\",\"accept\":\"application/json\","
                        "\"user\":\"BrivantoDesktopApplication\",\"authentication\":\"ok\""),
            std::string::npos);
  EXPECT_FALSE(database_->InTransaction());
}

struct Falha {
  const char* name;
  const char* reply;  // GO.reply
  vcl::TMsgDlgType kind;
  const char* box;  // "" for an empty box
};

// Each way the fetch fails shows one warning, imports nothing and opens the list from the
// emptied table.
TEST_F(BeneficioFiscalTest, FetchFailuresWarnAndImportNothing) {
  const Falha casos[] = {
      {"500", "status=500\nbody=Falha no servidor", vcl::mtWarning, "Falha no servidor"},
      {"403 empty", "status=403\nbody=", vcl::mtWarning, "403 : Permissão negada"},
      {"403 blank", "status=403\nbody=  ", vcl::mtWarning, "403 : Permissão negada"},
      {"403 body", "status=403\nbody=Sem acesso", vcl::mtWarning, "Sem acesso"},
      {"slow", "delay_headers_ms=3000", vcl::mtWarning, ""},
      {"cut", "cut_after=10", vcl::mtWarning, ""},
      {"oversize", "oversize=length", vcl::mtWarning,
       "A resposta do webservice fiscal excede 16 MB."},
      {"redirect away", "redirect=http://192.0.2.1/x", vcl::mtWarning,
       "O webservice fiscal redirecionou para um endereço não permitido."},
  };
  for (const Falha& c : casos) {
    SCOPED_TRACE(c.name);
    Fixture("GO", Resposta({Objeto("GO800001", "00", "I", "2020-01-01 00:00:00", "null")}),
            c.reply);
    host_->execute(
        "INSERT INTO VORNA_FIS.BENEFICIO_ICMS_WS (CODIGO_BENEFICIO, UF, CST) VALUES ('X', 'GO', "
        "'00')");
    server_->ClearLog();
    script->ExpectBox(c.kind, c.box, vcl::mrOk);
    Abre(3, [&] {
      ASSERT_FALSE(script->Boxes().empty());
      if (!*c.box) {
        EXPECT_EQ(script->Boxes().back().Text, "");
      }
      EXPECT_TRUE(wizard->Q_BeneficioFiscal_Divergente->Active());
      EXPECT_TRUE(Lista().empty());
    });
    EXPECT_EQ(Referencias(), 0);
    EXPECT_EQ(server_->RequestCount(), 1u);
    EXPECT_TRUE(errors.empty());
    for (const auto& b : script->Boxes()) EXPECT_EQ(b.Text.find(kSenha), std::string::npos);
  }
}

// What is refused before any request: the list still opens.
TEST_F(BeneficioFiscalTest, RefusalsSendNoRequest) {
  struct Caso {
    const char* name;
    std::function<void()> setup;
    const char* box;
  };
  const Caso casos[] = {
      {"no URL", [&] { Url(""); }, "É necessário parametrizar a URL Base no Config."},
      {"no scheme", [&] { Url("127.0.0.1:80"); },
       "A URL Base do webservice fiscal no Config não é válida."},
      {"user info", [&] { Url("http://u:p@127.0.0.1:80"); }, "no Config não é válida."},
      {"query", [&] { Url(server_->BaseURL() + "?a=1"); }, "no Config não é válida."},
      {"fragment", [&] { Url(server_->BaseURL() + "#x"); }, "no Config não é válida."},
      {"http elsewhere", [&] { Url("http://192.0.2.1"); },
       "A URL Base do webservice fiscal precisa usar https."},
      {"no password", [&] { unsetenv("VORNA_FISCAL_WS_PASSWORD"); },
       "A senha do webservice fiscal não está configurada."},
      {"bad UF",
       [&] { host_->execute("UPDATE VORNA_FIS.EMPRESA SET UF = 'G1' WHERE CODIGO_EMPRESA = 3"); },
       "A UF da empresa não é válida para consultar o webservice fiscal."},
  };
  Fixture("GO", Resposta({Objeto("GO800001", "00", "I", "2020-01-01 00:00:00", "null")}));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    c.setup();
    script->ExpectBox(vcl::mtWarning, c.box, vcl::mrOk, vcl::mbOK);
    Abre(3, [&] { EXPECT_TRUE(wizard->Q_BeneficioFiscal_Divergente->Active()); });
    EXPECT_EQ(server_->RequestCount(), 0u);
    Url(server_->BaseURL());
    setenv("VORNA_FISCAL_WS_PASSWORD", kSenha, 1);
  }
}

TEST(BeneficioFiscalDatas, TextsAsTheServiceWritesThem) {
  using W = TF_EmpresaDetalheBeneficioFiscal;
  const double d = rtl::EncodeDate(2024, 5, 1);
  EXPECT_EQ(W::textoParaDataHora("null"), 0.0);
  EXPECT_DOUBLE_EQ(W::textoParaDataHora("2024-05-01 08:00:00"), d + 8.0 / 24);
  EXPECT_DOUBLE_EQ(W::textoParaDataHora("2024-05-01T08:00:00"), d + 8.0 / 24);
  EXPECT_DOUBLE_EQ(W::textoParaDataHora("2024-05-01T08:00:00Z"), d + 8.0 / 24);
  for (const char* bad : {"2024-05-01", "", "T", "Null", "2024-13-01 00:00:00",
                          "2024-02-30 00:00:00", "2024-05-01 25:00:00", "2024-05-01 0a:00:00",
                          "+024-05-01 00:00:00", "2024-05-01 08:00:6"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(W::textoParaDataHora(bad), rtl::EConvertError);
  }
}

struct Importacao {
  const char* name;
  std::string json;
  bool falha;       // "Erro ao ler o arquivo json." and the error
  bool informacao;  // "Não encontramos ..."
  long linhas;      // rows in the table after
};

// The import is all or nothing; a stop at a non-array element keeps what came before it.
TEST_F(BeneficioFiscalTest, ImportWritesTheWholeReplyOrNothing) {
  const std::string a = Objeto("GO800001", "00", "I", "2020-01-01 00:00:00", "null");
  const std::string b = Objeto("GO800002", "00", "F", "2020-01-01 00:00:00", "null");
  const std::string semOperacao =
      "{\"codigo_beneficio\":\"GO1\",\"uf\":\"GO\",\"cst\":\"00\",\"inicio_vigencia\":null,"
      "\"fim_vigencia\":null,\"data_ultima_atualizacao\":null}";
  const std::string nulo =
      "{\"codigo_beneficio\":null,\"uf\":\"GO\",\"cst\":\"00\",\"operacao\":\"I\","
      "\"inicio_vigencia\":null,\"fim_vigencia\":null,\"data_ultima_atualizacao\":null}";
  const std::string extra =
      "{\"x\":[1,{}],\"codigo_beneficio\":20,\"uf\":\"GO\",\"cst\":\"00\",\"operacao\":\"I\","
      "\"inicio_vigencia\":null,\"fim_vigencia\":null,\"data_ultima_atualizacao\":null}";
  const std::string duplicado =
      "{\"codigo_beneficio\":\"GO2\",\"codigo_beneficio\":\"GO3\",\"uf\":\"GO\",\"cst\":\"00\","
      "\"operacao\":\"I\",\"inicio_vigencia\":null,\"fim_vigencia\":null,"
      "\"data_ultima_atualizacao\":null}";
  const std::string dataRuim = Objeto("GO800003", "00", "I", "2024-05-01", "null");
  const std::string outroCst = Objeto("GO800004", "99", "I", "2020-01-01 00:00:00", "null");
  const Importacao casos[] = {
      {"empty result", "{\"result\":[]}", false, false, 0},
      {"one empty array", "{\"result\":[[]]}", false, false, 0},
      {"null element", "{\"result\":[null]}", false, true, 0},
      {"rows then null", "{\"result\":[[" + a + "],null,[" + b + "]]}", false, true, 1},
      {"no result", "{\"resultado\":[[" + a + "]]}", true, false, 0},
      {"result not an array", "{\"result\":{}}", true, false, 0},
      {"not an object", "[[" + a + "]]", true, false, 0},
      {"not JSON", "<html>404</html>", true, false, 0},
      {"member not an object", "{\"result\":[[1]]}", true, false, 0},
      {"missing member at 1", Resposta({semOperacao, a, b}), true, false, 0},
      {"null text at 2", Resposta({a, nulo, b}), true, false, 0},
      {"bad date last", Resposta({a, b, dataRuim}), true, false, 0},
      {"duplicate key", Resposta({a, duplicado}), true, false, 0},
      {"write error (unknown CST is kept; a second copy is not)", Resposta({a, outroCst, a}), true,
       false, 0},
      {"extra members and other kinds", Resposta({extra}), false, false, 1},
  };
  for (const Importacao& c : casos) {
    SCOPED_TRACE(c.name);
    Fixture("GO", c.json);
    errors.clear();
    if (c.falha)
      script->ExpectBox(vcl::mtWarning, "Erro ao ler o arquivo json.", vcl::mrOk, vcl::mbOK);
    if (c.informacao)
      script->ExpectBox(vcl::mtInformation,
                        "Não encontramos Código de Benfício Fiscal divergente para a UF GO!",
                        vcl::mrOk);
    Abre(3, [&] {
      // A failed load leaves the list closed, the grid empty.
      EXPECT_EQ(wizard->Q_BeneficioFiscal_Divergente->Active(), !c.falha);
    });
    EXPECT_EQ(Referencias(), c.linhas);
    EXPECT_EQ(errors.size(), c.falha ? 1u : 0u);
    EXPECT_FALSE(database_->InTransaction());
  }
  // A number keeps the text it was written with.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM VORNA_FIS.BENEFICIO_ICMS_WS WHERE CODIGO_BENEFICIO = '20'"),
            1);
}

// At noon: a code ending yesterday or today 00:00 has expired, one ending 23:59 today or
// tomorrow has not; a code ending today 00:00 is still in force and can be suggested.
TEST_F(BeneficioFiscalTest, InForceAndExpiredAtAFixedClock) {
  host_->execute("DELETE FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS WHERE CODIGO_EMPRESA = 3");
  int id = 900;
  for (const auto& [cst, codigo] :
       {std::pair{"10", "GO1"}, std::pair{"20", "GO2"}, std::pair{"30", "GO3"},
        std::pair{"40", "GO4"}, std::pair{"41", "GO9"}}) {
    const std::vector<ora::Value> v{ora::Value::integer(++id), ora::Value::text(cst),
                                    ora::Value::text(codigo)};
    host_->execute(
        "INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS, CODIGO_EMPRESA,"
        " CODIGO_SITUACAO_TRIBUTARIA, CODIGO_BENEFICIO, OPERACAO) VALUES (:1, 3, :2, :3, 'I')",
        v);
  }
  Fixture("GO", Resposta({
                    Objeto("GO1", "10", "I", "null", Dia(-1)),             // expired
                    Objeto("GO2", "20", "I", "null", Dia(0)),              // expired, in force
                    Objeto("GO3", "30", "I", "null", Dia(0, "23:59:00")),  // in force
                    Objeto("GO4", "40", "I", "null", Dia(1)),              // in force
                    Objeto("GO9", "41", "I", "null", "null"),              // open-ended
                    Objeto("GO50", "50", "I", Dia(1), "null"),             // starts tomorrow
                    Objeto("GO51", "51", "F", "null", Dia(-1)),            // ended yesterday
                    Objeto("GO60", "60", "A", Dia(0), Dia(0)),             // today only
                    Objeto("GO1", "10", "I", "null", Dia(-1), "MS"),       // another state
                    Objeto("GO70", "70", "I", "null", "null", "MS"),       // another state
                }));
  Abre(3, [&] {
    EXPECT_EQ(Lista(), (std::vector<std::string>{"10|GO1|Atualizar|Sim", "20|GO2|Atualizar|Sim",
                                                 "60||Incluir|Não"}));
    // Today's last-day code is offered for its CST.
    wizard->Q_BeneficioFiscal_Divergente->Locate("CST", {rtl::Variant("20")});
    script->ExpectModal("F_PesquisaGlobal5", [&](vcl::TForm&) {
      EXPECT_EQ(frame::F_PesquisaGlobal5->Query->RecordCount(), 1);
      EXPECT_EQ(frame::F_PesquisaGlobal5->Query->Fields(0)->AsString(), "GO2");
    });
    wizard->pesquisaCodigoSugerido();
  });
}

// The apply: an inclusion takes the picked code's operation, an update touches only the rows
// holding the expired code, a typed code keeps a blank operation, and the rows are read again.
TEST_F(BeneficioFiscalTest, ApplyWritesTheCorrections) {
  Fixture("GO", Resposta({
                    Objeto("GO822003", "20", "I", "null", Dia(-30)),
                    Objeto("GO822004", "20", "F", "null", "null"),
                    Objeto("GO822009", "20", "I", "null", "null"),
                    Objeto("GO800001", "00", "F", "null", "null"),
                    Objeto("GO851001", "51", "I", "null", "null"),
                    Objeto("GO851009", "51", "I", "null", Dia(-30)),
                }));
  Abre(3, [&] {
    bde::TQuery& q = *wizard->Q_BeneficioFiscal_Divergente;
    ASSERT_EQ(Lista(), (std::vector<std::string>{"00||Incluir|Não", "20|GO822003|Atualizar|Sim",
                                                 "51||Incluir|Não"}));
    // A pick sets the code, its operation and the mark.
    q.Locate("CST", {rtl::Variant("00")});
    script->ExpectModal(
        "F_PesquisaGlobal5", [&](vcl::TForm&) { script->Click(frame::F_PesquisaGlobal5->B_OK); },
        vcl::mrOk);
    wizard->pesquisaCodigoSugerido();
    EXPECT_EQ(q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->AsString(), "GO800001");
    EXPECT_EQ(q.FieldByName("OPERACAO_BENEFICIO_SUGERIDO")->AsString(), "F");
    EXPECT_EQ(q.FieldByName("DESC_OPERACAO_BENEF_SUGERIDO")->AsString(), "Interestadual");
    EXPECT_EQ(q.FieldByName("APLICAR")->AsInteger(), 1);
    // A typed code: trimmed, checked; its operation stays blank and it is not marked.
    q.Locate("CST", {rtl::Variant("20")});
    q.Edit();
    q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->SetAsString("  GO822009 ");
    q.Post();
    EXPECT_EQ(q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->AsString(), "GO822009");
    EXPECT_EQ(q.FieldByName("APLICAR")->AsInteger(), 0);
    q.Edit();
    q.FieldByName("APLICAR")->SetAsInteger(1);
    q.Post();
    // Expired and unknown typed codes are refused; the row keeps its edit.
    q.Locate("CST", {rtl::Variant("51")});
    for (const auto& [codigo, texto] : {std::pair{"GO851009", "esta com vigência expirada"},
                                        std::pair{"GO999999", "não existe"}}) {
      q.Edit();
      q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->SetAsString(codigo);
      script->ExpectBox(vcl::mtWarning, texto, vcl::mrOk, vcl::mbOK);
      EXPECT_THROW(q.Post(), rtl::EAbort);
      EXPECT_EQ(q.State(), bde::dsEdit);
      q.Cancel();
    }
    script->ExpectBox(vcl::mtConfirmation, "Deseja aplicar a correção do Benefício Fiscal",
                      vcl::mrYes, vcl::mbYesNo);
    script->ExpectBox(vcl::mtInformation, "Processo de atualização concluído com sucesso!",
                      vcl::mrOk);
    script->Click(wizard->btnAtualizar);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Read again: the corrected rows left the list, the untouched one stays.
    EXPECT_EQ(Lista(), (std::vector<std::string>{"51||Incluir|Não"}));
  });
  EXPECT_EQ(Empresa3(), (std::vector<std::string>{"00|GO800001|F", "20|GO822004|F", "20|GO822009| ",
                                                  "40|GO811002|A"}));
  EXPECT_FALSE(database_->InTransaction());
}

// A failure at row N keeps the rows before it committed, changes nothing of row N and leaves
// nothing pending; a flagged row without a code stops the run the same way.
TEST_F(BeneficioFiscalTest, ApplyFailingAtARowKeepsTheRowsBefore) {
  Fixture("GO", Resposta({Objeto("GO800001", "00", "I", "null", "null"),
                          Objeto("GO810001", "10", "I", "null", "null"),
                          Objeto("GO820001", "20", "I", "null", "null")}));
  auto marcaTodas = [&](bool comCodigo) {
    bde::TQuery& q = *wizard->Q_BeneficioFiscal_Divergente;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      if (comCodigo || q.RecNo() == 1)
        q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")
            ->SetAsString("GO8" + q.FieldByName("CST")->AsString() + "001");
      q.FieldByName("OPERACAO_BENEFICIO_SUGERIDO")->SetAsString("I");
      q.FieldByName("APLICAR")->SetAsInteger(1);
      q.Post();
    }
  };
  for (int falhaEm = 1; falhaEm <= 3; ++falhaEm) {
    SCOPED_TRACE(falhaEm);
    host_->execute(
        "DELETE FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS WHERE CODIGO_EMPRESA = 3"
        " OR CODIGO_BENEFICIO = 'X'");
    const long proximo = Conta("SELECT VORNA_FIS.SQ_EMPRESA_BENEFICIO_ICMS.NEXTVAL FROM DUAL") + 1;
    // The id row N will draw is taken already, as after a sequence set back.
    host_->execute(
        "INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS,"
        " CODIGO_EMPRESA, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_BENEFICIO, OPERACAO) VALUES (" +
        std::to_string(proximo + falhaEm - 1) + ", 1, '90', 'X', 'I')");
    Abre(3, [&] {
      ASSERT_EQ(wizard->Q_BeneficioFiscal_Divergente->RecordCount(), 3);
      marcaTodas(true);
      script->ExpectBox(vcl::mtConfirmation, "Deseja aplicar", vcl::mrYes);
      script->ExpectBox(vcl::mtWarning, "Erro ao efetuar correções!", vcl::mrOk);
      errors.clear();
      script->Click(wizard->btnAtualizar);
      EXPECT_EQ(errors.size(), 1u);
    });
    EXPECT_EQ(static_cast<long>(Empresa3().size()), falhaEm - 1);
    EXPECT_FALSE(database_->InTransaction());
  }
  // A flagged row with no code: the row before it stays applied, then the two warnings.
  host_->execute("DELETE FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS WHERE CODIGO_EMPRESA = 3");
  Abre(3, [&] {
    marcaTodas(false);
    script->ExpectBox(vcl::mtConfirmation, "Deseja aplicar", vcl::mrYes);
    script->ExpectBox(vcl::mtWarning,
                      "Não é possível aplicar a correção se o Código Sugerido não for informado!",
                      vcl::mrOk);
    script->ExpectBox(vcl::mtWarning, "Erro ao efetuar correções!", vcl::mrOk);
    errors.clear();
    script->Click(wizard->btnAtualizar);
    EXPECT_TRUE(errors.empty());  // the abort stays silent
  });
  EXPECT_EQ(Empresa3(), (std::vector<std::string>{"00|GO800001|I"}));
}

// An update whose new operation the company's rule refuses shows that rule's warning, then the
// apply's; nothing changes.
TEST_F(BeneficioFiscalTest, ApplyKeepsTheOneCodePerOperationRule) {
  Fixture("GO", Resposta({Objeto("GO822003", "20", "I", "null", Dia(-30)),
                          Objeto("GO822007", "20", "A", "null", "null")}));
  const auto antes = Empresa3();
  Abre(3, [&] {
    bde::TQuery& q = *wizard->Q_BeneficioFiscal_Divergente;
    ASSERT_TRUE(q.Locate("CST", {rtl::Variant("20")}));
    q.Edit();
    q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->SetAsString("GO822007");
    q.FieldByName("OPERACAO_BENEFICIO_SUGERIDO")->SetAsString("A");
    q.FieldByName("APLICAR")->SetAsInteger(1);
    q.Post();
    script->ExpectBox(vcl::mtConfirmation, "Deseja aplicar", vcl::mrYes);
    script->ExpectBox(vcl::mtWarning,
                      "Já existe um Benefício Fiscal para o CST 20 e Operação Interestadual.",
                      vcl::mrOk);
    script->ExpectBox(vcl::mtWarning, "Erro ao efetuar correções!", vcl::mrOk);
    script->Click(wizard->btnAtualizar);
  });
  EXPECT_EQ(Empresa3(), antes);
}

// Marking walks the grid's rows, each for itself (two rows of one CST included); a refused post
// ends the walk; a click that arrives during the walk does nothing; closing is refused then.
TEST_F(BeneficioFiscalTest, MarkingWalksEveryRowOnce) {
  Fixture("GO", Resposta({Objeto("GO822003", "20", "I", "null", Dia(-30)),
                          Objeto("GO822004", "20", "F", "null", Dia(-30)),
                          Objeto("GO800001", "00", "F", "null", "null"),
                          Objeto("GO851001", "51", "I", "null", "null")}));
  Abre(3, [&] {
    bde::TQuery& q = *wizard->Q_BeneficioFiscal_Divergente;
    auto marcas = [&] {
      std::string s;
      for (int i = 0; i < q.RecordCount(); ++i)
        s += std::to_string(q.RowValue(i, q.FieldByName("APLICAR")->Index()).asInteger());
      return s;
    };
    // Two expired codes of CST 20: two rows of one CST, each marked for itself.
    ASSERT_EQ(Lista(), (std::vector<std::string>{"00||Incluir|Não", "20|GO822003|Atualizar|Sim",
                                                 "20|GO822004|Atualizar|Sim", "51||Incluir|Não"}));
    bool clicou = false;
    QTimer::singleShot(0, [&] {
      clicou = true;
      // Commands are off during the walk; a click queued before that is ignored.
      EXPECT_FALSE(wizard->b_DesmarcarTodosEtqOv->Enabled());
      EXPECT_FALSE(wizard->btnAtualizar->Enabled());
      EXPECT_TRUE(wizard->pnlAguarde->Visible());
      wizard->b_DesmarcarTodosEtqOvClick(nullptr);
      bool pode = true;
      wizard->FormCloseQuery(nullptr, pode);
      EXPECT_FALSE(pode);
    });
    script->Click(wizard->b_SelecionarTodosEtqOV);
    EXPECT_TRUE(clicou);
    EXPECT_EQ(marcas(), "1111");
    EXPECT_FALSE(wizard->pnlAguarde->Visible());
    EXPECT_EQ(wizard->ProgressBar1->Max(), 0);
    script->Click(wizard->b_InverterSelecaoEtqOV);
    EXPECT_EQ(marcas(), "0000");
    q.Locate("CST", {rtl::Variant("51")});
    q.Edit();
    q.FieldByName("APLICAR")->SetAsInteger(1);
    q.Post();
    script->Click(wizard->b_InverterSelecaoEtqOV);
    EXPECT_EQ(marcas(), "1110");
    // A row whose code would now be refused ends the walk there.
    q.First();
    q.Edit();
    q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->SetAsString("GO800001");
    q.Post();
    host_->execute(
        "UPDATE VORNA_FIS.BENEFICIO_ICMS_WS SET FIM_VIGENCIA = SYSDATE - 1"
        " WHERE CODIGO_BENEFICIO = 'GO800001'");
    script->ExpectBox(vcl::mtWarning, "vigência expirada", vcl::mrOk);
    script->Click(wizard->b_DesmarcarTodosEtqOv);
    q.Cancel();
    EXPECT_EQ(marcas(), "1110");
    EXPECT_FALSE(wizard->pnlAguarde->Visible());
  });
}

// CST and state reach the lookup's statement as quoted literals.
TEST_F(BeneficioFiscalTest, LookupQuotesItsLiterals) {
  host_->execute(
      "INSERT INTO VORNA_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO)"
      " VALUES ('9''', 'Com aspa')");
  Fixture("GO", Resposta({Objeto("GO9Q", "9'", "I", "null", "null")}));
  Abre(3, [&] {
    bde::TQuery& q = *wizard->Q_BeneficioFiscal_Divergente;
    ASSERT_TRUE(q.Locate("CST", {rtl::Variant("9'")}));
    script->ExpectModal("F_PesquisaGlobal5", [&](vcl::TForm&) {
      EXPECT_EQ(frame::F_PesquisaGlobal5->Query->RecordCount(), 1);
    });
    wizard->pesquisaCodigoSugerido();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(q.FieldByName("APLICAR")->AsInteger(), 0);  // cancelled: nothing set
  });
}

// Hands every interaction to the service it replaces, but the showing of one form fails (after
// `antes` ran, as a failure after the wizard had written would); the service comes back at the
// end of the scope.
class FalhaAoMostrar : public vcl::TInteraction {
 public:
  FalhaAoMostrar(vcl::TApplication& app, std::string form, std::function<void()> antes)
      : app_(app), form_(std::move(form)), antes_(std::move(antes)) {}
  static void Durante(vcl::TApplication& app, const std::string& form,
                      const std::function<void()>& antes, const std::function<void()>& corpo) {
    auto proprio = std::make_unique<FalhaAoMostrar>(app, form, antes);
    FalhaAoMostrar* f = proprio.get();
    f->outro_ = app.SetInteraction(std::move(proprio));
    struct Volta {
      vcl::TApplication& app;
      FalhaAoMostrar* f;
      ~Volta() { app.SetInteraction(std::move(f->outro_)); }
    } volta{app, f};
    corpo();
  }
  int MessageBox(const vcl::TMessageBoxRequest& r) override { return outro_->MessageBox(r); }
  void RunModal(vcl::TModalFrame& frame) override {
    if (frame.Form->Name() != form_) return outro_->RunModal(frame);
    antes_();
    throw rtl::Exception("A janela não pôde ser mostrada.");
  }
  std::optional<std::string> InputQuery(const std::string& c, const std::string& p,
                                        const std::string& v) override {
    return outro_->InputQuery(c, p, v);
  }
  std::optional<std::string> OpenFile(const vcl::TOpenFileRequest& r) override {
    return outro_->OpenFile(r);
  }
  std::string ClipboardText() override { return outro_->ClipboardText(); }
  void SetClipboardText(const std::string& t) override { outro_->SetClipboardText(t); }
  void Popup(vcl::TPopupMenu& m, int x, int y) override { outro_->Popup(m, x, y); }
  void Preview(const std::string& c, const vcl::TPrintDocument& d) override {
    outro_->Preview(c, d);
  }
  void Print(const vcl::TPrintDocument& d) override { outro_->Print(d); }
  bool FollowsQtFocus() const override { return outro_->FollowsQtFocus(); }

 private:
  vcl::TApplication& app_;
  std::string form_;
  std::function<void()> antes_;
  std::unique_ptr<vcl::TInteraction> outro_;
};

// "Atualização Benefício" on company 3's detail screen: the company saved first, the wizard
// owned by the screen for the record's company, released when it closes, and the benefit list
// read again: after an apply, with the switch off (the save alone), and when the showing fails.
TEST_F(BeneficioFiscalTest, TheDetailScreenOpensTheWizardForItsCompanyAndReadsItsListAgain) {
  Fixture("GO", Resposta({Objeto("GO800001", "00", "F", "2020-01-01 00:00:00", "null")}));
  const auto fantasia = [&] {
    return host_->scalar("SELECT NOME_FANTASIA FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3")
        .asText();
  };
  const auto beneficios = [&] {
    return Conta("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS WHERE CODIGO_EMPRESA = 3");
  };
  app->CreateForm(&F_Empresa);
  F_Empresa->Show();
  ASSERT_TRUE(F_Empresa->Q_Empresa->Locate("CODIGO_EMPRESA", {rtl::Variant(3)}));
  script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
    TF_EmpresaDetalhe& d = *F_EmpresaDetalhe;
    bde::TQuery& lista = *d.qryEmpresaCST;
    bde::TField* nome = F_Empresa->Q_Empresa->FieldByName("NOME_FANTASIA");
    script->SelectPage(d.PageControl1, d.TabSheet6);
    script->SelectPage(d.pgcParametrosConFis, d.tabFiscal);
    script->SelectPage(d.PageControl2, d.TabSheet14);
    ASSERT_EQ(lista.RecordCount(), 3);
    ASSERT_TRUE(d.btnAtualizacaoBeneficio->Enabled());

    nome->SetAsString("Campo Verde Antes do Assistente");
    script->ExpectModal("F_EmpresaDetalheBeneficioFiscal", [&](vcl::TForm& f) {
      auto& w = static_cast<TF_EmpresaDetalheBeneficioFiscal&>(f);
      EXPECT_EQ(w.Owner(), &d);
      EXPECT_EQ(w.codigo_empresa, 3.0);
      EXPECT_EQ(fantasia(), "Campo Verde Antes do Assistente");  // saved before it opened
      bde::TQuery& q = *w.Q_BeneficioFiscal_Divergente;
      ASSERT_EQ(q.RecordCount(), 1);
      q.Edit();
      q.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->SetAsString("GO800001");
      q.FieldByName("OPERACAO_BENEFICIO_SUGERIDO")->SetAsString("F");
      q.FieldByName("APLICAR")->SetAsInteger(1);
      q.Post();
      script->ExpectBox(vcl::mtConfirmation, "Deseja aplicar a correção", vcl::mrYes);
      script->ExpectBox(vcl::mtInformation, "Processo de atualização concluído", vcl::mrOk);
      script->Click(w.btnAtualizar);
      script->Click(w.SpeedButton1);  // the list is empty now: no question
    });
    script->Click(d.btnAtualizacaoBeneficio);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(d.FindComponent("F_EmpresaDetalheBeneficioFiscal"), nullptr);
    EXPECT_EQ(lista.RecordCount(), 4);
    ASSERT_TRUE(lista.Locate("CODIGO_SITUACAO_TRIBUTARIA", {rtl::Variant("00")}));
    EXPECT_EQ(lista.FieldByName("CODIGO_BENEFICIO")->AsString(), "GO800001");
    EXPECT_EQ(F_Empresa->Q_Empresa->State(), bde::dsEdit);

    // The showing fails after a row was written: the wizard is released, the list read again
    // and the failure leaves the handler.
    FalhaAoMostrar::Durante(
        *app, "F_EmpresaDetalheBeneficioFiscal",
        [&] {
          host_->execute(
              "INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS,"
              " CODIGO_EMPRESA, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_BENEFICIO, OPERACAO)"
              " VALUES (990, 3, '10', 'GO810001', 'A')");
        },
        [&] {
          try {
            d.btnAtualizacaoBeneficio->Click();
            ADD_FAILURE() << "the failure did not leave the handler";
          } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "A janela não pôde ser mostrada.");
          }
        });
    EXPECT_EQ(d.FindComponent("F_EmpresaDetalheBeneficioFiscal"), nullptr);
    EXPECT_EQ(lista.RecordCount(), 5);
    EXPECT_TRUE(lista.Locate("CODIGO_BENEFICIO", {rtl::Variant("GO810001")}));

    // "Exige Código de Benefício Fiscal" off: the company is saved, no wizard shows (the script
    // would fail on an unexpected form), the list stays as it was.
    script->Tick(d.ckb_beneficioFiscal, false);
    EXPECT_FALSE(d.btnAtualizacaoBeneficio->Enabled());
    nome->SetAsString("Campo Verde Sem Assistente");
    const long antes = beneficios();
    d.btnAtualizacaoBeneficio->Click();  // reached by code
    EXPECT_EQ(fantasia(), "Campo Verde Sem Assistente");
    EXPECT_EQ(beneficios(), antes);
    EXPECT_EQ(server_->RequestLog().size(), 2u);  // the failed showing had fetched too
    EXPECT_EQ(F_Empresa->Q_Empresa->State(), bde::dsEdit);
    script->Click(d.B_Sair);
  });
  F_EmpresaDetalhe->AlteraRegistro(F_Empresa->Q_Empresa);
  EXPECT_TRUE(script->AllMet());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace company::test
