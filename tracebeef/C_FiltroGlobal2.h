// The filter dialog of Tovrine's list screens: a grid of criteria rows (connector, field,
// operator, one or two values) that becomes the WHERE part of the list's statement, after the
// marker lines. Every value the user types reaches the database as a bound parameter; the field
// is chosen from the list's own fields and written as a quoted name.
#pragma once

#include <string>
#include <vector>

#include "db/DB.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace bde {
class TQuery;
class TDataSource;
class TUpdateSQL;
}  // namespace bde
namespace vcl {
class TDBCtrlGrid;
class TDBComboBox;
class TDBEdit;
class TDBNavigator;
}  // namespace vcl

namespace tracebeef {

// The criteria table held in memory: a query over DUAL that returns no row and defines the five
// text columns CONECTOR (2), CAMPO (30), OPERADOR (15), VALOR1 (40) and VALOR2 (40), with cached
// updates whose update object only holds comments, so rows can be added, changed and deleted
// in the cache, which is never applied. The dialog's Q_Criterio and the list base's kept rows
// are both made this way.
void PreparaCriterio(bde::TQuery& query, bde::TUpdateSQL& update);
// Empties `destino` (closed and opened again) and appends each row of `origem`, field by
// position, from the first.
void CopiaCriterios(bde::TQuery& origem, bde::TQuery& destino);

class TF_FiltroGlobal2 : public vcl::TForm {
  RTL_CLASS(TF_FiltroGlobal2, vcl::TForm)
 public:
  explicit TF_FiltroGlobal2(rtl::TComponent* AOwner);

  // Shows the dialog on the list's main query; on OK, when the built statement passes its
  // test, rewrites and reopens MTable and sets OK. A faulty criterion is reported after the
  // dialog has closed, and MTable stays as it was.
  void Filtro(bde::TQuery* MTable);
  // True when the last Filtro applied a filter.
  bool OK = false;

  bde::TQuery* Q_Criterio = nullptr;
  bde::TUpdateSQL* Upd_Criterio = nullptr;
  bde::TDataSource* DS_Criterio = nullptr;
  bde::TQuery* QryTeste = nullptr;
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_OK = nullptr;
  vcl::TSpeedButton* B_Cancela = nullptr;
  vcl::TLabel* Label1 = nullptr;  // "Critério de Seleção"
  vcl::TLabel* Label2 = nullptr;  // "Campo"
  vcl::TLabel* Label3 = nullptr;  // "Operador"
  vcl::TLabel* Label4 = nullptr;  // "Valor"
  vcl::TDBNavigator* DBNavigator1 = nullptr;
  vcl::TDBCtrlGrid* DBCtrlGrid1 = nullptr;
  vcl::TDBComboBox* DBComboBox3 = nullptr;  // CONECTOR
  vcl::TDBComboBox* DBComboBox1 = nullptr;  // CAMPO
  vcl::TDBComboBox* DBComboBox2 = nullptr;  // OPERADOR
  vcl::TDBEdit* DBEdit1 = nullptr;          // VALOR1
  vcl::TDBEdit* DBEdit2 = nullptr;          // VALOR2

  void B_OK1Click(rtl::TObject* Sender);
  void B_Cancela1Click(rtl::TObject* Sender);
  void Q_CriterioAfterInsert(bde::TDataSet* DataSet);
  void DBComboBox2Change(rtl::TObject* Sender);
  void DBEdit1Click(rtl::TObject* Sender);
  void DBEdit2Click(rtl::TObject* Sender);

 private:
  // A parameter of the list's own statement as it stood when Filtro began.
  struct TValorParametro {
    std::string Nome;
    bde::TFieldType Tipo = bde::ftUnknown;
    rtl::Variant Valor;
  };
  // A placeholder of the criterion and the value bound to it.
  struct TValorCriterio {
    std::string Nome;
    bde::TFieldType Tipo = bde::ftString;
    rtl::Variant Valor;
  };
  struct TCondicao {
    std::vector<std::string> Linhas;
    std::vector<TValorCriterio> Valores;
  };
  // The WHERE lines of the criteria rows; raises EAbort after the invalid-date box, and
  // std::invalid_argument for a row that cannot make a condition.
  TCondicao MontaCondicao(bde::TQuery& MTable, const std::string& prefixo);
  void Vincula(bde::TQuery& q, const std::vector<TValorCriterio>& valores) const;

  std::vector<TValorParametro> ParametersValues;
  std::string CampoDefault;
};

}  // namespace tracebeef
