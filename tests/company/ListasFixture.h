// The company list and its detail screen driven headless on a fresh demo database, with the
// lookup the child lists open, for the tests of the screen's fiscal child lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "C_PesquisaGlobal2.h"
#include "FrameDbTest.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_Library.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace company::test {

class ListasScreenTest : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    host_->execute("UPDATE VORNA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1 WHERE CODIGO_EMPRESA = 1");
    // As the plug-in's start does; the application frees it with the test's forms.
    app->CreateForm(&frame::F_PesquisaGlobal2);
  }
  void TearDown() override {
    frame::F_PesquisaGlobal2 = nullptr;
    FrameScreenTest::TearDown();
  }
  void Direitos(int ins, int upd, int del) {
    host_->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(" + std::to_string(ins) + ", " +
                   std::to_string(upd) + ", " + std::to_string(del) + "); END;");
  }
  void Altera(int codigo, const std::function<void(TF_EmpresaDetalhe&)>& dentro) {
    if (!F_Empresa) {
      app->CreateForm(&F_Empresa);
      F_Empresa->Show();
    }
    ASSERT_TRUE(F_Empresa->Q_Empresa->Locate("CODIGO_EMPRESA", {rtl::Variant(codigo)}));
    script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) { dentro(*F_EmpresaDetalhe); });
    F_EmpresaDetalhe->AlteraRegistro(F_Empresa->Q_Empresa);
    EXPECT_TRUE(script->AllMet());
  }
  // The lookup shows; the row whose first column reads `codigo` is picked (none: cancelled).
  void Escolhe(const char* codigo, std::vector<std::string>* oferta = nullptr) {
    script->ExpectModal("F_PesquisaGlobal2", [this, codigo, oferta](vcl::TForm&) {
      frame::TF_PesquisaGlobal2* p = frame::F_PesquisaGlobal2;
      bde::TQuery* q = p->Query;
      int linha = 0, achada = -1;
      for (q->First(); !q->Eof(); q->Next(), ++linha) {
        if (oferta) oferta->push_back(q->Fields(0)->AsString());
        if (codigo && q->Fields(0)->AsString() == codigo) achada = linha;
      }
      if (achada < 0) return;
      ASSERT_TRUE(script->FocusRow(p->DBGrid1, achada));
      script->Click(p->B_OK);
    });
  }
  void Pagina1601(TF_EmpresaDetalhe& d) {
    PaginaFiscal(d, d.TabSheet13);
    script->SelectPage(d.PageControl3, d.TbS_Registro1601);
  }
  void PaginaFiscal(TF_EmpresaDetalhe& d, vcl::TTabSheet* s) {
    script->SelectPage(d.PageControl1, d.TabSheet6);
    script->SelectPage(d.pgcParametrosConFis, d.tabFiscal);
    script->SelectPage(d.PageControl2, s);
  }
  std::int64_t Conta(const std::string& tabela, int empresa = 1) {
    return host_
        ->scalar("SELECT COUNT(*) FROM " + tabela +
                 " WHERE CODIGO_EMPRESA = " + std::to_string(empresa))
        .asInteger();
  }
};

inline constexpr const char* k1601 = "VORNA_FIS.EMPRESA_HISTORICO_BANCARIO_EFD";
inline constexpr const char* kCfop = "VORNA_FIS.CFOP_ICMSST_SUBSTITUIDO";

}  // namespace company::test
