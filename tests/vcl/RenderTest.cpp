// A sample business screen rendered to PNG (kept in the build tree) and printed as an outline.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <iostream>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "Menus.h"
#include "ScreenTest.h"
#include "StdCtrls.h"
#include "StdLists.h"

using namespace vcl;
using vcltest::ScreenTest;

namespace {

// A small glyph drawn here, so the test needs no picture files.
QPixmap Glyph(const QColor& color) {
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(color);
  g.setPen(color.darker(140));
  g.drawRoundedRect(2, 2, 16, 16, 4, 4);
  return p;
}

TSpeedButton* ToolButton(TToolBar* bar, const std::string& name, const std::string& caption,
                         const std::string& hint, const QColor& color) {
  return Make<TSpeedButton>(bar->ParentForm(), bar, name)
      .Caption(caption)
      .Hint(hint)
      .Set(&TSpeedButton::SetFlat, true)
      .Set(&TSpeedButton::SetLayout, blGlyphTop)
      .With([&](TSpeedButton& b) { b.Glyph().Assign(Glyph(color)); })
      .FontStyle(fsBold)
      .FontColor(clNavy);
}

}  // namespace

TEST_F(ScreenTest, ASampleBusinessFormRendersTidily) {
  TForm* f = NewForm("F_Amostra", 520, 250);
  f->SetCaption("Cadastro de Empresas");
  f->SetPosition(poScreenCenter);
  auto* toolPanel = Add<TPanel>(f, "Panel_ToolBar");
  toolPanel->SetHeight(37);
  toolPanel->SetAlign(alTop);
  toolPanel->SetColor(clWhite);
  toolPanel->SetBevelOuter(bvNone);
  auto* bevel = Add<TBevel>(toolPanel, "Bevel_Panel");
  bevel->SetHeight(3);
  bevel->SetAlign(alBottom);
  bevel->SetShape(bsBottomLine);
  auto* topStrip = Add<TPanel>(toolPanel, "Panel_TopToolBar");
  topStrip->SetHeight(5);
  topStrip->SetAlign(alTop);
  topStrip->SetColor(clWhite);
  topStrip->SetBevelOuter(bvNone);
  auto* bar = Add<TToolBar>(toolPanel, "ToolBar1");
  bar->SetHeight(30);
  bar->SetAlign(alTop);
  bar->SetButtonWidth(70);
  bar->SetButtonHeight(26);
  bar->SetColor(clWhite);
  auto* spacer = Add<TPanel>(bar, "Panel_Separator_1");
  spacer->SetWidth(1);
  spacer->SetColor(clWhite);
  spacer->SetBevelOuter(bvNone);
  ToolButton(bar, "B_Novo", "&Novo", "Cria um novo registro", QColor(60, 150, 60));
  ToolButton(bar, "B_Grava", "&Grava", "Grava e fecha a tela", QColor(40, 90, 170));
  auto* divider = Add<TToolButton>(bar, "ToolButton1");
  divider->SetStyle(tbsDivider);
  ToolButton(bar, "B_Sair", "&Sair", "Fechar a tela", QColor(190, 60, 50));
  // Three glyphs would not fit a 26-pixel button under a caption: the sample shows them
  // beside it, as a 37-pixel bar allows.
  for (const char* n : {"B_Novo", "B_Grava", "B_Sair"})
    dynamic_cast<TSpeedButton*>(f->FindComponent(n))->SetLayout(blGlyphLeft);

  auto* body = Add<TPanel>(f, "Panel_Dados");
  body->SetAlign(alClient);
  body->SetBevelOuter(bvNone);
  struct Row {
    const char* label;
    const char* name;
    int width;
    const char* text;
  };
  const Row rows[] = {{"Código", "Edit_Codigo", 80, "1"},
                      {"Razão Social", "Edit_Razao", 360, "Frigorífico Modelo Ltda."},
                      {"CNPJ", "Edit_Cnpj", 160, "12.345.678/0001-95"}};
  int top = 14;
  for (const Row& r : rows) {
    auto* l = Add<TLabel>(body, std::string("Label_") + r.name);
    l->SetCaption(r.label);
    l->SetBounds(16, top + 4, 100, 13);
    auto* e = Add<TEdit>(body, r.name);
    e->SetBounds(120, top, r.width, 21);
    e->SetText(r.text);
    top += 30;
  }
  auto* cepLabel = Add<TLabel>(body, "Label_Cep");
  cepLabel->SetCaption("CEP");
  cepLabel->SetBounds(16, top + 4, 100, 13);
  auto* cep = Add<TMaskEdit>(body, "Edit_Cep");
  cep->SetEditMask("00000\\-000;1;_");
  cep->SetBounds(120, top, 80, 21);
  cep->SetText("79002000");
  auto* uf = Add<TComboBox>(body, "Combo_UF");
  uf->SetStyle(csDropDownList);
  uf->Items().SetCommaText("MS,MT,SP");
  uf->SetItemIndex(0);
  uf->SetBounds(216, top, 60, 21);
  auto* ativa = Add<TCheckBox>(body, "Check_Ativa");
  ativa->SetCaption("Empresa ativa");
  ativa->SetBounds(300, top + 2, 120, 17);
  ativa->SetChecked(true);

  auto* menu = new TPopupMenu(f);
  menu->SetName("PopupMenu3");
  menu->AddItem("Sair1", "&Sair", VK_ESCAPE);
  f->SetPopupMenu(menu);
  f->Show();

  const std::string outline = script->Outline(*f);
  std::cout << outline;
  EXPECT_NE(outline.find("TSpeedButton B_Grava \"Grava\""), std::string::npos);
  EXPECT_NE(outline.find("TEdit Edit_Codigo \"1\" focused"), std::string::npos);
  EXPECT_NE(outline.find("TMaskEdit Edit_Cep \"79002-000\""), std::string::npos);
  EXPECT_NE(outline.find("TMenuItem Sair1 \"&Sair\" Esc"), std::string::npos);

  const std::string path = (std::filesystem::current_path() / "sample_business_form.png").string();
  ASSERT_TRUE(script->RenderPng(*f, path));
  std::cout << "Rendered form: " << path << "\n";
  const QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 520);
  EXPECT_EQ(shot.height(), 250);
  EXPECT_EQ(shot.pixelColor(300, 10), QColor(Qt::white)) << "the white tool bar";
}
