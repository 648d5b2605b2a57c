// Translators follow their dispatcher; an empty cell keeps the Portuguese text.
#include "siComp.h"

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

using namespace vcl;
using lang::TsiLang;
using lang::TsiLangDispatcher;

namespace {

class TranslatorTest : public vorna::test::ScreenFixture<> {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    saved = MsgDlgTexts();
    dispatcher = new TsiLangDispatcher(app.get());
    form = NewForm("F_DetailGrid2");
    sair = Add<TSpeedButton>(form, "B_Sair");
    sair->SetCaption("&Sair");
    auto* menu = new TPopupMenu(form);
    menu->AddItem("Sair1", "&Sair");
    grava = menu->AddItem("Grava1", "&Grava");
    hint = Add<TEdit>(form, "Edit1");
    translator = new TsiLang(form);
    translator->AddTranslation("Sair1", {"&Sair", "&Salir", "E&xit"});
    translator->AddTranslation("Grava1", {"&Grava", "", ""});
    translator->AddTranslation("Edit1", {"Código", "Código (es)", "Code"}, "Hint");
    translator->AddTranslation("Removido", {"a", "b", "c"});  // a derived form dropped it
    translator->AddString("SMsg", {"Registro gravado", "Registro grabado", ""});
  }
  void TearDown() override {
    MsgDlgTexts() = saved;
    ScreenFixture::TearDown();
  }

  TMsgDlgTexts saved;
  TsiLangDispatcher* dispatcher = nullptr;
  TForm* form = nullptr;
  TSpeedButton* sair = nullptr;
  TMenuItem* grava = nullptr;
  TEdit* hint = nullptr;
  TsiLang* translator = nullptr;
};

}  // namespace

TEST_F(TranslatorTest, CaptionsFollowTheDispatchersLanguage) {
  translator->SetLangDispatcher(dispatcher);
  struct Case {
    int language;
    const char* sair;
    const char* grava;
    const char* hint;
    const char* msg;
  };
  const Case cases[] = {
      {2, "&Salir", "&Grava", "Código (es)", "Registro grabado"},
      {3, "E&xit", "&Grava", "Code", "Registro gravado"},
      {1, "&Sair", "&Grava", "Código", "Registro gravado"},
      {7, "&Sair", "&Grava", "Código", "Registro gravado"},  // no such column: Portuguese
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    dispatcher->SetActiveLanguage(c.language);
    EXPECT_EQ(script->Caption("F_DetailGrid2.Sair1"), c.sair);
    EXPECT_EQ(grava->Caption(), c.grava);
    EXPECT_EQ(hint->Hint(), c.hint);
    EXPECT_EQ(translator->GetText("smsg"), c.msg);
  }
  EXPECT_EQ(sair->Caption(), "&Sair") << "a component without a row stays as it is";
  EXPECT_EQ(dispatcher->LangNames(),
            (std::vector<std::string>{"Portuguese", "Spanish", "English"}));
}

TEST_F(TranslatorTest, ATranslatorBoundLaterTakesTheActiveLanguage) {
  dispatcher->SetActiveLanguage(3);
  EXPECT_EQ(script->Caption("F_DetailGrid2.Sair1"), "&Sair");
  translator->SetLangDispatcher(dispatcher);
  EXPECT_EQ(script->Caption("F_DetailGrid2.Sair1"), "E&xit");
}

TEST_F(TranslatorTest, MessageBoxTextsPerLanguageKeepPortugueseInEmptyCells) {
  TMsgDlgTexts spanish;
  spanish = TMsgDlgTexts{"", "", "", "Confirmación", "&Sí", "", "", "", "", "", ""};
  translator->SetMsgDlgTexts(1, TMsgDlgTexts{});
  translator->SetMsgDlgTexts(2, spanish);
  translator->SetLangDispatcher(dispatcher);
  dispatcher->SetActiveLanguage(2);
  script->ExpectBox(mtConfirmation, "Gravar?", mrYes, mbYesNo, "Confirmación");
  MessageDlg("Gravar?", mtConfirmation, mbYesNo);
  const auto& buttons = script->Boxes().back().ButtonCaptions;
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].second, "&Sí");
  EXPECT_EQ(buttons[1].second, "&Não");
  dispatcher->SetActiveLanguage(1);
  EXPECT_EQ(MsgDlgTexts().Yes, "&Sim");
}

TEST_F(TranslatorTest, FreeingEitherSideUnbindsThem) {
  translator->SetLangDispatcher(dispatcher);
  delete form;  // the translator goes with its form
  dispatcher->SetActiveLanguage(2);
  auto* other = NewForm("F_Outro");
  auto* t = new TsiLang(other);
  t->SetLangDispatcher(dispatcher);
  delete dispatcher;
  EXPECT_EQ(t->LangDispatcher(), nullptr);
}
