// The list of a failed accounting posting's inconsistencies, shown by the error window in
// place of the error, and its printed report ("&Imprime" prints straight to the printer).
#pragma once

#include <string>

#include "C_Form5.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "report/ppReport.h"
#include "vcl/ComCtrls.h"
#include "vcl/cxGrid.h"

namespace frame {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
  RTL_CLASS(TF_ProcessarContabilizacaoInconsistencia, TF_Single_Form5)
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(rtl::TComponent* AOwner);

  vcl::TToolButton* ToolButton1 = nullptr;
  vcl::TSpeedButton* B_Imprime = nullptr;
  bde::TQuery* Q_Inconsistencia = nullptr;
  bde::TDataSource* DS_Inconsistencia = nullptr;
  vcl::TcxGrid* cxGrid1 = nullptr;
  vcl::TcxGridDBTableView* cxGrid1DBTableView1 = nullptr;
  report::TppBDEPipeline* Q_Relatorio = nullptr;
  report::TppReport* Relatorio = nullptr;
  report::TppLabel* pplbEmpresa = nullptr;
  report::TppLabel* pplbPeriodo = nullptr;

  std::string sEmpresaContabil;  // the report header's company
  std::string sPeriodoContabil;  // the report header's period

  void FormCreate(rtl::TObject* Sender);
  void B_ImprimeClick(rtl::TObject* Sender);
  void RelatorioBeforePrint(report::TReport* Sender, bool& PrintReport);

 private:
  void CriaRelatorio();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace frame
