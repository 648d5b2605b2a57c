// The look of the plain screens of the shared form library: a white tool-bar strip across the
// top of a button-face window. Screens derive from TF_Single_Form5, which adds the behaviour.
#pragma once

#include <string>

#include "vcl/ButtonIcons.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace frame {

// The white tool-bar strip across the top of the shared screens and dialogs: a 37-pixel panel
// with a 5-pixel margin strip, the tool bar (buttons 70 x 26) and a line under it.
struct TToolBarStrip {
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
};
TToolBarStrip CreateToolBarStrip(vcl::TForm* form);
// A flat tool-bar button in the bold navy font of these screens, its hint shown, with the
// picture of its role above its caption.
vcl::TSpeedButton* CreateToolBarButton(vcl::TToolBar* bar, const std::string& name,
                                       vcl::TButtonRole role, const std::string& caption,
                                       const std::string& hint, rtl::TNotifyEvent onClick);

// A divider between groups of tool-bar buttons.
vcl::TToolButton* CreateToolBarDivider(vcl::TToolBar* bar, const std::string& name);

class TF_Global_Form5 : public vcl::TForm {
  RTL_CLASS(TF_Global_Form5, vcl::TForm)
 public:
  explicit TF_Global_Form5(rtl::TComponent* AOwner);

  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TPanel* Panel_Separator_1 = nullptr;
};

}  // namespace frame
