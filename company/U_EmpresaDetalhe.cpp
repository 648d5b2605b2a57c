#include "U_EmpresaDetalhe.h"

#include "U_Empresa.h"
#include "rtl/SysUtils.h"

namespace company {

TF_EmpresaDetalhe* F_EmpresaDetalhe = nullptr;

TF_EmpresaDetalhe::TF_EmpresaDetalhe(rtl::TComponent* AOwner) : frame::TF_DetailGrid2(AOwner) {
  if (!F_Empresa) throw rtl::Exception("A lista de empresas precisa estar aberta.");
  SetName("F_EmpresaDetalhe");
  SetCaption("Detalhes da Empresa");
  SetClientWidth(640);
  SetClientHeight(120);
  Panel_Cabecalho = new vcl::TPanel(this);
  Panel_Cabecalho->SetName("Panel_Cabecalho");
  Panel_Cabecalho->SetParent(this);
  Panel_Cabecalho->SetAlign(vcl::alTop);
  Panel_Cabecalho->SetHeight(52);
  auto label = [&](const char* name, const char* caption, int left) {
    auto* l = new vcl::TLabel(this);
    l->SetName(name);
    l->SetParent(Panel_Cabecalho);
    l->SetBounds(left, 6, 120, 16);
    l->SetCaption(caption);
    return l;
  };
  auto edit = [&](const char* name, const char* field, int left, int width) {
    auto* e = new vcl::TDBEdit(this);
    e->SetName(name);
    e->SetParent(Panel_Cabecalho);
    e->SetBounds(left, 24, width, 21);
    e->SetDataSource(F_Empresa->DS_Empresa);
    e->SetDataField(field);
    return e;
  };
  Label_Empresa = label("Label_Empresa", "Empresa", 8);
  DBEdit_Empresa = edit("DBEdit_Empresa", "CODIGO_EMPRESA", 8, 60);
  Label_RazaoSocial = label("Label_RazaoSocial", "Razão Social", 76);
  DBEdit_RazaoSocial = edit("DBEdit_RazaoSocial", "RAZAO_SOCIAL", 76, 400);
  OnShow = [this](rtl::TObject* s) { FormShow(s); };
}

TF_EmpresaDetalhe::~TF_EmpresaDetalhe() {
  if (F_EmpresaDetalhe == this) F_EmpresaDetalhe = nullptr;
}

void TF_EmpresaDetalhe::FormShow(rtl::TObject* Sender) {
  FirstTabField = DBEdit_Empresa;
  TF_DetailGrid2::FormShow(Sender);
}

}  // namespace company
