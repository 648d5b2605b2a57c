#include "C_Global_Form5.h"

#include <utility>

#include "vcl/Builder.h"

namespace frame {

using vcl::Make;

namespace {

vcl::Maker<vcl::TPanel> WhitePanel(vcl::TForm* form, vcl::TWinControl* parent, const char* name) {
  return Make<vcl::TPanel>(form, parent, name)
      .Color(vcl::clWhite)
      .Set(&vcl::TPanel::SetBevelOuter, vcl::bvNone);
}

}  // namespace

TToolBarStrip CreateToolBarStrip(vcl::TForm* form) {
  TToolBarStrip s;
  s.Panel_ToolBar = WhitePanel(form, form, "Panel_ToolBar").Height(37).Align(vcl::alTop);
  s.Bevel_Panel = Make<vcl::TBevel>(form, s.Panel_ToolBar, "Bevel_Panel")
                      .Height(3)
                      .Align(vcl::alBottom)
                      .Set(&vcl::TBevel::SetShape, vcl::bsBottomLine);
  // Created before the tool bar so that it stays above it.
  s.Panel_TopToolBar =
      WhitePanel(form, s.Panel_ToolBar, "Panel_TopToolBar").Height(5).Align(vcl::alTop);
  s.ToolBar1 = Make<vcl::TToolBar>(form, s.Panel_ToolBar, "ToolBar1")
                   .Height(30)
                   .Align(vcl::alTop)
                   .Set(&vcl::TToolBar::SetButtonWidth, 70)
                   .Set(&vcl::TToolBar::SetButtonHeight, 26)
                   .Color(vcl::clWhite)
                   .Set(&vcl::TToolBar::SetFlat, false);
  return s;
}

vcl::TSpeedButton* CreateToolBarButton(vcl::TToolBar* bar, const std::string& name,
                                       vcl::TButtonRole role, const std::string& caption,
                                       const std::string& hint, rtl::TNotifyEvent onClick) {
  vcl::TSpeedButton* b = Make<vcl::TSpeedButton>(bar->ParentForm(), bar, name)
                             .Caption(caption)
                             .Hint(hint)
                             .Set(&vcl::TSpeedButton::SetFlat, true)
                             .Set(&vcl::TSpeedButton::SetLayout, vcl::blGlyphTop)
                             .Set(&vcl::TSpeedButton::SetRole, role)
                             .FontStyle(vcl::fsBold)
                             .FontColor(vcl::clNavy);
  b->OnClick = std::move(onClick);
  return b;
}

vcl::TToolButton* CreateToolBarDivider(vcl::TToolBar* bar, const std::string& name) {
  return Make<vcl::TToolButton>(bar->ParentForm(), bar, name)
      .Set(&vcl::TToolButton::SetStyle, vcl::tbsDivider);
}

TF_Global_Form5::TF_Global_Form5(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_Global_Form5");
  SetCaption("<Inserir um Título>");  // every screen puts its own title here
  SetBorderStyle(vcl::bsSingle);
  SetColor(vcl::clBtnFace);
  Font().SetName("MS Sans Serif");
  Font().SetColor(vcl::clWhite);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(480);
  SetClientHeight(260);

  const TToolBarStrip strip = CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Bevel_Panel = strip.Bevel_Panel;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  Panel_Separator_1 = WhitePanel(this, ToolBar1, "Panel_Separator_1").Width(1);
}

}  // namespace frame
