// The grid lookup dialog: the lookup of C_PesquisaGlobal2 with a caller-given first ordering,
// ROWID columns kept out of sight (yet returnable), a search button that needs a word, and a
// search finding exactly one row picking it at once.
#pragma once

#include <string>
#include <vector>

#include "C_Global_Form5.h"
#include "C_PesquisaGlobal2.h"
#include "vcl/Builder.h"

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

// The operators of this dialog's list, numbered from 1: not the order of C_PesquisaGlobal2's,
// the callers pass 3 for "Contendo".
inline constexpr const char* kOperadores5[] = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                               "<=",       ">",          ">=",       "<>"};

// What the grid lookup and the multi-select lookup build alike, into the dialog's members of
// these names and bound to its handlers of these names: the query and its data source, the tool
// bar (OK, cancel, a search button that needs a word, a hidden "&Tabela"), the search panel
// (the word, the column, the operator, the case options) and the dialog's pop-up menus.
template <class F>
void CriaControlesPesquisa5(F* f) {
  f->Query = vcl::Make<bde::TQuery>(f, "Query");
  f->Query->SetDatabaseName(kDataBase);
  f->DataSource1 = vcl::Make<bde::TDataSource>(f, "DataSource1");
  f->DataSource1->SetDataSet(f->Query);

  const TToolBarStrip strip = CreateToolBarStrip(f);
  f->Panel_ToolBar = strip.Panel_ToolBar;
  f->ToolBar1 = strip.ToolBar1;
  f->B_OK = CreateToolBarButton(f->ToolBar1, "B_OK", vcl::TButtonRole::Ok, "&OK", "",
                                vcl::Handler(f, &F::B_OKClick));
  f->B_Cancela = CreateToolBarButton(f->ToolBar1, "B_Cancela", vcl::TButtonRole::Cancel, "&Cancela",
                                     "", vcl::Handler(f, &F::B_CancelaClick));
  f->B_Localiza =
      CreateToolBarButton(f->ToolBar1, "B_Localiza", vcl::TButtonRole::Find, "&Localizar",
                          "Localiza um registro", vcl::Handler(f, &F::B_LocalizaClick));
  f->B_Localiza->SetEnabled(false);
  f->B_Tabela =
      CreateToolBarButton(f->ToolBar1, "B_Tabela", vcl::TButtonRole::Table, "&Tabela", "", {});
  f->B_Tabela->SetVisible(false);

  f->Panel1 = CriaPainelPesquisa(f, nullptr);

  f->PopupMenu2 = vcl::Make<vcl::TPopupMenu>(f, "PopupMenu2");
  f->Localizar2 =
      f->PopupMenu2->AddItem("Localizar2", "Localizar", vcl::ShortCut(vcl::VK_RETURN, 0),
                             vcl::Handler(f, &F::Localizar2Click));

  f->Word_Search = vcl::Make<vcl::TEdit>(f, f->Panel1, "Word_Search")
                       .Bounds(8, 6, 250, 21)
                       .TabStop(true)
                       .Popup(f->PopupMenu2);
  vcl::Bind(f->Word_Search->OnChange, f, &F::Word_SearchChange);

  auto combo = [f](const char* name, int left, int width) -> vcl::TComboBox* {
    return vcl::Make<vcl::TComboBox>(f, f->Panel1, name)
        .Set(&vcl::TComboBox::SetStyle, vcl::csDropDownList)
        .Bounds(left, 6, width, 21)
        .TabStop(true);
  };
  f->ComboBox1 = combo("ComboBox1", 264, 160);
  f->ComboBox2 = combo("ComboBox2", 430, 100);
  for (const char* op : kOperadores5) f->ComboBox2->Items().Add(op);

  const TOpcoesCaixa caixa = CriaOpcoesCaixa(f, f->Panel1);
  f->RadioMaiuscula = caixa.Maiuscula;
  f->RadioMinuscula = caixa.Minuscula;
  f->RadioIdentico = caixa.Identico;

  f->PopupMenu1 = vcl::Make<vcl::TPopupMenu>(f, "PopupMenu1");
  f->Localizar1 = f->PopupMenu1->AddItem("Localizar1", "&Localizar", vcl::ShortCut(vcl::VK_F3, 0),
                                         vcl::Handler(f, &F::Localizar1Click));
  f->OK1 = f->PopupMenu1->AddItem("OK1", "OK", vcl::ShortCut(vcl::VK_RETURN, 0),
                                  vcl::Handler(f, &F::OK1Click));
  f->Cancela1 = f->PopupMenu1->AddItem("Cancela1", "Cancela", vcl::ShortCut(vcl::VK_ESCAPE, 0),
                                       vcl::Handler(f, &F::Cancela1Click));
  f->SetPopupMenu(f->PopupMenu1);
}

}  // namespace frame
