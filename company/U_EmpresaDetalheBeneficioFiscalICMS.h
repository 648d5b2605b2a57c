// One ICMS benefit code of the company for a tax situation (CST) and an operation. The dialog
// edits the current row of the detail screen's benefit list through that list's data source;
// the detail base saves it in one transaction.
#pragma once

#include <memory>

#include "C_DetailGrid2.h"
#include "db/DataSource.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxEdits.h"

namespace company {

class TF_EmpresaDetalheBeneficioFiscalICMS : public frame::TF_DetailGrid2 {
  RTL_CLASS(TF_EmpresaDetalheBeneficioFiscalICMS, frame::TF_DetailGrid2)
 public:
  // dsEmpresaCST: the detail screen's data source on its benefit list.
  TF_EmpresaDetalheBeneficioFiscalICMS(rtl::TComponent* AOwner, bde::TDataSource* dsEmpresaCST);
  ~TF_EmpresaDetalheBeneficioFiscalICMS() override;

  vcl::TLabel* lblCSTICMS = nullptr;
  vcl::TDBEdit* edtCSTICMS = nullptr;  // CODIGO_SITUACAO_TRIBUTARIA
  vcl::TSpeedButton* b_CST = nullptr;
  vcl::TDBEdit* edtDescricaoCSTICMS = nullptr;  // the CST's description, read-only
  vcl::TLabel* lblCodigoBeneficio = nullptr;
  vcl::TDBEdit* edtCodigoBeneficio = nullptr;
  vcl::TLabel* lblOperacao = nullptr;
  // "Interna" = "I", "Interestadual" = "F", "Ambas" = "A"; with no item chosen it stands for
  // "A", and a row saved from the dialog that way is stored and checked as "A".
  vcl::TcxDBRadioGroup* RG_Operacao = nullptr;

  void FormShow(rtl::TObject* Sender);
  void edtCSTICMSExit(rtl::TObject* Sender);
  void edtCSTICMSKeyDown(rtl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift);
  void b_CSTClick(rtl::TObject* Sender);
  void RG_OperacaoClick(rtl::TObject* Sender);

 private:
  bool Editando() const;
  void OperacaoPadrao();
  bde::TDataSource* fonte_;
  std::unique_ptr<bde::TDataLink> operacaoPadrao_;
};

extern TF_EmpresaDetalheBeneficioFiscalICMS* F_EmpresaDetalheBeneficioFiscalICMS;

}  // namespace company
