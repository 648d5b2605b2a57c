// The shared modal lookup dialog: a caller's listing in a grid, narrowed by a search panel and
// ordered by a title click, giving back one column of the row picked (Null when nothing was).
//
// The dialog wraps the caller's statement with the marker lines of SqlMarkers.h, so that a search
// or a title click replaces only its own part of the statement.
#pragma once

#include <string>
#include <vector>

#include "C_Global_Form5.h"
#include "SqlMarkers.h"
#include "U_RotinasGerais.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "rtl/Variant.h"
#include "vcl/Builder.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/StdLists.h"

namespace frame {

enum pgStyle { pgSingle, pgWordSearch };

// The comparison of a search line against the one bound parameter, and that parameter's value.
struct TPredicado {
  std::string Comparacao;  // "LIKE :Pesquisa", "= :Pesquisa", ...
  std::string Valor;
};
inline constexpr const char* kParametroPesquisa = "Pesquisa";
// What Predicado gives, for both lookup dialogs: the word is trimmed first; an operator that is
// none of the list's is refused.
TPredicado MontaPredicado(const std::string& operador, const std::string& valor);

// The case options of a search panel, as its radio buttons name them.
enum class TCaixa { Maiuscula, Minuscula, Identico };

// The search panel's WHERE line and the value to bind: the column named by its quoted field
// name, passed through the case function of the option; the word trimmed and never part of the
// SQL text. `fields` are the open query's field names: a column that is none of them is refused.
struct TFiltroPesquisa {
  std::string Linha;
  std::string Valor;
};
TFiltroPesquisa MontaFiltro(const std::vector<std::string>& fields, const std::string& column,
                            const std::string& operador, const std::string& word, TCaixa caixa);

// Closes a lookup's query however its call ends: the list is never left open between calls.
class TFechaAoFim {
 public:
  explicit TFechaAoFim(bde::TQuery& query) : query_(query) {}
  TFechaAoFim(const TFechaAoFim&) = delete;
  TFechaAoFim& operator=(const TFechaAoFim&) = delete;
  ~TFechaAoFim();

 private:
  bde::TQuery& query_;
};

// The field names of an open query, in column order.
std::vector<std::string> NomesDosCampos(const bde::TDataSet& ds);

// What a lookup gives back once OK ended it: column `resultField` (1-based) of the current row;
// Null when a failed search left the list closed or the list is empty.
rtl::Variant ValorEscolhido(const bde::TQuery& query, int resultField);

// The case option that the search panel's radio buttons choose ("&Maiúsculas" otherwise).
TCaixa CaixaEscolhida(const vcl::TRadioButton& minuscula, const vcl::TRadioButton& identico);

// A title click of a lookup grid: orders the wrapped statement by the column, which must be one
// of `fields` (the names this call's query opened with), and opens it again.
void OrdenaPeloTitulo(bde::TQuery& query, const std::vector<std::string>& fields,
                      const std::string& name);

// The controls both lookup dialogs build alike, owned by the dialog `form`.
// The search panel across the top, with `menu` as its pop-up menu when one is given.
vcl::TPanel* CriaPainelPesquisa(vcl::TForm* form, vcl::TPopupMenu* menu);
// The panel's three case options in a row under the search line, "&Maiúsculas" checked.
struct TOpcoesCaixa {
  vcl::TRadioButton* Maiuscula;
  vcl::TRadioButton* Minuscula;
  vcl::TRadioButton* Identico;
};
TOpcoesCaixa CriaOpcoesCaixa(vcl::TForm* form, vcl::TPanel* panel);
// The listing's grid filling the rest: read-only, with titles, lines and the dialog's menu.
vcl::TDBGrid* CriaGradePesquisa(vcl::TForm* form, bde::TDataSource* source, vcl::TPopupMenu* menu);

// What the word-search lookup and this one build alike, into the dialog's members of these
// names and bound to its handlers of these names: the query and its data source, the tool bar
// (OK, cancel, a hidden "&Tabela"), the search panel with its pop-up menu ("&Localizar" on
// Enter)...
template <class F>
void CriaTopoPesquisa2(F* f) {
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
  f->B_Tabela =
      CreateToolBarButton(f->ToolBar1, "B_Tabela", vcl::TButtonRole::Table, "&Tabela", "", {});
  f->B_Tabela->SetVisible(false);
  f->PopupMenu2 = vcl::Make<vcl::TPopupMenu>(f, "PopupMenu2");
  f->Localizar1 =
      f->PopupMenu2->AddItem("Localizar1", "&Localizar", vcl::ShortCut(vcl::VK_RETURN, 0),
                             vcl::Handler(f, &F::Localizar1Click));
  f->Panel1 = CriaPainelPesquisa(f, f->PopupMenu2);
}
// ...and the list's pop-up menu: "&Pesquisar" (F3), "OK" (Enter), "Cancela" (Esc).
template <class F>
void CriaMenuPesquisa2(F* f) {
  f->PopupMenu1 = vcl::Make<vcl::TPopupMenu>(f, "PopupMenu1");
  f->Pesquisar1 = f->PopupMenu1->AddItem("Pesquisar1", "&Pesquisar", vcl::ShortCut(vcl::VK_F3, 0),
                                         vcl::Handler(f, &F::Pesquisar1Click));
  f->OK1 = f->PopupMenu1->AddItem("OK1", "OK", vcl::ShortCut(vcl::VK_RETURN, 0),
                                  vcl::Handler(f, &F::OK1Click));
  f->Cancela1 = f->PopupMenu1->AddItem("Cancela1", "Cancela", vcl::ShortCut(vcl::VK_ESCAPE, 0),
                                       vcl::Handler(f, &F::Cancela1Click));
}

class TF_PesquisaGlobal2 : public vcl::TForm {
  RTL_CLASS(TF_PesquisaGlobal2, vcl::TForm)
 public:
  explicit TF_PesquisaGlobal2(rtl::TComponent* AOwner);

  // Shows the caller's listing and returns column `ResultField` (1-based) of the row picked;
  // Null on cancel, for an empty list, or when a failed search left the list closed.
  rtl::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                    pgStyle Style);
  // "Contendo", "Iniciado", "Finalizado" or a comparison operator, and the search word.
  TPredicado Predicado(const std::string& operador, const std::string& valor) const;

  bde::TQuery* Query = nullptr;
  bde::TDataSource* DataSource1 = nullptr;
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_OK = nullptr;
  vcl::TSpeedButton* B_Cancela = nullptr;
  vcl::TSpeedButton* B_Tabela = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TComboBox* ComboBox1 = nullptr;
  vcl::TComboBox* ComboBox2 = nullptr;
  vcl::TEdit* Word_Search = nullptr;
  vcl::TRadioButton* RadioMaiuscula = nullptr;
  vcl::TRadioButton* RadioMinuscula = nullptr;
  vcl::TRadioButton* RadioIdentico = nullptr;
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
  void DBGrid1KeyDown(rtl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift);
  void Word_SearchKeyDown(rtl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift);
  void DBGrid1TitleClick(vcl::TColumn* Column);
  void Pesquisar1Click(rtl::TObject* Sender);
  void OK1Click(rtl::TObject* Sender);
  void Cancela1Click(rtl::TObject* Sender);
  void Localizar1Click(rtl::TObject* Sender);

 private:
  TCaixa Caixa() const;
  // The field names of the statement this call opened: what a search or an ordering may name.
  std::vector<std::string> fields_;
};

}  // namespace frame
