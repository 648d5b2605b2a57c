#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_RotinasGerais.h"

namespace frame {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    rtl::TComponent* AOwner)
    : vcl::TForm(AOwner) {
  SetName("F_ProcessarContabilizacaoInconsistencia");
  SetCaption("Inconsistências Contábeis");
  SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize | vcl::biMaximize);
  SetClientWidth(760);
  SetClientHeight(420);
  Q_Inconsistencia = new bde::TQuery(this);
  Q_Inconsistencia->SetName("Q_Inconsistencia");
  Q_Inconsistencia->SetDatabaseName("Data_Base");
  for (const char* linha : {"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                            "  from vorna_fis.inconsistencia_contabilizacao i", "order by i.data,",
                            "         i.especie"})
    Q_Inconsistencia->SQL().Add(linha);
  DS_Inconsistencia = new bde::TDataSource(this);
  DS_Inconsistencia->SetName("DS_Inconsistencia");
  DS_Inconsistencia->SetDataSet(Q_Inconsistencia);
  OnCreate = [this](rtl::TObject* s) { FormCreate(s); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(rtl::TObject*) {
  Q_Inconsistencia->Open();
  sEmpresaContabil = BuscaNomeEmpresa(EmpresaAtual().ToDouble());
  const std::string inicio = rtl::DateToStr(DataHoraServidor());
  sPeriodoContabil = inicio + " a " + rtl::DateToStr(DataHoraServidor());
}

}  // namespace frame
