// Exit checks that refuse a focus move, ActiveControl := nil, the exception barrier and the
// class identity that rules act on.
#include <gtest/gtest.h>

#include "Buttons.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "Menus.h"
#include "ScreenTest.h"
#include "StdCtrls.h"
#include "StdLists.h"

using namespace vcl;
using Log = std::vector<std::string>;

namespace {

// Edit1's exit throws when exitFails is set. OnException logs each message, so every handled error
// shows up in log next to the exits.
class FocusTest : public vcltest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    form = NewForm("F_Foco");
    first = Add<TEdit>(form, "Edit1");
    second = Add<TEdit>(form, "Edit2");
    button = Add<TButton>(form, "Button1");
    speed = Add<TSpeedButton>(form, "SpeedButton1");
    first->OnExit = [this](rtl::TObject*) {
      log.push_back("exit");
      if (exitFails) throw rtl::Exception("Código inválido");
    };
    button->OnClick = [this](rtl::TObject*) { log.push_back("button"); };
    speed->OnClick = [this](rtl::TObject*) { log.push_back("speed"); };
    app->OnException = [this](rtl::TObject*, rtl::Exception& e) {
      log.push_back("handled: " + e.Message());
    };
    form->Show();
    ASSERT_EQ(form->ActiveControl(), first) << "the first field takes the focus on show";
  }

  TForm* form = nullptr;
  TEdit* first = nullptr;
  TEdit* second = nullptr;
  TButton* button = nullptr;
  TSpeedButton* speed = nullptr;
  bool exitFails = false;
  Log log;
};

}  // namespace

// Focus, Tab and a click each run the exit once and have its error handled. The focus stays on
// Edit1 each time.
TEST_F(FocusTest, AnExitThatRaisesRefusesTheFocusMove) {
  exitFails = true;
  EXPECT_FALSE(script->Focus(second));
  EXPECT_EQ(form->ActiveControl(), first);
  script->Press(VK_TAB);
  EXPECT_EQ(form->ActiveControl(), first);
  script->Click(button);
  EXPECT_EQ(log, (Log{"exit", "handled: Código inválido", "exit", "handled: Código inválido",
                      "exit", "handled: Código inválido"}))
      << "the button's click did not happen";
  exitFails = false;
  log.clear();
  // Once the check passes, the move succeeds and the exit runs once.
  EXPECT_TRUE(script->Focus(second));
  EXPECT_EQ(log, Log{"exit"});
}

// An exit step that only advises gives the focus back to its own field: the move stops there,
// and the next move leaves the field again. One that sends the focus to a third field leaves it
// there, without leaving its own field a second time.
TEST_F(FocusTest, AnExitStepThatPlacesTheFocusDecidesWhereItGoes) {
  TEdit* third = Add<TEdit>(form, "Edit3");
  // The exit handler reads destino by reference, so each case aims it before pressing Tab.
  TWinControl* destino = nullptr;
  first->OnExit = [&](rtl::TObject*) {
    log.push_back("exit");
    destino->SetFocus();
  };
  struct Caso {
    const char* nome;
    TWinControl* destino;
    Log depoisDeDoisTabs;
  } casos[] = {{"back to its own field", first, {"exit", "exit"}},
               {"to a third field", third, {"exit"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    destino = c.destino;
    ASSERT_TRUE(script->Focus(first));
    log.clear();
    script->Press(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), c.destino);
    EXPECT_EQ(log, Log{"exit"});
    script->Press(VK_TAB);  // kept: the next move leaves the field again
    EXPECT_EQ(log, c.depoisDeDoisTabs);
    // Aims the exit at Edit2 so the move to Edit2 ends where it was sent. The log is cleared at
    // the top of each case anyway.
    destino = second;
    script->Focus(second);
  }
}

TEST_F(FocusTest, ClearingActiveControlRunsTheExitAtOnceAndItsErrorStopsTheCaller) {
  // Clearing the active control runs the exit synchronously, in the caller's stack.
  form->SetActiveControl(nullptr);
  EXPECT_EQ(log, Log{"exit"});
  EXPECT_EQ(form->ActiveControl(), nullptr);
  first->SetFocus();
  exitFails = true;
  // A throwing exit reaches the caller of SetActiveControl, and the focus stays on Edit1.
  EXPECT_THROW(form->SetActiveControl(nullptr), rtl::Exception);
  EXPECT_EQ(form->ActiveControl(), first);
}

TEST_F(FocusTest, ASpeedButtonTakesNoFocusAndClickRunsEvenWhenDisabled) {
  // The speed button is a graphic control and takes no focus, so Edit1's exit never runs.
  script->Click(speed);
  EXPECT_EQ(log, Log{"speed"}) << "no exit: the focus stayed in the edit";
  EXPECT_EQ(form->ActiveControl(), first);
  speed->SetEnabled(false);
  // Calling Click directly ignores the disabled state, while the script refuses it as a user
  // would.
  speed->Click();
  EXPECT_EQ(log, (Log{"speed", "speed"}));
  vcltest::FailureLog failures;
  {
    Script own(*app, failures.Handler());
    own.Click(speed);
  }
  ASSERT_EQ(failures.messages.size(), 1u) << "a user cannot click a disabled button";
  EXPECT_NE(failures.messages[0].find("disabled"), std::string::npos);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(FocusTest, TheBarrierKeepsAbortSilentAndHandsOtherErrorsOn) {
  // Barrier returns false whenever the call throws. EAbort is dropped without reaching
  // OnException.
  bool ok = Barrier(form, [] { rtl::Abort(); });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.empty()) << "EAbort goes nowhere";
  // Non-RTL exceptions reach OnException too, carrying their what() text.
  ok = Barrier(form, [] { throw std::runtime_error("disk full"); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(log, Log{"handled: disk full"});
  EXPECT_TRUE(Barrier(form, [] {}));
}

TEST_F(FocusTest, WithoutAHandlerTheRawMessageShowsInThePlainErrorBox) {
  // With OnException cleared, the click's error shows in an error box captioned "Vorna", with the
  // message unchanged.
  app->OnException = nullptr;
  button->OnClick = [](rtl::TObject*) {
    throw rtl::EDatabaseError("ORA-00001: unique constraint");
  };
  script->ExpectBox(mtError, "ORA-00001: unique constraint", mrOk, mbOK, "Vorna");
  script->Click(button);
  EXPECT_TRUE(script->AllMet());
}

TEST_F(FocusTest, AnErrorInTheExceptionHandlerIsShownNotLost) {
  // An exception thrown by OnException itself ends in an error box with its own message.
  app->OnException = [](rtl::TObject*, rtl::Exception&) {
    throw rtl::Exception("the translation failed");
  };
  script->ExpectBox(mtError, "the translation failed", mrOk);
  exitFails = true;
  script->Focus(second);
}

// ClassName gives the exact class. InheritsFrom takes a class name and is true for the class
// itself and for every ancestor.
TEST(ClassIdentity, ExactClassAndDerived) {
  struct Case {
    const char* name;
    std::function<rtl::TComponent*()> make;
    const char* exact;
    std::vector<const char*> bases;
    std::vector<const char*> notBases;
  };
  const Case cases[] = {
      {"edit",
       [] { return new TEdit(nullptr); },
       "TEdit",
       {"TCustomEdit", "TWinControl", "TControl", "TComponent"},
       {"TCustomMemo"}},
      {"memo",
       [] { return new TMemo(nullptr); },
       "TMemo",
       {"TCustomMemo", "TCustomEdit"},
       {"TEdit"}},
      {"mask edit",
       [] { return new TMaskEdit(nullptr); },
       "TMaskEdit",
       {"TCustomMaskEdit", "TCustomEdit"},
       {"TCustomMemo"}},
      {"speed button",
       [] { return new TSpeedButton(nullptr); },
       "TSpeedButton",
       {"TGraphicControl"},
       {"TWinControl"}},
      {"menu item",
       [] { return new TMenuItem(nullptr); },
       "TMenuItem",
       {"TComponent"},
       {"TControl"}},
      {"radio group",
       [] { return new TRadioGroup(nullptr); },
       "TRadioGroup",
       {"TCustomRadioGroup", "TCustomGroupBox"},
       {"TGroupBox"}},
      {"form", [] { return new TForm(nullptr); }, "TForm", {"TWinControl"}, {"TCustomEdit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<rtl::TComponent> obj(c.make());
    EXPECT_STREQ(obj->ClassName(), c.exact);
    EXPECT_TRUE(obj->InheritsFrom(c.exact));
    for (const char* b : c.bases) EXPECT_TRUE(obj->InheritsFrom(b)) << b;
    for (const char* b : c.notBases) EXPECT_FALSE(obj->InheritsFrom(b)) << b;
  }
  // A class derived from TSpeedButton is not "exactly TSpeedButton".
  struct TMeuBotao : TSpeedButton {
    // RTL_CLASS gives the subclass its own name, so the exact-class check sees TMeuBotao.
    RTL_CLASS(TMeuBotao, TSpeedButton)
   public:
    using TSpeedButton::TSpeedButton;
  };
  TMeuBotao mine(nullptr);
  EXPECT_STRNE(mine.ClassName(), "TSpeedButton");
  EXPECT_TRUE(mine.InheritsFrom("TSpeedButton"));
}

TEST_F(FocusTest, AnOkThatClearsTheFocusKeepsTheDialogOpenWhileTheExitFails) {
  form->Hide();
  // Clearing the focus first runs the exit check. If it throws, SetModalResult is never reached.
  speed->OnClick = [this](rtl::TObject*) {
    form->SetActiveControl(nullptr);  // the focused field's exit check first
    form->SetModalResult(mrOk);
  };
  script->ExpectModal("F_Foco", [&](TForm& f) {
    exitFails = true;
    // The first click fails the exit, so the dialog stays visible with mrNone. The second click
    // passes and closes the dialog with mrOk.
    script->Click(speed);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.ModalResult(), mrNone);
    exitFails = false;
    script->Click(speed);
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(log, (Log{"exit", "handled: Código inválido", "exit"}));
}
