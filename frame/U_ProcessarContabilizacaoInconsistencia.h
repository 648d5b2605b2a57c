// The list of a failed accounting posting's inconsistencies, shown by the error window in
// place of the error. Its grid columns and printed report come with the grid and report layers;
// until then the rows are read through Q_Inconsistencia.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "vcl/Forms.h"

namespace frame {

class TF_ProcessarContabilizacaoInconsistencia : public vcl::TForm {
  RTL_CLASS(TF_ProcessarContabilizacaoInconsistencia, vcl::TForm)
 public:
  explicit TF_ProcessarContabilizacaoInconsistencia(rtl::TComponent* AOwner);

  bde::TQuery* Q_Inconsistencia = nullptr;
  bde::TDataSource* DS_Inconsistencia = nullptr;

  std::string sEmpresaContabil;  // the report header's company
  std::string sPeriodoContabil;  // the report header's period

 private:
  void FormCreate(rtl::TObject* Sender);
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace frame
