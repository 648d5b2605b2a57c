/*
 * Turns message, input and file-open calls into requests for the application's interaction service
 * and returns its answer. MessageDlg and ShowMessage pick a caption and pass on to ShowMessageBox,
 * which normalizes the line breaks and lists the chosen buttons with their modal results and texts
 * from the shared MsgDlgTexts. InputBox rests on InputQuery, and the picture dialog adds
 * DefaultExt to a chosen name that has no extension.
 */
#include "Dialogs.h"

#include <filesystem>

#include "Application.h"

namespace vcl {

TMsgDlgTexts& MsgDlgTexts() {
  // A function-local static: one set for the whole program, made on the first call, so a
  // translator's change is seen by every later box.
  static TMsgDlgTexts texts;
  return texts;
}

std::string NormalizeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const char pair = c == '\r' ? '\n' : '\r';
      // Only the partner character is skipped: "a\r\nb" gives one break, but "a\n\nb" keeps two,
      // since the second '\n' is not the partner of the first.
      if (i + 1 < text.size() && text[i + 1] == pair) ++i;
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

int ShowMessageBox(TMsgDlgType type, const std::string& caption, const std::string& msg,
                   TMsgDlgButtons buttons) {
  const TMsgDlgTexts& t = MsgDlgTexts();
  TMessageBoxRequest r;
  r.Kind = type;
  r.Caption = caption;
  r.Text = NormalizeLineBreaks(msg);
  r.Buttons = buttons;
  // This fixed order, not the bit values, sets the order of ButtonCaptions; a box asked for
  // mbOK|mbCancel lists OK, then Cancel, each with its modal result.
  const std::pair<TMsgDlgButtons, std::pair<int, const std::string*>> order[] = {
      {mbYes, {mrYes, &t.Yes}},
      {mbNo, {mrNo, &t.No}},
      {mbOK, {mrOk, &t.OK}},
      {mbCancel, {mrCancel, &t.Cancel}},
      {mbAbort, {mrAbort, &t.Abort}},
      {mbRetry, {mrRetry, &t.Retry}},
      {mbIgnore, {mrIgnore, &t.Ignore}}};
  for (const auto& [bit, button] : order)
    if (buttons & bit) r.ButtonCaptions.emplace_back(button.first, *button.second);
  return Application().Interaction().MessageBox(r);
}

int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  const TMsgDlgTexts& t = MsgDlgTexts();
  std::string caption;
  switch (type) {
    case mtWarning:
      caption = t.Warning;
      break;
    case mtError:
      caption = t.Error;
      break;
    case mtInformation:
      caption = t.Information;
      break;
    case mtConfirmation:
      caption = t.Confirmation;
      break;
    case mtCustom:
      caption = Application().Title();
      break;
  }
  return ShowMessageBox(type, caption, msg, buttons);
}

void ShowMessage(const std::string& msg) {
  ShowMessageBox(mtCustom, Application().Title(), msg, mbOK);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  auto answer = Application().Interaction().InputQuery(caption, prompt, value);
  if (!answer) return false;
  // Only an accepted answer overwrites `value`; a cancel leaves the caller's text untouched.
  value = *answer;
  return true;
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultValue) {
  std::string value = defaultValue;
  return InputQuery(caption, prompt, value) ? value : defaultValue;
}

TOpenPictureDialog::TOpenPictureDialog(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

bool TOpenPictureDialog::Execute() {
  TOpenFileRequest r{Title, Filter, DefaultExt, InitialDir};
  auto chosen = Application().Interaction().OpenFile(r);
  if (!chosen || chosen->empty()) return false;
  std::filesystem::path p(*chosen);
  // With DefaultExt "bmp" (or ".bmp"), a chosen "foto" becomes "foto.bmp", while "foto.jpg" is
  // kept as chosen.
  if (!p.has_extension() && !DefaultExt.empty()) {
    const std::string ext = DefaultExt.front() == '.' ? DefaultExt : "." + DefaultExt;
    p += ext;
  }
  FileName = p.string();
  return true;
}

}  // namespace vcl
