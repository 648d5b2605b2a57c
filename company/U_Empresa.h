// The company list: every company of the group in a grid, the company query that the detail
// screen and its dialogs edit, and the two configuration switches they consult.
#pragma once

#include <optional>
#include <string>

#include "C_EntryGrid2.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "rtl/Variant.h"
#include "vcl/DBGrids.h"

namespace company {

class TF_Empresa : public frame::TF_EntryGrid2 {
  RTL_CLASS(TF_Empresa, frame::TF_EntryGrid2)
 public:
  explicit TF_Empresa(rtl::TComponent* AOwner);
  ~TF_Empresa() override;

  vcl::TDBGrid* DBGrid1 = nullptr;
  bde::TQuery* Q_Empresa = nullptr;
  bde::TUpdateSQL* Upd_Empresa = nullptr;
  bde::TDataSource* DS_Empresa = nullptr;
  bde::TQuery* Q_ValidaConta = nullptr;

  // The configuration switches as read at the last showing; 1 is on.
  int plano_contas_unificado = 0;
  int utiliza_fundersul = 0;

  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void FormDestroy(rtl::TObject* Sender);
  void DBGrid1DblClick(rtl::TObject* Sender);
  void B_NovoClick(rtl::TObject* Sender);
  void B_AlteraClick(rtl::TObject* Sender);
  void B_ExcluiClick(rtl::TObject* Sender);
  void B_PrintClick(rtl::TObject* Sender);
  void Q_EmpresaAfterOpen(bde::TDataSet* DataSet);
  // The rules of a company record whichever screen changes it: a new company's defaults, the
  // two mail passwords deciphered while the row is edited, and the checks, stored ids, fix-ups
  // and enciphering before it is posted (a refusal shows its box and aborts silently).
  void Q_EmpresaAfterInsert(bde::TDataSet* DataSet);
  void Q_EmpresaAfterEdit(bde::TDataSet* DataSet);
  void Q_EmpresaBeforePost(bde::TDataSet* DataSet);

  // Whether the account number is an active leaf account of the current row's company or of a
  // company that has it as a branch. A database error passes to the caller.
  bool contaContabilAtiva(double conta);
  // The id of that account, the company's own before its head office's; Null when there is none.
  rtl::Variant IdContaContabilAtiva(double conta);

 private:
  // The mail passwords whose stored text the cipher refused at this opening: warned about once,
  // and written back as read unless another is typed.
  std::optional<std::string> senhaMantida_[2];
};

extern TF_Empresa* F_Empresa;

// A whole-number switch of the configuration, read now; empty or missing reads as 0 (off).
int ChaveConfiguracao(const char* coluna);

}  // namespace company
