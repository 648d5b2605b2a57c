// The older word-search lookup: the caller puts its own statement, with a parameter WordSearch,
// into the dialog's query; the dialog fills the parameter from a typed word and a match mode,
// and gives back one column of the row picked and, on request, every column of it.
//
// The unit also holds OrdenaPorColuna, which orders a query-backed data grid by a clicked title,
// toggling between ascending and descending.
#pragma once

#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace frame {

// How OrdenaPorColuna splits a statement at its top level (outside parentheses, literals,
// quoted names and comments): the head before WHERE, the filter after it, the old ordering
// after ORDER BY. Throws rtl::Exception when the split is not plain (an ORDER BY before the
// WHERE, a set operator).
struct TPartesDoComando {
  std::string Cabeca;
  std::string Filtro;
  std::string Ordem;
};
TPartesDoComando DivideComando(const std::string& sql);
// The statement ordered by `campo` (a field name): the head, the filter, and the ordering on a
// line of its own, descending when `sql` is ordered by that field ascending, else ascending.
std::string OrdenaComando(const std::string& sql, const std::string& campo);

// Orders the grid's query by the clicked column. A statement that cannot be ordered or fails to
// open: "Erro no filtro!", the previous statement back, and a silent end.
void OrdenaPorColuna(vcl::TDBGrid* Grid, vcl::TColumn* Column);

class TF_PesquisaGlobal : public vcl::TForm {
  RTL_CLASS(TF_PesquisaGlobal, vcl::TForm)
 public:
  explicit TF_PesquisaGlobal(rtl::TComponent* AOwner);

  int ResultField = 1;      // the 1-based column Open returns
  bool WordSearch = false;  // show the search panel and fill the parameter

  // Column ResultField of the row picked, every column of which GetResults then gives; Null on
  // cancel or for an empty list (the stored row stays as it was).
  rtl::Variant Open();
  // The index-th (from 1) value of the row stored by the last OK; Null outside it.
  rtl::Variant GetResults(int index) const;

  bde::TQuery* Query = nullptr;
  bde::TDataSource* DataSource1 = nullptr;
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_OK = nullptr;
  vcl::TSpeedButton* B_Cancela = nullptr;
  vcl::TSpeedButton* B_Tabela = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TEdit* Word_Search = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TRadioButton* RadioButton1 = nullptr;
  vcl::TRadioButton* RadioButton2 = nullptr;
  vcl::TRadioButton* RadioButton3 = nullptr;
  vcl::TSpeedButton* B_Pesquisa = nullptr;
  vcl::TDBGrid* DBGrid1 = nullptr;
  vcl::TPopupMenu* PopupMenu1 = nullptr;
  vcl::TMenuItem* Pesquisar1 = nullptr;
  vcl::TMenuItem* OK1 = nullptr;
  vcl::TMenuItem* Cancela1 = nullptr;
  vcl::TPopupMenu* PopupMenu2 = nullptr;
  vcl::TMenuItem* Localizar1 = nullptr;

  void FormShow(rtl::TObject* Sender);
  void B_PesquisaClick(rtl::TObject* Sender);
  void B_OKClick(rtl::TObject* Sender);
  void B_CancelaClick(rtl::TObject* Sender);
  void DBGrid1DblClick(rtl::TObject* Sender);
  void Pesquisar1Click(rtl::TObject* Sender);
  void OK1Click(rtl::TObject* Sender);
  void Cancela1Click(rtl::TObject* Sender);
  void Localizar1Click(rtl::TObject* Sender);

 private:
  void PreencheParametro();
  std::vector<rtl::Variant> Results;
};

}  // namespace frame
