// Modal loops, closing, releasing and ownership of forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>

#include "Dialogs.h"
#include "ScreenTest.h"
#include "StdCtrls.h"

using namespace vcl;
using vcltest::ScreenTest;

namespace {

// A component that says when it is freed.
class Watched : public rtl::TComponent {
  RTL_CLASS(Watched, rtl::TComponent)
 public:
  Watched(rtl::TComponent* owner, std::vector<std::string>& log, std::string tag)
      : rtl::TComponent(owner), log_(log), tag_(std::move(tag)) {}
  ~Watched() override { log_.push_back(tag_); }

 private:
  std::vector<std::string>& log_;
  std::string tag_;
};

}  // namespace

TEST_F(ScreenTest, ButtonModalResultEndsTheModalLoop) {
  TForm* f = NewForm("F_Dialogo");
  auto* ok = Add<TButton>(f, "B_OK");
  ok->SetModalResult(mrOk);
  script->ExpectModal("F_Dialogo", [&](TForm& form) {
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Modal());
    script->Click(ok);
    EXPECT_FALSE(form.Visible()) << "the click's result closed the form";
  });
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_FALSE(f->Modal());
}

TEST_F(ScreenTest, CloseOfAModalFormGivesCancel) {
  TForm* f = NewForm("F_Dialogo");
  std::vector<std::string> log;
  f->OnClose = [&](rtl::TObject*, TCloseAction& a) {
    log.push_back("close");
    EXPECT_EQ(a, caHide);
  };
  script->ExpectModal(
      "F_Dialogo", [&](TForm& form) { form.Close(); }, mrOk);
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(log, std::vector<std::string>{"close"});
}

TEST_F(ScreenTest, NestedModalFormsEachKeepTheirResult) {
  TForm* outer = NewForm("F_Fora");
  TForm* inner = NewForm("F_Dentro");
  auto* open = Add<TButton>(outer, "B_Abre");
  int innerResult = -1;
  open->OnClick = [&](rtl::TObject*) { innerResult = inner->ShowModal(); };
  script->ExpectModal(
      "F_Fora",
      [&](TForm&) {
        script->Click(open);
        EXPECT_EQ(app->ModalForm(), outer) << "back in the outer loop";
      },
      mrOk);
  script->ExpectModal(
      "F_Dentro", [&](TForm&) { EXPECT_EQ(app->ModalForm(), inner); }, mrYes);
  EXPECT_EQ(outer->ShowModal(), mrOk);
  EXPECT_EQ(innerResult, mrYes);
}

TEST_F(ScreenTest, CloseQueryAndActionNoneKeepTheModalFormOpen) {
  TForm* f = NewForm("F_Dialogo");
  bool allow = false;
  int closes = 0;
  f->OnCloseQuery = [&](rtl::TObject*, bool& can) { can = allow; };
  f->OnClose = [&](rtl::TObject*, TCloseAction& a) {
    if (++closes == 1) a = caNone;
  };
  script->ExpectModal("F_Dialogo", [&](TForm& form) {
    script->Press(VK_ESCAPE);  // no cancel button: Esc does nothing here
    form.Close();
    app->Idle();
    EXPECT_TRUE(form.Visible()) << "CloseQuery refused";
    EXPECT_EQ(form.ModalResult(), mrNone);
    allow = true;
    form.Close();
    app->Idle();
    EXPECT_TRUE(form.Visible()) << "OnClose answered caNone";
    form.SetModalResult(mrNo);
  });
  EXPECT_EQ(f->ShowModal(), mrNo);
  EXPECT_EQ(closes, 2);
}

TEST_F(ScreenTest, ModelessCloseHidesAndCaFreeReleases) {
  std::vector<std::string> log;
  TForm* f = NewForm("F_Lista");
  new Watched(f, log, "owned");
  f->Show();
  EXPECT_TRUE(f->Visible());
  f->Close();
  EXPECT_FALSE(f->Visible());
  f->OnClose = [](rtl::TObject*, TCloseAction& a) { a = caFree; };
  f->Show();
  f->Close();
  EXPECT_TRUE(log.empty()) << "freed only when the pending messages are handled";
  app->ProcessMessages();
  EXPECT_EQ(log, std::vector<std::string>{"owned"});
  EXPECT_EQ(app->FindComponent("F_Lista"), nullptr);
}

TEST_F(ScreenTest, ReleaseWaitsForPendingMessages) {
  std::vector<std::string> log;
  TForm* f = NewForm("F_Temp");
  f->OnDestroy = [&](rtl::TObject*) { log.push_back("destroy"); };
  app->Post([&] { log.push_back("message before"); });
  f->Release();
  f->Release();  // twice frees once
  EXPECT_TRUE(log.empty());
  app->ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"message before", "destroy"}));
}

TEST_F(ScreenTest, OwnedComponentsAreFreedWithTheOwnerLastFirst) {
  std::vector<std::string> log;
  TForm* f = NewForm("F_Dono");
  new Watched(f, log, "first");
  auto* edit = Add<TEdit>(f, "Edit1");
  new Watched(edit, log, "owned by the edit");
  new Watched(f, log, "second");
  EXPECT_EQ(f->ComponentCount(), 3);
  EXPECT_EQ(f->FindComponent("edit1"), edit);
  delete f;
  EXPECT_EQ(log, (std::vector<std::string>{"owned by the edit", "second", "first"}));
  EXPECT_EQ(app->ComponentCount(), 0);
}

TEST_F(ScreenTest, CreateShowAndActivateRunInOrder) {
  std::vector<std::string> log;
  struct TF_Teste : TForm {
    explicit TF_Teste(rtl::TComponent* o, std::vector<std::string>& log) : TForm(o) {
      SetName("F_Teste");
      OnCreate = [&log](rtl::TObject*) { log.push_back("create"); };
      OnShow = [&log](rtl::TObject*) { log.push_back("show"); };
      OnActivate = [&log](rtl::TObject*) { log.push_back("activate"); };
    }
  };
  auto* f = vcl::NewForm<TF_Teste>(app.get(), log);
  EXPECT_EQ(log, std::vector<std::string>{"create"});
  script->ExpectModal("F_Teste", [&](TForm&) { log.push_back("inside"); });
  f->ShowModal();
  EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "activate", "inside"}));
}

TEST_F(ScreenTest, UnexpectedInteractionsAreReportedNotHung) {
  vcltest::FailureLog failures;
  TForm* f = NewForm("F_Surpresa");
  {
    Script own(*app, failures.Handler());
    own.ExpectBox(mtError, "never shown", mrOk);
    ShowMessage("Linha 1\r\nLinha 2");
    EXPECT_EQ(f->ShowModal(), mrCancel);
  }
  ASSERT_EQ(failures.messages.size(), 3u);
  EXPECT_NE(failures.messages[0].find("Expected a box of kind error, got the plain box"),
            std::string::npos)
      << failures.messages[0];
  EXPECT_NE(failures.messages[0].find("text \"Linha 1\nLinha 2\""), std::string::npos);
  EXPECT_NE(failures.messages[1].find("contains \"never shown\""), std::string::npos);
  EXPECT_NE(failures.messages[2].find("Unexpected modal form \"F_Surpresa\""), std::string::npos);
}

TEST_F(ScreenTest, TheWindowedModalLoopEndsOnceModalResultIsSet) {
  // Qt's own service: a real event loop, ended by the result a queued event sets.
  auto scripted = app->SetInteraction(NewQtInteraction());
  TForm* f = NewForm("F_Janela");
  f->OnShow = [f](rtl::TObject*) {
    QMetaObject::invokeMethod(
        qApp, [f] { f->SetModalResult(mrOk); }, Qt::QueuedConnection);
  };
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_FALSE(f->Visible());
  app->SetInteraction(std::move(scripted));
}

TEST_F(ScreenTest, TheWindowsCloseBoxClosesTheFormThePlatformsWay) {
  TForm* f = NewForm("F_Janela");
  bool allow = false;
  f->OnCloseQuery = [&](rtl::TObject*, bool& can) { can = allow; };
  f->Show();
  f->Widget()->close();
  EXPECT_TRUE(f->Visible()) << "CloseQuery refused";
  EXPECT_TRUE(f->Widget()->isVisible());
  allow = true;
  f->Widget()->close();
  EXPECT_FALSE(f->Visible());
}

TEST_F(ScreenTest, ABoxsOwnLoopDoesNotEndTheModalFormUnderIt) {
  auto scripted = app->SetInteraction(NewQtInteraction());
  TForm* f = NewForm("F_Janela");
  int stillOpen = -1;
  f->OnShow = [&](rtl::TObject*) {
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          f->SetModalResult(mrOk);
          // A nested loop, as a message box runs: the form must outlive it.
          QEventLoop nested;
          QMetaObject::invokeMethod(
              qApp, [&] { nested.quit(); }, Qt::QueuedConnection);
          nested.exec();
          stillOpen = f->Visible();
        },
        Qt::QueuedConnection);
  };
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_EQ(stillOpen, 1);
  app->SetInteraction(std::move(scripted));
}
