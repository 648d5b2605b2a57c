// An empty OK/Cancel dialog with a sizeable frame whose buttons set the modal result only after
// the focused field accepted its exit; a derived dialog adds its fields under the tool bar.
#pragma once

#include "C_Global_Form5.h"

namespace frame {

class TFilter5 : public vcl::TForm {
  RTL_CLASS(TFilter5, vcl::TForm)
 public:
  explicit TFilter5(rtl::TComponent* AOwner);

  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* SpeedButton2 = nullptr;  // OK
  vcl::TSpeedButton* SpeedButton1 = nullptr;  // Cancel

  // OK and Cancel: the focused field's exit runs first; when it raises the dialog stays open.
  // A derived dialog with its own Cancel handler calls SpeedButton1Click to end the dialog.
  void SpeedButton2Click(rtl::TObject* Sender);
  void SpeedButton1Click(rtl::TObject* Sender);
  // Enter moves on from any field but a grid, a memo included; without a focused field it
  // does nothing.
  void FormKeyPress(rtl::TObject* Sender, char16_t& Key);
};

}  // namespace frame
