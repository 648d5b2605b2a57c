#include "U_EmpresaDetalhePagamentoRecebimento.h"

#include "C_PesquisaGlobal2.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"
#include "vcl/Keys.h"

namespace company {

TF_EmpresaDetalhePagamentoRecebimento* F_EmpresaDetalhePagamentoRecebimento = nullptr;

namespace {

struct TDefinicaoLinha {
  const char* Rotulo;
  const char* Edit;
  const char* Conta;
  const char* Descricao;
  const char* Botao;
};
// The dialog's lines in their order; the first four under "Pagamentos".
constexpr TDefinicaoLinha kLinhas[8] = {
    {"Acréscimo 1", "DBEdit1", "PAGAMENTO_ACRESCIMO1", "DESCRICAO_PGTO_ACRES1", "b_pgto_acres1"},
    {"Acréscimo 2", "DBEdit2", "PAGAMENTO_ACRESCIMO2", "DESCRICAO_PGTO_ACRES2", "b_pgto_acres2"},
    {"Desconto 1", "DBEdit3", "PAGAMENTO_DESCONTO1", "DESCRICAO_PGTO_DESC1", "b_pgto_desc1"},
    {"Desconto 2", "DBEdit4", "PAGAMENTO_DESCONTO2", "DESCRICAO_PGTO_DESC2", "b_pgto_desc2"},
    {"Acréscimo 1", "DBEdit5", "RECEBIMENTO_ACRESCIMO1", "DESCRICAO_REC_ACRES1", "b_rec_acres1"},
    {"Acréscimo 2", "DBEdit6", "RECEBIMENTO_ACRESCIMO2", "DESCRICAO_REC_ACRES2", "b_rec_acres2"},
    {"Desconto 1", "DBEdit7", "RECEBIMENTO_DESCONTO1", "DESCRICAO_REC_DESC1", "b_rec_desc1"},
    {"Desconto 2", "DBEdit8", "RECEBIMENTO_DESCONTO2", "DESCRICAO_REC_DESC2", "b_rec_desc2"},
};

// An account number names an account of each company that has one: the company's own is
// taken, else its head office's, as the company list describes these columns.
constexpr const char* kContaDaEmpresa =
    "(CODIGO_EMPRESA = :EMPRESA OR CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VORNA_FIS.FILIAL "
    "WHERE CODIGO_EMPRESA_FILIAL = :EMPRESA))";

}  // namespace

TF_EmpresaDetalhePagamentoRecebimento::TF_EmpresaDetalhePagamentoRecebimento(
    rtl::TComponent* AOwner, bde::TDataSource* DS_Empresa)
    : frame::TFilter(AOwner), fonte_(DS_Empresa) {
  SetName("F_EmpresaDetalhePagamentoRecebimento");
  SetCaption("Pagamentos/Recebimentos");
  SetClientWidth(520);
  SetClientHeight(300);
  // OK is the only command.
  B_Cancela->SetEnabled(false);
  B_Cancela->SetVisible(false);

  vcl::BuildControls(*this, {
                                {GroupBox1, "GroupBox1", "", {8, 45, 504, 122}, "Pagamentos"},
                                {GroupBox2, "GroupBox2", "", {8, 172, 504, 122}, "Recebimentos"},
                            });
  vcl::TDBEdit** edits[8] = {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4,
                             &DBEdit5, &DBEdit6, &DBEdit7, &DBEdit8};
  vcl::TSpeedButton** botoes[8] = {&b_pgto_acres1, &b_pgto_acres2, &b_pgto_desc1, &b_pgto_desc2,
                                   &b_rec_acres1,  &b_rec_acres2,  &b_rec_desc1,  &b_rec_desc2};
  for (int i = 0; i < 8; ++i) {
    const TDefinicaoLinha& d = kLinhas[i];
    vcl::TGroupBox* grupo = i < 4 ? GroupBox1 : GroupBox2;
    const int top = 20 + (i % 4) * 25;
    TLinha& l = linhas_[static_cast<std::size_t>(i)];
    l.Conta = d.Conta;
    l.ColunaDescricao = d.Descricao;
    l.Rotulo = vcl::Make<vcl::TLabel>(this, grupo, std::string("Label") + std::to_string(i + 1))
                   .Bounds(8, top + 3, 76, 16)
                   .Caption(d.Rotulo);
    l.Edit = vcl::Make<vcl::TDBEdit>(this, grupo, d.Edit)
                 .Bounds(88, top, 100, 21)
                 .Field(fonte_, d.Conta)
                 .TabOrder(i % 4);
    l.Botao = vcl::Make<vcl::TSpeedButton>(this, grupo, d.Botao)
                  .Bounds(190, top, 21, 21)
                  .Set(&vcl::TSpeedButton::SetRole, vcl::TButtonRole::Pick)
                  .Set(&vcl::TSpeedButton::SetFlat, true);
    l.Descricao =
        vcl::Make<vcl::TDBEdit>(this, grupo, std::string("DBText") + std::to_string(i + 1))
            .Bounds(216, top + 3, 280, 16)
            .Field(fonte_, d.Descricao)
            .ReadOnly(true)
            .TabStop(false)
            .Set(&vcl::TDBEdit::SetBorderStyle, vcl::bsNone)
            .Color(vcl::clBtnFace)
            .FontStyle(vcl::fsBold)
            .FontColor(vcl::clNavy);
    *edits[i] = l.Edit;
    *botoes[i] = l.Botao;
    vcl::Bind(l.Edit->OnExit, this, &TF_EmpresaDetalhePagamentoRecebimento::DBEditExit);
    vcl::Bind(l.Edit->OnKeyDown, this, &TF_EmpresaDetalhePagamentoRecebimento::DBEditKeyDown);
    vcl::Bind(l.Botao->OnClick, this, &TF_EmpresaDetalhePagamentoRecebimento::b_contaClick);
  }

  Q_Conta = vcl::Make<bde::TQuery>(this, "Q_Conta");
  Q_Conta->SetDatabaseName(frame::kDataBase);
  Q_Conta->SQL().Add("SELECT ATIVA, DESCRICAO FROM VORNA_FIS.CONTA_CONTABIL");
  Q_Conta->SQL().Add(" WHERE CONTA = :CONTA");
  Q_Conta->SQL().Add(std::string("   AND ") + kContaDaEmpresa);
  Q_Conta->SQL().Add(" ORDER BY DECODE(CODIGO_EMPRESA, :EMPRESA, 0, 1)");

  vcl::Bind(B_OK->OnClick, this, &TF_EmpresaDetalhePagamentoRecebimento::B_OKClick);
  vcl::Bind(OnShow, this, &TF_EmpresaDetalhePagamentoRecebimento::FormShow);
  vcl::Bind(OnClose, this, &TF_EmpresaDetalhePagamentoRecebimento::FormClose);
}

TF_EmpresaDetalhePagamentoRecebimento::~TF_EmpresaDetalhePagamentoRecebimento() {
  if (F_EmpresaDetalhePagamentoRecebimento == this) F_EmpresaDetalhePagamentoRecebimento = nullptr;
}

const TF_EmpresaDetalhePagamentoRecebimento::TLinha* TF_EmpresaDetalhePagamentoRecebimento::LinhaDe(
    rtl::TObject* Sender) const {
  for (const TLinha& l : linhas_)
    if (Sender == l.Edit || Sender == l.Botao) return &l;
  return nullptr;
}

rtl::Variant TF_EmpresaDetalhePagamentoRecebimento::Empresa() const {
  const bde::TField* f = fonte_->DataSet()->FieldByName("CODIGO_EMPRESA");
  return f->IsNull() ? rtl::Variant::Null() : rtl::Variant(f->AsInteger());
}

void TF_EmpresaDetalhePagamentoRecebimento::FormShow(rtl::TObject*) {
  fechandoAposOK_ = false;
  if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_EmpresaDetalhePagamentoRecebimento::DBEditExit(rtl::TObject* Sender) {
  if (const TLinha* l = LinhaDe(Sender)) AtualizaDescricao(*l);
}

void TF_EmpresaDetalhePagamentoRecebimento::DBEditKeyDown(rtl::TObject* Sender, vcl::Word& Key,
                                                          vcl::TShiftState) {
  const TLinha* l = LinhaDe(Sender);
  if (l && Key == vcl::VK_F3) l->Botao->Click();
}

void TF_EmpresaDetalhePagamentoRecebimento::b_contaClick(rtl::TObject* Sender) {
  if (const TLinha* l = LinhaDe(Sender)) Pesquisa(*l);
}

// Only an active account is described; any other number shows no description and waits for
// the check at OK.
void TF_EmpresaDetalhePagamentoRecebimento::AtualizaDescricao(const TLinha& l) {
  bde::TDataSet* empresa = fonte_->DataSet();
  if (empresa->State() != bde::dsEdit && empresa->State() != bde::dsInsert) return;
  Q_Conta->Close();
  Q_Conta->ParamByName("CONTA")->SetAsFloat(empresa->FieldByName(l.Conta)->AsFloat());
  Q_Conta->ParamByName("EMPRESA")->SetValue(Empresa());
  Q_Conta->Open();
  const bool ativa = !Q_Conta->IsEmpty() && Q_Conta->FieldByName("ATIVA")->AsInteger() == 1;
  const rtl::Variant descricao =
      ativa ? Q_Conta->FieldByName("DESCRICAO")->AsVariant() : rtl::Variant::Null();
  Q_Conta->Close();
  empresa->FieldByName(l.ColunaDescricao)->SetAsVariant(descricao);
}

void TF_EmpresaDetalhePagamentoRecebimento::Pesquisa(const TLinha& l) {
  l.Edit->SetFocus();
  // The code comes from the record as a whole number, never from typed text.
  const rtl::Variant empresa = Empresa();
  const std::string codigo = empresa.IsNull() ? "NULL" : std::to_string(empresa.ToInt());
  const std::string sql =
      "SELECT DISTINCT C.CONTA AS \"Conta\", C.DESCRICAO AS \"Descrição\"\n"
      "  FROM VORNA_FIS.CONTA_CONTABIL C\n"
      " WHERE C.ATIVA = 1\n"
      "   AND (C.CODIGO_EMPRESA = " +
      codigo + "\n" +
      "        OR (C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM VORNA_FIS.FILIAL F\n"
      "                                  WHERE F.CODIGO_EMPRESA_FILIAL = " +
      codigo + ")\n" +
      "            AND NOT EXISTS (SELECT 1 FROM VORNA_FIS.CONTA_CONTABIL O\n"
      "                             WHERE O.CODIGO_EMPRESA = " +
      codigo + "\n" +
      "                               AND O.CONTA = C.CONTA)))\n"
      " ORDER BY C.CONTA";
  const rtl::Variant escolha = frame::F_PesquisaGlobal2->Open(sql, 1, 2, 1, frame::pgWordSearch);
  if (escolha.IsNull()) return;
  bde::TDataSet* dados = fonte_->DataSet();
  if (dados->State() == bde::dsBrowse) dados->Edit();
  dados->FieldByName(l.Conta)->SetAsVariant(escolha);
  AtualizaDescricao(l);
}

void TF_EmpresaDetalhePagamentoRecebimento::validaContasInformadas() {
  for (auto it = linhas_.rbegin(); it != linhas_.rend(); ++it) {
    vcl::TDBEdit* edit = it->Edit;
    const std::string texto = edit->Text();
    if (rtl::Trim(texto).empty()) continue;
    Q_Conta->Close();
    Q_Conta->ParamByName("CONTA")->SetAsString(texto);
    Q_Conta->ParamByName("EMPRESA")->SetValue(Empresa());
    Q_Conta->Open();
    const char* falta = nullptr;
    if (Q_Conta->IsEmpty())
      falta = " não cadastrada! Favor verificar.";
    else if (Q_Conta->FieldByName("ATIVA")->IsNull() ||
             Q_Conta->FieldByName("ATIVA")->AsInteger() == 0)
      falta = " inativa! Favor verificar.";
    Q_Conta->Close();
    if (!falta) continue;
    vcl::MessageDlg("Conta Contábil " + texto + falta, vcl::mtInformation, vcl::mbOK);
    if (edit->CanFocus()) edit->SetFocus();
    throw rtl::EAbort();
  }
}

void TF_EmpresaDetalhePagamentoRecebimento::B_OKClick(rtl::TObject*) {
  validaContasInformadas();
  fechandoAposOK_ = true;
  Close();
}

void TF_EmpresaDetalhePagamentoRecebimento::FormClose(rtl::TObject*, vcl::TCloseAction&) {
  if (fechandoAposOK_) {
    fechandoAposOK_ = false;
    return;
  }
  validaContasInformadas();
}

}  // namespace company
