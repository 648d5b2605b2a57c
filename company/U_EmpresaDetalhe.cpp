#include "U_EmpresaDetalhe.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <cstdint>
#include <filesystem>
#include <string>

#include "U_Empresa.h"
#include "U_RotinasGerais.h"
#include "U_RotinasGeraisControles.h"
#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"

#include "vcl/Builder.h"

namespace company {

TF_EmpresaDetalhe* F_EmpresaDetalhe = nullptr;

namespace {

using vcl::Kind;
using vcl::TDBCheckBox;
using vcl::TDBEdit;
using vcl::TGroupBox;
using vcl::TLabel;
using vcl::TPanel;
using vcl::TTabSheet;

// Every check box of the screen stores the flag columns' 1 and 0.
constexpr const char* kFlag = "1|0";

// The two columns of a page: a label and its field on each line.
constexpr int kRotuloA = 8, kCampoA = 150, kRotuloB = 430, kCampoB = 610;
constexpr int Linha(int n) {
  return 10 + 26 * n;
}
constexpr vcl::Place Campo(int x, int linha, int largura) {
  return {x, Linha(linha), largura, 21};
}
constexpr vcl::Place Rotulo(int x, int linha) {
  return {x, Linha(linha) + 3, 120, 16};
}

// A code field of a column of code fields: its edit, its button and its description column.
struct Conta {
  TDBEdit*& edit;
  const char* nome;
  const char* campo;
  vcl::TSpeedButton*& botao;
  const char* nomeBotao;
  const char* descricao;
};

void Lista(vcl::TDBLookupComboBox* combo, bde::TDataSource* lista, const char* chave,
           const char* mostra) {
  vcl::Maker<vcl::TDBLookupComboBox>(combo).Lookup(lista, chave, mostra);
}

}  // namespace

TF_EmpresaDetalhe::TF_EmpresaDetalhe(rtl::TComponent* AOwner) : frame::TF_DetailGrid2(AOwner) {
  if (!F_Empresa) throw rtl::Exception("A lista de empresas precisa estar aberta.");
  SetName("F_EmpresaDetalhe");
  SetCaption("Detalhes da Empresa");
  SetClientWidth(980);
  SetClientHeight(640);
  CriaListas();
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {Panel_Cabecalho, "Panel_Cabecalho", "", vcl::Aligned(vcl::alTop, 52)},
          {Label_Empresa, "Label_Empresa", "Panel_Cabecalho", {8, 6, 120, 16}, "Empresa"},
          {DBEdit_Empresa, "DBEdit_Empresa", "Panel_Cabecalho", {8, 24, 60, 21}, "", "CODIGO_EMPRESA"},
          {Label_RazaoSocial, "Label_RazaoSocial", "Panel_Cabecalho", {76, 6, 120, 16}, "Razão Social"},
          {DBEdit_RazaoSocial, "DBEdit_RazaoSocial", "Panel_Cabecalho", {76, 24, 400, 21}, "", "RAZAO_SOCIAL"},
          {PageControl1, "PageControl1", "", vcl::Aligned(vcl::alClient)},
          {TabSheet1, "TabSheet1", "PageControl1", {}, "Dados"},
          {TabSheet2, "TabSheet2", "PageControl1", {}, "Parâmetros Financeiros"},
          {TabSheet3, "TabSheet3", "PageControl1", {}, "Parâmetros Agrícolas"},
          {TabSheet4, "TabSheet4", "PageControl1", {}, "Parâmetros Vendas"},
          {TabSheet5, "TabSheet5", "PageControl1", {}, "Parâmetros Materiais"},
          {TabSheet6, "TabSheet6", "PageControl1", {}, "Parâmetros Contábeis/Fiscais"},
          {TabSheet7, "TabSheet7", "PageControl1", {}, "Parâmetros Internet"},
          {TabSheet8, "TabSheet8", "PageControl1", {}, "Substituto Tributário"},
      });
  // clang-format on
  PageControl1->SetMultiLine(true);  // every page's tab in view
  MontaDados();
  MontaFinanceiros();
  MontaAgricolasVendasMateriais();
  MontaContabeisFiscais();
  MontaFiscal();
  MontaPisCofins();
  MontaEfd();
  MontaInternet();
  LogoDialog = vcl::Make<vcl::TOpenPictureDialog>(this, "LogoDialog");
  BindHandlers();
  vcl::Bind(OnShow, this, &TF_EmpresaDetalhe::FormShow);
  CriaCodigos();
  CriaListasFiscais();
  CriaDialogos();
}

TF_EmpresaDetalhe::~TF_EmpresaDetalhe() {
  LiberaDialogos();
  if (F_EmpresaDetalhe == this) F_EmpresaDetalhe = nullptr;
}

void TF_EmpresaDetalhe::CriaListas() {
  const auto lista = [this](bde::TQuery*& q, const char* nome, bde::TDataSource*& ds,
                            const char* nomeDs, std::initializer_list<const char*> sql) {
    q = vcl::Make<bde::TQuery>(this, nome);
    q->SetDatabaseName(frame::kDataBase);
    for (const char* linha : sql) q->SQL().Add(linha);
    ds = vcl::Make<bde::TDataSource>(this, nomeDs);
    ds->SetDataSet(q);
  };
  // The fixed lists keep the order they are written in: a plain UNION would sort them.
  lista(Q_Atividade, "Q_Atividade", DS_Atividade, "DS_Atividade",
        {"SELECT SIGLA, DESCRICAO FROM (",
         "  SELECT 1 ORDEM, 'AGRI' SIGLA, 'AGRICOLA' DESCRICAO FROM DUAL UNION ALL",
         "  SELECT 2, 'ESCO', 'ESCOLA' FROM DUAL UNION ALL",
         "  SELECT 3, 'FRIG', 'FRIGORIFICO' FROM DUAL UNION ALL",
         "  SELECT 4, 'USIN', 'USINA' FROM DUAL UNION ALL",
         "  SELECT 5, 'SOAP', 'SABAO' FROM DUAL UNION ALL",
         "  SELECT 6, 'OUTR', 'OUTROS' FROM DUAL UNION ALL",
         "  SELECT 7, 'TRAN', 'TRANSPORTADORA' FROM DUAL)", " ORDER BY ORDEM"});
  lista(Q_Regime_Tributario, "Q_Regime_Tributario", DS_Regime_Tributario, "DS_Regime_Tributario",
        {"SELECT 1 CODIGO, '1 - Simples Nacional' DESCRICAO FROM DUAL UNION ALL",
         "SELECT 2, '2 - Simples Nacional -Excesso de sublimite de receita bruta' FROM DUAL",
         "UNION ALL", "SELECT 3, '3 - Regime Normal' FROM DUAL", " ORDER BY 1"});
  lista(Q_FormaEscrituracao, "Q_FormaEscrituracao", DS_FormaEscrituracao, "DS_FormaEscrituracao",
        {"SELECT CODIGO, DESCRICAO FROM (", "  SELECT 1 ORDEM, 'G' CODIGO,",
         "         'G - Livro Diário (Completo, sem escrituração auxiliar)' DESCRICAO",
         "    FROM DUAL UNION ALL",
         "  SELECT 2, 'R', 'R - Livro Diário com Escrituração Resumida (com escrituração "
         "auxiliar)'",
         "    FROM DUAL UNION ALL",
         "  SELECT 3, 'A', 'A - Livro Diário Auxiliar ao Diário com Escrituração Resumida'",
         "    FROM DUAL UNION ALL",
         "  SELECT 4, 'B', 'B - Livro Balancetes Diários e Balanços' FROM DUAL UNION ALL",
         "  SELECT 5, 'Z', 'Z - Razão Auxiliar' FROM DUAL)", " ORDER BY ORDEM"});
  lista(Q_PublicacaoSerasa, "Q_PublicacaoSerasa", DS_PublicacaoSerasa, "DS_PublicacaoSerasa",
        {"SELECT 1 CODIGO, '1º Sábado do Mês' DESCRICAO FROM DUAL UNION ALL",
         "SELECT 2, '2º Sábado do Mês' FROM DUAL UNION ALL",
         "SELECT 3, '3º Sábado do Mês' FROM DUAL", " ORDER BY 1"});
  lista(q_ajuste, "q_ajuste", ds_ajuste, "ds_ajuste",
        {"SELECT CODIGO_AJUSTE, DESCRICAO", "  FROM VORNA_FIS.AJUSTE_PIS_COFINS",
         " ORDER BY CODIGO_AJUSTE"});
  lista(qryCodigoAjuste, "qryCodigoAjuste", dsCodigoAjuste, "dsCodigoAjuste",
        {"SELECT CODIGO_AJUSTE, DESCRICAO, DESC_AJUSTE FROM (",
         "  SELECT CODIGO_AJUSTE, DESCRICAO, CODIGO_AJUSTE || ' - ' || DESCRICAO DESC_AJUSTE",
         "    FROM VORNA_FIS.AJUSTE_PIS_COFINS", "  UNION ALL",
         "  SELECT 0, 'Nenhum', 0 || ' - ' || 'Nenhum' FROM DUAL)", " ORDER BY CODIGO_AJUSTE"});
  lista(qryTipoCredito, "qryTipoCredito", dsTipoCredito, "dsTipoCredito",
        {"SELECT CODIGO_CREDITO, DESCRICAO, CODIGO_DESCRICAO FROM (",
         "  SELECT CODIGO_CREDITO, DESCRICAO,",
         "         CODIGO_CREDITO || ' - ' || DESCRICAO CODIGO_DESCRICAO",
         "    FROM VORNA_FIS.TIPO_CREDITO_PIS_COFINS", "  UNION ALL",
         "  SELECT 0, 'Nenhum', 0 || ' - ' || 'Nenhum' FROM DUAL)", " ORDER BY CODIGO_CREDITO"});
}

void TF_EmpresaDetalhe::CampoCodigo(const char* pai, int x, int linha, vcl::TDBEdit*& edit,
                                    const char* nome, const char* campo, vcl::TSpeedButton*& botao,
                                    const char* nomeBotao, const char* descricao, int largura) {
  // clang-format off
  vcl::BuildControls(*this, F_Empresa->DS_Empresa,
                     {
                         {edit, nome, pai, Campo(x, linha, 80), "", campo},
                         {botao, nomeBotao, pai, {x + 82, Linha(linha), 21, 21}},
                     });
  // clang-format on
  botao->SetRole(vcl::TButtonRole::Pick);
  if (!descricao) return;
  // The description only shows what the code found: Tab passes it by.
  const std::string nomeDescricao = std::string(nome) + "_Descricao";
  vcl::Make<TDBEdit>(this, edit->Parent(), nomeDescricao)
      .Bounds(x + 106, Linha(linha), largura, 21)
      .Field(F_Empresa->DS_Empresa, descricao)
      .ReadOnly(true)
      .TabStop(false)
      .Color(vcl::clBtnFace);
}

void TF_EmpresaDetalhe::MontaDados() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {Kind<TLabel>(), "Label_Cidade", "TabSheet1", Rotulo(kRotuloA, 0), "Cidade"},
          {Kind<TDBEdit>(), "DBEdit_Cidade", "TabSheet1", Campo(kCampoA, 0, 220), "", "CIDADE"},
          {Kind<TLabel>(), "Label_Endereco", "TabSheet1", Rotulo(kRotuloA, 1), "Endereço"},
          {Kind<TDBEdit>(), "DBEdit_Endereco", "TabSheet1", Campo(kCampoA, 1, 260), "", "ENDERECO"},
          {Kind<TLabel>(), "Label_Numero", "TabSheet1", Rotulo(kRotuloA, 2), "Número"},
          {Kind<TDBEdit>(), "DBEdit_Numero", "TabSheet1", Campo(kCampoA, 2, 80), "", "NUMERO"},
          {Kind<TLabel>(), "Label_Bairro", "TabSheet1", Rotulo(kRotuloA, 3), "Bairro"},
          {Kind<TDBEdit>(), "DBEdit_Bairro", "TabSheet1", Campo(kCampoA, 3, 220), "", "BAIRRO"},
          {Kind<TLabel>(), "Label_CEP", "TabSheet1", Rotulo(kRotuloA, 4), "CEP"},
          {Kind<TLabel>(), "Label_UF", "TabSheet1", Rotulo(kRotuloA, 5), "UF"},
          {Kind<TLabel>(), "Label_Pais", "TabSheet1", Rotulo(kRotuloA, 6), "País"},
          {Kind<TLabel>(), "Label_Fone", "TabSheet1", Rotulo(kRotuloA, 7), "Fone"},
          {Kind<TDBEdit>(), "DBEdit_Fone", "TabSheet1", Campo(kCampoA, 7, 120), "", "FONE"},
          {Kind<TLabel>(), "Label_Fax", "TabSheet1", Rotulo(kRotuloA, 8), "Fax"},
          {Kind<TDBEdit>(), "DBEdit_Fax", "TabSheet1", Campo(kCampoA, 8, 120), "", "FAX"},
          {Kind<TLabel>(), "Label_EMail", "TabSheet1", Rotulo(kRotuloA, 9), "E-Mail"},
          {Kind<TDBEdit>(), "DBEdit_EMail", "TabSheet1", Campo(kCampoA, 9, 260), "", "E_MAIL"},
          {Kind<TLabel>(), "Label_HomePage", "TabSheet1", Rotulo(kRotuloA, 10), "Home Page"},
          {Kind<TDBEdit>(), "DBEdit_HomePage", "TabSheet1", Campo(kCampoA, 10, 260), "", "HOME_PAGE"},
          {DBRadioGroup1, "DBRadioGroup1", "TabSheet1", {kRotuloA, Linha(11), 362, 38}, "Tipo Pessoa", "TIPO_PESSOA", "Física|Jurídica", "F|J"},
          {Label_CGC, "Label_CGC", "TabSheet1", Rotulo(kRotuloA, 13), "CNPJ"},
          {cxDBMaskEdit2, "cxDBMaskEdit2", "TabSheet1", Campo(kCampoA, 13, 140), "", "CGC"},
          {Kind<TLabel>(), "Label_InscricaoEstadual", "TabSheet1", Rotulo(kRotuloA, 14), "Inscrição Estadual"},
          {DBEdit_InscricaoEstadual, "DBEdit_InscricaoEstadual", "TabSheet1", Campo(kCampoA, 14, 140), "", "INSCRICAO_ESTADUAL"},
          {Kind<TLabel>(), "Label_CodigoEAN", "TabSheet1", Rotulo(kRotuloA, 15), "Código EAN"},
          {DBEdit_CodigoEAN, "DBEdit_CodigoEAN", "TabSheet1", Campo(kCampoA, 15, 140), "", "CODIGO_EAN"},
          {Kind<TLabel>(), "Label_InscricaoMunicipal", "TabSheet1", Rotulo(kRotuloA, 16), "Inscrição Municipal"},
          {DBEdit_InscricaoMunicipal, "DBEdit_InscricaoMunicipal", "TabSheet1", Campo(kCampoA, 16, 140), "", "INSCRICAO_MUNICIPAL"},

          {Kind<TLabel>(), "Label_Fantasia", "TabSheet1", Rotulo(kRotuloB, 0), "Fantasia"},
          {Kind<TDBEdit>(), "DBEdit_Fantasia", "TabSheet1", Campo(kCampoB, 0, 260), "", "NOME_FANTASIA"},
          {Kind<TLabel>(), "Label_Sigla", "TabSheet1", Rotulo(kRotuloB, 1), "Sigla"},
          {DBEdit_Sigla, "DBEdit_Sigla", "TabSheet1", Campo(kCampoB, 1, 80), "", "SIGLA"},
          {Kind<TLabel>(), "Label_EstabelecimentoOrigem", "TabSheet1", Rotulo(kRotuloB, 2), "Estabelecimento Origem"},
          {Kind<TDBEdit>(), "DBEdit_EstabelecimentoOrigem", "TabSheet1", Campo(kCampoB, 2, 80), "", "ESTABELECIMENTO_ORIGEM"},
          {Kind<TLabel>(), "Label_RamoAtividade", "TabSheet1", Rotulo(kRotuloB, 3), "Ramo de Atividade"},
          {DBLookupComboBox_RamoAtividade, "DBLookupComboBox_RamoAtividade", "TabSheet1", Campo(kCampoB, 3, 260), "", "RAMO_ATIVIDADE"},
          {Kind<TLabel>(), "Label_RegimeTributario", "TabSheet1", Rotulo(kRotuloB, 4), "Código do Regime Tributário"},
          {DBLookupComboBox_RegimeTributario, "DBLookupComboBox_RegimeTributario", "TabSheet1", Campo(kCampoB, 4, 260), "", "REGIME_TRIBUTARIO"},
          {Kind<TLabel>(), "Label_Diretor", "TabSheet1", Rotulo(kRotuloB, 5), "Diretor"},
          {Kind<TDBEdit>(), "DBEdit_Diretor", "TabSheet1", Campo(kCampoB, 5, 260), "", "DIRETOR"},
          {Kind<TLabel>(), "Label_DataRegistro", "TabSheet1", Rotulo(kRotuloB, 6), "Data de Registro"},
          {cxDBDateEdit_DataRegistro, "cxDBDateEdit_DataRegistro", "TabSheet1", Campo(kCampoB, 6, 100), "", "DATA_REGISTRO"},
          {Kind<TLabel>(), "Label_NumeroRegistro", "TabSheet1", Rotulo(kRotuloB, 7), "Número do Registro"},
          {Kind<TDBEdit>(), "DBEdit_NumeroRegistro", "TabSheet1", Campo(kCampoB, 7, 140), "", "NUMERO_REGISTRO"},
          {Kind<TLabel>(), "Label_AtividadeEconomica", "TabSheet1", Rotulo(kRotuloB, 8), "Atividade Econômica"},
          {Kind<TDBEdit>(), "DBEdit_AtividadeEconomica", "TabSheet1", Campo(kCampoB, 8, 260), "", "ATIVIDADE_ECONOMICA"},
          {Kind<TLabel>(), "Label_NaturezaEstabelecimento", "TabSheet1", Rotulo(kRotuloB, 9), "Natureza do Estabelecimento"},
          {Kind<TDBEdit>(), "DBEdit_NaturezaEstabelecimento", "TabSheet1", Campo(kCampoB, 9, 260), "", "NATUREZA_ESTABELECIMENTO"},
          {Kind<TLabel>(), "Label_QuantidadeProprietarios", "TabSheet1", Rotulo(kRotuloB, 10), "Quantidade Proprietário(s)"},
          {Kind<TDBEdit>(), "DBEdit_QuantidadeProprietarios", "TabSheet1", Campo(kCampoB, 10, 60), "", "QUANTIDADE_PROPRIETARIOS"},
          {Kind<TLabel>(), "Label_QuantidadeFamiliares", "TabSheet1", Rotulo(kRotuloB, 11), "Quantidade Familiar(es)"},
          {Kind<TDBEdit>(), "DBEdit_QuantidadeFamiliares", "TabSheet1", Campo(kCampoB, 11, 60), "", "QUANTIDADE_FAMILIARES"},
          {GroupBox_Logotipo, "GroupBox_Logotipo", "TabSheet1", {kRotuloB, Linha(12), 410, 150}, "Logotipo"},
          {DBImage1, "DBImage1", "GroupBox_Logotipo", {8, 18, 394, 124}, "", "LOGOTIPO"},
      });
  // clang-format on
  CampoCodigo("TabSheet1", kCampoA, 4, DBEdit8, "DBEdit8", "CEP", sbPesquisaCEP, "sbPesquisaCEP",
              nullptr);
  CampoCodigo("TabSheet1", kCampoA, 5, DBEdit7, "DBEdit7", "UF", b_uf, "b_uf", "DESCRICAO_UF", 160);
  CampoCodigo("TabSheet1", kCampoA, 6, DBEdit70, "DBEdit70", "CODIGO_PAIS", b_pais, "b_pais",
              "NOME_PAIS", 160);
  DBImage1->SetHint("Duplo-Clique para inserir o logotipo");
  DBImage1->SetShowHint(true);
  DBImage1->SetStretch(true);
  DBImage1->SetProportional(true);
  DBRadioGroup1->SetColumns(2);
  DBEdit_Sigla->SetCharCase(vcl::ecUpperCase);
  Lista(DBLookupComboBox_RamoAtividade, DS_Atividade, "SIGLA", "DESCRICAO");
  Lista(DBLookupComboBox_RegimeTributario, DS_Regime_Tributario, "CODIGO", "DESCRICAO");
}

void TF_EmpresaDetalhe::MontaFinanceiros() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {pgParam, "pgParam", "TabSheet2", vcl::Aligned(vcl::alClient)},
          {TabConta, "TabConta", "pgParam", {}, "Conta Contábil"},
          {tbCobranca, "tbCobranca", "pgParam", {}, "Crédito e Cobrança"},
          {Kind<TLabel>(), "Label_Multa", "TabConta", Rotulo(kRotuloA, 0), "Multa"},
          {Kind<TLabel>(), "Label_Mora", "TabConta", Rotulo(kRotuloA, 1), "Mora Diária"},
          {Kind<TLabel>(), "Label_Desconto", "TabConta", Rotulo(kRotuloA, 2), "Desconto"},
          {Kind<TLabel>(), "Label_Abatimento", "TabConta", Rotulo(kRotuloA, 3), "Abatimento"},
          {Kind<TLabel>(), "Label_Despesa", "TabConta", Rotulo(kRotuloA, 4), "Despesa"},
          {Kind<TLabel>(), "Label_HistoricoPagamento", "TabConta", Rotulo(kRotuloA, 5), "Histórico Pagamento"},
          {Kind<TLabel>(), "Label_HistoricoRecebimento", "TabConta", Rotulo(kRotuloA, 6), "Histórico Recebimento"},
          {Kind<TLabel>(), "Label_MoedaPagamento", "TabConta", Rotulo(kRotuloA, 7), "Moeda Pagamento"},
          {Kind<TLabel>(), "Label_Banco", "TabConta", Rotulo(kRotuloA, 8), "Banco"},
          {Kind<TLabel>(), "Label_Taxa", "TabConta", Rotulo(kRotuloA, 9), "Taxa (Calc. Mora Diária)"},
          {Kind<TDBEdit>(), "DBEdit_Taxa", "TabConta", Campo(kCampoA, 9, 80), "", "TAXA"},
          {Kind<TLabel>(), "Label_ISS", "TabConta", Rotulo(kRotuloA, 10), "ISS"},
          {Kind<TDBEdit>(), "DBEdit_PercentualISS", "TabConta", Campo(kCampoA, 10, 80), "", "PERCENTUAL_ISS"},
          {Kind<TLabel>(), "Label_PercentualISS", "TabConta", {kCampoA + 84, Linha(10) + 3, 20, 16}, "%"},
          {Kind<TLabel>(), "Label_Agencia", "TabConta", Rotulo(kRotuloA, 11), "Agência"},
          {Kind<TDBEdit>(), "DBEdit_Agencia", "TabConta", Campo(kCampoA, 11, 80), "", "AGENCIA"},
          {Kind<TLabel>(), "Label_ContaCorrente", "TabConta", Rotulo(kRotuloA, 12), "Conta corrente"},
          {Kind<TDBEdit>(), "DBEdit_ContaCorrente", "TabConta", Campo(kCampoA, 12, 100), "", "CONTA_CORRENTE"},
          {Kind<TLabel>(), "Label_ContaContabilDAF", "TabConta", Rotulo(kRotuloA, 13), "Conta Contábil DAF"},
          {Kind<TDBEdit>(), "DBEdit_ContaContabilDAF", "TabConta", Campo(kCampoA, 13, 100), "", "CODIGO_CONTA_CONTABIL_DAF"},
          {Kind<TLabel>(), "Label_IndicePrecoPrazo", "TabConta", Rotulo(kRotuloA, 14), "Índice Preço Prazo"},
          {Kind<TDBEdit>(), "DBEdit_IndicePrecoPrazo", "TabConta", Campo(kCampoA, 14, 80), "", "INDICE_PRECO_PRAZO"},
          {Kind<TDBCheckBox>(), "DBCheckBox_UtilizaRepresentante", "TabConta", Campo(kCampoA, 15, 200), "Utiliza Representante", "UTILIZA_REPRESENTANTE", "", kFlag},

          {Panel_Cobranca, "Panel_Cobranca", "tbCobranca", vcl::Aligned(vcl::alTop, 34)},
          {Kind<TDBCheckBox>(), "DBCheckBox_ParticipaCreditoCobranca", "Panel_Cobranca", {8, 8, 240, 17}, "Participa Crédito Cobrança", "PARTICIPA_CREDITO_COBRANCA", "", kFlag},
          {PGCredCob, "PGCredCob", "tbCobranca", vcl::Aligned(vcl::alClient)},
          {TabSheet_CISP, "TabSheet_CISP", "PGCredCob", {}, "CISP"},
          {TabSheet_SERASA, "TabSheet_SERASA", "PGCredCob", {}, "SERASA"},
          {Kind<TLabel>(), "Label_AssociadoCISP", "TabSheet_CISP", Rotulo(kRotuloA, 0), "Número Associado CISP"},
          {Kind<TDBEdit>(), "DBEdit_AssociadoCISP", "TabSheet_CISP", Campo(kCampoA, 0, 120), "", "NUMERO_ASSOCIADO_CISP"},
          {DBRadioGroup_PeriodicidadeSerasa, "DBRadioGroup_PeriodicidadeSerasa", "TabSheet_SERASA", {8, 8, 420, 40}, "Periodicidade SERASA", "PERIODICIDADE_REMESSA_SERASA", "Diária|Semanal|Quinzenal|Mensal", "D|S|Q|M"},
          {Kind<TGroupBox>(), "GroupBox_RemessaConciliacao", "TabSheet_SERASA", {8, 56, 420, 80}, "Remessa Conciliação"},
          {Kind<TLabel>(), "Label_DiasConciliacao", "GroupBox_RemessaConciliacao", {8, 24, 200, 16}, "Dias para retorno da conciliação"},
          {Kind<TDBEdit>(), "DBEdit_DiasConciliacao", "GroupBox_RemessaConciliacao", {210, 21, 50, 21}, "", "DIAS_CONCILIA_SERASA"},
          {Kind<TLabel>(), "Label_PublicacaoSerasa", "GroupBox_RemessaConciliacao", {8, 50, 200, 16}, "Dia publicação arquivo"},
          {DBLookupComboBox_PublicacaoSerasa, "DBLookupComboBox_PublicacaoSerasa", "GroupBox_RemessaConciliacao", {210, 47, 200, 21}, "", "PUBLICACAO_CONCILIA_SERASA"},
          {Kind<TGroupBox>(), "GroupBox_SerasaPefin", "TabSheet_SERASA", {8, 144, 560, 56}, "SERASA PEFIN"},
          {Kind<TLabel>(), "Label_NaturezaPEFIN", "GroupBox_SerasaPefin", {8, 26, 150, 16}, "Natureza Operação PEFIN"},
      });
  // clang-format on
  const Conta contas[] = {
      {DBEdit15, "DBEdit15", "NUMERO_CONTA_MULTA", b_multa, "b_multa", "DESCRICAO_MULTA"},
      {DBEdit16, "DBEdit16", "NUMERO_CONTA_MORA", b_mora, "b_mora", "DESCRICAO_MORA"},
      {DBEdit17, "DBEdit17", "NUMERO_CONTA_DESCONTO", b_desconto, "b_desconto",
       "DESCRICAO_DESCONTO"},
      {DBEdit18, "DBEdit18", "NUMERO_CONTA_ABATIMENTO", b_abatimento, "b_abatimento",
       "DESCRICAO_ABATIMENTO"},
      {DBEdit19, "DBEdit19", "NUMERO_CONTA_DESPESA", b_despesa, "b_despesa", "DESCRICAO_DESPESA"},
      {DBEdit21, "DBEdit21", "CODIGO_HISTORICO", b_historico_pgto, "b_historico_pgto",
       "DESCRICAO_HIST_PGTO"},
      {DBEdit22, "DBEdit22", "CODIGO_HISTORICO_RECEBIMENTO", b_historico_rec, "b_historico_rec",
       "DESCRICAO_HIST_REC"},
      {DBEdit23, "DBEdit23", "CODIGO_INDICE", b_indice, "b_indice", "DESCRICAO_INDICE"},
      {DBEdit58, "DBEdit58", "CODIGO_BANCO", SpeedButton1, "SpeedButton1", "Nome do Banco"},
  };
  int linha = 0;
  for (const Conta& c : contas)
    CampoCodigo("TabConta", kCampoA, linha++, c.edit, c.nome, c.campo, c.botao, c.nomeBotao,
                c.descricao);
  vcl::TWinControl* pefin = static_cast<vcl::TWinControl*>(FindComponent("GroupBox_SerasaPefin"));
  CampoCodigo("GroupBox_SerasaPefin", 0, 0, edtNaturezaOperacao, "edtNaturezaOperacao",
              "NATUREZA_OPERACAO_PEFIN", btnNaturezaPEFIN, "btnNaturezaPEFIN",
              "DESCRICAO_NATUREZA_PEFIN", 260);
  // Inside its group the code field stands after its label.
  for (int i = 0; i < pefin->ControlCount(); ++i) {
    vcl::TControl* c = pefin->Controls(i);
    if (c->Name() != "Label_NaturezaPEFIN") c->SetBounds(c->Left() + 160, 23, c->Width(), 21);
  }
  edtNaturezaOperacao->SetCharCase(vcl::ecUpperCase);
  Lista(DBLookupComboBox_PublicacaoSerasa, DS_PublicacaoSerasa, "CODIGO", "DESCRICAO");
  DBRadioGroup_PeriodicidadeSerasa->SetColumns(4);
}

void TF_EmpresaDetalhe::MontaAgricolasVendasMateriais() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {Kind<TLabel>(), "Label_ParametrosCarga", "TabSheet3", Rotulo(kRotuloA, 0), "Parâmetros da Carga"},
          {Kind<TDBEdit>(), "DBEdit_ParametrosCarga", "TabSheet3", Campo(kCampoA, 0, 80), "", "PARAMETROS_CARGA"},
          {Kind<TLabel>(), "Label_Toneladas", "TabSheet3", {kCampoA + 84, Linha(0) + 3, 30, 16}, "Ton."},
          {Kind<TLabel>(), "Label_CAE", "TabSheet3", Rotulo(kRotuloA, 1), "Código de Atividade Econômica"},
          {Kind<TDBEdit>(), "DBEdit_CAE", "TabSheet3", Campo(kCampoA + 40, 1, 100), "", "CAE"},
          {Kind<TLabel>(), "Label_PortariaCAT", "TabSheet3", Rotulo(kRotuloA, 2), " Portaria do CAT"},
          {Kind<TDBEdit>(), "DBEdit_PortariaCAT", "TabSheet3", Campo(kCampoA, 2, 80), "", "PORTARIA_CAT"},
          {Kind<TLabel>(), "Label_AnoPortariaCAT", "TabSheet3", {kCampoA + 92, Linha(2) + 3, 30, 16}, "Ano"},
          {Kind<TDBEdit>(), "DBEdit_AnoPortariaCAT", "TabSheet3", {kCampoA + 122, Linha(2), 50, 21}, "", "ANO_PORTARIA_CAT"},
          {cmbTipoInspecao, "cmbTipoInspecao", "TabSheet3", {kRotuloA, Linha(3), 60, 21}, "", "TIPO_INSPECAO", "SIF|SIE|SIM"},
          {Kind<TDBEdit>(), "DBEdit_SIF", "TabSheet3", Campo(kCampoA, 3, 80), "", "SIF"},

          {Kind<TLabel>(), "Label_NaturezaFatura", "TabSheet4", Rotulo(45, 0), "Natureza Operação Fatura"},
          {Kind<TLabel>(), "Label_TipoBaixaDevolucao", "TabSheet4", Rotulo(45, 1), "Tipo Baixa Devolução"},
          {Label_EmpenhoFatura, "Label_EmpenhoFatura", "TabSheet4", Rotulo(72, 2), "Empenho Título Faturamento"},
          {Kind<TGroupBox>(), "GroupBox_Vendas", "TabSheet4", {8, Linha(3), 600, 100}, "Vendas"},
          {Kind<TLabel>(), "Label_DentroEstado", "GroupBox_Vendas", {37, 25, 120, 16}, "Dentro do Estado"},
          {Kind<TLabel>(), "Label_ForaEstado", "GroupBox_Vendas", {37, 51, 120, 16}, "Fora do Estado"},
          {Kind<TLabel>(), "Label_Exportacao", "GroupBox_Vendas", {37, 77, 120, 16}, "Exportação"},

          {Kind<TDBCheckBox>(), "DBCheckBox_PermitirDiretaEstoque", "TabSheet5", Campo(kRotuloA, 0, 300), "Comprar Estoque c/ Aplicação Direta", "PERMITIR_DIRETA_ESTOQUE", "", kFlag},
          {Kind<TLabel>(), "Label_LimiteCompraSimples", "TabSheet5", Rotulo(kRotuloA, 1), "Limite Compra Simples"},
          {Kind<TDBEdit>(), "DBEdit_LimiteCompraSimples", "TabSheet5", Campo(kCampoA, 1, 120), "", "LIMITE_COMPRA_SIMPLES"},
          {Kind<TLabel>(), "Label_IndicePrecoPrazoMateriais", "TabSheet5", Rotulo(kRotuloA, 2), "Índice Preço Prazo"},
          {Kind<TDBEdit>(), "DBEdit_IndicePrecoPrazoMateriais", "TabSheet5", Campo(kCampoA, 2, 80), "", "INDICE_PRECO_PRAZO"},
      });
  // clang-format on
  // Right of the longest caption the page's labels take, "Conta Contábil Título Faturamento".
  constexpr int kCampoVendas = 250;
  CampoCodigo("TabSheet4", kCampoVendas, 0, DBEdit28, "DBEdit28", "CODIGO_NATUREZA_FATURA",
              b_fatura, "b_fatura", "DESCRICAO_FATURA");
  CampoCodigo("TabSheet4", kCampoVendas, 1, DBEdit29, "DBEdit29", "CODIGO_TIPO_BAIXA_DEVOLUCAO",
              b_baixa, "b_baixa", "DESCRICAO_BAIXA");
  CampoCodigo("TabSheet4", kCampoVendas, 2, DBEdit30, "DBEdit30", "EMPENHO_FATURA", b_empenho,
              "b_empenho", "DESCRICAO_EMPENHO");
  // The group's lines sit under the page's, at the same column.
  CampoCodigo("GroupBox_Vendas", kCampoVendas - 8, 0, DBEdit31, "DBEdit31",
              "NATUREZA_DENTRO_ESTADO", b_dentro_estado, "b_dentro_estado",
              "DESCRICAO_DENTRO_ESTADO", 230);
  CampoCodigo("GroupBox_Vendas", kCampoVendas - 8, 1, DBEdit32, "DBEdit32", "NATUREZA_FORA_ESTADO",
              b_fora_estado, "b_fora_estado", "DESCRICAO_FORA_ESTADO", 230);
  CampoCodigo("GroupBox_Vendas", kCampoVendas - 8, 2, DBEdit33, "DBEdit33", "NATUREZA_EXPORTACAO",
              b_exportacao, "b_exportacao", "DESCRICAO_EXPORTACAO", 230);
  auto* vendas = static_cast<vcl::TWinControl*>(FindComponent("GroupBox_Vendas"));
  for (int i = 0; i < vendas->ControlCount(); ++i)
    if (vcl::TControl* c = vendas->Controls(i); !dynamic_cast<TLabel*>(c)) c->SetTop(c->Top() + 12);
  Label_EmpenhoFatura->SetAutoSize(false);
  Label_EmpenhoFatura->SetAlignment(vcl::taRightJustify);
  for (const char* rotulo : {"Label_NaturezaFatura", "Label_TipoBaixaDevolucao"}) {
    auto* l = static_cast<TLabel*>(FindComponent(rotulo));
    l->SetAutoSize(false);
    l->SetAlignment(vcl::taRightJustify);
    l->SetWidth(kCampoVendas - 5 - l->Left());
  }
  Label_EmpenhoFatura->SetWidth(kCampoVendas - 5 - Label_EmpenhoFatura->Left());
}

void TF_EmpresaDetalhe::MontaContabeisFiscais() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {pgcParametrosConFis, "pgcParametrosConFis", "TabSheet6", vcl::Aligned(vcl::alClient)},
          {tabContabilidade, "tabContabilidade", "pgcParametrosConFis", {}, "Contabilidade"},
          {tabFiscal, "tabFiscal", "pgcParametrosConFis", {}, "Fiscal"},
          {Kind<TLabel>(), "Label_INSS", "tabContabilidade", Rotulo(kRotuloA, 0), "INSS"},
          {Kind<TLabel>(), "Label_PIS", "tabContabilidade", Rotulo(kRotuloA, 1), "PIS"},
          {Kind<TLabel>(), "Label_IRRF", "tabContabilidade", Rotulo(kRotuloA, 2), "IRRF"},
          {Kind<TLabel>(), "Label_COFINS", "tabContabilidade", Rotulo(kRotuloA, 3), "COFINS"},
          {Kind<TLabel>(), "Label_ICMS", "tabContabilidade", Rotulo(kRotuloA, 4), "ICMS"},
          {Kind<TLabel>(), "Label_FUNRURAL", "tabContabilidade", Rotulo(kRotuloA, 5), "FUNRURAL"},
          {Kind<TLabel>(), "Label_CodigoFGTS", "tabContabilidade", Rotulo(kRotuloA, 6), "Código FGTS"},
          {Kind<TDBEdit>(), "DBEdit_CodigoFGTS", "tabContabilidade", Campo(kCampoA, 6, 80), "", "CODIGO_FGTS"},
          {Kind<TLabel>(), "Label_CNAE", "tabContabilidade", Rotulo(kRotuloA, 7), "CNAE"},
          {Kind<TDBEdit>(), "DBEdit_CNAE", "tabContabilidade", Campo(kCampoA, 7, 100), "", "CNAE"},
      });
  // clang-format on
  const Conta contas[] = {
      {DBEdit36, "DBEdit36", "CONTA_INSS", b_inss, "b_inss", "DESCRICAO_INSS"},
      {DBEdit37, "DBEdit37", "CONTA_PIS", b_pis, "b_pis", "DESCRICAO_PIS"},
      {DBEdit38, "DBEdit38", "CONTA_IRRF", b_irrf, "b_irrf", "DESCRICAO_IRRF"},
      {DBEdit39, "DBEdit39", "CONTA_CONFINS", b_confins, "b_confins", "DESCRICAO_CONFINS"},
      {DBEdit43, "DBEdit43", "CONTA_ICMS", b_icms, "b_icms", "DESCRICAO_ICMS"},
      {DBEdit44, "DBEdit44", "CONTA_FUNRURAL", b_funrural, "b_funrural", "DESCRICAO_FUNRURAL"},
  };
  int linha = 0;
  for (const Conta& c : contas)
    CampoCodigo("tabContabilidade", kCampoA, linha++, c.edit, c.nome, c.campo, c.botao, c.nomeBotao,
                c.descricao);
}

void TF_EmpresaDetalhe::MontaFiscal() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {Kind<TDBCheckBox>(), "DBCheckBox_IncideIPI", "tabFiscal", {8, 6, 400, 17}, "Incidência de IPI", "INCIDE_IPI", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_IncideISS", "tabFiscal", {8, 26, 400, 17}, "Incidência de ISS no valor total da NF", "INCIDE_ISS", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_DeduzICMSPis", "tabFiscal", {8, 46, 400, 17}, "Deduz ICMS da Base de Cálculo do PIS", "DEDUZ_ICMS_PIS", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_DeduzICMSCofins", "tabFiscal", {8, 66, 400, 17}, "Deduz ICMS da Base de Cálculo do Cofins", "DEDUZ_ICMS_COFINS", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_FreteCIF", "tabFiscal", {420, 6, 440, 17}, "Incluir Valor Frete CIF Na Observação Registro Saída", "INCLUIR_FRETE_CIF_REG_SAIDA", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_GrandePorte", "tabFiscal", {420, 26, 440, 17}, "Empresa de Grande Porte", "EMPRESA_GRANDE_PORTE", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_DeduzFECPPis", "tabFiscal", {420, 46, 440, 17}, "Deduz FECP da Base de Cálculo do PIS", "DEDUZ_FECP_BASE_PIS", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_DeduzFECPCofins", "tabFiscal", {420, 66, 440, 17}, "Deduz FECP da Base de Cálculo do Cofins", "DEDUZ_FECP_BASE_COFINS", "", kFlag},
          {PageControl2, "PageControl2", "tabFiscal", vcl::Aligned(vcl::alBottom, 370)},
          {TabSheet10, "TabSheet10", "PageControl2", {}, "Nova Gia"},
          {TabSheet11, "TabSheet11", "PageControl2", {}, "Prosoft"},
          {TabSheet9, "TabSheet9", "PageControl2", {}, "Registro Prestação Serviço"},
          {TabSheet12, "TabSheet12", "PageControl2", {}, "Fundersul"},
          {tbsPisCofins, "tbsPisCofins", "PageControl2", {}, "PIS/COFINS"},
          {TabSheet13, "TabSheet13", "PageControl2", {}, "EFD"},
          {tbsFundepec, "tbsFundepec", "PageControl2", {}, "Fundepec"},
          {TabSheet14, "TabSheet14", "PageControl2", {}, "Benefício Fiscal ICMS"},

          {Kind<TLabel>(), "Label_VersaoFrontEnd", "TabSheet10", Rotulo(kRotuloA, 0), "Versão do sistema NOVA GIA"},
          {Kind<TDBEdit>(), "DBEdit_VersaoFrontEnd", "TabSheet10", Campo(kCampoA + 40, 0, 60), "", "VERSAO_FRONT_END"},
          {Kind<TLabel>(), "Label_VersaoPref", "TabSheet10", Rotulo(kRotuloA, 1), "Versão do Layout Pré-formatado"},
          {Kind<TDBEdit>(), "DBEdit_VersaoPref", "TabSheet10", Campo(kCampoA + 40, 1, 60), "", "VERSAO_PREF"},
          {Kind<TLabel>(), "Label_DataSefaz", "TabSheet10", Rotulo(kRotuloA, 2), "Data Sefaz"},
          {Kind<vcl::TcxDBDateEdit>(), "cxDBDateEdit_DataSefaz", "TabSheet10", Campo(kCampoA + 40, 2, 100), "", "DATA_SEFAZ"},
          {Kind<TLabel>(), "Label_DataJucemat", "TabSheet10", Rotulo(kRotuloA, 3), "Data Jucemat"},
          {Kind<vcl::TcxDBDateEdit>(), "cxDBDateEdit_DataJucemat", "TabSheet10", Campo(kCampoA + 40, 3, 100), "", "DATA_JUCEMAT"},
          {Kind<vcl::TDBRadioGroup>(), "DBRadioGroup_EscritaContabil", "TabSheet10", {8, Linha(4), 300, 40}, "Possui Escrita Contábil Regular", "ESCRITA_CONTABIL_REGULAR", "Sim|Não", "S|N"},
          {Kind<vcl::TDBRadioGroup>(), "DBRadioGroup_TipoContribuinte", "TabSheet10", {8, Linha(4) + 46, 300, 78}, "Tipo de Contribuinte", "TIPO_CONTRIBUINTE", "1 - Contribuinte Comércio e Indústria|2 - Produtor Rural|3 - Produtor Rural equiparado a Pessoa", "1|2|3"},
          {GroupBox_CFOPSubstituido, "GroupBox_CFOPSubstituido", "TabSheet10", {320, 8, 620, 310}, "CFOP Substituição Tributária na Entrada (Substituído)"},

          {Kind<TLabel>(), "Label_ContabilEntrada", "TabSheet11", Rotulo(kRotuloA, 0), "Código Contábil Entrada"},
          {Kind<TDBEdit>(), "DBEdit_ContabilEntrada", "TabSheet11", Campo(kCampoA, 0, 120), "", "COD_CONTABIL_CLASSIF_ENTRADA"},
          {Kind<TLabel>(), "Label_ContabilSaida", "TabSheet11", Rotulo(kRotuloA, 1), "Código Contábil Saída"},
          {Kind<TDBEdit>(), "DBEdit_ContabilSaida", "TabSheet11", Campo(kCampoA, 1, 120), "", "COD_CONTABIL_CLASSIF_SAIDA"},
          {Kind<TDBCheckBox>(), "DBCheckBox_VisualizaProsoft", "TabSheet11", Campo(kRotuloA, 2, 300), "Visualizar campos Prosoft", "VISUALIZA_DADOS_PROSOFT", "", kFlag},

          {Kind<TLabel>(), "Label_TipoImpostoISS", "TabSheet9", Rotulo(kRotuloA, 0), "Tipo imposto ISS"},
          {Kind<TLabel>(), "Label_TipoImpostoISSRetido", "TabSheet9", Rotulo(kRotuloA, 1), "Tipo Imposto ISS Retido"},

          {Kind<TLabel>(), "Label_AliquotaFundersul", "TabSheet12", Rotulo(kRotuloA, 0), "Alíquota"},
          {Kind<TDBEdit>(), "DBEdit_AliquotaFundersul", "TabSheet12", Campo(kCampoA, 0, 80), "", "ALIQUOTA_FUNDERSUL"},
          {Kind<TLabel>(), "Label_PercentualFundersul", "TabSheet12", {kCampoA + 84, Linha(0) + 3, 20, 16}, "%"},
          {AdrockDBCheckBox2, "AdrockDBCheckBox2", "TabSheet12", Campo(kCampoA, 1, 200), "Gerar Título Pagar", "GERAR_TITULO_PAGAR_FUNDERSUL", "", kFlag},
          {Kind<TLabel>(), "Label_EmpresaLocal", "TabSheet12", Rotulo(kRotuloA, 2), "Empresa Local"},
          {Kind<TLabel>(), "Label_Especie", "TabSheet12", Rotulo(kRotuloA, 3), "Espécie"},
          {Kind<TLabel>(), "Label_Fornecedor", "TabSheet12", Rotulo(kRotuloA, 4), "Fornecedor"},
          {Kind<TLabel>(), "Label_ContaFundersul", "TabSheet12", Rotulo(kRotuloA, 5), "Conta Contábil"},
          {Kind<TLabel>(), "Label_ObjetoCusto", "TabSheet12", Rotulo(kRotuloA, 6), "Objeto Custo"},
          {Kind<TLabel>(), "Label_HistoricoICMS", "TabSheet12", Rotulo(kRotuloA, 7), "Histórico ICMS"},

          {Kind<TLabel>(), "Label_Fundepec", "tbsFundepec", Rotulo(kRotuloA, 0), "Cred. Fundepec"},
          {Kind<TDBEdit>(), "DBEdit_Fundepec", "tbsFundepec", Campo(kCampoA, 0, 120), "", "NUMERO_INSCRICAO_FUNDEPEC"},

          {ckb_beneficioFiscal, "ckb_beneficioFiscal", "TabSheet14", {8, 8, 300, 17}, "Exige Código de Benefício Fiscal", "EXIGE_BENEFICIO_FISCAL_ICMS", "", kFlag},
          {pnlBeneficioFiscal, "pnlBeneficioFiscal", "TabSheet14", vcl::Aligned(vcl::alBottom, 270)},
      });
  // clang-format on
  // "Sim" and "Não" side by side: one above the other they do not fit the group's height.
  static_cast<vcl::TDBRadioGroup*>(FindComponent("DBRadioGroup_EscritaContabil"))->SetColumns(2);
  CampoCodigo("TabSheet9", kCampoA, 0, DBEdit74, "DBEdit74", "CODIGO_TIPO_IMPOSTO_ISS",
              b_tipoImpostoISS, "b_tipoImpostoISS", "DESC_TIPO_IMPOSTO_ISS");
  CampoCodigo("TabSheet9", kCampoA, 1, DBEdit75, "DBEdit75", "CODIGO_TIPO_IMPOSTO_ISS_RETIDO",
              b_tipoImpostoISSRetido, "b_tipoImpostoISSRetido", "DESC_TIPO_IMPOSTO_ISS_RETIDO");
  CampoCodigo("TabSheet12", kCampoA, 2, DBEdit85, "DBEdit85", "EMPRESA_LOCAL_FUNDERSUL", b_empresa,
              "b_empresa", "RAZAO_EMPRESA_LOCAL_FUNDERSUL");
  CampoCodigo("TabSheet12", kCampoA, 3, DBEdit84, "DBEdit84", "CODIGO_ESPECIE", B_Especie,
              "B_Especie", "DESC_ESPECIE_FUNDERSUL");
  CampoCodigo("TabSheet12", kCampoA, 4, DBEdit87, "DBEdit87", "FORNECEDOR_FUNDERSUL", b_fornecedor,
              "b_fornecedor", "RAZAO_FORNECEDOR_FUNDERSUL");
  CampoCodigo("TabSheet12", kCampoA, 5, DBEdit83, "DBEdit83", "CONTA_FUNDERSUL", b_contaContabil,
              "b_contaContabil", "DESC_CONTA_CONTABIL_FUNDERSUL");
  CampoCodigo("TabSheet12", kCampoA, 6, DBEdit86, "DBEdit86", "OBJETO_CUSTO_FUNDERSUL",
              B_Objeto_Custo, "B_Objeto_Custo", "DESC_OBJETO_FUNDERSUL");
  CampoCodigo("TabSheet12", kCampoA, 7, DBEdit88, "DBEdit88", "ID_HISTORICO_ICMS", b_historico_ICMS,
              "b_historico_ICMS", "DESC_HICMS", 400);
  pnlBeneficioFiscal->SetBevelOuter(vcl::bvNone);
}

void TF_EmpresaDetalhe::MontaPisCofins() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {rdgIncidenciaTributaria, "rdgIncidenciaTributaria", "tbsPisCofins", {8, 4, 200, 60}, "", "INCIDENCIA_TRIB_PIS_COFINS", "Regime Não Cumulativo|Regime Cumulativo", "1|2"},
          {pnl_ajuste, "pnl_ajuste", "tbsPisCofins", {216, 4, 420, 30}},
          {Kind<TLabel>(), "Label_AjustePisCofins", "pnl_ajuste", {8, 7, 150, 16}, "Código Ajuste Pis/Cofins"},
          {Kind<vcl::TDBLookupComboBox>(), "DBLookupComboBox_AjustePisCofins", "pnl_ajuste", {160, 4, 250, 21}, "", "CODIGO_AJUSTE_PIS_COFINS"},
          {gpbUtilizarMetodos, "gpbUtilizarMetodos", "tbsPisCofins", {8, 68, 940, 266}},
          {cbxUtilizarMetodos, "cbxUtilizarMetodos", "gpbUtilizarMetodos", {8, 16, 400, 17}, "Utilizar Método de Ajuste para Crédito Presumido", "UTILIZA_METODO_AJUS_PRESUMIDO", "", kFlag},
          {Kind<TGroupBox>(), "GroupBox_MetodoA", "gpbUtilizarMetodos", {8, 38, 190, 72}, "Método A"},
          {Kind<TGroupBox>(), "GroupBox_MetodoB", "gpbUtilizarMetodos", {8, 112, 190, 72}, "Método B"},
          {Kind<TGroupBox>(), "GroupBox_MetodoC", "gpbUtilizarMetodos", {8, 186, 190, 72}, "Método C"},
          {Kind<TLabel>(), "Label_AliquotaPisA", "GroupBox_MetodoA", {8, 22, 100, 16}, "Alíquota PIS"},
          {edtAliquotaPisA, "edtAliquotaPisA", "GroupBox_MetodoA", {110, 19, 70, 21}, "", "METODO_AJUS_ALIQUOTA_PIS_A"},
          {Kind<TLabel>(), "Label_AliquotaCofinsA", "GroupBox_MetodoA", {8, 47, 100, 16}, "Alíquota COFINS"},
          {edtAliquotaCofinsA, "edtAliquotaCofinsA", "GroupBox_MetodoA", {110, 44, 70, 21}, "", "METODO_AJUS_ALIQUOTA_COFINS_A"},
          {Kind<TLabel>(), "Label_AliquotaPisB", "GroupBox_MetodoB", {8, 22, 100, 16}, "Alíquota PIS"},
          {edtAliquotaPisB, "edtAliquotaPisB", "GroupBox_MetodoB", {110, 19, 70, 21}, "", "METODO_AJUS_ALIQUOTA_PIS_B"},
          {Kind<TLabel>(), "Label_AliquotaCofinsB", "GroupBox_MetodoB", {8, 47, 100, 16}, "Alíquota COFINS"},
          {edtAliquotaCofinsB, "edtAliquotaCofinsB", "GroupBox_MetodoB", {110, 44, 70, 21}, "", "METODO_AJUS_ALIQUOTA_COFINS_B"},
          {Kind<TLabel>(), "Label_AliquotaPisC", "GroupBox_MetodoC", {8, 22, 100, 16}, "Alíquota PIS"},
          {edtAliquotaPisC, "edtAliquotaPisC", "GroupBox_MetodoC", {110, 19, 70, 21}, "", "METODO_AJUS_ALIQUOTA_PIS_C"},
          {Kind<TLabel>(), "Label_AliquotaCofinsC", "GroupBox_MetodoC", {8, 47, 100, 16}, "Alíquota COFINS"},
          {edtAliquotaCofinsC, "edtAliquotaCofinsC", "GroupBox_MetodoC", {110, 44, 70, 21}, "", "METODO_AJUS_ALIQUOTA_COFINS_C"},
          {gpbLancaAutomatico, "gpbLancaAutomatico", "gpbUtilizarMetodos", {206, 38, 724, 220}},
          {cbxLancaAutomatico, "cbxLancaAutomatico", "gpbLancaAutomatico", {8, 14, 300, 17}, "Lançar os Ajustes Automaticamente", "METODO_AJUS_LANC_AUTOMATICO", "", kFlag},
          {Kind<TLabel>(), "Label_TipoCredito", "gpbLancaAutomatico", {8, 41, 120, 16}, "Tipo Crédito"},
          {cmbTipoCredito, "cmbTipoCredito", "gpbLancaAutomatico", {140, 38, 520, 21}, "", "METODO_AJUS_TIPO_CREDITO"},
          {Kind<TLabel>(), "Label_CodigoAjuste", "gpbLancaAutomatico", {8, 67, 120, 16}, "Código Ajuste"},
          {cmbCodigoAjuste, "cmbCodigoAjuste", "gpbLancaAutomatico", {140, 64, 520, 21}, "", "METODO_AJUS_CODIGO_AJUSTE"},
          {Kind<TLabel>(), "Label_MotivoAjusteMI", "gpbLancaAutomatico", {8, 93, 120, 16}, "Motivo do Ajuste MI"},
          {edtMotivoAjusteMI, "edtMotivoAjusteMI", "gpbLancaAutomatico", {140, 90, 520, 21}, "", "METODO_AJUS_MOTIVO_MI"},
          {Kind<TLabel>(), "Label_MotivoAjusteEX", "gpbLancaAutomatico", {8, 119, 120, 16}, "Motivo do Ajuste EX"},
          {edtMotivoAjusteEX, "edtMotivoAjusteEX", "gpbLancaAutomatico", {140, 116, 520, 21}, "", "METODO_AJUS_MOTIVO_EX"},
          {Kind<TLabel>(), "Label_AliquotaPisAut", "gpbLancaAutomatico", {8, 145, 120, 16}, "Alíquota PIS"},
          {edtAliquotaPisAut, "edtAliquotaPisAut", "gpbLancaAutomatico", {140, 142, 80, 21}, "", "METODO_AJUST_ALIQ_PIS_AUT"},
          {Kind<TLabel>(), "Label_AliquotaCofinsAut", "gpbLancaAutomatico", {240, 145, 100, 16}, "Alíquota COFINS"},
          {edtAliquotaCofinsAut, "edtAliquotaCofinsAut", "gpbLancaAutomatico", {350, 142, 80, 21}, "", "METODO_AJUST_ALIQ_COFINS_AUT"},
      });
  // clang-format on
  auto* ajuste =
      static_cast<vcl::TDBLookupComboBox*>(FindComponent("DBLookupComboBox_AjustePisCofins"));
  Lista(ajuste, ds_ajuste, "CODIGO_AJUSTE", "DESCRICAO");
  pnl_ajuste->SetBevelOuter(vcl::bvNone);
  Lista(cmbTipoCredito, dsTipoCredito, "CODIGO_CREDITO", "CODIGO_DESCRICAO");
  Lista(cmbCodigoAjuste, dsCodigoAjuste, "CODIGO_AJUSTE", "DESC_AJUSTE");
}

void TF_EmpresaDetalhe::MontaEfd() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {Kind<TLabel>(), "Label_PerfilEFD", "TabSheet13", Rotulo(kRotuloA, 0), "Perfil EFD"},
          {Kind<vcl::TDBComboBox>(), "DBComboBox_PerfilEFD", "TabSheet13", Campo(kCampoA, 0, 50), "", "PERFIL_EFD", "A|B|C"},
          {Kind<TLabel>(), "Label_FormaEscrituracao", "TabSheet13", Rotulo(kRotuloA, 1), "Forma Escrituração SPED"},
          {Kind<vcl::TDBLookupComboBox>(), "DBLookupComboBox_FormaEscrituracao", "TabSheet13", Campo(kCampoA, 1, 420), "", "FORMA_ESCRITURACAO_SPED"},
          {Kind<TDBCheckBox>(), "DBCheckBox_GeraBloco1010", "TabSheet13", {600, Linha(0), 200, 17}, "Gerar Bloco 1010", "GERA_BLOCO_1010_EFD_FISCAL", "", kFlag},
          {chkGeraBloco1400, "chkGeraBloco1400", "TabSheet13", {600, Linha(1), 200, 17}, "Gerar Bloco 1400", "GERA_BLOCO_1400", "", kFlag},
          {Kind<TLabel>(), "Label_VigenciaBlocoK", "TabSheet13", Rotulo(kRotuloA, 2), "Data Vigência Bloco K"},
          {Kind<vcl::TcxDBDateEdit>(), "cxDBDateEdit_VigenciaBlocoK", "TabSheet13", Campo(kCampoA, 2, 100), "", "DATA_VIGENCIA_BLOCO_K"},
          {PageControl3, "PageControl3", "TabSheet13", vcl::Aligned(vcl::alBottom, 216)},
          {TbS_Registro1601, "TbS_Registro1601", "PageControl3", {}, "Registro 1601"},
          {TbS_DiferencialAliquota, "TbS_DiferencialAliquota", "PageControl3", {}, "Diferencial de Alíquota"},
          {TabS_PortariaCAT_66_2018, "TabS_PortariaCAT_66_2018", "PageControl3", {}, "Portaria CAT 66/2018"},

          {chkRegistro1601, "chkRegistro1601", "TbS_Registro1601", {8, 8, 200, 17}, "Gerar Registro 1601", "GERAR_REGISTRO_1601", "", kFlag},
          {Kind<TLabel>(), "Label_MovimentosBancarios", "TbS_Registro1601", {8, 34, 200, 16}, "Movimentos Bancários permitidos"},
          {DBCheckBox_MovManuais, "DBCheckBox_MovManuais", "TbS_Registro1601", {16, 54, 180, 17}, "Manuais", "MOV_MANUAIS_1601", "", kFlag},
          {DBCheckBox_MovReceber, "DBCheckBox_MovReceber", "TbS_Registro1601", {16, 74, 180, 17}, "Contas a Receber", "MOV_RECEBER_1601", "", kFlag},
          {DBCheckBox_MovContraPartida, "DBCheckBox_MovContraPartida", "TbS_Registro1601", {16, 94, 180, 17}, "Contra-Partida", "MOV_CONTRA_PARTIDA_1601", "", kFlag},
          {DBCheckBox_MovExtrato, "DBCheckBox_MovExtrato", "TbS_Registro1601", {16, 114, 180, 17}, "Extrato Bancário", "MOV_EXTRATO_1601", "", kFlag},
          {GroupBox_HistoricoBancario1601, "GroupBox_HistoricoBancario1601", "TbS_Registro1601", {220, 4, 720, 176}, "Históricos Bancários"},

          {chkRegistroC197, "chkRegistroC197", "TbS_DiferencialAliquota", {8, 8, 300, 17}, "Gerar Registro C197 - Diferencial Alíquota", "GERAR_REGISTRO_C197", "", kFlag},
          {Label_DiferencialC197, "Label_DiferencialC197", "TbS_DiferencialAliquota", {320, 10, 170, 16}, "Considerar diferencial alíquota"},
          {DBR_DiferencialAliquotaC197, "DBR_DiferencialAliquotaC197", "TbS_DiferencialAliquota", {500, 0, 200, 34}, "", "CONS_DIF_ALIQUOTA_C197", "Em ICMS|Em Outras", "I|O"},
          {chkRegistroD197, "chkRegistroD197", "TbS_DiferencialAliquota", {8, 44, 300, 17}, "Gerar Registro D197", "GERAR_REGISTRO_D197", "", kFlag},
          {Label_DiferencialD197, "Label_DiferencialD197", "TbS_DiferencialAliquota", {320, 46, 170, 16}, "Considerar diferencial alíquota"},
          {DBR_DiferencialAliquotaD197, "DBR_DiferencialAliquotaD197", "TbS_DiferencialAliquota", {500, 36, 200, 34}, "", "CONS_DIF_ALIQUOTA_D197", "Em ICMS|Em Outras", "I|O"},
          {CkB_GeraAjusteDifalE110, "CkB_GeraAjusteDifalE110", "TbS_DiferencialAliquota", {8, 80, 300, 17}, "Gera ajuste automático E110", "GERA_AJUSTE_DIFAL_E110", "", kFlag},
          {CkB_GeraOutrosCredDifalE110, "CkB_GeraOutrosCredDifalE110", "TbS_DiferencialAliquota", {24, 102, 260, 17}, "Em Outros Créditos - Registro E110 para o", "GERA_OUTROS_CRED_DIFAL_E110", "", kFlag},
          {RdG_OutrosCreditosDifal, "RdG_OutrosCreditosDifal", "TbS_DiferencialAliquota", {290, 96, 300, 30}, "", "OUTROS_CREDITOS_DIFAL", "Diferencial Alíquota|ICMS Interestadual", "D|I"},
          {CkB_GeraOutrosDebDifalE110, "CkB_GeraOutrosDebDifalE110", "TbS_DiferencialAliquota", {24, 130, 460, 17}, "Para o ICMS Interno em Outros Débitos - Registro E110", "GERA_OUTROS_DEB_DIFAL_E110", "", kFlag},
          {CkB_GeraExtraApuracaoDifalE110, "CkB_GeraExtraApuracaoDifalE110", "TbS_DiferencialAliquota", {24, 150, 460, 17}, "Para o Diferencial de Alíquota em Extra-Apuração - Registro E110", "GERA_EXTRA_APURACAO_DIFAL_E110", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_GeraRegistroE116", "TbS_DiferencialAliquota", {8, 172, 300, 17}, "Gera Registro E116", "GERA_REGISTRO_E116_DIFAL", "", kFlag},

          {CkB_GeraRegistroC197PortariaCAT, "CkB_GeraRegistroC197PortariaCAT", "TabS_PortariaCAT_66_2018", {8, 8, 340, 17}, "Gera Registro C197 - Portaria CAT 66/2018", "GERA_REGISTRO_C197_PCAT66", "", kFlag},
          {CkB_GeraRegistroD197PortariaCAT, "CkB_GeraRegistroD197PortariaCAT", "TabS_PortariaCAT_66_2018", {8, 28, 340, 17}, "Gera Registro D197 - Portaria CAT 66/2018", "GERA_REGISTRO_D197_PCAT66", "", kFlag},
          {Kind<TLabel>(), "Label_CodAjusteIsentasPCat66", "TabS_PortariaCAT_66_2018", {8, 60, 320, 16}, "Código Ajuste Isentas/Não tributadas e Outras"},
          {Edit_CodigoAjusteIsentasPortairaCat66, "Edit_CodigoAjusteIsentasPortairaCat66", "TabS_PortariaCAT_66_2018", {330, 57, 120, 21}, "", "COD_AJUSTE_ISENTAS_OUT_PCAT66"},
          {Kind<TLabel>(), "Label_CodAjusteICMSSTPCat66", "TabS_PortariaCAT_66_2018", {8, 86, 320, 16}, "Código Ajuste ICMS ST na Condição de Substituído"},
          {Edit_CodigoAjusteICMS_ST_Subistituido, "Edit_CodigoAjusteICMS_ST_Subistituido", "TabS_PortariaCAT_66_2018", {330, 83, 120, 21}, "", "COD_AJUSTE_ICMS_ST_PCAT66"},
      });
  // clang-format on
  auto* forma =
      static_cast<vcl::TDBLookupComboBox*>(FindComponent("DBLookupComboBox_FormaEscrituracao"));
  Lista(forma, DS_FormaEscrituracao, "CODIGO", "DESCRICAO");
  DBR_DiferencialAliquotaC197->SetColumns(2);
  DBR_DiferencialAliquotaD197->SetColumns(2);
  RdG_OutrosCreditosDifal->SetColumns(2);  // on the line of its check box
  DBCheckBox_MovReceber->SetEnabled(false);
  for (TDBEdit* e :
       {Edit_CodigoAjusteIsentasPortairaCat66, Edit_CodigoAjusteICMS_ST_Subistituido}) {
    e->SetEnabled(false);
    e->SetCharCase(vcl::ecUpperCase);
  }
}

void TF_EmpresaDetalhe::MontaInternet() {
  // clang-format off
  vcl::BuildControls(
      *this, F_Empresa->DS_Empresa,
      {
          {Kind<TGroupBox>(), "GroupBox_EMail", "TabSheet7", {8, 6, 950, 250}, "E-mail"},
          {Kind<TLabel>(), "Label_SMTP", "GroupBox_EMail", {8, 23, 120, 16}, "SMTP"},
          {Kind<TDBEdit>(), "DBEdit_SMTP", "GroupBox_EMail", {160, 20, 230, 21}, "", "SMTP"},
          {Kind<TLabel>(), "Label_PortaSMTP", "GroupBox_EMail", {410, 23, 70, 16}, "Porta SMTP"},
          {Kind<TDBEdit>(), "DBEdit_PortaSMTP", "GroupBox_EMail", {490, 20, 60, 21}, "", "PORTA"},
          {Kind<TLabel>(), "Label_POP3", "GroupBox_EMail", {570, 23, 70, 16}, "Porta POP3"},
          {Kind<TDBEdit>(), "DBEdit_POP3", "GroupBox_EMail", {650, 20, 60, 21}, "", "POP3"},
          {Kind<TDBCheckBox>(), "DBCheckBox_SSL", "GroupBox_EMail", {8, 50, 260, 17}, "Possui conexão segura ( SSL )", "POSSUI_CONEXAO_SEGURA_SSL", "", kFlag},
          {Kind<TDBCheckBox>(), "DBCheckBox_TLS", "GroupBox_EMail", {280, 50, 260, 17}, "Possui conexão segura ( TLS )", "POSSUI_CONEXAO_SEGURA_TLS", "", kFlag},
          {dbCheckServidorAutenticado, "dbCheckServidorAutenticado", "GroupBox_EMail", {560, 50, 200, 17}, "Servidor Autenticado", "UTILIZA_AUTENTICACAO_SERVIDOR", "", kFlag},

          {Kind<TLabel>(), "Label_EmailCompras", "GroupBox_EMail", {8, 85, 140, 16}, "E-Mail Setor Compras"},
          {Kind<TDBEdit>(), "DBEdit_EmailCompras", "GroupBox_EMail", {160, 82, 270, 21}, "", "E_MAIL_COMPRADOR"},
          {pnlAutenticacaoCompra, "pnlAutenticacaoCompra", "GroupBox_EMail", {440, 78, 300, 29}},
          {Kind<TDBCheckBox>(), "DBCheckBox_GravarSenhaAutenticacao", "pnlAutenticacaoCompra", {6, 6, 100, 17}, "Gravar Senha", "GRAVAR_SENHA_AUTENTICACAO", "", kFlag},
          {DBEdit_SenhaAutenticacao, "DBEdit_SenhaAutenticacao", "pnlAutenticacaoCompra", {110, 4, 180, 21}, "", "SENHA_AUTENTICACAO"},

          {Kind<TLabel>(), "Label_EmailFinanceiro", "GroupBox_EMail", {8, 121, 140, 16}, "E-Mail Setor Financeiro"},
          {Kind<TDBEdit>(), "DBEdit_EmailFinanceiro", "GroupBox_EMail", {160, 118, 270, 21}, "", "EMAIL_FINANCEIRO"},
          {pnlAutenticacaoFinanc, "pnlAutenticacaoFinanc", "GroupBox_EMail", {440, 114, 300, 29}},
          {Kind<TDBCheckBox>(), "DBCheckBox_GravarSenhaFinanc", "pnlAutenticacaoFinanc", {6, 6, 100, 17}, "Gravar Senha", "GRAVAR_SENHA_FINANC", "", kFlag},
          {DBEdit_SenhaFinanc, "DBEdit_SenhaFinanc", "pnlAutenticacaoFinanc", {110, 4, 180, 21}, "", "SENHA_FINANC"},

          {Kind<TLabel>(), "Label_EmailFaturamento", "GroupBox_EMail", {8, 157, 140, 16}, "E-Mail Faturamento Saída"},
          {Kind<TDBEdit>(), "DBEdit_EmailFaturamento", "GroupBox_EMail", {160, 154, 270, 21}, "", "MAIL_FATURAMENTO_SAIDA"},
          {pnlAutenticacaoFaturamento, "pnlAutenticacaoFaturamento", "GroupBox_EMail", {440, 150, 300, 29}},
          {Kind<TDBCheckBox>(), "DBCheckBox_GravarSenhaFaturamento", "pnlAutenticacaoFaturamento", {6, 6, 100, 17}, "Gravar Senha", "GRAVAR_SENHA_FATURAMENTO", "", kFlag},
          {DBEdit_SenhaFaturamento, "DBEdit_SenhaFaturamento", "pnlAutenticacaoFaturamento", {110, 4, 180, 21}, "", "SENHA_FATURAMENTO"},

          {Label_EmailPDV, "Label_EmailPDV", "GroupBox_EMail", {8, 193, 140, 16}, "E-Mail Ponto de Venda"},
          {DBEdit_EmailPDV, "DBEdit_EmailPDV", "GroupBox_EMail", {160, 190, 270, 21}, "", "EMAIL_PDV"},
          {pnlEmailPontoDeVenda, "pnlEmailPontoDeVenda", "GroupBox_EMail", {440, 186, 300, 29}},
          {DBCheckBox_GravarSenhaPDV, "DBCheckBox_GravarSenhaPDV", "pnlEmailPontoDeVenda", {6, 6, 100, 17}, "Gravar Senha", "GRAVAR_SENHA_PDV", "", kFlag},
          {DBEdit_SenhaPDV, "DBEdit_SenhaPDV", "pnlEmailPontoDeVenda", {110, 4, 180, 21}, "", "SENHA_PDV"},

          {Kind<TGroupBox>(), "GroupBox_Internet", "TabSheet7", {8, 262, 950, 110}, "Internet"},
          {DBCheckBox2, "DBCheckBox2", "GroupBox_Internet", {8, 20, 200, 17}, "Utiliza Proxy", "UTILIZA_PROXY", "", kFlag},
          {Kind<TLabel>(), "Label_Proxy", "GroupBox_Internet", {8, 49, 60, 16}, "Proxy"},
          {DBEdit_Proxy, "DBEdit_Proxy", "GroupBox_Internet", {70, 46, 200, 21}, "", "PROXY"},
          {Kind<TLabel>(), "Label_UsuarioSintegra", "GroupBox_Internet", {290, 49, 60, 16}, "Usuário"},
          {DBEdit_UsuarioSintegra, "DBEdit_UsuarioSintegra", "GroupBox_Internet", {350, 46, 150, 21}, "", "USUARIO_SINTEGRA"},
          {Kind<TLabel>(), "Label_SenhaSintegra", "GroupBox_Internet", {520, 49, 50, 16}, "Senha"},
          {DBEdit_SenhaSintegra, "DBEdit_SenhaSintegra", "GroupBox_Internet", {570, 46, 150, 21}, "", "SENHA_SINTEGRA"},
          {Kind<TLabel>(), "Label_Host", "GroupBox_Internet", {8, 79, 60, 16}, "Host"},
          {DBEdit_Host, "DBEdit_Host", "GroupBox_Internet", {70, 76, 200, 21}, "", "HOST"},
          {Kind<TLabel>(), "Label_PortaInternet", "GroupBox_Internet", {290, 79, 60, 16}, "Porta"},
          {Kind<TDBEdit>(), "DBEdit_PortaInternet", "GroupBox_Internet", {350, 76, 60, 21}, "", "PORTA_INTERNET"},
      });
  // clang-format on
  for (TDBEdit* senha : {DBEdit_SenhaAutenticacao, DBEdit_SenhaFinanc, DBEdit_SenhaFaturamento,
                         DBEdit_SenhaPDV, DBEdit_SenhaSintegra})
    senha->SetPasswordChar(u'*');
  for (TPanel* p : {pnlAutenticacaoCompra, pnlAutenticacaoFinanc, pnlAutenticacaoFaturamento,
                    pnlEmailPontoDeVenda})
    p->SetBevelOuter(vcl::bvNone);
  DBEdit_Host->SetCharCase(vcl::ecLowerCase);
}

void TF_EmpresaDetalhe::BindHandlers() {
  vcl::Bind(tabFiscal->OnShow, this, &TF_EmpresaDetalhe::tabFiscalShow);
  vcl::Bind(DBImage1->OnDblClick, this, &TF_EmpresaDetalhe::DBImage1DblClick);
  vcl::Bind(DBRadioGroup1->OnClick, this, &TF_EmpresaDetalhe::DBRadioGroup1Click);
  vcl::Bind(DBCheckBox2->OnClick, this, &TF_EmpresaDetalhe::DBCheckBox2Click);
  vcl::Bind(dbCheckServidorAutenticado->OnClick, this,
            &TF_EmpresaDetalhe::dbCheckServidorAutenticadoClick);
  vcl::Bind(AdrockDBCheckBox2->OnClick, this, &TF_EmpresaDetalhe::AdrockDBCheckBox2Click);
  vcl::Bind(rdgIncidenciaTributaria->OnClick, this,
            &TF_EmpresaDetalhe::rdgIncidenciaTributariaClick);
  vcl::Bind(cbxUtilizarMetodos->OnClick, this, &TF_EmpresaDetalhe::cbxUtilizarMetodosClick);
  vcl::Bind(chkGeraBloco1400->OnClick, this, &TF_EmpresaDetalhe::cbxLancaAutomaticoClick);
  // Its own click too: otherwise the fields it unlocks stay locked until "Gerar Bloco 1400" is
  // clicked, and the save would ask for values nobody can type.
  vcl::Bind(cbxLancaAutomatico->OnClick, this, &TF_EmpresaDetalhe::cbxLancaAutomaticoClick);
  vcl::Bind(chkRegistro1601->OnClick, this, &TF_EmpresaDetalhe::chkRegistro1601Click);
  vcl::Bind(chkRegistroC197->OnClick, this, &TF_EmpresaDetalhe::chkRegistroC197Click);
  vcl::Bind(chkRegistroD197->OnClick, this, &TF_EmpresaDetalhe::chkRegistroD197Click);
  vcl::Bind(CkB_GeraAjusteDifalE110->OnClick, this,
            &TF_EmpresaDetalhe::CkB_GeraAjusteDifalE110Click);
  vcl::Bind(CkB_GeraRegistroC197PortariaCAT->OnClick, this,
            &TF_EmpresaDetalhe::CkB_GeraRegistroC197PortariaCATClick);
  vcl::Bind(CkB_GeraRegistroD197PortariaCAT->OnClick, this,
            &TF_EmpresaDetalhe::CkB_GeraRegistroD197PortariaCATClick);
  vcl::Bind(ckb_beneficioFiscal->OnClick, this, &TF_EmpresaDetalhe::ckb_beneficioFiscalClick);
  for (TDBEdit* e : {DBEdit_RazaoSocial, edtAliquotaPisA, edtAliquotaCofinsA, edtAliquotaPisB,
                     edtAliquotaCofinsB, edtAliquotaPisC, edtAliquotaCofinsC, edtMotivoAjusteMI,
                     edtMotivoAjusteEX, edtAliquotaPisAut, edtAliquotaCofinsAut})
    vcl::Bind(e->OnExit, this, &TF_EmpresaDetalhe::DBEdit2Exit);
}

bool TF_EmpresaDetalhe::Editando() const {
  const bde::TDataSetState s = F_Empresa->Q_Empresa->State();
  return s == bde::dsEdit || s == bde::dsInsert;
}

namespace {

bde::TField* Campo(const char* nome) {
  return F_Empresa->Q_Empresa->FieldByName(nome);
}

bool Ligado(const char* nome) {
  bde::TField* f = Campo(nome);
  return !f->IsNull() && f->AsInteger() == 1;
}

// BMP, PNG and JPEG are taken; the picture is stored as a bitmap whatever it was read from.
constexpr const char* kFiltroLogo =
    "Imagens (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp";
constexpr std::uintmax_t kLogoBytes = 2 * 1024 * 1024;
constexpr int kLogoLado = 4096;

// The logo file as an image, or the reason to refuse it in `recusa`. Its size and its sides are
// looked at before anything is decoded, and the decoder works under an allocation limit, so a
// hostile file cannot make the screen take the memory of a huge picture.
QImage LeLogotipo(const std::string& caminho, std::string& recusa) {
  const std::string nome = std::filesystem::path(caminho).filename().string();
  const char* kGrande = "O logotipo deve ter no máximo 2 MB e 4096 pixels de lado.";
  std::error_code erro;
  const std::uintmax_t bytes = std::filesystem::file_size(caminho, erro);
  if (erro) {
    recusa = "O arquivo escolhido não é uma imagem: " + nome;
    return {};
  }
  if (bytes > kLogoBytes) {
    recusa = kGrande;
    return {};
  }
  QImageReader leitor(QString::fromStdString(caminho));
  leitor.setAllocationLimit(64);  // MB: a 4096 x 4096 picture in 32 bits fits
  const QByteArray formato = leitor.format();
  if (formato != "bmp" && formato != "png" && formato != "jpeg") {
    recusa = "O arquivo escolhido não é uma imagem: " + nome;
    return {};
  }
  const QSize lado = leitor.size();
  if (lado.width() > kLogoLado || lado.height() > kLogoLado) {
    recusa = kGrande;
    return {};
  }
  QImage imagem = leitor.read();
  if (imagem.isNull()) recusa = "O arquivo escolhido não é uma imagem: " + nome;
  return imagem;
}

// A letter may stand in the first twelve places of a CNPJ: the mask takes them, in upper case.
constexpr const char* kMascaraCNPJ = ">AA.AAA.AAA\\/AAAA\\-00;0;_";

}  // namespace

void TF_EmpresaDetalhe::FormShow(rtl::TObject* Sender) {
  // The change of a company keeps its key: a code typed over it would be shown, never written.
  DBEdit_Empresa->SetReadOnly(MainTable && MainTable->State() != bde::dsInsert);
  FirstTabField = DBEdit_Empresa;
  TF_DetailGrid2::FormShow(Sender);
  PageControl1->SetActivePage(TabSheet1);
  PageControl2->SetActivePage(TabSheet10);
  pgcParametrosConFis->SetActivePage(tabContabilidade);
  AplicaTipoPessoa(DBRadioGroup1->ItemIndex());
  // Each child list opens at its own step: a step that fails leaves the later ones closed.
  Reabre(Q_Substituto);
  Reabre(qryEmpresaCST);
  for (bde::TQuery* q : {Q_Atividade, Q_Regime_Tributario, Q_FormaEscrituracao, Q_PublicacaoSerasa})
    Reabre(q);
  Reabre(Qr_HistoricoBancarioEFD);
  AplicaProxy(DBCheckBox2->Checked());
  dbCheckServidorAutenticadoClick(dbCheckServidorAutenticado);
  Reabre(q_ajuste);
  if (F_Empresa->plano_contas_unificado == 0) {
    Label_EmpenhoFatura->SetCaption("Empenho Título Faturamento");
    Label_EmpenhoFatura->SetLeft(72);
  } else {
    Label_EmpenhoFatura->SetCaption("Conta Contábil Título Faturamento");
    Label_EmpenhoFatura->SetLeft(45);
  }
  Label_EmpenhoFatura->SetWidth(DBEdit30->Left() - 5 - Label_EmpenhoFatura->Left());
  TabSheet12->SetTabVisible(F_Empresa->utiliza_fundersul == 1);
  if (TabSheet12->TabVisible()) {
    AplicaTituloPagar(AdrockDBCheckBox2->Checked());
    if (MainTable && MainTable->State() == bde::dsEdit && F_Empresa->plano_contas_unificado == 1 &&
        Campo("CONTA_FUNDERSUL")->AsFloat() > 0)
      verifica_conta_contabil(Campo("CONTA_FUNDERSUL")->AsFloat());
  }
  rdgIncidenciaTributariaClick(rdgIncidenciaTributaria);
  {
    auto q = frame::NovaQuery({"SELECT /*PRG #5998*/ 1", "  FROM VORNA_PDV.PARAMETRO_EMPRESA",
                               " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    q->ParamByName("CODIGO_EMPRESA")->SetValue(Campo("CODIGO_EMPRESA")->Value());
    q->Open();
    const bool pdv = !q->IsEmpty();
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
             Label_EmailPDV, DBEdit_EmailPDV, pnlEmailPontoDeVenda, DBCheckBox_GravarSenhaPDV,
             DBEdit_SenhaPDV})
      c->SetVisible(pdv);
  }
  chkRegistroC197Click(chkRegistroC197);
  chkRegistroD197Click(chkRegistroD197);
  Reabre(qryTipoCredito);
  Reabre(qryCodigoAjuste);
  habilitaCamposMetodos(cbxUtilizarMetodos->Checked());
  habilitaCamposMetodosAut(cbxLancaAutomatico->Checked());
  ckb_beneficioFiscalClick(ckb_beneficioFiscal);
  HabilitaCamposRegistro1601(chkRegistro1601->Checked());
  PageControl3->SetActivePage(TbS_Registro1601);
  habilitaCamposDifalE110(CkB_GeraAjusteDifalE110->Checked());
  Reabre(Qr_CFOP_Substituido);
  habilitaCamposPortariaCat66();
}

void TF_EmpresaDetalhe::AplicaTipoPessoa(int item) {
  if (item < 0) return;
  Label_CGC->SetCaption(item == 0 ? "CPF" : "CNPJ");
  cxDBMaskEdit2->SetEditMask(item == 0 ? "" : kMascaraCNPJ);
}

void TF_EmpresaDetalhe::DBRadioGroup1Click(rtl::TObject*) {
  Campo("CGC")->Clear();
  AplicaTipoPessoa(DBRadioGroup1->ItemIndex() == 0 ? 0 : 1);
}

void TF_EmpresaDetalhe::AplicaProxy(bool ligado) {
  for (TDBEdit* e : {DBEdit_Proxy, DBEdit_UsuarioSintegra, DBEdit_SenhaSintegra}) {
    e->SetEnabled(ligado);
    e->SetColor(ligado ? vcl::clWindow : vcl::clMenu);
  }
}

void TF_EmpresaDetalhe::DBCheckBox2Click(rtl::TObject*) {
  AplicaProxy(DBCheckBox2->Checked());
  if (DBCheckBox2->Checked() || !Editando()) return;
  for (const char* c : {"PROXY", "USUARIO_SINTEGRA", "SENHA_SINTEGRA"}) Campo(c)->Clear();
}

void TF_EmpresaDetalhe::dbCheckServidorAutenticadoClick(rtl::TObject*) {
  const bool autenticado = dbCheckServidorAutenticado->Checked();
  pnlAutenticacaoCompra->SetVisible(autenticado);
  pnlAutenticacaoFinanc->SetVisible(autenticado);
}

void TF_EmpresaDetalhe::AplicaTituloPagar(bool ligado) {
  for (TDBEdit* e : {DBEdit85, DBEdit84, DBEdit87, DBEdit83, DBEdit86}) {
    e->SetEnabled(ligado);
    e->SetColor(ligado ? vcl::clWindow : vcl::clMenu);
  }
  // A button the read-only lock holds stays off.
  for (vcl::TSpeedButton* b : {b_empresa, B_Especie, b_fornecedor, b_contaContabil, B_Objeto_Custo})
    b->SetEnabled(ligado);
}

void TF_EmpresaDetalhe::AdrockDBCheckBox2Click(rtl::TObject*) {
  const bool ligado = AdrockDBCheckBox2->Checked();
  AplicaTituloPagar(ligado);
  bde::TQuery* t = F_Empresa->Q_Empresa;
  if (ligado || !t->Active() || !Visible()) return;
  if (!Editando()) t->Edit();
  for (const char* c :
       {"EMPRESA_LOCAL_FUNDERSUL", "RAZAO_EMPRESA_LOCAL_FUNDERSUL", "ESPECIE_FUNDERSUL",
        "CODIGO_ESPECIE", "DESC_ESPECIE_FUNDERSUL", "FORNECEDOR_FUNDERSUL",
        "RAZAO_FORNECEDOR_FUNDERSUL", "CONTA_FUNDERSUL", "DESC_CONTA_CONTABIL_FUNDERSUL",
        "OBJETO_CUSTO_FUNDERSUL", "DESC_OBJETO_FUNDERSUL", "CONTA_CONTABIL_FUNDERSUL"})
    Campo(c)->Clear();
}

void TF_EmpresaDetalhe::rdgIncidenciaTributariaClick(rtl::TObject*) {
  const bool cumulativo = rdgIncidenciaTributaria->ItemIndex() == 1;
  pnl_ajuste->SetVisible(cumulativo);
  pnl_ajuste->SetEnabled(cumulativo);
}

void TF_EmpresaDetalhe::habilitaCamposMetodos(bool Situacao) {
  static constexpr const char* kTaxas[] = {
      "METODO_AJUS_ALIQUOTA_PIS_A", "METODO_AJUS_ALIQUOTA_COFINS_A",
      "METODO_AJUS_ALIQUOTA_PIS_B", "METODO_AJUS_ALIQUOTA_COFINS_B",
      "METODO_AJUS_ALIQUOTA_PIS_C", "METODO_AJUS_ALIQUOTA_COFINS_C"};
  for (TDBEdit* e : {edtAliquotaPisA, edtAliquotaCofinsA, edtAliquotaPisB, edtAliquotaCofinsB,
                     edtAliquotaPisC, edtAliquotaCofinsC}) {
    e->SetReadOnly(!Situacao);
    e->SetColor(Situacao ? vcl::clWindow : vcl::clBtnFace);
  }
  cbxLancaAutomatico->SetEnabled(Situacao);
  for (const char* c : kTaxas) {
    bde::TField* f = Campo(c);
    if (!Situacao)
      f->Clear();
    else if (f->IsNull())
      f->SetAsFloat(0);
  }
}

void TF_EmpresaDetalhe::habilitaCamposMetodosAut(bool Situacao) {
  for (vcl::TWinControl* c : std::initializer_list<vcl::TWinControl*>{
           cmbTipoCredito, cmbCodigoAjuste, edtMotivoAjusteMI, edtMotivoAjusteEX, edtAliquotaPisAut,
           edtAliquotaCofinsAut}) {
    c->SetReadOnly(!Situacao);
    c->SetColor(Situacao ? vcl::clWindow : vcl::clBtnFace);
  }
  if (Situacao) return;
  // 0 is the lists' "Nenhum" row.
  Campo("METODO_AJUS_TIPO_CREDITO")->SetAsFloat(0);
  Campo("METODO_AJUS_CODIGO_AJUSTE")->SetAsFloat(0);
  for (const char* c : {"METODO_AJUS_MOTIVO_MI", "METODO_AJUS_MOTIVO_EX",
                        "METODO_AJUST_ALIQ_PIS_AUT", "METODO_AJUST_ALIQ_COFINS_AUT"})
    Campo(c)->Clear();
}

void TF_EmpresaDetalhe::cbxUtilizarMetodosClick(rtl::TObject*) {
  if (!Editando()) return;
  habilitaCamposMetodos(cbxUtilizarMetodos->Checked());
  if (!cbxUtilizarMetodos->Checked()) Campo("METODO_AJUS_LANC_AUTOMATICO")->SetAsFloat(0);
}

void TF_EmpresaDetalhe::cbxLancaAutomaticoClick(rtl::TObject*) {
  if (Editando()) habilitaCamposMetodosAut(cbxLancaAutomatico->Checked());
}

void TF_EmpresaDetalhe::HabilitaCamposRegistro1601(bool Situacao) {
  for (TDBCheckBox* c : {DBCheckBox_MovManuais, DBCheckBox_MovContraPartida, DBCheckBox_MovExtrato})
    c->SetEnabled(Situacao);
  if (Editando() && chkRegistro1601->Checked() && !DBCheckBox_MovReceber->Checked())
    Campo("MOV_RECEBER_1601")->SetAsFloat(1);
}

void TF_EmpresaDetalhe::chkRegistro1601Click(rtl::TObject*) {
  HabilitaCamposRegistro1601(chkRegistro1601->Checked());
}

void TF_EmpresaDetalhe::chkRegistroC197Click(rtl::TObject*) {
  Label_DiferencialC197->SetEnabled(chkRegistroC197->Checked());
  DBR_DiferencialAliquotaC197->SetEnabled(chkRegistroC197->Checked());
}

void TF_EmpresaDetalhe::chkRegistroD197Click(rtl::TObject*) {
  Label_DiferencialD197->SetEnabled(chkRegistroD197->Checked());
  DBR_DiferencialAliquotaD197->SetEnabled(chkRegistroD197->Checked());
}

void TF_EmpresaDetalhe::habilitaCamposDifalE110(bool Situacao) {
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           CkB_GeraOutrosCredDifalE110, RdG_OutrosCreditosDifal, CkB_GeraOutrosDebDifalE110,
           CkB_GeraExtraApuracaoDifalE110})
    c->SetEnabled(Situacao);
}

void TF_EmpresaDetalhe::CkB_GeraAjusteDifalE110Click(rtl::TObject*) {
  const bool marcado = CkB_GeraAjusteDifalE110->Checked();
  habilitaCamposDifalE110(marcado);
  if (!Editando()) return;
  const char* const kOpcoes[] = {"GERA_OUTROS_CRED_DIFAL_E110", "GERA_OUTROS_DEB_DIFAL_E110",
                                 "GERA_EXTRA_APURACAO_DIFAL_E110"};
  bool algum = false;
  for (const char* c : kOpcoes) algum = algum || Ligado(c);
  if (marcado && !algum) {
    Campo("GERA_OUTROS_CRED_DIFAL_E110")->SetAsFloat(1);
    Campo("GERA_EXTRA_APURACAO_DIFAL_E110")->SetAsFloat(1);
  } else if (algum) {
    for (const char* c : kOpcoes) Campo(c)->SetAsFloat(0);
  }
}

void TF_EmpresaDetalhe::habilitaCamposPortariaCat66() {
  const bool ligado =
      CkB_GeraRegistroC197PortariaCAT->Checked() || CkB_GeraRegistroD197PortariaCAT->Checked();
  for (TDBEdit* e :
       {Edit_CodigoAjusteIsentasPortairaCat66, Edit_CodigoAjusteICMS_ST_Subistituido}) {
    e->SetEnabled(ligado);
    e->SetColor(ligado ? vcl::clWindow : vcl::clBtnFace);
  }
}

void TF_EmpresaDetalhe::CkB_GeraRegistroC197PortariaCATClick(rtl::TObject*) {
  habilitaCamposPortariaCat66();
}

void TF_EmpresaDetalhe::CkB_GeraRegistroD197PortariaCATClick(rtl::TObject*) {
  habilitaCamposPortariaCat66();
}

void TF_EmpresaDetalhe::ckb_beneficioFiscalClick(rtl::TObject*) {
  const bool exige = ckb_beneficioFiscal->Checked();
  frame::HabilitaControles(pnlBeneficioFiscal, exige ? 1 : 0);
  // The switch turns every button of the panel on; the rows, the rights and the lock decide
  // which of them may act, also when the showing runs this step.
  if (qryEmpresaCST) HabilitaComandosFilhos();
}

void TF_EmpresaDetalhe::tabFiscalShow(rtl::TObject*) {
  // Exactly "GO": a state typed in lower case is another text.
  tbsFundepec->SetTabVisible(Campo("UF")->AsString() == "GO");
}

void TF_EmpresaDetalhe::DBEdit2Exit(rtl::TObject*) {
  if (Campo("NOME_FANTASIA")->IsNull())
    Campo("NOME_FANTASIA")->SetAsString(Campo("RAZAO_SOCIAL")->AsString());
}

void TF_EmpresaDetalhe::DBImage1DblClick(rtl::TObject*) {
  LogoDialog->Filter = kFiltroLogo;
  LogoDialog->DefaultExt = "*.bmp";
  if (!LogoDialog->Execute()) return;
  std::string recusa;
  const QImage imagem = LeLogotipo(LogoDialog->FileName, recusa);
  if (!recusa.empty()) {
    vcl::MessageDlg(recusa, vcl::mtError, vcl::mbOK);
    return;
  }
  // The image stores its picture as a bitmap, the form the register's peers read.
  DBImage1->Picture().Assign(QPixmap::fromImage(imagem));
}

}  // namespace company
