// One tax-substitute registration of the company: a state (UF) other than the company's, with
// the company's state registration there, one per state. The dialog edits the current row of
// the detail screen's substitute list through that list's data source; the detail base saves
// it in one transaction.
#pragma once

#include <string>

#include "C_DetailGrid2.h"
#include "db/DataSource.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

namespace company {

class TF_EmpresaDetalheSubstitutoTributario : public frame::TF_DetailGrid2 {
  RTL_CLASS(TF_EmpresaDetalheSubstitutoTributario, frame::TF_DetailGrid2)
 public:
  // DS_Substituto: the detail screen's data source on its substitute list.
  TF_EmpresaDetalheSubstitutoTributario(rtl::TComponent* AOwner, bde::TDataSource* DS_Substituto);
  ~TF_EmpresaDetalheSubstitutoTributario() override;

  vcl::TLabel* Label1 = nullptr;
  vcl::TDBEdit* DBEdit1 = nullptr;  // UF
  vcl::TSpeedButton* b_uf = nullptr;
  vcl::TDBEdit* DBText1 = nullptr;  // the state's name, read-only
  vcl::TLabel* Label2 = nullptr;
  vcl::TDBEdit* DBEdit2 = nullptr;  // INSCRICAO_ESTADUAL

  void FormShow(rtl::TObject* Sender);
  void DBEdit1Exit(rtl::TObject* Sender);
  void DBEdit1KeyDown(rtl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift);
  void b_ufClick(rtl::TObject* Sender);
  void DBEdit2Exit(rtl::TObject* Sender);

 private:
  bde::TDataSource* fonte_;
};

extern TF_EmpresaDetalheSubstitutoTributario* F_EmpresaDetalheSubstitutoTributario;

// What refuses a substitute row of the company whose own UF is `ufEmpresa`, "" when it may be
// saved: an empty UF or one not in VORNA_MAT.ESTADO, the company's own UF (compared in capitals),
// or a UF another row of the company already has. The row's UF, CODIGO_EMPRESA and
// ID_SUBSTITUTO_TRIBUTARIO are read from `substituto`; the other rows from the database.
std::string MensagemSubstituto(bde::TDataSet& substituto, const std::string& ufEmpresa);
// The before-post check of the substitute list: MensagemSubstituto's text in a warning box, then
// a silent abort, so the post stops and the dialog stays open on the row.
void ValidaSubstituto(bde::TDataSet& substituto, const std::string& ufEmpresa);

}  // namespace company
