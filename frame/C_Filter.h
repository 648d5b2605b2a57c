// An empty OK/Cancel dialog with a fixed frame; a derived dialog adds its fields under the
// tool bar and may hide, rename or rebind the two buttons.
#pragma once

#include "C_Global_Form5.h"

namespace frame {

class TFilter : public vcl::TForm {
  RTL_CLASS(TFilter, vcl::TForm)
 public:
  explicit TFilter(rtl::TComponent* AOwner);

  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_OK = nullptr;
  vcl::TSpeedButton* B_Cancela = nullptr;

  // Both buttons close the dialog: shown modally it ends with mrCancel whichever is pressed.
  void B_OKClick(rtl::TObject* Sender);
  void B_CancelaClick(rtl::TObject* Sender);
  void FormKeyPress(rtl::TObject* Sender, char16_t& Key);
};

}  // namespace frame
