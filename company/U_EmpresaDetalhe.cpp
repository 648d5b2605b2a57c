#include "U_EmpresaDetalhe.h"

#include "U_Empresa.h"
#include "rtl/SysUtils.h"

#include "vcl/Builder.h"

namespace company {

TF_EmpresaDetalhe* F_EmpresaDetalhe = nullptr;

TF_EmpresaDetalhe::TF_EmpresaDetalhe(rtl::TComponent* AOwner) : frame::TF_DetailGrid2(AOwner) {
  if (!F_Empresa) throw rtl::Exception("A lista de empresas precisa estar aberta.");
  SetName("F_EmpresaDetalhe");
  SetCaption("Detalhes da Empresa");
  SetClientWidth(640);
  SetClientHeight(120);
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {Panel_Cabecalho, "Panel_Cabecalho", "", vcl::Aligned(vcl::alTop, 52)},
          {Label_Empresa, "Label_Empresa", "Panel_Cabecalho", {8, 6, 120, 16}, "Empresa"},
          {DBEdit_Empresa,
           "DBEdit_Empresa",
           "Panel_Cabecalho",
           {8, 24, 60, 21},
           "",
           "CODIGO_EMPRESA"},
          {Label_RazaoSocial,
           "Label_RazaoSocial",
           "Panel_Cabecalho",
           {76, 6, 120, 16},
           "Razão Social"},
          {DBEdit_RazaoSocial,
           "DBEdit_RazaoSocial",
           "Panel_Cabecalho",
           {76, 24, 400, 21},
           "",
           "RAZAO_SOCIAL"},
      });
  vcl::Bind(OnShow, this, &TF_EmpresaDetalhe::FormShow);
  CriaCodigos();
}

TF_EmpresaDetalhe::~TF_EmpresaDetalhe() {
  if (F_EmpresaDetalhe == this) F_EmpresaDetalhe = nullptr;
}

void TF_EmpresaDetalhe::FormShow(rtl::TObject* Sender) {
  FirstTabField = DBEdit_Empresa;
  TF_DetailGrid2::FormShow(Sender);
}

}  // namespace company
