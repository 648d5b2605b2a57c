// The host script's commands through the script API on forms of the test's own (a grid's footer
// among them), and what each reports when it does not hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "FrameDbTest.h"
#include "HostProtocol.h"
#include "HostScript.h"
#include "db/Query.h"
#include "db/StatementTrace.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxGrid.h"

namespace {

class HostScriptTest : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    form = NewForm("F_Lista", 400, 240);
    query = new bde::TQuery(form);
    query->SetName("Q_Lista");
    query->SetDatabaseName("Data_Base");
    query->SQL().Add("SELECT CODIGO_EMPRESA, TAXA FROM VORNA_FIS.EMPRESA ORDER BY CODIGO_EMPRESA");
    source = new bde::TDataSource(form);
    source->SetDataSet(query);
    grid = Add<vcl::TcxGrid>(form, "cxGrid1");
    view = new vcl::TcxGridDBTableView(form);
    view->SetDataSource(source);
    grid->AddLevel()->SetGridView(view);
    auto* codigo = view->CreateColumn();
    codigo->SetFieldName("CODIGO_EMPRESA");
    codigo->SetCaption("Código");
    auto* taxa = view->CreateColumn();
    taxa->SetFieldName("TAXA");
    taxa->SetCaption("Taxa Total");
    for (vcl::TcxGridDBColumn* c : {codigo, taxa}) c->SetWidth(64);  // widths of their own
    view->OptionsView.Footer = true;
    view->AddFooterSummary(codigo, vcl::skCount, "Total:,0");
    view->AddFooterSummary(taxa, vcl::skSum, "#,0.0000");
    edit = Add<vcl::TEdit>(form, "Edit1");
    query->Open();
    form->Show();
  }
  void TearDown() override {
    unsetenv(hostproto::kHostScriptResult);
    FrameScreenTest::TearDown();
  }

  // The lines run as at the plug-in's load; the first failure, "" when every line held.
  std::string Run(const std::string& lines) {
    const std::string path = tmp_.path() + "/test.script";
    std::ofstream(path) << lines;
    frame::THostScript script(*app, path, {});
    script.Event("load");
    script.Finish();
    return script.Failure();
  }

  vcl::TForm* form = nullptr;
  bde::TQuery* query = nullptr;
  bde::TDataSource* source = nullptr;
  vcl::TcxGrid* grid = nullptr;
  vcl::TcxGridDBTableView* view = nullptr;
  vcl::TEdit* edit = nullptr;
};

// The footer is computed over the rows the grid shows, whether or not it is drawn.
TEST_F(HostScriptTest, AFooterIsReadUnderItsColumnTitle) {
  const std::string taxa =
      view->FooterText(1);  // the sum of the demo companies' rates, as the format shows it
  EXPECT_EQ(Run("expect-footer F_Lista.cxGrid1 Código = Total:4\n"
                "expect-footer F_Lista.cxGrid1 Taxa Total = \"" +
                taxa +
                "\"\n"
                "expect-footer F_Lista.cxGrid1 \"Taxa Total\" = contains \",\"\n"
                "sql DELETE FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 4\n"
                "expect-footer F_Lista.cxGrid1 Código = Total:4\n"),
            "");
  query->Close();
  query->Open();
  EXPECT_EQ(Run("expect-footer F_Lista.cxGrid1 Código = Total:3\n"), "");
}

struct FailureCase {
  const char* name;
  const char* lines;
  const char* failure;
};

class HostScriptFailureTest : public HostScriptTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HostScriptFailureTest, NamesWhatDidNotHold) {
  EXPECT_EQ(Run(GetParam().lines), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HostScriptFailureTest,
    ::testing::Values(
        FailureCase{"FooterValue", "expect-footer F_Lista.cxGrid1 Código = Total:5\n",
                    "line 1: F_Lista.cxGrid1 has the footer under \"Código\" \"Total:4\", not "
                    "\"Total:5\""},
        FailureCase{"NoFooterThere", "expect-footer F_Lista.cxGrid1 Cidade = 1\n",
                    "line 1: \"cxGrid1\" shows no footer under a column titled \"Cidade\""},
        FailureCase{"TextNotContained",
                    "type F_Lista.Edit1 \"Campo  \"\nexpect-text F_Lista.Edit1 contains Verde\n",
                    "line 2: F_Lista.Edit1 shows \"Campo  \", not text containing \"Verde\""},
        FailureCase{"TextContained",
                    "type F_Lista.Edit1 abc\nexpect-text F_Lista.Edit1 does not contain b\n",
                    "line 2: F_Lista.Edit1 shows \"abc\", not text without \"b\""},
        FailureCase{"Focus", "expect-focus F_Lista.Edit1\n",
                    "line 1: the focus is on \"cxGrid1\", not on F_Lista.Edit1"},
        FailureCase{"NoItems", "expect-items F_Lista.Edit1 a|b\n",
                    "line 1: \"F_Lista.Edit1\" has no items"},
        FailureCase{"Widths", "expect-column-widths F_Lista.cxGrid1 64\n",
                    "line 1: F_Lista.cxGrid1 has the column widths \"64|64\", not \"64\""},
        FailureCase{"Alignments", "expect-title-alignments F_Lista.cxGrid1 left|right\n",
                    "line 1: F_Lista.cxGrid1 has the title alignments \"left|left\", not "
                    "\"left|right\""},
        FailureCase{"BoxCaptionAlone", "expect-box-caption Aviso\n",
                    "line 1: \"expect-box-caption\" belongs right after an \"expect-box\""},
        FailureCase{"ResultWithoutDialog", "expect-result OK\n", "line 1: no dialog was opened"},
        FailureCase{"TraceBeyondItsEnd",
                    "trace-sql\nsql UPDATE VORNA_FIS.EMPRESA SET TAXA = TAXA WHERE 1 = 0\n"
                    "expect-trace contains UPDATE\nexpect-trace contains COMMIT\n",
                    "line 4: the trace holds no statement after the 1 checked, not text "
                    "containing \"COMMIT\""},
        FailureCase{"TraceCount",
                    "trace-sql\nexpect-sql SELECT 1 FROM DUAL = 1\nexpect-trace-count 2\n",
                    "line 3: the trace holds 1 statements, not 2"},
        FailureCase{"SyntaxStopsTheRun", "echo fine\nexpect-rows F_Lista.Q_Lista\n",
                    "line 2: expect-rows DATASET N: N is missing"},
        FailureCase{"UnknownStyle", "open-lookup2 1 1 1 wide SELECT 1 FROM DUAL\n",
                    "line 1: \"open-lookup2\" failed: the style \"wide\" is neither single nor "
                    "word-search"}),
    [](const auto& info) { return std::string(info.param.name); });

// The trace keeps the statement as written, never the value bound to it.
TEST_F(HostScriptTest, TheTraceHoldsNoBoundValue) {
  EXPECT_EQ(
      Run("trace-sql\nlocate F_Lista.Q_Lista CODIGO_EMPRESA 2\n"
          "expect-trace-count 0\n"
          "sql UPDATE VORNA_FIS.EMPRESA SET TAXA = TAXA WHERE CODIGO_EMPRESA = 2\n"
          "expect-trace \"UPDATE VORNA_FIS.EMPRESA SET TAXA = TAXA WHERE CODIGO_EMPRESA = 2\"\n"),
      "");
  bde::StartStatementTrace();
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT CODIGO_EMPRESA FROM VORNA_FIS.EMPRESA WHERE RAZAO_SOCIAL = :nome");
  q.ParamByName("nome")->SetAsString("segredo-42");
  q.Open();
  ASSERT_EQ(bde::StatementTrace().size(), 1u);
  EXPECT_EQ(bde::StatementTrace()[0],
            "SELECT CODIGO_EMPRESA FROM VORNA_FIS.EMPRESA WHERE RAZAO_SOCIAL = :nome");
  bde::StopStatementTrace();
}

}  // namespace
