// The accounting-inconsistency list as the error window opens it for an error marked
// CTB_ONLINE, and the error window when its own translation statement fails.
#include <QFontMetricsF>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameDbTest.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "db/Query.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ppReport.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace frame::test {
namespace {

class InconsistenciaTest : public FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    UseErrorWindow();
  }
  // A posting that fails as the real one does: rows staged, then the CTB_ONLINE error handed to
  // the application, as from a screen's event handler.
  void FalhaContabil(const std::vector<std::string>& descricoes) {
    bde::TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    for (std::size_t i = 0; i < descricoes.size(); ++i) {
      q.Close();
      q.SQL().Clear();
      q.SQL().Add("BEGIN VORNA_FIS.PKG_CONTABILIZACAO.TESTE_FALHA(1, " + std::to_string(70 + i) +
                  ", 'NFE', '00012" + std::to_string(i) + "', :descricao); END;");
      q.ParamByName("descricao")->SetAsString(descricoes[i]);
      try {
        q.ExecSQL();
        ADD_FAILURE() << "the posting did not fail";
      } catch (const std::exception& e) {
        if (i + 1 == descricoes.size()) app->HandleException(nullptr, e);
      }
    }
  }
  ora::Value Scalar(const std::string& sql) { return host_->scalar(sql); }
};

TEST_F(InconsistenciaTest, ListShowsTheColumnsTheFooterAndTheFirst250Characters) {
  const std::string longa(249, 'x');
  const std::string descricao = longa + "yZ" + std::string(60, 'w');  // 311 characters
  bool shown = false;
  script->ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](vcl::TForm& f) {
    shown = true;
    auto& form = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
    EXPECT_EQ(form.Caption(), "Inconsistências Contábeis");
    EXPECT_EQ(script->GridColumns(form.cxGrid1),
              (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento",
                                        "Descrição"}));
    const auto rows = script->GridRows(form.cxGrid1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][2], "70");
    EXPECT_EQ(rows[0][3], "NFE");
    EXPECT_EQ(rows[0][4], "000120");
    EXPECT_EQ(rows[0][5], "Conta sem saldo");
    EXPECT_EQ(rows[1][5], longa + "y") << "the first 250 characters only";
    EXPECT_EQ(rows[1][1], rtl::DateToStr(rtl::Date()));
    ASSERT_EQ(form.cxGrid1DBTableView1->FooterSummaryCount(), 1);
    EXPECT_EQ(form.cxGrid1DBTableView1->FooterText(0), "Total:2");
    for (int i = 0; i < form.cxGrid1DBTableView1->ColumnCount(); ++i)
      EXPECT_EQ(form.cxGrid1DBTableView1->Columns(i)->HeaderAlignmentHorz(), bde::taCenter);
    EXPECT_EQ(script->Caption("F_ProcessarContabilizacaoInconsistencia.B_Imprime"), "&Imprime");
    // "&Imprime" goes straight to the printer, without a preview, and nothing fails.
    const std::string pdf = (std::filesystem::current_path() / "inconsistencias.pdf").string();
    script->ExpectPrint(pdf);
    script->Click(form.B_Imprime);
    ASSERT_EQ(script->Printed().size(), 1u);
    EXPECT_FALSE(script->Printed()[0].Preview);
    EXPECT_FALSE(script->Printed()[0].Landscape);
    EXPECT_EQ(script->Printed()[0].Title, "Relação Inconsistências Contabilização");
    EXPECT_TRUE(std::filesystem::exists(pdf));
    const std::string hoje = rtl::DateToStr(rtl::Date());
    EXPECT_EQ(form.sPeriodoContabil, hoje + " a " + hoje);
    // The report prints the whole description; its header, the company and the period.
    const std::string dump = form.Relatorio->Dump();
    EXPECT_NE(dump.find(" pplbEmpresa 66 34 "), std::string::npos) << dump;
    EXPECT_NE(dump.find(" <Todas>\n"), std::string::npos);
    EXPECT_NE(dump.find(" " + hoje + " a " + hoje + "\n"), std::string::npos);
    std::string memo;
    for (std::size_t at = 0; (at = dump.find("ppDB_DESCRICAO_ERRO ", at)) != std::string::npos;) {
      at = dump.find(' ', dump.find(" left ", at) + 1) + 1;
      memo += dump.substr(at, dump.find('\n', at) - at);
    }
    EXPECT_EQ(memo, "Conta sem saldo" + descricao);
    script->Click(form.B_Sair);
  });
  FalhaContabil({"Conta sem saldo", descricao});
  EXPECT_TRUE(shown);
  EXPECT_TRUE(script->AllMet());
  EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO").asInteger(), 0);
}

// Without a printer "&Imprime" reaches the error window with its message; the list stays open
// and prints again when asked.
TEST_F(InconsistenciaTest, PrintingWithoutAPrinterShowsTheErrorAndKeepsTheList) {
  std::string erro;
  script->ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](vcl::TForm& f) {
    auto& form = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
    script->ExpectPrint(std::nullopt);
    script->ExpectModal("F_Erro", [&](vcl::TForm&) { erro = F_Erro->Memo1->Text(); });
    script->Click(form.B_Imprime);
    EXPECT_TRUE(form.Visible());
    script->ExpectPrint((std::filesystem::current_path() / "inconsistencias_2.pdf").string());
    script->Click(form.B_Imprime);
    EXPECT_EQ(script->Printed().size(), 2u);
  });
  FalhaContabil({"Conta sem saldo"});
  EXPECT_NE(erro.find("Nenhuma impressora instalada."), std::string::npos) << erro;
}

// The count is painted in the grid's footer, under "Empresa", as the rendered screen shows it.
TEST_F(InconsistenciaTest, TheRenderedListShowsTheTotalUnderTheFirstColumn) {
  std::vector<std::string> painted;
  script->ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](vcl::TForm& f) {
    auto& form = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
    const std::string path = (std::filesystem::current_path() / "inconsistencias.png").string();
    ASSERT_TRUE(script->RenderPng(form, path));
    painted = form.cxGrid1->FooterPainted();
  });
  FalhaContabil({"Conta sem saldo", "Histórico inexistente", "Centro de custo inativo"});
  EXPECT_EQ(painted, (std::vector<std::string>{"Total:3", "", "", "", "", ""}));
}

// Every column is as wide as its title at least, the description takes the rest of the
// window, and the count shows whole.
TEST_F(InconsistenciaTest, TheListsColumnsShowTheirTitlesAndTheDescriptionTakesTheRest) {
  std::vector<int> widths;
  std::vector<std::string> titles;
  int room = 0;
  QFont font;
  script->ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](vcl::TForm& f) {
    auto& form = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
    for (vcl::TColumn* c : form.cxGrid1->VisibleColumns()) {
      widths.push_back(c->Width());
      titles.push_back(c->Title().Caption());
    }
    room = form.cxGrid1->Width();
    font = form.cxGrid1->Font().ToQFont();
  });
  FalhaContabil({"Conta sem saldo"});
  ASSERT_EQ(widths.size(), 6u);
  const QFontMetrics fm(font);
  int sum = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    EXPECT_GE(widths[i], fm.horizontalAdvance(QString::fromStdString(titles[i])) + 8) << titles[i];
    sum += widths[i];
  }
  EXPECT_GE(widths[0], fm.horizontalAdvance("Total:9999") + 6) << "the count under it";
  EXPECT_GT(widths[5], 300) << "the description";
  EXPECT_LE(sum, room);
  EXPECT_GE(sum, room - 30);
}

// The printed column titles lie inside the page's margins, each whole in its box.
TEST_F(InconsistenciaTest, ThePrintedTitlesStartInsideTheMargin) {
  report::TLaidOut l;
  script->ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](vcl::TForm& f) {
    l = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(f).Relatorio->Prepare();
  });
  FalhaContabil({"Conta sem saldo"});
  ASSERT_FALSE(l.Pages.empty());
  QImage page(1, 1, QImage::Format_RGB32);  // measured as the engine lays out: 96 dpi
  page.setDotsPerMeterX(3780);
  page.setDotsPerMeterY(3780);
  int titles = 0;
  for (const report::TPlacedItem& i : l.Pages[0].Items) {
    if (i.kind != report::TPlacedItem::Text ||
        l.Sources.at(static_cast<std::size_t>(i.source)).first != "ppHeaderBand1" || i.y != 76)
      continue;
    ++titles;
    SCOPED_TRACE(i.text);
    EXPECT_GE(i.x, 0);
    const QFontMetricsF fm(report::ReportQFont(l.Fonts.at(static_cast<std::size_t>(i.font))),
                           &page);
    const double w = fm.horizontalAdvance(QString::fromStdString(i.text));
    const double left = i.align == bde::taRightJustify ? i.x + i.w - w
                        : i.align == bde::taCenter     ? i.x + (i.w - w) / 2
                                                       : i.x;
    EXPECT_GE(left, 0.0) << "the first letter on the page";
    EXPECT_LE(left + w, i.x + i.w + 0.5) << "the last letter in its box";
  }
  EXPECT_EQ(titles, 6);
}

// The report header's company: "<Todas>" with no current company, else its name.
TEST_F(InconsistenciaTest, HeaderCompanyFollowsTheCurrentCompany) {
  const std::string nome =
      Scalar("SELECT UPPER(RAZAO_SOCIAL) FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").asText();
  const struct {
    const char* setup;
    std::string expected;
  } cases[] = {{nullptr, "<Todas>"}, {"BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;", nome}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.setup) host_->execute(c.setup);
    std::string empresa;
    script->ExpectModal("F_ProcessarContabilizacaoInconsistencia", [&](vcl::TForm& f) {
      empresa = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(f).sEmpresaContabil;
    });
    FalhaContabil({"Conta sem saldo"});
    EXPECT_EQ(empresa, c.expected);
    app->ProcessMessages();  // the released list goes, as the message loop would free it
  }
}

// The error window's own statement fails (here "Data_Base" has lost its session and cannot
// log in): the failure is shown as a plain error box and the application goes on.
TEST_F(InconsistenciaTest, TranslationStatementFailingIsShownNotFatal) {
  database_->SetHandle(nullptr);
  database_->SetParamsText("SERVER NAME=/proc/nonexistent/erpdb\r\n");
  script->ExpectBox(vcl::mtError, "", vcl::mrOk);
  app->HandleException(nullptr, rtl::Exception("ORA-00001: unique constraint violated"));
  EXPECT_TRUE(script->AllMet());
  ASSERT_EQ(script->Boxes().size(), 1u);
  EXPECT_NE(script->Boxes()[0].Text.find("ORA-01034"), std::string::npos) << "the failure itself";
  EXPECT_FALSE(F_Erro->Visible());
}

}  // namespace
}  // namespace frame::test
