// The base of Tovrine's list screens: its own main query, the list commands on a tool bar and in
// the popup menu switched by the user's rights and by whether the list has rows, the criteria
// filter TF_FiltroGlobal2 with the criteria kept between its uses, ordering by a clicked
// column, and a translator for the commands and the message boxes.
#pragma once

#include <functional>
#include <string>

#include "db/DB.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace bde {
class TQuery;
class TDataSource;
class TUpdateSQL;
}  // namespace bde
namespace lang {
class TsiLang;
}
namespace vcl {
class TColumn;
class TDBGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
}  // namespace vcl

namespace tracebeef {

class TF_EntryGrid5;
class TF_FiltroGlobal2;

// How "&Imprime" prints: Imprime gets the screen (its first grid reference that is set is the
// one to print) and the listing's title in the active language. It starts as the newer listing
// (TF_Listagem5) of that grid; a test may put its own in place, and nothing prints while none.
struct TEntryGrid5Hooks {
  std::function<void(TF_EntryGrid5& Tela, const std::string& Titulo)> Imprime;
};
TEntryGrid5Hooks& EntryGrid5Hooks();

class TF_EntryGrid5 : public vcl::TForm {
  RTL_CLASS(TF_EntryGrid5, vcl::TForm)
 public:
  explicit TF_EntryGrid5(rtl::TComponent* AOwner);
  ~TF_EntryGrid5() override;

  bde::TQuery* MainTable = nullptr;
  bde::TDataSource* DS_MainTable = nullptr;
  bde::TUpdateSQL* UPD_MainTable = nullptr;
  // The criteria rows of the last filter applied, from the screen's show to its close.
  bde::TQuery* Q_Criterio_Filtro2 = nullptr;
  bde::TUpdateSQL* Upd_Criterio = nullptr;
  lang::TsiLang* siLang_F_EntryGrid5 = nullptr;

  // What "&Imprime" prints: the first of them that is set.
  vcl::TDBGrid* Grid = nullptr;
  vcl::TcxGridDBTableView* cxGridTV = nullptr;
  vcl::TcxGridDBBandedTableView* cxGridBandTV = nullptr;

  vcl::TPanel* Template_Panel1 = nullptr;
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TToolButton* Template_Separator1 = nullptr;
  vcl::TSpeedButton* B_Novo = nullptr;
  vcl::TSpeedButton* B_Altera = nullptr;
  vcl::TSpeedButton* B_Exclui = nullptr;
  vcl::TToolButton* Template_Separator2 = nullptr;
  vcl::TSpeedButton* B_Localiza = nullptr;
  vcl::TSpeedButton* B_Pesquisa_Principal = nullptr;
  vcl::TSpeedButton* B_Filtro = nullptr;
  vcl::TSpeedButton* B_Print = nullptr;
  vcl::TToolButton* Template_Separator3 = nullptr;
  vcl::TSpeedButton* B_Sair = nullptr;
  vcl::TPopupMenu* PopupMenu1 = nullptr;
  vcl::TMenuItem* Novo1 = nullptr;
  vcl::TMenuItem* Altera1 = nullptr;
  vcl::TMenuItem* Exclui1 = nullptr;
  vcl::TMenuItem* N1 = nullptr;
  vcl::TMenuItem* Filtro1 = nullptr;
  vcl::TMenuItem* Imprime1 = nullptr;
  vcl::TMenuItem* N2 = nullptr;
  vcl::TMenuItem* Sair1 = nullptr;

  // Switches the commands by the rights and by whether MainTable has rows; a hidden button
  // keeps its state, and the menu items follow their buttons.
  void Ativa_Desativa_Botoes();
  // Orders the grid column's query by its field, ascending, after the marker lines.
  void CliqueTitulo(vcl::TColumn* Column);
  // Orders the view's query by the clicked column: descending when the view shows that column
  // sorted ascending, else ascending.
  void CliqueTituloCxGrid(vcl::TcxGridDBTableView* pGrid, vcl::TcxGridDBColumn* Column);

  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action);
  void FormDestroy(rtl::TObject* Sender);
  void FormKeyPress(rtl::TObject* Sender, char16_t& Key);
  void B_AlteraClick(rtl::TObject* Sender);
  void B_ExcluiClick(rtl::TObject* Sender);
  void B_LocalizaClick(rtl::TObject* Sender);
  void B_FiltroClick(rtl::TObject* Sender);
  void B_PrintClick(rtl::TObject* Sender);
  void B_SairClick(rtl::TObject* Sender);
  // Each runs its button's click, also while the button is disabled or hidden.
  void Novo1Click(rtl::TObject* Sender);
  void Altera1Click(rtl::TObject* Sender);
  void Exclui1Click(rtl::TObject* Sender);
  void Filtro1Click(rtl::TObject* Sender);
  void Imprime1Click(rtl::TObject* Sender);
  void Sair1Click(rtl::TObject* Sender);
  void MainTableAfterOpen(bde::TDataSet* DataSet);
  void MainTableAfterPost(bde::TDataSet* DataSet);
  void MainTableAfterDelete(bde::TDataSet* DataSet);

 protected:
  TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
  // The rights as read at the last show: true forbids.
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
};

}  // namespace tracebeef
