// The filter builder of the list screens: the user composes a criterion from the list's fields,
// operator buttons and value prompts, and chooses fields to order by; the builder wraps the
// list's initial statement as an inline view with that condition and ordering, tests it against
// the database and hands it back.
//
// A value typed into a prompt never enters the text: the criterion shows a placeholder in its
// place and the value is kept beside it, bound when the statement runs. The criterion may be
// edited by hand, but it is checked first (CriterioFiltro.h): it stays one condition on the
// list's own fields.
#pragma once

#include <string>
#include <vector>

#include "db/DB.h"
#include "db/Query.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/StdLists.h"

namespace frame {

// A value the user entered for a placeholder of the filter criterion (or, in the builder's
// ParametersValues, a parameter of the list's statement).
struct TValorFiltro {
  std::string Nome;
  rtl::Variant Valor;
  bde::TFieldType Tipo = bde::ftUnknown;
  bool operator==(const TValorFiltro& o) const;
};

// The name of the next placeholder: "FILTRO_n", n above every such name in the criterion and
// its values, and none of the names the list's statement itself uses.
std::string ProximoMarcador(const std::string& criterio, const std::vector<TValorFiltro>& valores,
                            const std::vector<std::string>& nomesDaLista);

// The ordering text of the builder's entries ("A", "B desc"): comma-separated, an entry naming
// no field of `campos` left out; an ascending plain upper-case name unquoted, any other name
// quoted (unquoted it would fold to another), a descending one quoted and followed by " desc".
std::string TextoDaOrdenacao(const std::vector<std::string>& entradas,
                             const std::vector<std::string>& campos);

// The statement the builder tests (it fetches no row), the probe that runs the condition up to
// its first matching row (so a value the database cannot convert fails here, not in the list;
// empty without a condition) and the statement it hands back.
struct TComandosFiltro {
  std::string Teste;
  std::string Sonda;
  std::string Resultado;
};
TComandosFiltro MontaComandos(const std::string& sqlInicial, const std::string& criterio,
                              const std::string& condicaoExtra, const std::string& ordenacao);

class TF_FiltroGlobal : public vcl::TForm {
  RTL_CLASS(TF_FiltroGlobal, vcl::TForm)
 public:
  explicit TF_FiltroGlobal(rtl::TComponent* AOwner);

  bde::TQuery* MTable = nullptr;
  std::string SQL_MAINTABLE;
  std::string CONDICAO_EXTRA;  // SQL of the calling code, never checked as a user's text
  std::string StrWhere;
  std::vector<TValorFiltro> ValoresCriterio;
  std::string ResultCommand;
  std::vector<TValorFiltro> ParametersValues;
  int ParametersCount = 0;

  vcl::TPageControl* PageControl1 = nullptr;
  vcl::TTabSheet* TabSheet1 = nullptr;
  vcl::TTabSheet* TabSheet2 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TListBox* ListFieldWhere = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TMemo* MemoWhere = nullptr;
  vcl::TSpeedButton* SpeedButton1 = nullptr;
  vcl::TSpeedButton* SpeedButton2 = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TSpeedButton* SpeedButton3 = nullptr;
  vcl::TSpeedButton* SpeedButton4 = nullptr;
  vcl::TSpeedButton* SpeedButton5 = nullptr;
  vcl::TSpeedButton* SpeedButton6 = nullptr;
  vcl::TSpeedButton* SpeedButton7 = nullptr;
  vcl::TSpeedButton* SpeedButton8 = nullptr;
  vcl::TSpeedButton* SpeedButton9 = nullptr;
  vcl::TSpeedButton* SpeedButton10 = nullptr;
  vcl::TSpeedButton* SpeedButton11 = nullptr;
  vcl::TSpeedButton* SpeedButton12 = nullptr;
  vcl::TSpeedButton* SpeedButton13 = nullptr;
  vcl::TSpeedButton* SpeedButton14 = nullptr;
  vcl::TSpeedButton* SpeedButton15 = nullptr;
  vcl::TSpeedButton* SpeedButton16 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TListBox* ListFieldOrder = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TListBox* ListFieldOrderSelect = nullptr;
  vcl::TCheckBox* ckDesc = nullptr;
  vcl::TSpeedButton* B_adiciona = nullptr;
  vcl::TSpeedButton* B_Remove = nullptr;
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_OK = nullptr;
  vcl::TSpeedButton* B_Cancela = nullptr;
  bde::TQuery* Query1 = nullptr;

  // The statement to run: the built one after OK, the list's current one otherwise. Hidden, it
  // builds at once; a statement that fails its test ends the call silently.
  std::string Filtro(bde::TQuery* MainTable, bool Oculto);
  // Whether the last Filtro ended with OK.
  bool Confirmado() const { return confirmado_; }
  // The text a comparison or a pattern appends (empty when nothing is appended); the value
  // typed joins ValoresCriterio under the placeholder the text shows.
  std::string Expressao(const std::string& titulo, const std::string& operador);
  std::string ExpressaoLike(int opcao);

  void B_OKClick(rtl::TObject* Sender);
  void B_CancelaClick(rtl::TObject* Sender);
  void B_adicionaClick(rtl::TObject* Sender);
  void B_RemoveClick(rtl::TObject* Sender);
  void ListFieldOrderDblClick(rtl::TObject* Sender);
  void ListFieldOrderSelectDblClick(rtl::TObject* Sender);
  void ListFieldWhereDblClick(rtl::TObject* Sender);
  void SpeedButton1Click(rtl::TObject* Sender);
  void SpeedButton2Click(rtl::TObject* Sender);
  void SpeedButton12Click(rtl::TObject* Sender);

 private:
  vcl::TSpeedButton* Operador(const char* name, const char* caption, const char* hint, int left,
                              int top, rtl::TNotifyEvent click);
  void Acrescenta(const std::string& texto);
  // The field chosen in ListFieldWhere; empty when none is.
  std::string CampoEscolhido() const;
  // The prompt's text converted for the field's class and kept under a new placeholder;
  // returns the placeholder. A text that is no date on a date field stops with its box.
  std::string GuardaValor(const std::string& campo, const std::string& texto, bool comoTexto);
  std::vector<std::string> Campos() const;

  std::vector<TValorFiltro> valoresIniciais_;
  bool oculto_ = false;
  bool confirmado_ = false;
};

}  // namespace frame
