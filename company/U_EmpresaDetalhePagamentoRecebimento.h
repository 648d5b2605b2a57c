// The company's eight payment and receipt accounts ("Pagamentos/Recebimentos"): an OK-only
// dialog on the company record being edited. Each line shows its account's description, F3 or
// its button looks an account up, and the dialog does not close while a filled account does
// not exist or is inactive. It writes nothing itself: the values are saved with the company.
#pragma once

#include <array>
#include <string>

#include "C_Filter.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

namespace company {

class TF_EmpresaDetalhePagamentoRecebimento : public frame::TFilter {
  RTL_CLASS(TF_EmpresaDetalhePagamentoRecebimento, frame::TFilter)
 public:
  // DS_Empresa: the company list's data source, whose current row the dialog edits.
  TF_EmpresaDetalhePagamentoRecebimento(rtl::TComponent* AOwner, bde::TDataSource* DS_Empresa);
  ~TF_EmpresaDetalhePagamentoRecebimento() override;

  // One line of the dialog: its account column and the description column the list query
  // carries for it.
  struct TLinha {
    vcl::TLabel* Rotulo = nullptr;
    vcl::TDBEdit* Edit = nullptr;
    vcl::TSpeedButton* Botao = nullptr;
    vcl::TDBEdit* Descricao = nullptr;  // read-only, bold navy
    const char* Conta = nullptr;
    const char* ColunaDescricao = nullptr;
  };

  vcl::TGroupBox* GroupBox1 = nullptr;  // "Pagamentos"
  vcl::TGroupBox* GroupBox2 = nullptr;  // "Recebimentos"
  vcl::TDBEdit* DBEdit1 = nullptr;
  vcl::TDBEdit* DBEdit2 = nullptr;
  vcl::TDBEdit* DBEdit3 = nullptr;
  vcl::TDBEdit* DBEdit4 = nullptr;
  vcl::TDBEdit* DBEdit5 = nullptr;
  vcl::TDBEdit* DBEdit6 = nullptr;
  vcl::TDBEdit* DBEdit7 = nullptr;
  vcl::TDBEdit* DBEdit8 = nullptr;
  vcl::TSpeedButton* b_pgto_acres1 = nullptr;
  vcl::TSpeedButton* b_pgto_acres2 = nullptr;
  vcl::TSpeedButton* b_pgto_desc1 = nullptr;
  vcl::TSpeedButton* b_pgto_desc2 = nullptr;
  vcl::TSpeedButton* b_rec_acres1 = nullptr;
  vcl::TSpeedButton* b_rec_acres2 = nullptr;
  vcl::TSpeedButton* b_rec_desc1 = nullptr;
  vcl::TSpeedButton* b_rec_desc2 = nullptr;
  // The account check, prepared once: ATIVA of the company's own account :CONTA, else of its
  // head office's.
  bde::TQuery* Q_Conta = nullptr;

  // The eight lines in the order of the dialog, "Pagamentos" first.
  const std::array<TLinha, 8>& Linhas() const { return linhas_; }

  // The three handlers of a line; the sender tells the line.
  void DBEditExit(rtl::TObject* Sender);
  void DBEditKeyDown(rtl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift);
  void b_contaClick(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void B_OKClick(rtl::TObject* Sender);
  void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action);

  // From the last line to the first: an account that does not exist or is inactive gets its
  // information box, the focus and a silent abort. Every filled account passed: true.
  void validaContasInformadas();

 private:
  const TLinha* LinhaDe(rtl::TObject* Sender) const;
  void AtualizaDescricao(const TLinha& l);
  void Pesquisa(const TLinha& l);
  // The company whose accounts the lines name; Null for a company without a code yet.
  rtl::Variant Empresa() const;

  bde::TDataSource* fonte_;
  std::array<TLinha, 8> linhas_;
  bool fechandoAposOK_ = false;  // the close a passing OK starts is not checked again
};

extern TF_EmpresaDetalhePagamentoRecebimento* F_EmpresaDetalhePagamentoRecebimento;

}  // namespace company
