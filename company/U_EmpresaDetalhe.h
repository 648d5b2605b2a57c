// The company's detail screen: the detail base's tool bar, the header with the company code and
// its name, and the pages of the record's parameters, every data-aware control on the list's
// data source F_Empresa.DS_Empresa. The showing rebuilds which groups are switched on from the
// record; the check boxes switch them while the row is edited.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "C_DetailGrid2.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/CheckCPF.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxEdits.h"
#include "vcl/cxGrid.h"

namespace company {

class TF_EmpresaDetalhe : public frame::TF_DetailGrid2 {
  RTL_CLASS(TF_EmpresaDetalhe, frame::TF_DetailGrid2)
 public:
  // Needs F_Empresa: its data source is where every field binds.
  explicit TF_EmpresaDetalhe(rtl::TComponent* AOwner);
  // The application may free it before the list: the global must not outlive it.
  ~TF_EmpresaDetalhe() override;

  vcl::TPanel* Panel_Cabecalho = nullptr;
  vcl::TLabel* Label_Empresa = nullptr;
  vcl::TDBEdit* DBEdit_Empresa = nullptr;
  vcl::TLabel* Label_RazaoSocial = nullptr;
  vcl::TDBEdit* DBEdit_RazaoSocial = nullptr;

  vcl::TPageControl* PageControl1 = nullptr;

  // "Dados"
  vcl::TTabSheet* TabSheet1 = nullptr;
  vcl::TDBEdit* DBEdit8 = nullptr;  // CEP
  vcl::TSpeedButton* sbPesquisaCEP = nullptr;
  vcl::TDBEdit* DBEdit7 = nullptr;  // UF
  vcl::TSpeedButton* b_uf = nullptr;
  vcl::TDBEdit* DBEdit70 = nullptr;  // country
  vcl::TSpeedButton* b_pais = nullptr;
  vcl::TDBRadioGroup* DBRadioGroup1 = nullptr;
  vcl::TLabel* Label_CGC = nullptr;
  vcl::TcxDBMaskEdit* cxDBMaskEdit2 = nullptr;
  vcl::TDBEdit* DBEdit_InscricaoEstadual = nullptr;
  vcl::TDBEdit* DBEdit_CodigoEAN = nullptr;
  vcl::TDBEdit* DBEdit_InscricaoMunicipal = nullptr;
  vcl::TDBEdit* DBEdit_Sigla = nullptr;
  vcl::TDBLookupComboBox* DBLookupComboBox_RamoAtividade = nullptr;
  vcl::TDBLookupComboBox* DBLookupComboBox_RegimeTributario = nullptr;
  vcl::TcxDBDateEdit* cxDBDateEdit_DataRegistro = nullptr;
  vcl::TGroupBox* GroupBox_Logotipo = nullptr;
  vcl::TDBImage* DBImage1 = nullptr;

  // "Parâmetros Financeiros"
  vcl::TTabSheet* TabSheet2 = nullptr;
  vcl::TPageControl* pgParam = nullptr;
  vcl::TTabSheet* TabConta = nullptr;
  vcl::TDBEdit* DBEdit15 = nullptr;
  vcl::TSpeedButton* b_multa = nullptr;
  vcl::TDBEdit* DBEdit16 = nullptr;
  vcl::TSpeedButton* b_mora = nullptr;
  vcl::TDBEdit* DBEdit17 = nullptr;
  vcl::TSpeedButton* b_desconto = nullptr;
  vcl::TDBEdit* DBEdit18 = nullptr;
  vcl::TSpeedButton* b_abatimento = nullptr;
  vcl::TDBEdit* DBEdit19 = nullptr;
  vcl::TSpeedButton* b_despesa = nullptr;
  vcl::TDBEdit* DBEdit21 = nullptr;
  vcl::TSpeedButton* b_historico_pgto = nullptr;
  vcl::TDBEdit* DBEdit22 = nullptr;
  vcl::TSpeedButton* b_historico_rec = nullptr;
  vcl::TDBEdit* DBEdit23 = nullptr;
  vcl::TSpeedButton* b_indice = nullptr;
  vcl::TDBEdit* DBEdit58 = nullptr;  // bank
  vcl::TSpeedButton* SpeedButton1 = nullptr;
  vcl::TTabSheet* tbCobranca = nullptr;
  vcl::TPanel* Panel_Cobranca = nullptr;
  vcl::TPageControl* PGCredCob = nullptr;
  vcl::TTabSheet* TabSheet_CISP = nullptr;
  vcl::TTabSheet* TabSheet_SERASA = nullptr;
  vcl::TDBRadioGroup* DBRadioGroup_PeriodicidadeSerasa = nullptr;
  vcl::TDBLookupComboBox* DBLookupComboBox_PublicacaoSerasa = nullptr;
  vcl::TDBEdit* edtNaturezaOperacao = nullptr;
  vcl::TSpeedButton* btnNaturezaPEFIN = nullptr;

  // "Parâmetros Agrícolas"
  vcl::TTabSheet* TabSheet3 = nullptr;
  vcl::TDBComboBox* cmbTipoInspecao = nullptr;

  // "Parâmetros Vendas"
  vcl::TTabSheet* TabSheet4 = nullptr;
  vcl::TDBEdit* DBEdit28 = nullptr;
  vcl::TSpeedButton* b_fatura = nullptr;
  vcl::TDBEdit* DBEdit29 = nullptr;
  vcl::TSpeedButton* b_baixa = nullptr;
  vcl::TLabel* Label_EmpenhoFatura = nullptr;
  vcl::TDBEdit* DBEdit30 = nullptr;
  vcl::TSpeedButton* b_empenho = nullptr;
  vcl::TDBEdit* DBEdit31 = nullptr;
  vcl::TSpeedButton* b_dentro_estado = nullptr;
  vcl::TDBEdit* DBEdit32 = nullptr;
  vcl::TSpeedButton* b_fora_estado = nullptr;
  vcl::TDBEdit* DBEdit33 = nullptr;
  vcl::TSpeedButton* b_exportacao = nullptr;

  // "Parâmetros Materiais"
  vcl::TTabSheet* TabSheet5 = nullptr;

  // "Parâmetros Contábeis/Fiscais"
  vcl::TTabSheet* TabSheet6 = nullptr;
  vcl::TPageControl* pgcParametrosConFis = nullptr;
  vcl::TTabSheet* tabContabilidade = nullptr;
  vcl::TDBEdit* DBEdit36 = nullptr;
  vcl::TSpeedButton* b_inss = nullptr;
  vcl::TDBEdit* DBEdit37 = nullptr;
  vcl::TSpeedButton* b_pis = nullptr;
  vcl::TDBEdit* DBEdit38 = nullptr;
  vcl::TSpeedButton* b_irrf = nullptr;
  vcl::TDBEdit* DBEdit39 = nullptr;
  vcl::TSpeedButton* b_confins = nullptr;
  vcl::TDBEdit* DBEdit43 = nullptr;
  vcl::TSpeedButton* b_icms = nullptr;
  vcl::TDBEdit* DBEdit44 = nullptr;
  vcl::TSpeedButton* b_funrural = nullptr;
  vcl::TTabSheet* tabFiscal = nullptr;
  vcl::TPageControl* PageControl2 = nullptr;
  vcl::TTabSheet* TabSheet10 = nullptr;  // "Nova Gia"
  vcl::TGroupBox* GroupBox_CFOPSubstituido = nullptr;
  vcl::TTabSheet* TabSheet11 = nullptr;  // "Prosoft"
  vcl::TTabSheet* TabSheet9 = nullptr;   // "Registro Prestação Serviço"
  vcl::TDBEdit* DBEdit74 = nullptr;
  vcl::TSpeedButton* b_tipoImpostoISS = nullptr;
  vcl::TDBEdit* DBEdit75 = nullptr;
  vcl::TSpeedButton* b_tipoImpostoISSRetido = nullptr;
  vcl::TTabSheet* TabSheet12 = nullptr;  // "Fundersul"
  vcl::TDBCheckBox* AdrockDBCheckBox2 = nullptr;
  vcl::TDBEdit* DBEdit85 = nullptr;
  vcl::TSpeedButton* b_empresa = nullptr;
  vcl::TDBEdit* DBEdit84 = nullptr;
  vcl::TSpeedButton* B_Especie = nullptr;
  vcl::TDBEdit* DBEdit87 = nullptr;
  vcl::TSpeedButton* b_fornecedor = nullptr;
  vcl::TDBEdit* DBEdit83 = nullptr;
  vcl::TSpeedButton* b_contaContabil = nullptr;
  vcl::TDBEdit* DBEdit86 = nullptr;
  vcl::TSpeedButton* B_Objeto_Custo = nullptr;
  vcl::TDBEdit* DBEdit88 = nullptr;
  vcl::TSpeedButton* b_historico_ICMS = nullptr;
  vcl::TTabSheet* tbsPisCofins = nullptr;
  vcl::TcxDBRadioGroup* rdgIncidenciaTributaria = nullptr;
  vcl::TPanel* pnl_ajuste = nullptr;
  vcl::TGroupBox* gpbUtilizarMetodos = nullptr;
  vcl::TDBCheckBox* cbxUtilizarMetodos = nullptr;
  vcl::TDBEdit* edtAliquotaPisA = nullptr;
  vcl::TDBEdit* edtAliquotaCofinsA = nullptr;
  vcl::TDBEdit* edtAliquotaPisB = nullptr;
  vcl::TDBEdit* edtAliquotaCofinsB = nullptr;
  vcl::TDBEdit* edtAliquotaPisC = nullptr;
  vcl::TDBEdit* edtAliquotaCofinsC = nullptr;
  vcl::TGroupBox* gpbLancaAutomatico = nullptr;
  vcl::TDBCheckBox* cbxLancaAutomatico = nullptr;
  vcl::TDBLookupComboBox* cmbTipoCredito = nullptr;
  vcl::TDBLookupComboBox* cmbCodigoAjuste = nullptr;
  vcl::TDBEdit* edtMotivoAjusteMI = nullptr;
  vcl::TDBEdit* edtMotivoAjusteEX = nullptr;
  vcl::TDBEdit* edtAliquotaPisAut = nullptr;
  vcl::TDBEdit* edtAliquotaCofinsAut = nullptr;
  vcl::TTabSheet* TabSheet13 = nullptr;  // "EFD"
  vcl::TDBCheckBox* chkGeraBloco1400 = nullptr;
  vcl::TPageControl* PageControl3 = nullptr;
  vcl::TTabSheet* TbS_Registro1601 = nullptr;
  vcl::TDBCheckBox* chkRegistro1601 = nullptr;
  vcl::TDBCheckBox* DBCheckBox_MovManuais = nullptr;
  vcl::TDBCheckBox* DBCheckBox_MovReceber = nullptr;
  vcl::TDBCheckBox* DBCheckBox_MovContraPartida = nullptr;
  vcl::TDBCheckBox* DBCheckBox_MovExtrato = nullptr;
  vcl::TGroupBox* GroupBox_HistoricoBancario1601 = nullptr;
  vcl::TTabSheet* TbS_DiferencialAliquota = nullptr;
  vcl::TDBCheckBox* chkRegistroC197 = nullptr;
  vcl::TLabel* Label_DiferencialC197 = nullptr;
  vcl::TDBRadioGroup* DBR_DiferencialAliquotaC197 = nullptr;
  vcl::TDBCheckBox* chkRegistroD197 = nullptr;
  vcl::TLabel* Label_DiferencialD197 = nullptr;
  vcl::TDBRadioGroup* DBR_DiferencialAliquotaD197 = nullptr;
  vcl::TDBCheckBox* CkB_GeraAjusteDifalE110 = nullptr;
  vcl::TDBCheckBox* CkB_GeraOutrosCredDifalE110 = nullptr;
  vcl::TcxDBRadioGroup* RdG_OutrosCreditosDifal = nullptr;
  vcl::TDBCheckBox* CkB_GeraOutrosDebDifalE110 = nullptr;
  vcl::TDBCheckBox* CkB_GeraExtraApuracaoDifalE110 = nullptr;
  vcl::TTabSheet* TabS_PortariaCAT_66_2018 = nullptr;
  vcl::TDBCheckBox* CkB_GeraRegistroC197PortariaCAT = nullptr;
  vcl::TDBCheckBox* CkB_GeraRegistroD197PortariaCAT = nullptr;
  vcl::TDBEdit* Edit_CodigoAjusteIsentasPortairaCat66 = nullptr;
  vcl::TDBEdit* Edit_CodigoAjusteICMS_ST_Subistituido = nullptr;
  vcl::TTabSheet* tbsFundepec = nullptr;
  vcl::TTabSheet* TabSheet14 = nullptr;  // "Benefício Fiscal ICMS"
  vcl::TDBCheckBox* ckb_beneficioFiscal = nullptr;
  vcl::TPanel* pnlBeneficioFiscal = nullptr;
  // Sits in pnlBeneficioFiscal with the benefit list (EmpresaDetalheListas.cpp).
  vcl::TSpeedButton* btnAtualizacaoBeneficio = nullptr;

  // "Parâmetros Internet"
  vcl::TTabSheet* TabSheet7 = nullptr;
  vcl::TDBCheckBox* dbCheckServidorAutenticado = nullptr;
  vcl::TPanel* pnlAutenticacaoCompra = nullptr;
  vcl::TDBEdit* DBEdit_SenhaAutenticacao = nullptr;
  vcl::TPanel* pnlAutenticacaoFinanc = nullptr;
  vcl::TDBEdit* DBEdit_SenhaFinanc = nullptr;
  vcl::TPanel* pnlAutenticacaoFaturamento = nullptr;
  vcl::TDBEdit* DBEdit_SenhaFaturamento = nullptr;
  vcl::TLabel* Label_EmailPDV = nullptr;
  vcl::TDBEdit* DBEdit_EmailPDV = nullptr;
  vcl::TPanel* pnlEmailPontoDeVenda = nullptr;
  vcl::TDBCheckBox* DBCheckBox_GravarSenhaPDV = nullptr;
  vcl::TDBEdit* DBEdit_SenhaPDV = nullptr;
  vcl::TDBCheckBox* DBCheckBox2 = nullptr;  // "Utiliza Proxy"
  vcl::TDBEdit* DBEdit_Proxy = nullptr;
  vcl::TDBEdit* DBEdit_UsuarioSintegra = nullptr;
  vcl::TDBEdit* DBEdit_SenhaSintegra = nullptr;
  vcl::TDBEdit* DBEdit_Host = nullptr;

  // "Substituto Tributário"
  vcl::TTabSheet* TabSheet8 = nullptr;

  // The lists behind the lookup combo boxes, reopened at every showing.
  bde::TQuery* Q_Atividade = nullptr;
  bde::TDataSource* DS_Atividade = nullptr;
  bde::TQuery* Q_Regime_Tributario = nullptr;
  bde::TDataSource* DS_Regime_Tributario = nullptr;
  bde::TQuery* Q_FormaEscrituracao = nullptr;
  bde::TDataSource* DS_FormaEscrituracao = nullptr;
  bde::TQuery* Q_PublicacaoSerasa = nullptr;
  bde::TDataSource* DS_PublicacaoSerasa = nullptr;
  bde::TQuery* q_ajuste = nullptr;
  bde::TDataSource* ds_ajuste = nullptr;
  bde::TQuery* qryCodigoAjuste = nullptr;
  bde::TDataSource* dsCodigoAjuste = nullptr;
  bde::TQuery* qryTipoCredito = nullptr;
  bde::TDataSource* dsTipoCredito = nullptr;

  vcl::TOpenPictureDialog* LogoDialog = nullptr;

  void FormShow(rtl::TObject* Sender);
  void tabFiscalShow(rtl::TObject* Sender);
  void DBImage1DblClick(rtl::TObject* Sender);
  void DBRadioGroup1Click(rtl::TObject* Sender);
  void DBCheckBox2Click(rtl::TObject* Sender);
  void dbCheckServidorAutenticadoClick(rtl::TObject* Sender);
  void AdrockDBCheckBox2Click(rtl::TObject* Sender);
  void rdgIncidenciaTributariaClick(rtl::TObject* Sender);
  void cbxUtilizarMetodosClick(rtl::TObject* Sender);
  void cbxLancaAutomaticoClick(rtl::TObject* Sender);
  void chkRegistro1601Click(rtl::TObject* Sender);
  void chkRegistroC197Click(rtl::TObject* Sender);
  void chkRegistroD197Click(rtl::TObject* Sender);
  void CkB_GeraAjusteDifalE110Click(rtl::TObject* Sender);
  void CkB_GeraRegistroC197PortariaCATClick(rtl::TObject* Sender);
  void CkB_GeraRegistroD197PortariaCATClick(rtl::TObject* Sender);
  void ckb_beneficioFiscalClick(rtl::TObject* Sender);
  void DBEdit2Exit(rtl::TObject* Sender);

  // The switching routines, each with the state to apply.
  void habilitaCamposMetodos(bool Situacao);
  void habilitaCamposMetodosAut(bool Situacao);
  void HabilitaCamposRegistro1601(bool Situacao);
  void habilitaCamposDifalE110(bool Situacao);
  void habilitaCamposPortariaCat66();

  // The code fields and the field checks (EmpresaDetalheCodigos.cpp). Each code field's exit,
  // F3 and lookup button run one handler of all of them, driven by the field's row of one table.
  struct DescritorCodigo;

  // The Fundersul account of a number for the record's company.
  bde::TQuery* Q_ContaContabil = nullptr;
  // Reads the account, stores its id and fills or empties "Objeto Custo" and switches it.
  void verifica_conta_contabil(double conta);
  // Shows the named pages, outermost first, then focuses the named field when it can take it.
  void MostraCampo(std::initializer_list<const char*> abas, const char* campo);

  // The CPF and CNPJ check digits of the person's document.
  vcl::TCheckCPF* CheckCPF1 = nullptr;
  vcl::TCheckCGC* CheckCGC1 = nullptr;
  void DBEdit12Exit(rtl::TObject* Sender);  // CPF or CNPJ: advice only
  void DBEdit13Exit(rtl::TObject* Sender);  // state registration
  void DBEdit8Exit(rtl::TObject* Sender);   // postcode: advice only
  void DBEdit30Exit(rtl::TObject* Sender);  // invoicing commitment
  void DBEdit83Exit(rtl::TObject* Sender);  // Fundersul account
  void DBEdit86Exit(rtl::TObject* Sender);  // Fundersul cost object

  // The fiscal child lists (EmpresaDetalheListas.cpp).
  vcl::TSpeedButton* b_adiciona = nullptr;
  vcl::TSpeedButton* b_modifica = nullptr;
  vcl::TSpeedButton* b_exclui = nullptr;
  vcl::TDBGrid* DBGrid1 = nullptr;
  bde::TQuery* Q_Substituto = nullptr;
  bde::TUpdateSQL* Upd_Substituto = nullptr;
  bde::TDataSource* DS_Substituto = nullptr;
  vcl::TSpeedButton* btnInserirBeneficioFiscal = nullptr;
  vcl::TSpeedButton* btnAlterarBeneficioFiscal = nullptr;
  vcl::TSpeedButton* btnExcluirBeneficioFiscal = nullptr;
  vcl::TcxGrid* grdEmpresaCST = nullptr;
  vcl::TcxGridDBTableView* grdEmpresaCSTDBTb = nullptr;
  bde::TQuery* qryEmpresaCST = nullptr;
  bde::TUpdateSQL* udsEmpresaCST = nullptr;
  bde::TDataSource* dsEmpresaCST = nullptr;
  vcl::TSpeedButton* BtnInserirRegistro1601 = nullptr;
  vcl::TSpeedButton* BtnExcluirRegistro1601 = nullptr;
  vcl::TcxGrid* grdEmpresaHistoricoBancarioEfd = nullptr;
  vcl::TcxGridDBTableView* View_EmpresaHistoricoBancarioEfd = nullptr;
  bde::TQuery* Qr_HistoricoBancarioEFD = nullptr;
  bde::TUpdateSQL* Upd_HistoricoBancarioEFD = nullptr;
  bde::TDataSource* DS_HistoricoBancarioEFD = nullptr;
  vcl::TSpeedButton* Btn_InserirCFOPSubstituido = nullptr;
  vcl::TSpeedButton* Btn_ExcluirCFOPSubstituido = nullptr;
  vcl::TcxGrid* grdCFOPSubstituido = nullptr;
  vcl::TcxGridDBTableView* View_CFOPSubstituido = nullptr;
  bde::TQuery* Qr_CFOP_Substituido = nullptr;
  bde::TUpdateSQL* Upd_CFOP_Substituido = nullptr;
  bde::TDataSource* DS_CFOP_Substituido = nullptr;

  vcl::TSpeedButton* b_pgto_receb = nullptr;
  void b_pgto_recebClick(rtl::TObject* Sender);
  void b_adicionaClick(rtl::TObject* Sender);
  void b_modificaClick(rtl::TObject* Sender);
  void b_excluiClick(rtl::TObject* Sender);
  void Q_SubstitutoAfterInsert(bde::TDataSet* DataSet);
  void btnInserirBeneficioFiscalClick(rtl::TObject* Sender);
  void btnAlterarBeneficioFiscalClick(rtl::TObject* Sender);
  void btnExcluirBeneficioFiscalClick(rtl::TObject* Sender);
  void btnAtualizacaoBeneficioClick(rtl::TObject* Sender);
  void grdEmpresaCSTDBTbDblClick(rtl::TObject* Sender);
  void qryEmpresaCSTAfterInsert(bde::TDataSet* DataSet);
  void qryEmpresaCSTBeforePost(bde::TDataSet* DataSet);
  void BtnInserirRegistro1601Click(rtl::TObject* Sender);
  void BtnExcluirRegistro1601Click(rtl::TObject* Sender);
  void Qr_HistoricoBancarioEFDBeforeOpen(bde::TDataSet* DataSet);
  void Qr_HistoricoBancarioEFDAfterOpen(bde::TDataSet* DataSet);
  void Qr_HistoricoBancarioEFDAfterInsert(bde::TDataSet* DataSet);
  void Qr_HistoricoBancarioEFDAfterPost(bde::TDataSet* DataSet);
  void Btn_InserirCFOPSubstituidoClick(rtl::TObject* Sender);
  void Btn_ExcluirCFOPSubstituidoClick(rtl::TObject* Sender);
  void Qr_CFOP_SubstituidoBeforeOpen(bde::TDataSet* DataSet);
  void Qr_CFOP_SubstituidoAfterOpen(bde::TDataSet* DataSet);
  void Qr_CFOP_SubstituidoAfterInsert(bde::TDataSet* DataSet);
  void Qr_CFOP_SubstituidoAfterPost(bde::TDataSet* DataSet);
  // Shows the warning and aborts silently when the company has another row for the CST and
  // operation that rules this one out. The benefit-code wizard applies it to its corrections.
  static void validaBeneficioPorOperacao(const std::string& cst, const std::string& operacao,
                                         const rtl::Variant& id, const rtl::Variant& empresa);
  // Each child command as the rights, the lock, its switch and its list's rows allow.
  void HabilitaComandosFilhos();

 private:
  void CriaCodigos();  // after every control exists
  // The row of the code field with that edit; nullptr for none.
  static const DescritorCodigo* Descritor(std::string_view edit);
  void PreencheDescricao(const DescritorCodigo& c);
  void CodigoKeyDown(const DescritorCodigo& c, vcl::Word& Key);
  void CodigoClick(const DescritorCodigo& c);
  [[noreturn]] void Adverte(const std::string& mensagem, rtl::TObject* campo);
  bool Editando() const;
  // The CPF or CNPJ label and mask of the person type's item (none chosen: nothing changes).
  void AplicaTipoPessoa(int item);
  // "Gerar Título Pagar"'s state onto the Fundersul code fields; nothing is cleared.
  void AplicaTituloPagar(bool ligado);
  void AplicaProxy(bool ligado);
  void BindHandlers();
  void CriaListas();
  void CriaListasFiscais();
  // The three dialogs, owned by the application and released with this screen.
  void CriaDialogos();
  void LiberaDialogos();
  void NovoFilho(frame::TF_DetailGrid2& dialogo, bde::TQuery* lista);
  void AlteraFilho(frame::TF_DetailGrid2& dialogo, bde::TQuery* lista);
  void ExcluiFilho(frame::TF_DetailGrid2& dialogo, bde::TQuery* lista);
  void AposDialogo();
  bde::TQuery* EmpresaDosFilhos() const;
  std::int64_t CodigoEmpresa();
  void LigaEmpresa(bde::TQuery* lista, const char* parametro);
  void Reabre(bde::TQuery* lista);
  // Saves a company being edited before a child row refers to it; raises when that fails.
  void SalvaEmpresaPrimeiro();
  static void ExigeDireito(bool negado, const char* mensagem);
  void NovaLinha(bde::TDataSet* ds, const char* sequencia, const char* id);
  static void GravaJa(bde::TDataSet* ds);
  void AdicionaEscolhido(bde::TQuery* lista, const char* campo, const rtl::Variant& valor);
  void ExcluiEscolhido(bde::TQuery* lista);
  static rtl::Variant Pesquisa(const std::string& sql);
  // A code field: its edit on `campo`, its lookup button, and beside them the read-only
  // description on `descricao` (none when nullptr), on line `linha` of `pai` from `x`.
  void CampoCodigo(const char* pai, int x, int linha, vcl::TDBEdit*& edit, const char* nome,
                   const char* campo, vcl::TSpeedButton*& botao, const char* nomeBotao,
                   const char* descricao, int largura = 250);
  void MontaDados();
  void MontaFinanceiros();
  void MontaAgricolasVendasMateriais();
  void MontaContabeisFiscais();
  void MontaFiscal();
  void MontaPisCofins();
  void MontaEfd();
  void MontaInternet();
};

extern TF_EmpresaDetalhe* F_EmpresaDetalhe;

}  // namespace company
