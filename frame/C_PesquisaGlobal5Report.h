// The lookup for report parameters: a caller's listing in a grid, searched like the grid lookup,
// filtered by an active flag (active rows, inactive rows or both), and, in multi-selection mode,
// with a tick per row; it gives back the chosen values as a list of texts. The caller fills the
// form's parametrosPesquisa and calls Open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "C_PesquisaGlobal5.h"
#include "db/UpdateSQL.h"
#include "vcl/cxGrid.h"

namespace frame {

struct TParametrosPesquisa {
  std::string Sql;
  // Counted from 1 over the columns after SEL (in single selection simply the 1-based column).
  int ResultField = 1;
  // 1-based among the searchable columns (neither SEL nor the active-flag column).
  int DefaultField = 2;
  // This dialog's list: 1 "Iniciado", 2 "Finalizado", 3 "Contendo", 4 "=", ... 9 "<>".
  int DefaultOperator = 3;
  std::string nomeCampoAtivo;    // upper case; the column is 1 for an active row
  pgStyle Style = pgWordSearch;  // not read: the search panel always shows
  bool utilizaMultiplasSelecao = false;
};

// The grid holds eleven columns: the tick (0), nine for the statement's columns (1 to 9) and the
// invisible active flag (10).
inline constexpr int kColunasDaGrade = 11;
inline constexpr int kColunaAtivo = 10;

// How the statement's fields meet the grid's columns.
struct TColunasPesquisa {
  std::vector<int> Campo;                 // per grid column, the field shown there; -1 for none
  std::vector<bool> Visivel;              // per grid column
  std::vector<std::string> Pesquisaveis;  // the search box's names
  int CampoResultado = -1;                // the field ResultField names
  int CampoAtivo = -1;                    // the active-flag field; -1 without one
  int CampoSel = -1;                      // the tick's field in multi-selection mode
  bool Estica = false;                    // few enough names for the columns to fill the width
};
// Throws rtl::Exception for a statement the grid cannot show: more columns than it holds, multi
// selection without SEL first, a ResultField outside the columns, an active-flag column that is
// no field of the statement.
TColunasPesquisa CalculaColunas(const std::vector<std::string>& campos, bool multipla,
                                const std::string& nomeCampoAtivo, int resultField);

class TF_PesquisaGlobal5Report : public vcl::TForm {
  RTL_CLASS(TF_PesquisaGlobal5Report, vcl::TForm)
 public:
  explicit TF_PesquisaGlobal5Report(rtl::TComponent* AOwner);

  TParametrosPesquisa parametrosPesquisa;

  // The chosen values (the caller owns the list); none on cancel or when Open failed, which
  // the error window then reports. The parameters are reset either way.
  std::unique_ptr<rtl::TStringList> Open();
  TPredicado Predicado(const std::string& operador, const std::string& valor) const;

  bde::TQuery* Query = nullptr;
  bde::TUpdateSQL* UPD_Query = nullptr;
  bde::TDataSource* DataSource1 = nullptr;
  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_OK = nullptr;
  vcl::TSpeedButton* B_Cancela = nullptr;
  vcl::TSpeedButton* B_Localiza = nullptr;
  vcl::TSpeedButton* B_Tabela = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TComboBox* ComboBox1 = nullptr;
  vcl::TComboBox* ComboBox2 = nullptr;
  vcl::TEdit* Word_Search = nullptr;
  vcl::TRadioButton* RadioMaiuscula = nullptr;
  vcl::TRadioButton* RadioMinuscula = nullptr;
  vcl::TRadioButton* RadioIdentico = nullptr;
  vcl::TPanel* pnlAtivo = nullptr;
  vcl::TCheckBox* chkAtivos = nullptr;
  vcl::TCheckBox* chkInativos = nullptr;
  vcl::TPanel* pnlMultiplasSelecao = nullptr;
  vcl::TSpeedButton* b_SelecionarTodos = nullptr;
  vcl::TSpeedButton* b_DesmarcarTodos = nullptr;
  vcl::TSpeedButton* b_InverterSelecao = nullptr;
  vcl::TcxGrid* cxGrid1 = nullptr;
  vcl::TcxGridDBTableView* cxGrid1DBTableView1 = nullptr;
  std::vector<vcl::TcxGridDBColumn*>
      Colunas;  // grdColunSelecionado, Column2 ... Column10, grdAtivo
  vcl::TcxGridDBColumn* grdColunSelecionado = nullptr;
  vcl::TcxGridDBColumn* grdAtivo = nullptr;
  vcl::TPopupMenu* PopupMenu1 = nullptr;
  vcl::TMenuItem* Localizar1 = nullptr;
  vcl::TMenuItem* OK1 = nullptr;
  vcl::TMenuItem* Cancela1 = nullptr;
  vcl::TPopupMenu* PopupMenu2 = nullptr;
  vcl::TMenuItem* Localizar2 = nullptr;

  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
  void B_LocalizaClick(rtl::TObject* Sender);
  void B_OKClick(rtl::TObject* Sender);
  void B_CancelaClick(rtl::TObject* Sender);
  void Word_SearchChange(rtl::TObject* Sender);
  void chkAtivosClick(rtl::TObject* Sender);
  void chkInativosClick(rtl::TObject* Sender);
  void b_SelecionarTodosClick(rtl::TObject* Sender);
  void b_DesmarcarTodosClick(rtl::TObject* Sender);
  void b_InverterSelecaoClick(rtl::TObject* Sender);
  void cxGrid1DBTableView1DblClick(rtl::TObject* Sender);
  void cxGrid1DBTableView1CustomDrawCell(vcl::TcxGridDBTableView* Sender,
                                         vcl::TcxViewInfo& AViewInfo, bool& ADone);
  void Localizar1Click(rtl::TObject* Sender);
  void OK1Click(rtl::TObject* Sender);
  void Cancela1Click(rtl::TObject* Sender);
  void Localizar2Click(rtl::TObject* Sender);

 private:
  void AbreConsulta();
  void LimpaParametros();
  // Sets SEL on every row: 1, 0, or the opposite of what it holds (-1).
  void Marca(int valor);
  std::unique_ptr<rtl::TStringList> Resultado();
  TCaixa Caixa() const;
  TColunasPesquisa colunas_;
  std::string campoAtivo_;    // the active-flag field's name, as the statement gives it
  bool reiniciando_ = false;  // the active-flag boxes are being reset: their clicks search not
};

}  // namespace frame
