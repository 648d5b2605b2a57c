// Message boxes, input box, picture dialog and clipboard through the script.
#include <gtest/gtest.h>

#include "Clipbrd.h"
#include "Dialogs.h"
#include "ScreenTest.h"

using namespace vcl;
using vcltest::ScreenTest;

// Each case queues an answer with ExpectBox, then reads the button captions, in order, from the
// last box the script recorded.
TEST_F(ScreenTest, MessageDlgKindsGiveTheirCaptionsAndButtons) {
  struct Case {
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    const char* caption;
    std::vector<std::string> texts;
    int answer;
  };
  // The two confirmation cases answer mrNo and mrCancel, so the return value must be the queued
  // answer and not a default.
  const Case cases[] = {
      {mtError, mbOK, "Erro", {"OK"}, mrOk},
      {mtWarning, mbOK, "Aviso", {"OK"}, mrOk},
      {mtInformation, mbOK, "Informação", {"OK"}, mrOk},
      {mtConfirmation, mbYesNo, "Confirmação", {"&Sim", "&Não"}, mrNo},
      {mtConfirmation, mbYesNoCancel, "Confirmação", {"&Sim", "&Não", "Cancelar"}, mrCancel},
      {mtCustom, mbOK, "Vorna", {"OK"}, mrOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    script->ExpectBox(c.kind, "Deseja", c.answer, c.buttons, c.caption);
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", c.kind, c.buttons), c.answer);
    const TMessageBoxRequest& shown = script->Boxes().back();
    std::vector<std::string> texts;
    for (const auto& b : shown.ButtonCaptions) texts.push_back(b.second);
    EXPECT_EQ(texts, c.texts);
  }
}

// CR, LF, CRLF and LFCR each count as one break, so "\r\n\r\n" becomes two breaks. A trailing
// break is kept, as a single '\n'.
TEST_F(ScreenTest, EveryLineBreakFormIsOneBreak) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\rb", "a\nb"},         {"a\nb", "a\nb"},
      {"a\r\nb", "a\nb"},       {"a\n\rb", "a\nb"},
      {"a\r\n\r\nb", "a\n\nb"}, {"a\n\nb", "a\n\nb"},
      {"fim\r\n", "fim\n"},     {"sem quebra", "sem quebra"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(NormalizeLineBreaks(in), out);
    // ShowMessage must hand the box the same normalised text.
    script->ExpectBox(mtCustom, out, mrOk);
    ShowMessage(in);
    EXPECT_EQ(script->Boxes().back().Text, out);
  }
}

// MB_YESNO with MB_ICONQUESTION maps to a confirmation with Yes/No, and the mrYes answer comes
// back as IDYES. MB_OK alone maps to the custom kind.
TEST_F(ScreenTest, ApplicationMessageBoxMapsWindowsFlags) {
  script->ExpectBox(mtConfirmation, "Gravar?", mrYes, mbYesNo, "Cadastro");
  EXPECT_EQ(app->MessageBox("Gravar?", "Cadastro", MB_YESNO | MB_ICONQUESTION), IDYES);
  script->ExpectBox(mtCustom, "Pronto", mrOk, mbOK, "Cadastro");
  EXPECT_EQ(app->MessageBox("Pronto", "Cadastro", MB_OK), IDOK);
}

TEST_F(ScreenTest, TheButtonTextsComeFromAReplaceableTable) {
  // The text table is global, so the saved copy is put back at the end for the tests that follow.
  const TMsgDlgTexts saved = MsgDlgTexts();
  MsgDlgTexts().Yes = "&Sí";
  MsgDlgTexts().Confirmation = "Confirmación";
  script->ExpectBox(mtConfirmation, "?", mrYes, mbYesNo, "Confirmación");
  MessageDlg("?", mtConfirmation, mbYesNo);
  EXPECT_EQ(script->Boxes().back().ButtonCaptions.front().second, "&Sí");
  MsgDlgTexts() = saved;
}

TEST_F(ScreenTest, InputBoxAndPictureDialogKeepTheirValuesOnCancel) {
  // Expectations are used in the order queued. The nullopt answer cancels, and InputBox then
  // returns its default "0".
  script->ExpectInput("123").ExpectInput(std::nullopt);
  EXPECT_EQ(InputBox("Código", "Informe o código", "0"), "123");
  EXPECT_EQ(InputBox("Código", "Informe o código", "0"), "0");

  TOpenPictureDialog dialog(nullptr);
  dialog.DefaultExt = "bmp";
  dialog.FileName = "antigo.bmp";
  // The first Execute is cancelled and leaves FileName alone. The second path has no extension, so
  // DefaultExt is added.
  script->ExpectOpenFile(std::nullopt).ExpectOpenFile("/tmp/logo");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "antigo.bmp");
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/tmp/logo.bmp") << "the default extension is added";
}

TEST_F(ScreenTest, ClipboardHoldsPlainText) {
  // The clipboard keeps CRLF as given; it does no line-break normalising.
  Clipboard().SetAsText("****** Mensagem Exibida ******\r\n");
  EXPECT_EQ(Clipboard().AsText(), "****** Mensagem Exibida ******\r\n");
  EXPECT_EQ(script->ClipboardText(), Clipboard().AsText());
}
