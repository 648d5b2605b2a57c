// The OK/Cancel dialog shells driven headless: their Enter rules, their buttons shown modally
// and modelessly, and the focused field's exit check before the dialog ends.
#include <QImage>
#include <iostream>

#include "C_Filter.h"
#include "C_Filter5.h"
#include "FormFixture.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

namespace frame::test {
namespace {

enum class Shell { Filter, Filter5 };

struct ShellCase {
  const char* name;
  Shell shell;
  bool memoKeepsEnter;
};

// The fields a derived dialog puts under the tool bar: two edits round a memo.
struct Fields {
  vcl::TEdit* first = nullptr;
  vcl::TMemo* memo = nullptr;
  vcl::TEdit* last = nullptr;
};

class FilterFixture : public FormFixture {
 protected:
  vcl::TForm* NewDialog(Shell shell) {
    if (shell == Shell::Filter) return app->CreateForm<TFilter>();
    return app->CreateForm<TFilter5>();
  }
  Fields AddFields(vcl::TForm* dlg) {
    Fields f;
    f.first = Add<vcl::TEdit>(dlg, "Edit_Inicio");
    f.first->SetBounds(16, 48, 120, 21);
    f.memo = Add<vcl::TMemo>(dlg, "Memo_Obs");
    f.memo->SetBounds(16, 76, 240, 40);
    f.last = Add<vcl::TEdit>(dlg, "Edit_Fim");
    f.last->SetBounds(16, 122, 120, 21);
    return f;
  }
};

class FilterEnterTest : public FilterFixture, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(FilterEnterTest, EnterInAnEditMovesOnWithoutTypingIt) {
  vcl::TForm* dlg = NewDialog(GetParam().shell);
  Fields f = AddFields(dlg);
  dlg->Show();
  script->Focus(f.first);
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(dlg->ActiveControl(), f.memo);
  EXPECT_EQ(f.first->Text(), "");
}

TEST_P(FilterEnterTest, EnterInAMemoIsALineBreakOnlyInTFilter) {
  vcl::TForm* dlg = NewDialog(GetParam().shell);
  Fields f = AddFields(dlg);
  dlg->Show();
  script->Type(f.memo, "linha");
  script->Press(vcl::VK_RETURN);
  if (GetParam().memoKeepsEnter) {
    EXPECT_EQ(dlg->ActiveControl(), f.memo);
    EXPECT_EQ(f.memo->Lines().Count(), 2);
  } else {
    EXPECT_EQ(dlg->ActiveControl(), f.last);
    EXPECT_EQ(f.memo->Text(), "linha") << "the memo never got the Enter";
  }
}

TEST_P(FilterEnterTest, EnterInTheLastGridColumnSelectsTheFirstOfTheSameRow) {
  OpenItems();
  vcl::TForm* dlg = NewDialog(GetParam().shell);
  auto* grid = Add<vcl::TDBGrid>(dlg, "DBGrid1");
  grid->SetBounds(8, 44, 300, 90);
  grid->SetDataSource(source.get());
  int gridKeys = 0;
  grid->OnKeyPress = [&](rtl::TObject*, char16_t& k) { gridKeys += k == 13; };
  dlg->Show();
  ASSERT_TRUE(script->Focus(grid));
  items->Next();
  grid->SetSelectedIndex(grid->Columns().Count() - 1);
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(grid->SelectedIndex(), 0);
  EXPECT_EQ(grid->CurrentRow(), 1) << "the same row";
  EXPECT_EQ(dlg->ActiveControl(), grid);
  EXPECT_EQ(gridKeys, 1) << "the grid gets its Enter too";
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(grid->SelectedIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Shells, FilterEnterTest,
                         ::testing::Values(ShellCase{"TFilter", Shell::Filter, true},
                                           ShellCase{"TFilter5", Shell::Filter5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using FilterTest = FilterFixture;

TEST_F(FilterTest, TFiltersButtonsBothCloseWithTheCancelResult) {
  auto* dlg = app->CreateForm<TFilter>();
  EXPECT_EQ(dlg->ClientWidth(), 356);
  EXPECT_EQ(dlg->ClientHeight(), 148);
  for (vcl::TSpeedButton* b : {dlg->B_OK, dlg->B_Cancela}) {
    script->ExpectModal(
        "Filter", [&](vcl::TForm&) { script->Click(b); }, vcl::mrNone);
    EXPECT_EQ(dlg->ShowModal(), vcl::mrCancel) << b->Name();
  }
  dlg->Show();
  script->Click(dlg->B_OK);
  EXPECT_FALSE(dlg->Visible()) << "shown modelessly it is hidden";
}

TEST_F(FilterTest, TFilter5OkWaitsForTheFocusedFieldsExitCheck) {
  auto* dlg = app->CreateForm<TFilter5>();
  Fields f = AddFields(dlg);
  f.first->OnExit = [&](rtl::TObject*) {
    if (f.first->Text().empty()) throw rtl::Exception("Informe o código.");
  };
  int stillOpen = -1;
  script->ExpectModal("Filter5", [&](vcl::TForm&) {
    script->Focus(f.first);
    script->Click(dlg->SpeedButton2);
    stillOpen = dlg->ModalResult();
    EXPECT_EQ(dlg->ActiveControl(), f.first);
    script->Type(f.first, "7");
    script->Click(dlg->SpeedButton2);
  });
  EXPECT_EQ(dlg->ShowModal(), vcl::mrOk);
  EXPECT_EQ(stillOpen, vcl::mrNone) << "the refused exit keeps the dialog open";
  EXPECT_EQ(errors, (std::vector<std::string>{"Informe o código."}));
  EXPECT_EQ(dlg->ActiveControl(), nullptr);

  script->ExpectModal(
      "Filter5", [&](vcl::TForm&) { script->Click(dlg->SpeedButton1); }, vcl::mrNone);
  EXPECT_EQ(dlg->ShowModal(), vcl::mrCancel);
}

// The derived dialog of the company screen: OK turned into a spacer, Cancel captioned "&Sair"
// and bound to a handler of its own that ends the dialog through the shell's.
TEST_F(FilterTest, ADerivedTFilter5RebindsCancelAndChainsToTheShell) {
  auto* dlg = app->CreateForm<TFilter5>();
  dlg->SpeedButton2->SetCaption("");
  dlg->SpeedButton2->SetWidth(8);
  dlg->SpeedButton2->SetEnabled(false);
  dlg->SpeedButton1->SetCaption("&Sair");
  bool ownStep = false;
  dlg->SpeedButton1->OnClick = [&](rtl::TObject* s) {
    ownStep = true;
    dlg->SpeedButton1Click(s);
  };
  script->ExpectModal(
      "Filter5", [&](vcl::TForm&) { script->Click(dlg->SpeedButton1); }, vcl::mrNone);
  EXPECT_EQ(dlg->ShowModal(), vcl::mrCancel);
  EXPECT_TRUE(ownStep);
}

TEST_F(FilterTest, TFilter5EnterWithoutAFocusedControlDoesNothing) {
  auto* dlg = app->CreateForm<TFilter5>();
  Fields f = AddFields(dlg);
  dlg->Show();
  dlg->SetActiveControl(nullptr);
  char16_t key = 13;
  dlg->FormKeyPress(dlg, key);
  EXPECT_EQ(key, 13) << "the key is not swallowed";
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(dlg->ActiveControl(), nullptr);
  EXPECT_EQ(f.first->Text(), "");
}

TEST_F(FilterTest, TFilter5EnterIgnoresARefusedMoveAndTFilterReportsIt) {
  for (Shell shell : {Shell::Filter5, Shell::Filter}) {
    vcl::TForm* dlg = NewDialog(shell);
    Fields f = AddFields(dlg);
    f.first->OnExit = [](rtl::TObject*) { throw rtl::Exception("Código inválido."); };
    dlg->Show();
    script->Focus(f.first);
    errors.clear();
    script->Press(vcl::VK_RETURN);
    EXPECT_EQ(dlg->ActiveControl(), f.first);
    EXPECT_EQ(errors.size(), shell == Shell::Filter ? 1u : 0u) << dlg->Name();
    f.first->OnExit = nullptr;
    delete dlg;
  }
}

TEST_F(FilterTest, ATFilter5DialogRendersTidily) {
  auto* dlg = app->CreateForm<TFilter5>();
  dlg->SetCaption("Período");
  auto* label = Add<vcl::TLabel>(dlg, "Label_Inicio");
  label->SetCaption("Data inicial");
  label->SetBounds(24, 60, 80, 13);
  auto* ini = Add<vcl::TEdit>(dlg, "Edit_Inicio");
  ini->SetBounds(120, 56, 100, 21);
  ini->SetText("01/01/2026");
  auto* label2 = Add<vcl::TLabel>(dlg, "Label_Fim");
  label2->SetCaption("Data final");
  label2->SetBounds(24, 92, 80, 13);
  auto* fim = Add<vcl::TEdit>(dlg, "Edit_Fim");
  fim->SetBounds(120, 88, 100, 21);
  fim->SetText("31/12/2026");
  auto* ativos = Add<vcl::TCheckBox>(dlg, "Check_Ativos");
  ativos->SetCaption("Somente empresas ativas");
  ativos->SetBounds(120, 124, 200, 17);
  dlg->Show();
  const std::string path = PngPath("filter5_dialog.png");
  ASSERT_TRUE(script->RenderPng(*dlg, path));
  std::cout << "Rendered dialog: " << path << "\n";
  const QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 405);
  EXPECT_EQ(shot.pixelColor(380, 12), QColor(Qt::white)) << "the white tool bar";
}

}  // namespace
}  // namespace frame::test
