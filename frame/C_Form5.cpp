#include "C_Form5.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"

namespace frame {

TF_Single_Form5::TF_Single_Form5(rtl::TComponent* AOwner) : TF_Global_Form5(AOwner) {
  SetName("F_Single_Form5");
  SetBorderStyle(vcl::bsSizeable);
  SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
  Font().SetColor(vcl::clBlack);
  SetKeyPreview(true);

  B_Sair = CreateToolBarButton(ToolBar1, "B_Sair", vcl::TButtonRole::Close, "&Sair",
                               "Fechar a tela", vcl::Handler(this, &TF_Single_Form5::B_SairClick));
  B_Sair->SetLayout(vcl::blGlyphTop);

  PopupMenu3 = vcl::Make<vcl::TPopupMenu>(this, "PopupMenu3");
  Sair1 = PopupMenu3->AddItem("Sair1", "&Sair", vcl::ShortCut(vcl::VK_ESCAPE, 0),
                              vcl::Handler(this, &TF_Single_Form5::Sair1Click));
  SetPopupMenu(PopupMenu3);

  vcl::Bind(OnCreate, this, &TF_Single_Form5::FormCreate);
  vcl::Bind(OnDestroy, this, &TF_Single_Form5::FormDestroy);
  vcl::Bind(OnKeyPress, this, &TF_Single_Form5::FormKeyPress);
  vcl::Bind(OnShow, this, &TF_Single_Form5::FormShow);
}

TF_Single_Form5::~TF_Single_Form5() {
  BeforeDestruction();
}

void TF_Single_Form5::B_SairClick(rtl::TObject*) {
  Close();
}

void TF_Single_Form5::Sair1Click(rtl::TObject*) {
  B_Sair->Click();
}

void TF_Single_Form5::FormCreate(rtl::TObject*) {
  // The screen may be created while the caller's window is still painting.
  vcl::Application().ProcessMessages();
}

void TF_Single_Form5::FormDestroy(rtl::TObject*) {}

void TF_Single_Form5::FormKeyPress(rtl::TObject*, char16_t& Key) {
  EnterMovesToNextField(*this, Key);
}

void TF_Single_Form5::FormShow(rtl::TObject*) {}

bool IsDBGrid(const vcl::TWinControl* c) {
  return c && c->InheritsFrom("TDBGrid");
}

bool IsMemo(const vcl::TWinControl* c) {
  // The DevExpress memo is no TCustomMemo, but it keeps its Enter just the same.
  return c && (c->InheritsFrom("TCustomMemo") || c->InheritsFrom("TcxCustomMemo"));
}

void SelectNextGridColumn(vcl::TCustomDBGrid& grid) {
  const int i = grid.SelectedIndex();
  grid.SetSelectedIndex(i < grid.Columns().Count() - 1 ? i + 1 : 0);
}

void EnterMovesToNextField(vcl::TForm& form, char16_t& Key) {
  if (Key != 13) return;
  vcl::TWinControl* active = form.ActiveControl();
  if (IsDBGrid(active)) {
    SelectNextGridColumn(static_cast<vcl::TCustomDBGrid&>(*active));
    return;  // the grid gets its Enter too
  }
  if (IsMemo(active)) return;  // a new line
  Key = 0;
  form.SelectNext(true);
}

}  // namespace frame
