#include "C_Global_Form5.h"

#include <utility>

namespace frame {

namespace {

vcl::TPanel* WhitePanel(vcl::TForm* form, vcl::TWinControl* parent, const char* name) {
  auto* p = new vcl::TPanel(form);
  p->SetName(name);
  p->SetParent(parent);
  p->SetColor(vcl::clWhite);
  p->SetBevelOuter(vcl::bvNone);
  return p;
}

}  // namespace

TToolBarStrip CreateToolBarStrip(vcl::TForm* form) {
  TToolBarStrip s;
  s.Panel_ToolBar = WhitePanel(form, form, "Panel_ToolBar");
  s.Panel_ToolBar->SetHeight(37);
  s.Panel_ToolBar->SetAlign(vcl::alTop);

  s.Bevel_Panel = new vcl::TBevel(form);
  s.Bevel_Panel->SetName("Bevel_Panel");
  s.Bevel_Panel->SetParent(s.Panel_ToolBar);
  s.Bevel_Panel->SetHeight(3);
  s.Bevel_Panel->SetAlign(vcl::alBottom);
  s.Bevel_Panel->SetShape(vcl::bsBottomLine);

  // Created before the tool bar so that it stays above it.
  s.Panel_TopToolBar = WhitePanel(form, s.Panel_ToolBar, "Panel_TopToolBar");
  s.Panel_TopToolBar->SetHeight(5);
  s.Panel_TopToolBar->SetAlign(vcl::alTop);

  s.ToolBar1 = new vcl::TToolBar(form);
  s.ToolBar1->SetName("ToolBar1");
  s.ToolBar1->SetParent(s.Panel_ToolBar);
  s.ToolBar1->SetHeight(30);
  s.ToolBar1->SetAlign(vcl::alTop);
  s.ToolBar1->SetButtonWidth(70);
  s.ToolBar1->SetButtonHeight(26);
  s.ToolBar1->SetColor(vcl::clWhite);
  s.ToolBar1->SetFlat(false);
  return s;
}

vcl::TSpeedButton* CreateToolBarButton(vcl::TToolBar* bar, const std::string& name,
                                       const std::string& caption, const std::string& hint,
                                       rtl::TNotifyEvent onClick) {
  auto* b = new vcl::TSpeedButton(bar->ParentForm());
  b->SetName(name);
  b->SetParent(bar);
  b->SetCaption(caption);
  b->SetHint(hint);
  b->SetShowHint(true);
  b->SetFlat(true);
  b->SetParentFont(false);
  b->Font().SetStyle(vcl::fsBold);
  b->Font().SetColor(vcl::clNavy);
  b->OnClick = std::move(onClick);
  return b;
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

  Panel_Separator_1 = new vcl::TPanel(this);
  Panel_Separator_1->SetName("Panel_Separator_1");
  Panel_Separator_1->SetParent(ToolBar1);
  Panel_Separator_1->SetWidth(1);
  Panel_Separator_1->SetColor(vcl::clWhite);
  Panel_Separator_1->SetBevelOuter(vcl::bvNone);
}

}  // namespace frame
