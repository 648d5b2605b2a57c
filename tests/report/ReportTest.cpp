// The engine's paging and outputs, and printing through the interaction service: a long
// listing keeps its headers and footers on every page, a memo taller than the room continues on
// the next page, printing leaves the screen's row alone, the logo is read once per report, and
// a file that cannot be written leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "C_EntryGrid2.h"
#include "FrameDbTest.h"
#include "TempDir.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/StatementTrace.h"
#include "report/QuickRpt.h"
#include "report/ReportOutput.h"
#include "report/ppReport.h"
#include "rtl/DateUtils.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"

namespace fs = std::filesystem;

namespace frame::test {
namespace {

class ReportTest : public FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    report::SetPrintClock([] { return rtl::EncodeDateTime(2026, 3, 15, 10, 20, 30, 0); });
    host_->execute(
        "CREATE TABLE VORNA_FIS.TSTRL_LINHA (ID NUMBER(6), NOME VARCHAR2(60), TEXTO "
        "VARCHAR2(4000))");
  }
  void TearDown() override {
    report::SetPrintClock(nullptr);
    FrameScreenTest::TearDown();
  }

  void Rows(int n) {
    auto ins = host_->prepare("INSERT INTO VORNA_FIS.TSTRL_LINHA (ID, NOME) VALUES (:1, :2)");
    for (int i = 1; i <= n; ++i) {
      ins->bind(0, ora::Value::integer(i));
      ins->bind(1, ora::Value::text("Nome " + std::to_string(i)));
      ins->execute();
    }
  }

  bde::TQuery* Query() {
    q_ = vcl::Make<bde::TQuery>(app.get(), "Q_Linha");
    q_->SetDatabaseName("Data_Base");
    q_->SQL().Add("SELECT ID, NOME, TEXTO FROM VORNA_FIS.TSTRL_LINHA ORDER BY ID");
    q_->Open();
    return q_;
  }

  // A listing of ID and NOME over the query, from a data grid.
  std::unique_ptr<TF_Listagem5> Listagem(bde::TDataSource* ds) {
    auto* form = NewForm("F_Lista" + std::to_string(++forms_));
    vcl::TDBGrid* grid = vcl::Make<vcl::TDBGrid>(form, form, "DBGrid1").Source(ds);
    for (const char* f : {"ID", "NOME"}) grid->Columns().Add()->SetFieldName(f);
    auto r = std::make_unique<TF_Listagem5>(app.get());
    F_Listagem5 = r.get();
    r->CriaRelatorio(grid);
    F_Listagem5 = nullptr;
    return r;
  }

  static std::vector<const report::TPlacedItem*> Items(const report::TLaidOut& l, int page,
                                                       const std::string& band,
                                                       const std::string& name = "") {
    std::vector<const report::TPlacedItem*> out;
    for (const auto& i : l.Pages.at(static_cast<std::size_t>(page)).Items) {
      const auto& [b, n] = l.Sources.at(static_cast<std::size_t>(i.source));
      if (b == band && (name.empty() || n == name)) out.push_back(&i);
    }
    return out;
  }

  bde::TQuery* q_ = nullptr;
  int forms_ = 0;
};

TEST_F(ReportTest, FiveThousandRowsKeepHeadersAndFootersOnEveryPage) {
  Rows(5000);
  bde::TDataSource ds(nullptr);
  ds.SetDataSet(Query());
  auto r = Listagem(&ds);
  const report::TLaidOut& l = r->Prepare();
  ASSERT_GT(l.Pages.size(), 50u);
  const int bottom = l.Height - r->QRBand4->Height;
  std::vector<std::string> ids;
  for (int p = 0; p < static_cast<int>(l.Pages.size()); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_EQ(Items(l, p, "QRBand2", "QRLabel1").size(), 1u);
    EXPECT_EQ(Items(l, p, "ColumnHeaderBand1", "TQRLabel#1").size(), 1u);
    const auto number = Items(l, p, "QRBand4", "QRSysData2");
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(number[0]->text, std::to_string(p + 1));
    EXPECT_EQ(number[0]->y, l.Height - r->QRBand4->Height + number[0]->h - 17 + 4);
    for (const auto* i : Items(l, p, "DetailBand1", "TQRDBText#1")) {
      EXPECT_LE(i->y + i->h, bottom);
      ids.push_back(i->text);
    }
  }
  ASSERT_EQ(ids.size(), 5000u) << "every row once";
  EXPECT_EQ(ids.front(), "1");
  EXPECT_EQ(ids.back(), "5000");
  EXPECT_EQ(ids[2499], "2500");
}

TEST_F(ReportTest, PrintingLeavesTheCurrentRowAndItsStateAlone) {
  Rows(30);
  bde::TDataSource ds(nullptr);
  bde::TQuery* q = Query();
  ds.SetDataSet(q);
  q->SetRecNo(7);
  q->Edit();
  q->FieldByName("NOME")->SetAsString("em edição");
  int scrolls = 0;
  q->AfterScroll = [&](bde::TDataSet*) { ++scrolls; };
  auto r = Listagem(&ds);
  const std::string dump = r->Dump();
  EXPECT_EQ(q->RecNo(), 7);
  EXPECT_EQ(q->State(), bde::dsEdit);
  EXPECT_EQ(q->FieldByName("NOME")->AsString(), "em edição");
  EXPECT_EQ(scrolls, 0);
  EXPECT_NE(dump.find(" Nome 7\n"), std::string::npos) << "the row as posted";
  EXPECT_NE(dump.find(" Nome 30\n"), std::string::npos);
}

TEST_F(ReportTest, AStretchedMemoContinuesOnTheNextPageWithNothingCut) {
  std::string texto;
  for (int i = 1; texto.size() < 3990; ++i) texto += "palavra" + std::to_string(i) + " ";
  host_->execute("INSERT INTO VORNA_FIS.TSTRL_LINHA VALUES (1, 'curta', 'uma linha só')");
  host_->execute("INSERT INTO VORNA_FIS.TSTRL_LINHA VALUES (2, 'longa', :1)",
                 std::vector<ora::Value>{ora::Value::text(texto)});
  bde::TDataSource ds(nullptr);
  ds.SetDataSet(Query());
  report::TppReport r(app.get());
  auto* pipeline = new report::TppBDEPipeline(&r);
  pipeline->DataSource = &ds;
  r.DataPipeline = pipeline;
  r.DataSet = pipeline->DataSet();
  auto* header = new report::TppBand(&r, report::rbPageHeader);
  header->SetName("Cabecalho");
  header->Height = 900;  // little room is left on each page
  auto* title = new report::TppLabel(header);
  title->Caption = "Título";
  auto* detail = new report::TppBand(&r, report::rbDetail);
  detail->SetName("Detalhe");
  auto* memo = new report::TppDBMemo(detail);
  memo->SetName("Memo");
  memo->DataSet = r.DataSet;
  memo->DataField = "TEXTO";
  memo->Width = 300;
  auto* footer = new report::TppBand(&r, report::rbPageFooter);
  footer->SetName("Rodape");
  auto* page = new report::TppSystemVariable(footer);
  page->SetName("Pagina");
  page->Data = report::sdPageNumber;

  const report::TLaidOut& l = r.Prepare();
  ASSERT_GE(l.Pages.size(), 2u);
  std::string printed;
  for (int p = 0; p < static_cast<int>(l.Pages.size()); ++p) {
    EXPECT_EQ(Items(l, p, "Cabecalho").size(), 1u) << "the header on page " << p + 1;
    EXPECT_EQ(Items(l, p, "Rodape", "Pagina").at(0)->text, std::to_string(p + 1));
    for (const auto* i : Items(l, p, "Detalhe", "Memo")) {
      EXPECT_LE(i->y + i->h, l.Height - footer->Height);
      EXPECT_GE(i->y, header->Height);
      if (!printed.empty()) printed += " ";
      printed += i->text;
    }
  }
  EXPECT_EQ(printed, "uma linha só " + texto.substr(0, texto.size() - 1)) << "every word, in order";
}

TEST_F(ReportTest, TheMemoWrapsOnWordsBreaksLongWordsAndKeepsLineBreaks) {
  host_->execute("INSERT INTO VORNA_FIS.TSTRL_LINHA VALUES (1, 'x', :1)",
                 std::vector<ora::Value>{
                     ora::Value::text("primeira linha\r\n" + std::string(80, 'W') + " fim")});
  bde::TDataSource ds(nullptr);
  ds.SetDataSet(Query());
  report::TppReport r(app.get());
  r.DataSet = q_;
  auto* detail = new report::TppBand(&r, report::rbDetail);
  auto* memo = new report::TppDBMemo(detail);
  memo->DataSet = q_;
  memo->DataField = "TEXTO";
  memo->Width = 200;
  const report::TLaidOut& l = r.Prepare();
  std::vector<std::string> lines;
  for (const auto& i : l.Pages.at(0).Items) lines.push_back(i.text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "primeira linha");
  EXPECT_EQ(lines.back(), "fim");
  std::string joined;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_LT(lines[i].size(), 80u) << "a word wider than the memo breaks at its width";
    joined += lines[i];
  }
  EXPECT_EQ(joined, std::string(80, 'W'));
}

TEST_F(ReportTest, TheLogoIsReadOncePerReportObject) {
  host_->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
  Rows(2);
  bde::TDataSource ds(nullptr);
  ds.SetDataSet(Query());
  auto count = [] {
    int n = 0;
    for (const auto& s : bde::StatementTrace()) n += s.find("LOGOTIPO") != std::string::npos;
    return n;
  };
  bde::StartStatementTrace();
  auto r = Listagem(&ds);
  const std::string first = r->Dump();
  const std::string second = r->Dump();
  EXPECT_EQ(count(), 1) << "the report's and the header's events share one read";
  EXPECT_NE(first.find("QRBand2 QRImage1 0 2 145 61 image"), std::string::npos) << first;
  EXPECT_EQ(first, second);
  r.reset();
  auto another = Listagem(&ds);
  another->Dump();
  EXPECT_EQ(count(), 2) << "a new listing reads it again";
  bde::StopStatementTrace();
  another.reset();

  // Company 3 has no logo: the image area stays empty.
  host_->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(3); END;");
  EXPECT_EQ(Listagem(&ds)->Dump().find("QRImage1"), std::string::npos);
}

// A password column is never printed, also hidden in a data grid whose overload prints hidden
// columns; the engine leaves its text out wherever it stands.
TEST_F(ReportTest, APasswordColumnIsNeverPrinted) {
  host_->execute("INSERT INTO VORNA_FIS.TSTRL_LINHA VALUES (1, 'um', 'senha-secreta')");
  bde::TDataSource ds(nullptr);
  bde::TQuery* q = Query();
  ds.SetDataSet(q);
  q->FieldByName("TEXTO")->SetSecret(true);
  auto* form = NewForm("F_Senha");
  vcl::TDBGrid* grid = vcl::Make<vcl::TDBGrid>(form, form, "DBGrid1").Source(&ds);
  for (const char* f : {"ID", "TEXTO"}) grid->Columns().Add()->SetFieldName(f);
  grid->Columns()[1]->Title().SetCaption("Senha");
  grid->Columns()[1]->SetVisible(false);
  TF_Listagem5 r(app.get());
  F_Listagem5 = &r;
  r.CriaRelatorio(grid);
  F_Listagem5 = nullptr;
  auto* text = new report::TQRDBText(r.DetailBand1);
  text->DataSet = q;
  text->DataField = "TEXTO";
  const std::string dump = r.Dump();
  EXPECT_EQ(dump.find("senha-secreta"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Senha"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" right 1\n"), std::string::npos) << dump;
}

// An error while previewing reaches the error handler; the report is freed and its global
// reference cleared.
TEST_F(ReportTest, APreviewThatFailsFreesTheListing) {
  Rows(2);
  bde::TDataSource ds(nullptr);
  ds.SetDataSet(Query());
  auto* tela = app->CreateForm<TF_EntryGrid2>();
  tela->SetName("F_Falha");
  vcl::TDBGrid* grid = vcl::Make<vcl::TDBGrid>(tela, tela, "DBGrid1").Source(&ds);
  tela->Grid = grid;
  const int before = app->ComponentCount();
  script->ExpectPreview(
      [](vcl::TPreviewWindow&) { throw rtl::Exception("A visualização falhou."); });
  vcl::Barrier(tela, [&] { tela->B_PrintClick(nullptr); });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "A visualização falhou.");
  EXPECT_EQ(F_Listagem, nullptr);
  EXPECT_EQ(app->ComponentCount(), before) << "the listing is gone";
}

TEST_F(ReportTest, SavingWhereNothingCanBeWrittenNamesTheFileAndLeavesNone) {
  Rows(3);
  bde::TDataSource ds(nullptr);
  ds.SetDataSet(Query());
  auto r = Listagem(&ds);
  vorna::test::TempDir dir;
  const std::string bad = dir.path() + "/nao/existe/lista.pdf";
  const std::string good = dir.path() + "/lista.pdf";
  bool stayed = false;
  script->ExpectPreview([&](vcl::TPreviewWindow& w) {
    EXPECT_EQ(w.Caption(), "Visualização");
    EXPECT_TRUE(w.CanPrint());
    script->ExpectBox(vcl::mtError, "\"" + bad + "\"", vcl::mrOk);
    EXPECT_FALSE(w.Save(bad));
    // The window is still there: saving again works.
    stayed = w.Save(good);
  });
  r->Preview();
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(fs::exists(fs::path(bad).parent_path()));
  ASSERT_TRUE(fs::exists(good));
  std::ifstream in(good, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // A read-only folder: the failure leaves no temporary file either.
  fs::create_directory(dir.path() + "/ro");
  fs::permissions(dir.path() + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
  if (::access((dir.path() + "/ro").c_str(), W_OK) != 0) {
    EXPECT_THROW(report::TReportDocument(r->Prepare()).SavePdf(dir.path() + "/ro/x.pdf"),
                 rtl::Exception);
    EXPECT_TRUE(fs::is_empty(dir.path() + "/ro"));
  }
  fs::permissions(dir.path() + "/ro", fs::perms::owner_all);
}

}  // namespace
}  // namespace frame::test
