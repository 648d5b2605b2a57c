// The grid lookup dialog: the lookup of C_PesquisaGlobal2 with a caller-given first ordering,
// ROWID columns kept out of sight (yet returnable), a search button that needs a word, and a
// search finding exactly one row picking it at once.
#pragma once

#include <string>
#include <vector>

#include "C_PesquisaGlobal2.h"

namespace frame {

// The style is C_PesquisaGlobal2's pgStyle (pgSingle, pgWordSearch): one namespace holds both
// units, so the type is shared rather than declared twice.

class TF_PesquisaGlobal5 : public vcl::TForm {
  RTL_CLASS(TF_PesquisaGlobal5, vcl::TForm)
 public:
  explicit TF_PesquisaGlobal5(rtl::TComponent* AOwner);

  // Shows the caller's listing, ordered by `OrderField` when one is given, and returns column
  // `ResultField` (1-based, a ROWID column counted) of the row picked; Null on cancel, for an
  // empty list, or when a failed search left the list closed.
  rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                    pgStyle Style, const std::string& OrderField);
  TPredicado Predicado(const std::string& operador, const std::string& valor) const;

  bde::TQuery* Query = nullptr;
  bde::TDataSource* DataSource1 = nullptr;
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_OK = nullptr;
  vcl::TSpeedButton* B_Cancela = nullptr;
  vcl::TSpeedButton* B_Localiza = nullptr;
  vcl::TSpeedButton* B_Tabela = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TEdit* Word_Search = nullptr;
  vcl::TComboBox* ComboBox1 = nullptr;
  vcl::TComboBox* ComboBox2 = nullptr;
  vcl::TRadioButton* RadioMaiuscula = nullptr;
  vcl::TRadioButton* RadioMinuscula = nullptr;
  vcl::TRadioButton* RadioIdentico = nullptr;
  vcl::TDBGrid* DBGrid1 = nullptr;
  vcl::TPopupMenu* PopupMenu1 = nullptr;
  vcl::TMenuItem* Localizar1 = nullptr;
  vcl::TMenuItem* OK1 = nullptr;
  vcl::TMenuItem* Cancela1 = nullptr;
  vcl::TPopupMenu* PopupMenu2 = nullptr;
  vcl::TMenuItem* Localizar2 = nullptr;

  void FormShow(rtl::TObject* Sender);
  void QueryAfterOpen(bde::TDataSet* DataSet);
  void B_LocalizaClick(rtl::TObject* Sender);
  void B_OKClick(rtl::TObject* Sender);
  void B_CancelaClick(rtl::TObject* Sender);
  void Word_SearchChange(rtl::TObject* Sender);
  void DBGrid1DblClick(rtl::TObject* Sender);
  void DBGrid1TitleClick(vcl::TColumn* Column);
  void Localizar1Click(rtl::TObject* Sender);
  void OK1Click(rtl::TObject* Sender);
  void Cancela1Click(rtl::TObject* Sender);
  void Localizar2Click(rtl::TObject* Sender);

 private:
  TCaixa Caixa() const;
  // The searchable field names of the statement this call opened (no ROWID).
  std::vector<std::string> fields_;
};

// True for a field name that reads "ROWID" in upper case.
bool IsRowIdName(const std::string& name);

}  // namespace frame
