#include "U_EmpresaDetalheBeneficioFiscalICMS.h"

#include <functional>
#include <utility>

#include "C_PesquisaGlobal2.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Keys.h"

namespace company {
namespace {

// Hands the operation group's value for no item over as the row is posted, after the controls
// handed over their own and before the checks run.
class TOperacaoPadraoLink : public bde::TDataLink {
 public:
  explicit TOperacaoPadraoLink(std::function<void()> aoGravar) : aoGravar_(std::move(aoGravar)) {}

 protected:
  void UpdateData() override { aoGravar_(); }

 private:
  std::function<void()> aoGravar_;
};

}  // namespace

TF_EmpresaDetalheBeneficioFiscalICMS* F_EmpresaDetalheBeneficioFiscalICMS = nullptr;

TF_EmpresaDetalheBeneficioFiscalICMS::TF_EmpresaDetalheBeneficioFiscalICMS(
    rtl::TComponent* AOwner, bde::TDataSource* dsEmpresaCST)
    : frame::TF_DetailGrid2(AOwner), fonte_(dsEmpresaCST) {
  SetName("F_EmpresaDetalheBeneficioFiscalICMS");
  SetCaption("Detalhe Benefício Fiscal ICMS");
  SetClientWidth(480);
  SetClientHeight(160);
  // clang-format off
  vcl::BuildControls(*this, fonte_, {
      {lblCSTICMS, "lblCSTICMS", "", {12, 52, 110, 16}, "CST ICMS"},
      {edtCSTICMS, "edtCSTICMS", "", {126, 49, 50, 21}, "", "CODIGO_SITUACAO_TRIBUTARIA", {}, {}, 0},
      {b_CST, "b_CST", "", {178, 49, 21, 21}},
      {edtDescricaoCSTICMS, "edtDescricaoCSTICMS", "", {204, 52, 270, 16}, "", "DESCRICAO"},
      {lblCodigoBeneficio, "lblCodigoBeneficio", "", {12, 80, 110, 16}, "Código Benefício"},
      {edtCodigoBeneficio, "edtCodigoBeneficio", "", {126, 77, 100, 21}, "", "CODIGO_BENEFICIO",
       {}, {}, 1},
      {lblOperacao, "lblOperacao", "", {12, 112, 110, 16}, "Operação"},
      {RG_Operacao, "RG_Operacao", "", {126, 104, 330, 30}, "", "OPERACAO",
       "Interna|Interestadual|Ambas", "I|F|A", 2},
  });
  // clang-format on
  b_CST->SetRole(vcl::TButtonRole::Pick);
  b_CST->SetFlat(true);
  edtDescricaoCSTICMS->SetReadOnly(true);
  edtDescricaoCSTICMS->SetTabStop(false);
  edtDescricaoCSTICMS->SetBorderStyle(vcl::bsNone);
  edtDescricaoCSTICMS->SetColor(vcl::clBtnFace);
  edtDescricaoCSTICMS->Font().SetStyle(vcl::fsBold);
  edtDescricaoCSTICMS->Font().SetColor(vcl::clNavy);
  // The three operations side by side.
  RG_Operacao->SetColumns(3);

  operacaoPadrao_ = std::make_unique<TOperacaoPadraoLink>([this] { OperacaoPadrao(); });
  operacaoPadrao_->SetDataSource(fonte_);

  vcl::Bind(OnShow, this, &TF_EmpresaDetalheBeneficioFiscalICMS::FormShow);
  vcl::Bind(edtCSTICMS->OnExit, this, &TF_EmpresaDetalheBeneficioFiscalICMS::edtCSTICMSExit);
  vcl::Bind(edtCSTICMS->OnKeyDown, this, &TF_EmpresaDetalheBeneficioFiscalICMS::edtCSTICMSKeyDown);
  vcl::Bind(b_CST->OnClick, this, &TF_EmpresaDetalheBeneficioFiscalICMS::b_CSTClick);
  vcl::Bind(RG_Operacao->OnClick, this, &TF_EmpresaDetalheBeneficioFiscalICMS::RG_OperacaoClick);
}

TF_EmpresaDetalheBeneficioFiscalICMS::~TF_EmpresaDetalheBeneficioFiscalICMS() {
  if (F_EmpresaDetalheBeneficioFiscalICMS == this) F_EmpresaDetalheBeneficioFiscalICMS = nullptr;
}

bool TF_EmpresaDetalheBeneficioFiscalICMS::Editando() const {
  const bde::TDataSetState s = fonte_->DataSet()->State();
  return s == bde::dsInsert || s == bde::dsEdit;
}

// A stored row without an operation shows no item chosen, which stands for "Ambas", as the list
// names it: saving it from the dialog stores "A", so the checks judge what the user saw.
void TF_EmpresaDetalheBeneficioFiscalICMS::OperacaoPadrao() {
  if (!Visible() || !Editando() || RG_Operacao->ItemIndex() >= 0) return;
  bde::TField* operacao = fonte_->DataSet()->FieldByName("OPERACAO");
  if (!operacao->IsNull()) return;
  operacao->SetAsString("A");
  fonte_->DataSet()->FieldByName("OPERACAO_DESCRICAO")->SetAsString("Ambas");
}

void TF_EmpresaDetalheBeneficioFiscalICMS::FormShow(rtl::TObject* Sender) {
  FirstTabField = edtCSTICMS;
  TF_DetailGrid2::FormShow(Sender);
}

// An unknown CST shows an empty description and no message: saving refuses it.
void TF_EmpresaDetalheBeneficioFiscalICMS::edtCSTICMSExit(rtl::TObject*) {
  if (!Editando()) return;
  bde::TDataSet* q = fonte_->DataSet();
  if (edtCSTICMS->Text().empty()) {
    q->FieldByName("DESCRICAO")->Clear();
    return;
  }
  const rtl::Variant descricao =
      frame::BuscaValor("VORNA_FIS.SITUACAO_TRIBUTARIA", "descricao", "codigo_situacao_tributaria",
                        "", q->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString());
  q->FieldByName("DESCRICAO")->SetAsString(descricao.ToString());
}

void TF_EmpresaDetalheBeneficioFiscalICMS::edtCSTICMSKeyDown(rtl::TObject*, vcl::Word& Key,
                                                             vcl::TShiftState) {
  if (Key == vcl::VK_F3) b_CST->Click();
}

void TF_EmpresaDetalheBeneficioFiscalICMS::b_CSTClick(rtl::TObject* Sender) {
  edtCSTICMS->SetFocus();
  const rtl::Variant cst = frame::F_PesquisaGlobal2->Open(
      "SELECT /*PRG #1757*/ Descricao AS \"Descrição\",\n"
      "       Codigo_situacao_tributaria AS \"Código\"\n"
      "  FROM VORNA_FIS.SITUACAO_TRIBUTARIA\n"
      " ORDER BY Descricao",
      2, 1, 1, frame::pgWordSearch);
  if (cst.IsNull()) return;
  fonte_->DataSet()->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->SetAsVariant(cst);
  edtCSTICMSExit(Sender);
}

void TF_EmpresaDetalheBeneficioFiscalICMS::RG_OperacaoClick(rtl::TObject*) {
  const int i = RG_Operacao->ItemIndex();
  if (!Editando() || i < 0) return;
  fonte_->DataSet()
      ->FieldByName("OPERACAO_DESCRICAO")
      ->SetAsString(RG_Operacao->Items().Strings(i));
}

}  // namespace company
