// The benefit-code correction wizard: fetches the state's reference table of ICMS benefit codes
// from the fiscal web service into VORNA_FIS.BENEFICIO_ICMS_WS, lists the CSTs the company
// lacks a code for and its codes that have expired, and writes the corrections the user picks
// into VORNA_FIS.EMPRESA_BENEFICIO_ICMS.
#pragma once

#include <string>

#include "C_Filter5.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "rest/REST.h"
#include "rtl/Variant.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxGrid.h"

namespace company {

class TF_EmpresaDetalheBeneficioFiscal : public frame::TFilter5 {
  RTL_CLASS(TF_EmpresaDetalheBeneficioFiscal, frame::TFilter5)
 public:
  explicit TF_EmpresaDetalheBeneficioFiscal(rtl::TComponent* AOwner);

  // The company worked on; zero takes the session's current company at load.
  double codigo_empresa = 0;

  bde::TQuery* q_Empresa = nullptr;
  bde::TDataSource* ds_Empresa = nullptr;
  bde::TQuery* Q_BeneficioFiscal_WS = nullptr;
  bde::TUpdateSQL* usq_BeneficioFiscal_WS = nullptr;
  bde::TQuery* Q_BeneficioFiscal_Divergente = nullptr;
  bde::TUpdateSQL* upd_BeneficioFiscal_Divergente = nullptr;
  bde::TDataSource* ds_BeneficioFiscal_Divergente = nullptr;

  rest::TRESTClient* RESTClient = nullptr;
  rest::TRESTRequest* RESTRequest = nullptr;
  rest::TRESTResponse* RESTResponse = nullptr;
  rest::THTTPBasicAuthenticator* HTTPBasicAuthenticator = nullptr;

  vcl::TSpeedButton* btnAtualizar = nullptr;
  vcl::TPanel* pnlDadosEmpresa = nullptr;
  vcl::TLabel* lblEmpresa = nullptr;
  vcl::TLabel* lblDescricaoEmpresa = nullptr;
  vcl::TLabel* lblUF = nullptr;
  vcl::TLabel* lblUFEmpresa = nullptr;
  vcl::TcxGrid* grdBeneficioFiscalDivergente = nullptr;
  vcl::TcxGridDBBandedTableView* grdBeneficioFiscalDivergenteDBTb = nullptr;
  vcl::TPanel* pnlRodape = nullptr;
  vcl::TProgressBar* ProgressBar1 = nullptr;
  vcl::TSpeedButton* b_SelecionarTodosEtqOV = nullptr;
  vcl::TSpeedButton* b_DesmarcarTodosEtqOv = nullptr;
  vcl::TSpeedButton* b_InverterSelecaoEtqOV = nullptr;
  vcl::TPanel* pnlAguarde = nullptr;

  // The load sequence and its parts.
  void carregaBeneficios();
  void abreDivergentes();
  void limpaBeneficios();
  // Status "OK" and the reply text when the request succeeded; otherwise the reply is empty.
  void buscaBeneficios(std::string& retorno, std::string& status);
  void importaBeneficiosJson(const std::string& retorno);
  static rtl::TDateTime textoParaDataHora(const std::string& texto);

  // The suggestion of the current list row.
  void pesquisaCodigoSugerido();
  std::string pesquisaBeneficio(const std::string& sql);
  std::string operacaoBeneficio(const std::string& codigo);
  void marcaRegistros(const std::string& modo);
  void aplicaCorrecao();

  void FormActivate(rtl::TObject* Sender);
  void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
  void SpeedButton1Click(rtl::TObject* Sender);
  void btnAtualizarClick(rtl::TObject* Sender);
  void b_SelecionarTodosEtqOVClick(rtl::TObject* Sender);
  void b_DesmarcarTodosEtqOvClick(rtl::TObject* Sender);
  void b_InverterSelecaoEtqOVClick(rtl::TObject* Sender);
  void Q_BeneficioFiscal_DivergenteBeforePost(bde::TDataSet* DataSet);
  void CodigoSugeridoButtonClick(rtl::TObject* Sender, int AButtonIndex);
  void grdBeneficioFiscalDivergenteDBTbCustomDrawCell(vcl::TcxGridDBTableView* Sender,
                                                      vcl::TcxViewInfo& AViewInfo, bool& ADone);

 private:
  // Commands off while a walk or an apply runs; what was enabled comes back after.
  class Ocupado;
  bool carregado_ = false;
  bool ocupado_ = false;
  std::string uf() const;
};

// "Interna" for I, "Interestadual" for F, "Ambas" for anything else (an empty operation too).
std::string DescricaoOperacao(const std::string& operacao);

}  // namespace company
