#include "U_EmpresaDetalheSubstitutoTributario.h"

#include "C_PesquisaGlobal2.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "U_RotinasGeraisIE.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"
#include "vcl/Keys.h"

namespace company {

TF_EmpresaDetalheSubstitutoTributario* F_EmpresaDetalheSubstitutoTributario = nullptr;

TF_EmpresaDetalheSubstitutoTributario::TF_EmpresaDetalheSubstitutoTributario(
    rtl::TComponent* AOwner, bde::TDataSource* DS_Substituto)
    : frame::TF_DetailGrid2(AOwner), fonte_(DS_Substituto) {
  SetName("F_EmpresaDetalheSubstitutoTributario");
  SetCaption("Detalhe Substituto Tributário");
  SetClientWidth(420);
  SetClientHeight(120);
  // clang-format off
  vcl::BuildControls(*this, fonte_, {
      {Label1, "Label1", "", {12, 52, 110, 16}, "UF"},
      {DBEdit1, "DBEdit1", "", {126, 49, 40, 21}, "", "UF", {}, {}, 0},
      {b_uf, "b_uf", "", {168, 49, 21, 21}},
      {DBText1, "DBText1", "", {194, 52, 220, 16}, "", "DESCRICAO_UF"},
      {Label2, "Label2", "", {12, 80, 110, 16}, "Inscrição Estadual"},
      {DBEdit2, "DBEdit2", "", {126, 77, 160, 21}, "", "INSCRICAO_ESTADUAL", {}, {}, 1},
  });
  // clang-format on
  b_uf->SetFlat(true);
  b_uf->SetRole(vcl::TButtonRole::Pick);
  DBText1->SetReadOnly(true);
  DBText1->SetTabStop(false);
  DBText1->SetBorderStyle(vcl::bsNone);
  DBText1->SetColor(vcl::clBtnFace);
  DBText1->Font().SetStyle(vcl::fsBold);
  DBText1->Font().SetColor(vcl::clNavy);

  vcl::Bind(OnShow, this, &TF_EmpresaDetalheSubstitutoTributario::FormShow);
  vcl::Bind(DBEdit1->OnExit, this, &TF_EmpresaDetalheSubstitutoTributario::DBEdit1Exit);
  vcl::Bind(DBEdit1->OnKeyDown, this, &TF_EmpresaDetalheSubstitutoTributario::DBEdit1KeyDown);
  vcl::Bind(b_uf->OnClick, this, &TF_EmpresaDetalheSubstitutoTributario::b_ufClick);
  vcl::Bind(DBEdit2->OnExit, this, &TF_EmpresaDetalheSubstitutoTributario::DBEdit2Exit);
}

TF_EmpresaDetalheSubstitutoTributario::~TF_EmpresaDetalheSubstitutoTributario() {
  if (F_EmpresaDetalheSubstitutoTributario == this) F_EmpresaDetalheSubstitutoTributario = nullptr;
}

void TF_EmpresaDetalheSubstitutoTributario::FormShow(rtl::TObject* Sender) {
  // The field focused when the last showing closed belongs to a row no longer edited: leaving
  // it now must not check the new row's empty registration.
  if (vcl::TWinControl* anterior = ActiveControl(); anterior && anterior != DBEdit1) {
    rtl::TNotifyEvent saida = std::move(anterior->OnExit);
    anterior->OnExit = nullptr;
    SetActiveControl(nullptr);
    anterior->OnExit = std::move(saida);
  }
  FirstTabField = DBEdit1;
  TF_DetailGrid2::FormShow(Sender);
}

// A state that does not exist shows no name and no message: the check before posting refuses it.
void TF_EmpresaDetalheSubstitutoTributario::DBEdit1Exit(rtl::TObject*) {
  bde::TDataSet* q = fonte_->DataSet();
  const rtl::Variant nome =
      frame::BuscaValor("VORNA_MAT.ESTADO", "Nome", "UF", "", q->FieldByName("UF")->AsString());
  q->FieldByName("DESCRICAO_UF")->SetAsVariant(nome);
}

void TF_EmpresaDetalheSubstitutoTributario::DBEdit1KeyDown(rtl::TObject*, vcl::Word& Key,
                                                           vcl::TShiftState) {
  if (Key == vcl::VK_F3) b_uf->Click();
}

void TF_EmpresaDetalheSubstitutoTributario::b_ufClick(rtl::TObject* Sender) {
  DBEdit1->SetFocus();
  const rtl::Variant uf = frame::F_PesquisaGlobal2->Open(
      "SELECT uf AS \"Código\", Nome AS \"Descrição\" FROM VORNA_MAT.ESTADO", 1, 2, 1,
      frame::pgWordSearch);
  if (uf.IsNull()) return;
  fonte_->DataSet()->FieldByName("UF")->SetAsVariant(uf);
  DBEdit1Exit(Sender);
}

void TF_EmpresaDetalheSubstitutoTributario::DBEdit2Exit(rtl::TObject*) {
  const rtl::Variant validar = frame::BuscaConfiguracao("validar_inscricao_estadual");
  if (validar.IsNullOrEmpty() || validar.ToString() != "1") return;
  bde::TDataSet* q = fonte_->DataSet();
  if (frame::ConsisteIE(q->FieldByName("INSCRICAO_ESTADUAL")->AsString(),
                        q->FieldByName("UF")->AsString()) != 1)
    return;
  vcl::MessageDlg("A Inscrição Estadual não é válida !", vcl::mtError, vcl::mbOK);
  if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
  throw rtl::EAbort();
}

std::string MensagemSubstituto(bde::TDataSet& substituto, const std::string& ufEmpresa) {
  const std::string uf = substituto.FieldByName("UF")->AsString();
  auto existe = frame::NovaQuery({"SELECT COUNT(*) FROM VORNA_MAT.ESTADO WHERE UF = :UF"});
  existe->ParamByName("UF")->SetAsString(uf);
  existe->Open();
  if (rtl::Trim(uf).empty() || existe->Fields(0)->AsInteger() == 0)
    return "Informe uma UF válida para o Substituto Tributário.";
  if (rtl::UpperCase(uf) == rtl::UpperCase(ufEmpresa))
    return "A UF do Substituto Tributário não pode ser a UF da empresa.";
  auto outras = frame::NovaQuery({"SELECT COUNT(*) FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO",
                                  " WHERE CODIGO_EMPRESA = :EMPRESA AND UPPER(UF) = :UF",
                                  "   AND ID_SUBSTITUTO_TRIBUTARIO <> NVL(:ID, -1)"});
  outras->ParamByName("EMPRESA")->SetValue(substituto.FieldByName("CODIGO_EMPRESA")->AsVariant());
  outras->ParamByName("UF")->SetAsString(rtl::UpperCase(uf));
  outras->ParamByName("ID")->SetValue(
      substituto.FieldByName("ID_SUBSTITUTO_TRIBUTARIO")->AsVariant());
  outras->Open();
  if (outras->Fields(0)->AsInteger() > 0)
    return "Já existe um Substituto Tributário para a UF " + uf + ".";
  return "";
}

void ValidaSubstituto(bde::TDataSet& substituto, const std::string& ufEmpresa) {
  const std::string mensagem = MensagemSubstituto(substituto, ufEmpresa);
  if (mensagem.empty()) return;
  vcl::MessageDlg(mensagem, vcl::mtWarning, vcl::mbOK);
  throw rtl::EAbort();
}

}  // namespace company
