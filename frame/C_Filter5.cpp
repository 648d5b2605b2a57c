#include "C_Filter5.h"

#include <exception>

#include "C_Form5.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"

namespace frame {

TFilter5::TFilter5(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("Filter5");
  SetCaption("Filter5");
  SetBorderStyle(vcl::bsSizeable);
  SetPosition(vcl::poDefault);
  SetClientWidth(405);
  SetClientHeight(187);
  SetKeyPreview(true);

  const TToolBarStrip strip = CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Bevel_Panel = strip.Bevel_Panel;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  ToolBar1->SetShowHint(true);
  SpeedButton2 = CreateToolBarButton(ToolBar1, "SpeedButton2", vcl::TButtonRole::Ok, "&OK", "",
                                     vcl::Handler(this, &TFilter5::SpeedButton2Click));
  SpeedButton1 = CreateToolBarButton(ToolBar1, "SpeedButton1", vcl::TButtonRole::Cancel, "&Cancela",
                                     "", vcl::Handler(this, &TFilter5::SpeedButton1Click));

  vcl::Bind(OnKeyPress, this, &TFilter5::FormKeyPress);
}

void TFilter5::SpeedButton2Click(rtl::TObject*) {
  SetActiveControl(nullptr);  // raises when the field refuses to be left: the dialog stays
  SetModalResult(vcl::mrOk);
}

void TFilter5::SpeedButton1Click(rtl::TObject*) {
  SetActiveControl(nullptr);
  SetModalResult(vcl::mrCancel);
}

void TFilter5::FormKeyPress(rtl::TObject*, char16_t& Key) {
  if (Key != 13) return;
  vcl::TWinControl* active = ActiveControl();
  if (!active) return;
  if (IsDBGrid(active)) {
    SelectNextGridColumn(static_cast<vcl::TCustomDBGrid&>(*active));
    return;
  }
  Key = 0;
  try {
    SelectNext(true);
  } catch (const std::exception&) {
    // The field keeps the focus; its own check has the last word when the dialog ends.
  }
}

}  // namespace frame
