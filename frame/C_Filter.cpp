#include "C_Filter.h"

#include "C_Form5.h"

#include "vcl/Builder.h"

namespace frame {

TFilter::TFilter(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("Filter");
  SetCaption("Filter");  // a derived dialog sets its own
  SetBorderStyle(vcl::bsSingle);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(356);
  SetClientHeight(148);
  SetKeyPreview(true);

  const TToolBarStrip strip = CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Bevel_Panel = strip.Bevel_Panel;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  ToolBar1->SetShowHint(true);
  B_OK = CreateToolBarButton(ToolBar1, "B_OK", vcl::TButtonRole::Ok, "&OK", "",
                             vcl::Handler(this, &TFilter::B_OKClick));
  B_Cancela = CreateToolBarButton(ToolBar1, "B_Cancela", vcl::TButtonRole::Cancel, "&Cancela", "",
                                  vcl::Handler(this, &TFilter::B_CancelaClick));

  vcl::Bind(OnKeyPress, this, &TFilter::FormKeyPress);
}

void TFilter::B_OKClick(rtl::TObject*) {
  Close();
}

void TFilter::B_CancelaClick(rtl::TObject*) {
  Close();
}

void TFilter::FormKeyPress(rtl::TObject*, char16_t& Key) {
  EnterMovesToNextField(*this, Key);
}

}  // namespace frame
