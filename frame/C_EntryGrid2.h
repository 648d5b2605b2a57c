// The base of the list screens: the main query in a grid, the rights switching the commands, the
// ordering by a clicked title, the filter and print commands, and the re-reading of one row.
// The subclass brings the grid, the main query with its update object and the handlers of
// "&Novo", "&Altera" and "&Exclui".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "C_FiltroGlobal.h"
#include "db/DB.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace bde {
class TQuery;
}
namespace vcl {
class TColumn;
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
}  // namespace vcl

namespace frame {

// The user's rights of the host's session: a value of 1 forbids, anything else (or none) allows.
struct TDireitos {
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
};
// Reads them on "Data_Base" with a query of its own, freed also when reading fails.
TDireitos LeDireitos();

class TF_EntryGrid2 : public vcl::TForm {
  RTL_CLASS(TF_EntryGrid2, vcl::TForm)
 public:
  explicit TF_EntryGrid2(rtl::TComponent* AOwner);
  // OnDestroy runs while the subclass's query (owned by the form) still exists.
  ~TF_EntryGrid2() override;

  bde::TQuery* MainTable = nullptr;
  bde::TQuery* MainTableFiltro = nullptr;
  std::string SQL_INICIAL_Filtro;
  std::string ULTIMO_CRITERIO_Filtro;
  std::vector<TValorFiltro> ULTIMOS_VALORES_Filtro;
  std::string ULTIMO_ORDER_BY_Filtro;
  std::string ULTIMA_CONDICAO_EXTRA;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  vcl::TDBGrid* Grid = nullptr;
  vcl::TcxGridDBTableView* cxGridTV = nullptr;
  vcl::TcxGridDBBandedTableView* cxGridBandTV = nullptr;

  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_Novo = nullptr;
  vcl::TSpeedButton* B_Altera = nullptr;
  vcl::TSpeedButton* B_Exclui = nullptr;
  vcl::TToolButton* ToolButton1 = nullptr;
  vcl::TSpeedButton* B_Filtro = nullptr;
  vcl::TSpeedButton* B_Print = nullptr;
  vcl::TToolButton* ToolButton2 = nullptr;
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
  vcl::TMenuItem* N3 = nullptr;
  vcl::TMenuItem* Permisses1 = nullptr;

  void SetMaintableFiltro(bde::TQuery* Query) { MainTableFiltro = Query; }
  std::string GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
  std::string GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
  // The last filter again with Condicao (SQL of the calling code, never a user's text).
  void AplicaFiltro(const std::string& Condicao);
  // Re-reads the current row of MainTable through its unique key column (a name given by the
  // calling code) and leaves it with the database's values and nothing pending.
  void AtualizaValueFields(const std::string& pChaveUnica);

  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void FormDestroy(rtl::TObject* Sender);
  void FormKeyPress(rtl::TObject* Sender, char16_t& Key);
  // Empty hooks: the subclass's own handlers call them first.
  void B_AlteraClick(rtl::TObject* Sender);
  void B_ExcluiClick(rtl::TObject* Sender);
  void B_FiltroClick(rtl::TObject* Sender);
  void B_PrintClick(rtl::TObject* Sender);
  void B_SairClick(rtl::TObject* Sender);
  // Each runs its button's click, also while the button is disabled.
  void Novo1Click(rtl::TObject* Sender);
  void Altera1Click(rtl::TObject* Sender);
  void Exclui1Click(rtl::TObject* Sender);
  void Filtro1Click(rtl::TObject* Sender);
  void Imprime1Click(rtl::TObject* Sender);
  void Sair1Click(rtl::TObject* Sender);
  // Orders the column's query by its field; the subclass binds it to its grid's title click.
  static void OnCliqueTitulo(vcl::TColumn* Column);

 private:
  // The filter builder on MainTableFiltro: shown without a condition, hidden with the calling
  // code's condition.
  void Filtra(const std::optional<std::string>& Condicao);
};

}  // namespace frame
