// The company's detail screen on the demo database: each page as a person sees it, the switched
// groups as the record says, and the switches while a row is edited.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameDbTest.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "db/Fields.h"
#include "vcl/Application.h"
#include "vcl/DBCtrls.h"
#include "vcl/Script.h"

namespace company::test {
namespace {

class EmpresaDetalheTest : public frame::test::FrameScreenTest {
 protected:
  TF_Empresa* Mostra() {
    app->CreateForm(&F_Empresa);
    F_Empresa->Show();
    return F_Empresa;
  }
  // Opens company `codigo` for a change; `dentro` runs while the detail screen shows.
  void Altera(int codigo, const std::function<void(TF_EmpresaDetalhe&)>& dentro) {
    TF_Empresa* f = Mostra();
    ASSERT_TRUE(f->Q_Empresa->Locate("CODIGO_EMPRESA", {rtl::Variant(codigo)}));
    script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) { dentro(*F_EmpresaDetalhe); });
    F_EmpresaDetalhe->AlteraRegistro(f->Q_Empresa);
    EXPECT_TRUE(script->AllMet());
  }
};

// Every page and inner page rendered, for a person to look at; the paths go to the log.
TEST_F(EmpresaDetalheTest, EachPageRendersToPng) {
  host_->execute("UPDATE VORNA.CONFIG_VORNA SET plano_contas_unificado = 1, utiliza_fundersul = 1");
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / "empresa_detalhe_paginas";
  std::filesystem::create_directories(dir);
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    d.SetClientWidth(d.ClientWidth());
    int n = 0;
    const auto foto = [&](const std::string& nome) {
      const std::string path = (dir / (std::to_string(++n) + "_" + nome + ".png")).string();
      EXPECT_TRUE(script->RenderPng(d, path));
      std::cout << "page " << nome << ": " << path << "\n";
    };
    for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
      vcl::TTabSheet* s = d.PageControl1->Pages(i);
      script->SelectPage(d.PageControl1, s);
      foto(s->Name());
      for (vcl::TPageControl* inner :
           {d.pgParam, d.PGCredCob, d.pgcParametrosConFis, d.PageControl2, d.PageControl3}) {
        if (inner->Parent() != s && inner->Parent()->Parent() != s &&
            !(inner == d.PGCredCob && s == d.TabSheet2) &&
            !((inner == d.PageControl2 || inner == d.PageControl3) && s == d.TabSheet6))
          continue;
        (void)inner;
      }
    }
    for (auto [pages, sheets] :
         std::vector<std::pair<vcl::TPageControl*, std::vector<vcl::TTabSheet*>>>{
             {d.PageControl1, {d.TabSheet2}},
             {d.pgParam, {d.tbCobranca}},
             {d.PGCredCob, {d.TabSheet_SERASA}},
             {d.PageControl1, {d.TabSheet6}},
             {d.pgcParametrosConFis, {d.tabFiscal}},
             {d.PageControl2,
              {d.TabSheet10, d.TabSheet11, d.TabSheet9, d.TabSheet12, d.tbsPisCofins, d.TabSheet13,
               d.tbsFundepec, d.TabSheet14}},
             {d.PageControl3, {d.TbS_DiferencialAliquota, d.TabS_PortariaCAT_66_2018}}}) {
      for (vcl::TTabSheet* s : sheets) {
        script->SelectPage(pages, s);
        foto(s->Name());
      }
    }
    script->Click(d.B_Sair);
  });
}

// "Possui Escrita Contábil Regular" shows both its options whole inside the group.
TEST_F(EmpresaDetalheTest, TheNovaGiaOptionsShowWhole) {
  Altera(1, [&](TF_EmpresaDetalhe& d) {
    script->SelectPage(d.PageControl1, d.TabSheet6);
    script->SelectPage(d.pgcParametrosConFis, d.tabFiscal);
    script->SelectPage(d.PageControl2, d.TabSheet10);
    auto* g = dynamic_cast<vcl::TDBRadioGroup*>(d.FindComponent("DBRadioGroup_EscritaContabil"));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->ButtonCount(), 2);
    const QRect inside = g->Widget()->rect();
    for (int i = 0; i < g->ButtonCount(); ++i) {
      QWidget* b = g->Buttons(i)->Widget();
      SCOPED_TRACE(g->Buttons(i)->Caption());
      EXPECT_GE(b->height(), b->fontMetrics().height() + 2) << "not cut in height";
      EXPECT_GE(b->width(), b->sizeHint().width()) << "not cut in width";
      EXPECT_TRUE(inside.contains(b->geometry())) << "inside the group";
    }
    EXPECT_FALSE(
        g->Buttons(0)->Widget()->geometry().intersects(g->Buttons(1)->Widget()->geometry()));
    script->Click(d.B_Sair);
  });
}

}  // namespace
}  // namespace company::test
