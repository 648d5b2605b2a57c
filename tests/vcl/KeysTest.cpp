// Key dispatch in the platform's order: menu shortcuts, dialog keys, key preview, the control.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "ScreenTest.h"
#include "StdCtrls.h"

using namespace vcl;
using Log = std::vector<std::string>;

namespace {

class KeysTest : public vcltest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    form = NewForm("F_Teclas");
    panel = Add<TPanel>(form, "Panel1");
    panel->SetBounds(0, 0, 300, 100);
    edit = Add<TEdit>(panel, "Edit1");
    auto menu = [&](const std::string& name, const std::string& tag) {
      auto* m = new TPopupMenu(form);
      m->SetName(name);
      items.push_back(m->AddItem("", "&Grava", ShortCut('S', ssCtrl),
                                 [this, tag](rtl::TObject*) { log.push_back(tag); }));
      return m;
    };
    edit->SetPopupMenu(menu("MenuEdit", "edit menu"));
    panel->SetPopupMenu(menu("MenuPanel", "panel menu"));
    form->SetPopupMenu(menu("MenuForm", "form menu"));
    form->OnKeyDown = [this](rtl::TObject*, Word& k, TShiftState) {
      log.push_back("form keydown");
      if (formEats) k = 0;
    };
    edit->OnKeyDown = [this](rtl::TObject*, Word&, TShiftState) { log.push_back("edit keydown"); };
    form->Show();
    edit->SetFocus();
  }

  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TEdit* edit = nullptr;
  std::vector<TMenuItem*> items;  // edit's, panel's, form's
  Log log;
  bool formEats = false;
};

}  // namespace

TEST_F(KeysTest, MenuShortcutsOfTheFocusedControlComeFirstThenParentsThenPreview) {
  struct Case {
    bool edit, panel, form, preview, formEats;
    Log expected;
  };
  const Case cases[] = {
      {true, true, true, true, false, {"edit menu"}},
      {false, true, true, true, false, {"panel menu"}},
      {false, false, true, true, false, {"form menu"}},
      {false, false, false, true, false, {"form keydown", "edit keydown"}},
      {false, false, false, true, true, {"form keydown"}},
      {false, false, false, false, false, {"edit keydown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edit << c.panel << c.form << c.preview << c.formEats);
    items[0]->SetEnabled(c.edit);
    items[1]->SetEnabled(c.panel);
    items[2]->SetEnabled(c.form);
    form->SetKeyPreview(c.preview);
    formEats = c.formEats;
    log.clear();
    script->Press('S', ssCtrl);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(KeysTest, AHiddenMenuItemAndAnUnusedShortcutConsumeNothing) {
  items[0]->SetVisible(false);
  script->Press('S', ssCtrl);
  EXPECT_EQ(log, Log{"panel menu"});
  log.clear();
  script->Press('P', ssCtrl);
  EXPECT_EQ(log, Log{"edit keydown"});
}

TEST_F(KeysTest, ARealQtKeyEventTakesTheSamePath) {
  items[0]->SetEnabled(false);
  QKeyEvent ev(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
  QCoreApplication::sendEvent(edit->Widget(), &ev);
  EXPECT_EQ(log, Log{"panel menu"});
}

TEST_F(KeysTest, KeyPreviewSeesCharactersFirstAndCanSwallowThem) {
  form->SetKeyPreview(true);
  Log chars;
  form->OnKeyPress = [&](rtl::TObject*, char16_t& ch) {
    chars.push_back("form " + std::string(1, static_cast<char>(ch)));
    if (ch == 'x') ch = 0;
  };
  edit->OnKeyPress = [&](rtl::TObject*, char16_t& ch) {
    chars.push_back("edit " + std::string(1, static_cast<char>(ch)));
  };
  script->Type(edit, "axb");
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(chars, (Log{"form a", "edit a", "form x", "form b", "edit b"}));
}

TEST_F(KeysTest, TabAndEnterFollowTheTabOrderSkippingWhatCannotTakeTheFocus) {
  auto* e2 = Add<TEdit>(panel, "Edit2");
  auto* off = Add<TEdit>(panel, "Desligado");
  off->SetEnabled(false);
  auto* hidden = Add<TEdit>(panel, "Oculto");
  hidden->SetVisible(false);
  auto* noStop = Add<TEdit>(panel, "SemTab");
  noStop->SetTabStop(false);
  auto* e3 = Add<TEdit>(panel, "Edit3");
  auto* memo = Add<TMemo>(panel, "Memo1");
  e3->SetTabOrder(0);  // Edit3, Edit1, Edit2, ..., Memo1
  // The screens' Enter rule: Enter moves on as Tab does, but a memo keeps it.
  form->SetKeyPreview(true);
  form->OnKeyPress = [&](rtl::TObject*, char16_t& ch) {
    TWinControl* a = form->ActiveControl();
    if (ch == 13 && a && !a->InheritsFrom("TCustomMemo")) {
      ch = 0;
      form->SelectNext();
    }
  };
  e3->SetFocus();
  std::vector<TWinControl*> seen;
  for (int i = 0; i < 4; ++i) {
    script->Press(VK_RETURN);
    seen.push_back(form->ActiveControl());
  }
  EXPECT_EQ(seen, (std::vector<TWinControl*>{edit, e2, memo, memo}));
  EXPECT_EQ(memo->Lines().Count(), 2) << "Enter in the memo is a line break";
  EXPECT_EQ(edit->Text(), "") << "no character from the swallowed Enter";
  script->Press(VK_TAB, ssShift);
  EXPECT_EQ(form->ActiveControl(), e2);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(e2->Widget(), &tab);
  EXPECT_EQ(form->ActiveControl(), memo) << "a real Tab walks the same order";
}

TEST_F(KeysTest, DefaultAndCancelButtonsAnswerEnterAndEsc) {
  form->Hide();
  auto* ok = Add<TButton>(form, "B_OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Add<TButton>(form, "B_Cancela");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  script->ExpectModal("F_Teclas", [&](TForm&) {
    edit->SetFocus();
    script->Press(VK_RETURN);
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  script->ExpectModal(
      "F_Teclas", [&](TForm&) { script->Press(VK_ESCAPE); }, mrNone);
  EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(KeysTest, AMemosMenuShortcutTakesEnterBeforeTheMemo) {
  // The error window's way: its memo's menu closes the window on Enter.
  form->Hide();
  form->SetBorderStyle(bsNone);
  EXPECT_EQ(form->Width(), form->ClientWidth()) << "no frame round a borderless window";
  auto* memo = Add<TMemo>(form, "Memo1");
  memo->SetReadOnly(true);
  memo->Lines().SetText("Registro já existe.");
  auto* menu = new TPopupMenu(form);
  menu->AddItem("Fechar1", "Fechar", VK_RETURN,
                [this](rtl::TObject*) { form->SetModalResult(mrOk); });
  memo->SetPopupMenu(menu);
  script->ExpectModal("F_Teclas", [&](TForm&) {
    script->Focus(memo);
    script->Press(VK_RETURN);
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(memo->Lines().Count(), 1) << "the memo got no line break";
  EXPECT_EQ(script->Text("F_Teclas.Memo1"), "Registro já existe.");
}

TEST_F(KeysTest, AltAndACaptionsLetterActsOnThatControl) {
  auto* grava = Add<TSpeedButton>(panel, "B_Grava");
  grava->SetCaption("&Grava");
  grava->OnClick = [this](rtl::TObject*) { log.push_back("grava"); };
  auto* label = Add<TLabel>(panel, "Label1");
  label->SetCaption("&Código");
  auto* code = Add<TEdit>(panel, "Edit_Codigo");
  label->FocusControl = code;
  auto* box = Add<TCheckBox>(panel, "Check_Ativa");
  box->SetCaption("&Ativa");
  items[0]->SetShortCut(ShortCut('G', ssAlt));
  items[0]->SetEnabled(false);  // a disabled item leaves the key to the button
  script->Press('G', ssAlt);
  script->Press('C', ssAlt);
  EXPECT_EQ(form->ActiveControl(), code);
  script->Press('A', ssAlt);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(log, (Log{"edit keydown", "grava", "edit keydown"})) << "Alt+G, then Alt+C";
  items[0]->SetEnabled(true);
  edit->SetFocus();
  log.clear();
  script->Press('G', ssAlt);
  EXPECT_EQ(log, Log{"edit menu"}) << "a menu shortcut comes before the accelerator";
}
