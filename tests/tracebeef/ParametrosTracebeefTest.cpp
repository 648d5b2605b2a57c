// The Tracebeef links screen headless on the demo rows: how it shows (rendered to a PNG whose
// path the log names), the view-only mode of a user who may not change records, and a write
// the database refuses. The rest of its road runs in erp-host (tests/host/scripts/tovrine*).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "FrameDbTest.h"
#include "U_Erro.h"
#include "U_ParametrosTracebeef.h"
#include "db/Query.h"
#include "vcl/ComCtrls.h"
#include "vcl/cxGrid.h"

namespace tracebeef::test {
namespace {

class ParametrosTracebeefTest : public frame::test::FrameScreenTest {
 protected:
  void TearDown() override {
    F_ParametrosTracebeef = nullptr;
    FrameScreenTest::TearDown();
  }
  void Direitos(int upd) {
    host_->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(0, " + std::to_string(upd) + ", 0); END;");
  }
  TF_ParametrosTracebeef* Mostra() {
    app->CreateForm(&F_ParametrosTracebeef);
    F_ParametrosTracebeef->Show();
    return F_ParametrosTracebeef;
  }
  std::string Vinculo(const std::string& sql) {
    const ora::Value v = host_->scalar(sql);
    return v.isNull() ? "nulo" : std::to_string(v.asInteger());
  }
};

TEST_F(ParametrosTracebeefTest, ShowsTheFirstTabTidily) {
  Direitos(0);
  TF_ParametrosTracebeef* t = Mostra();
  EXPECT_EQ(t->PageControl1->ActivePage(), t->Aba(0).Tab);
  for (int i = 0; i < TF_ParametrosTracebeef::kAbas; ++i)
    EXPECT_EQ(t->Aba(i).Query->Active(), i == 0) << i;
  vcl::TcxGrid* grid = t->Aba(0).Grid;
  EXPECT_EQ(script->GridColumns(grid),
            (std::vector<std::string>{"Código", "Descrição", "Tracebeef", "Descrição"}));
  const std::vector<int> widths = script->GridColumnWidths(grid);
  ASSERT_EQ(widths.size(), 4u);
  EXPECT_EQ(widths[0], 80);
  EXPECT_EQ(widths[2], 80);
  EXPECT_EQ(widths[1], widths[3]) << "the descriptions share the rest";
  EXPECT_GT(widths[1], 80);
  EXPECT_EQ(script->GridRows(grid).at(0),
            (std::vector<std::string>{"1", "Magra", "A1", "Magra - gordura ausente"}));
  const std::string path = (std::filesystem::current_path() / "parametros_tracebeef.png").string();
  ASSERT_TRUE(script->RenderPng(*t, path));
  std::cout << "screen: " << path << std::endl;
}

// With NO_UPDATE = 1 nothing can be typed, picked, cleared or written.
TEST_F(ParametrosTracebeefTest, AUserWhoMayNotChangeOnlyLooks) {
  Direitos(1);
  TF_ParametrosTracebeef* t = Mostra();
  vcl::TcxGrid* grid = t->Aba(0).Grid;
  script->TypeInCell(grid, 2, "CODIGO_TRACEBEEF", "A3");
  script->Press(vcl::VK_RETURN);
  script->Press(vcl::VK_F3);  // no lookup may open: the script would fail on it
  script->TypeInCell(grid, 0, "CODIGO_TRACEBEEF", "");
  script->Press(vcl::VK_DELETE);
  EXPECT_EQ(script->GridRows(grid).at(0).at(2), "A1");
  EXPECT_EQ(t->Aba(0).Query->State(), bde::dsBrowse);
  t->Close();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Vinculo("SELECT ID_TB_ACABAMENTO FROM VORNA_PEC.QUALIDADE_CARCACA "
                    "WHERE ID_QUALIDADE_CARCACA = 1"),
            "101");
  EXPECT_EQ(Vinculo("SELECT ID_TB_ACABAMENTO FROM VORNA_PEC.QUALIDADE_CARCACA "
                    "WHERE ID_QUALIDADE_CARCACA = 3"),
            "nulo");
}

// The Tracebeef row goes before the row is left: the error reaches the error handler, the row
// shows what the database holds, nothing stays pending, and a close still works.
TEST_F(ParametrosTracebeefTest, ARefusedWriteRevertsTheRowAndTheNextWriteWorks) {
  Direitos(0);
  TF_ParametrosTracebeef* t = Mostra();
  vcl::TcxGrid* grid = t->Aba(0).Grid;
  script->TypeInCell(grid, 2, "CODIGO_TRACEBEEF", "A4");
  ASSERT_TRUE(grid->SelectCell(2, 0));  // the cell is left, the row is not
  ASSERT_TRUE(errors.empty());
  host_->execute("DELETE FROM VORNA_PEC.TB_ACABAMENTO WHERE ID_TB_ACABAMENTO = 104");
  EXPECT_FALSE(script->FocusRow(grid, 3));
  ASSERT_EQ(errors.size(), 1u);
  // What was typed and the Tracebeef table it was looked for in, not the local table.
  EXPECT_EQ(errors[0],
            "Código Tracebeef “A4” não localizado em VORNA_PEC.TB_ACABAMENTO. O vínculo não foi "
            "gravado.");
  EXPECT_FALSE(t->Aba(0).Query->UpdatesPending());
  EXPECT_EQ(script->GridRows(grid).at(2).at(2), "");
  EXPECT_EQ(Vinculo("SELECT ID_TB_ACABAMENTO FROM VORNA_PEC.QUALIDADE_CARCACA "
                    "WHERE ID_QUALIDADE_CARCACA = 3"),
            "nulo");
  script->TypeInCell(grid, 3, "CODIGO_TRACEBEEF", "A5");
  t->Close();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(Vinculo("SELECT ID_TB_ACABAMENTO FROM VORNA_PEC.QUALIDADE_CARCACA "
                    "WHERE ID_QUALIDADE_CARCACA = 4"),
            "105");
}

// A write that fails while the screen closes keeps it open.
TEST_F(ParametrosTracebeefTest, AFailedWriteAtCloseKeepsTheScreenOpen) {
  Direitos(0);
  TF_ParametrosTracebeef* t = Mostra();
  vcl::TcxGrid* grid = t->Aba(0).Grid;
  script->TypeInCell(grid, 2, "CODIGO_TRACEBEEF", "A4");
  ASSERT_TRUE(grid->SelectCell(2, 0));
  host_->execute("DELETE FROM VORNA_PEC.TB_ACABAMENTO WHERE ID_TB_ACABAMENTO = 104");
  script->Click(t->B_Sair);
  EXPECT_TRUE(t->Visible());
  ASSERT_EQ(errors.size(), 1u);
  script->Click(t->B_Sair);
  EXPECT_FALSE(t->Visible()) << "nothing was left pending";
}

}  // namespace
}  // namespace tracebeef::test
