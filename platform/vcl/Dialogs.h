// Message boxes, the input box and the open-picture dialog, all through the interaction service.
#pragma once

#include <string>

#include "Interaction.h"
#include "rtl/Classes.h"

namespace vcl {

// The captions and button texts of the boxes; a translator may replace them.
struct TMsgDlgTexts {
  std::string Warning = "Aviso";
  std::string Error = "Erro";
  std::string Information = "Informação";
  std::string Confirmation = "Confirmação";
  std::string Yes = "&Sim";
  std::string No = "&Não";
  std::string OK = "OK";
  std::string Cancel = "Cancelar";
  std::string Abort = "&Abortar";
  std::string Retry = "&Repetir";
  std::string Ignore = "&Ignorar";
};
TMsgDlgTexts& MsgDlgTexts();

// CR, LF, CR LF and LF CR each become one '\n'.
std::string NormalizeLineBreaks(const std::string& text);

// A box with the kind's caption (the application's title for mtCustom); the chosen modal result.
int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx = 0);
// A plain box with OK, captioned with the application's title.
void ShowMessage(const std::string& msg);
// The common path: any caption.
int ShowMessageBox(TMsgDlgType type, const std::string& caption, const std::string& msg,
                   TMsgDlgButtons buttons);

// The text typed, or `defaultValue` when the user cancels.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultValue);
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

// Picks a picture file; cancel leaves FileName as it was.
class TOpenPictureDialog : public rtl::TComponent {
  RTL_CLASS(TOpenPictureDialog, rtl::TComponent)
 public:
  explicit TOpenPictureDialog(rtl::TComponent* AOwner);
  bool Execute();
  std::string Filter = "Bitmaps (*.bmp)|*.bmp|Todos (*.*)|*.*";
  std::string DefaultExt;
  std::string FileName;
  std::string InitialDir;
  std::string Title;
};

}  // namespace vcl
