#include "EmpresaSql.h"

#include <array>
#include <string_view>

namespace company {
namespace {

// The written columns, key first, grouped as the detail screen's pages show them; the last
// group is carried for the ERP's other modules and written back as read.
constexpr std::array kColunas = {
    // Identification and address
    "CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "SIGLA", "TIPO_PESSOA", "CGC",
    "INSCRICAO_ESTADUAL", "INSCRICAO_MUNICIPAL", "CODIGO_EAN", "ENDERECO", "NUMERO", "BAIRRO",
    "CIDADE", "UF", "CEP", "FONE", "FAX", "E_MAIL", "HOME_PAGE", "ESTABELECIMENTO_ORIGEM",
    "RAMO_ATIVIDADE", "REGIME_TRIBUTARIO", "DIRETOR", "DATA_REGISTRO", "NUMERO_REGISTRO",
    "ATIVIDADE_ECONOMICA", "NATUREZA_ESTABELECIMENTO", "QUANTIDADE_PROPRIETARIOS",
    "QUANTIDADE_FAMILIARES", "LOGOTIPO",
    // Financial parameters
    "CODIGO_MULTA", "CODIGO_MORA_DIARIA", "CODIGO_DESCONTO", "CODIGO_ABATIMENTO", "CODIGO_DESPESA",
    "TAXA", "CODIGO_HISTORICO", "CODIGO_HISTORICO_RECEBIMENTO", "CODIGO_INDICE",
    "UTILIZA_REPRESENTANTE", "PERCENTUAL_ISS", "CODIGO_BANCO", "AGENCIA", "CONTA_CORRENTE",
    "CODIGO_CONTA_CONTABIL_DAF", "INDICE_PRECO_PRAZO", "PARTICIPA_CREDITO_COBRANCA",
    "NUMERO_ASSOCIADO_CISP", "PERIODICIDADE_REMESSA_SERASA", "PUBLICACAO_CONCILIA_SERASA",
    "DIAS_CONCILIA_SERASA", "NATUREZA_OPERACAO_PEFIN",
    // Payment and receipt accounts (account numbers)
    "PAGAMENTO_ACRESCIMO1", "PAGAMENTO_ACRESCIMO2", "PAGAMENTO_DESCONTO1", "PAGAMENTO_DESCONTO2",
    "RECEBIMENTO_ACRESCIMO1", "RECEBIMENTO_ACRESCIMO2", "RECEBIMENTO_DESCONTO1",
    "RECEBIMENTO_DESCONTO2",
    // Sales, materials and agricultural parameters
    "NATUREZA_DENTRO_ESTADO", "NATUREZA_FORA_ESTADO", "NATUREZA_EXPORTACAO",
    "CODIGO_NATUREZA_FATURA", "CODIGO_TIPO_BAIXA_DEVOLUCAO", "EMPENHO_FATURA",
    "LIMITE_COMPRA_SIMPLES", "PERMITIR_DIRETA_ESTOQUE", "PARAMETROS_CARGA", "CAE", "PORTARIA_CAT",
    "ANO_PORTARIA_CAT", "SIF", "TIPO_INSPECAO",
    // Accounting and fiscal parameters
    "INSS", "PIS", "IRRF", "CONFINS", "ICMS", "FUNRURAL", "CODIGO_FGTS", "CNAE", "INCIDE_IPI",
    "INCIDE_ISS", "DEDUZ_ICMS_PIS", "DEDUZ_ICMS_COFINS", "DEDUZ_FECP_BASE_PIS",
    "DEDUZ_FECP_BASE_COFINS", "INCLUIR_FRETE_CIF_REG_SAIDA", "EMPRESA_GRANDE_PORTE",
    "VERSAO_FRONT_END", "VERSAO_PREF", "ESCRITA_CONTABIL_REGULAR", "TIPO_CONTRIBUINTE",
    "DATA_JUCEMAT", "DATA_SEFAZ", "COD_CONTABIL_CLASSIF_ENTRADA", "COD_CONTABIL_CLASSIF_SAIDA",
    "VISUALIZA_DADOS_PROSOFT", "CODIGO_TIPO_IMPOSTO_ISS", "CODIGO_TIPO_IMPOSTO_ISS_RETIDO",
    "ALIQUOTA_FUNDERSUL", "GERAR_TITULO_PAGAR_FUNDERSUL", "EMPRESA_LOCAL_FUNDERSUL",
    "FORNECEDOR_FUNDERSUL", "CONTA_CONTABIL_FUNDERSUL", "ESPECIE_FUNDERSUL",
    "OBJETO_CUSTO_FUNDERSUL", "ID_HISTORICO_ICMS", "INCIDENCIA_TRIB_PIS_COFINS",
    "CODIGO_AJUSTE_PIS_COFINS", "UTILIZA_METODO_AJUS_PRESUMIDO", "METODO_AJUS_ALIQUOTA_PIS_A",
    "METODO_AJUS_ALIQUOTA_COFINS_A", "METODO_AJUS_ALIQUOTA_PIS_B", "METODO_AJUS_ALIQUOTA_COFINS_B",
    "METODO_AJUS_ALIQUOTA_PIS_C", "METODO_AJUS_ALIQUOTA_COFINS_C", "METODO_AJUS_LANC_AUTOMATICO",
    "METODO_AJUS_TIPO_CREDITO", "METODO_AJUS_CODIGO_AJUSTE", "METODO_AJUS_MOTIVO_MI",
    "METODO_AJUS_MOTIVO_EX", "METODO_AJUST_ALIQ_PIS_AUT", "METODO_AJUST_ALIQ_COFINS_AUT",
    "PERFIL_EFD", "FORMA_ESCRITURACAO_SPED", "GERA_BLOCO_1010_EFD_FISCAL", "GERA_BLOCO_1400",
    "DATA_VIGENCIA_BLOCO_K", "GERAR_REGISTRO_C197", "GERAR_REGISTRO_D197", "CONS_DIF_ALIQUOTA_C197",
    "CONS_DIF_ALIQUOTA_D197", "GERAR_REGISTRO_1601", "MOV_MANUAIS_1601", "MOV_RECEBER_1601",
    "MOV_CONTRA_PARTIDA_1601", "MOV_EXTRATO_1601", "GERA_AJUSTE_DIFAL_E110",
    "GERA_OUTROS_CRED_DIFAL_E110", "OUTROS_CREDITOS_DIFAL", "GERA_OUTROS_DEB_DIFAL_E110",
    "GERA_EXTRA_APURACAO_DIFAL_E110", "GERA_REGISTRO_E116_DIFAL", "GERA_REGISTRO_C197_PCAT66",
    "GERA_REGISTRO_D197_PCAT66", "COD_AJUSTE_ISENTAS_OUT_PCAT66", "COD_AJUSTE_ICMS_ST_PCAT66",
    "NUMERO_INSCRICAO_FUNDEPEC", "EXIGE_BENEFICIO_FISCAL_ICMS",
    // Mail and internet parameters
    "SMTP", "PORTA", "POP3", "UTILIZA_AUTENTICACAO_SERVIDOR", "POSSUI_CONEXAO_SEGURA_SSL",
    "POSSUI_CONEXAO_SEGURA_TLS", "E_MAIL_COMPRADOR", "SENHA_AUTENTICACAO",
    "GRAVAR_SENHA_AUTENTICACAO", "EMAIL_FINANCEIRO", "SENHA_FINANC", "GRAVAR_SENHA_FINANC",
    "MAIL_FATURAMENTO_SAIDA", "SENHA_FATURAMENTO", "GRAVAR_SENHA_FATURAMENTO", "EMAIL_PDV",
    "SENHA_PDV", "GRAVAR_SENHA_PDV", "UTILIZA_PROXY", "PROXY", "HOST", "PORTA_INTERNET",
    "USUARIO_SINTEGRA", "SENHA_SINTEGRA",
    // Set by the save from the country code the user typed
    "ID_PAIS",
    // Shown by no screen of the register
    "SEQUENCIAL_AGENCIA", "ALTERACAO_CAGED", "PRIMEIRA_DECLARACAO", "CATEGORIA_EMPREGADOR",
    "CODIGO_SAT", "QUERY_CPC", "CODIGO_HISTORICO_MOVIMENTO", "IPI", "SEQUENCIAL_PAGFOR",
    "EMPENHO_VENDA_CREDIARIO", "EMPENHO_VENDA_CARTAO", "DATA_FUNCIONAMENTO",
    "IDENTIFICACAO_EMPRESA", "JUCESP", "SECRETARIO", "DOCUMENTO_DIRETOR", "DOCUMENTO_SECRETARIO",
    "TOTAL_PAGINA_LIVRO_DIARIO", "CODIGO_OBJETO_CUSTO"};

static_assert(kColunas.size() == 195, "the key and the 194 written columns");

// The value written for a column: its parameter, or for four columns an expression of it. The
// screen's "none" (0) of the two adjustment choices is stored as null; the two CAT 66 flags are
// never stored null.
std::string Valor(std::string_view coluna) {
  std::string p = ":" + std::string(coluna);
  if (coluna == "METODO_AJUS_TIPO_CREDITO" || coluna == "METODO_AJUS_CODIGO_AJUSTE")
    return "DECODE(" + p + ", 0, NULL, " + p + ")";
  if (coluna == "GERA_REGISTRO_C197_PCAT66" || coluna == "GERA_REGISTRO_D197_PCAT66")
    return "NVL(" + p + ", 0)";
  return p;
}

// The description of one of the eight payment and receipt accounts. The columns hold account
// numbers, and a number can exist in several companies: the company's own account is taken,
// else its head office's. Each reading finds at most one row (one account per company and
// number, one head office per branch), so a company is listed once.
void DescricaoPagamentoRecebimento(SqlLines& l, const char* coluna, const char* descricao) {
  std::string c = coluna;
  l.push_back("       NVL((SELECT C.DESCRICAO FROM VORNA_FIS.CONTA_CONTABIL C");
  l.push_back("             WHERE C.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA");
  l.push_back("               AND C.CONTA = EMPRESA." + c + "),");
  l.push_back("           (SELECT C.DESCRICAO FROM VORNA_FIS.FILIAL F, VORNA_FIS.CONTA_CONTABIL C");
  l.push_back("             WHERE F.CODIGO_EMPRESA_FILIAL = EMPRESA.CODIGO_EMPRESA");
  l.push_back("               AND C.CODIGO_EMPRESA = F.CODIGO_EMPRESA");
  l.push_back("               AND C.CONTA = EMPRESA." + c + ")) " + descricao + ",");
}

SqlLines BuildQ_Empresa() {
  SqlLines l = {
      "SELECT /*PRG #3611*/ EMPRESA.*,",
      "       CC_MULTA.CONTA NUMERO_CONTA_MULTA, CC_MULTA.DESCRICAO DESCRICAO_MULTA,",
      "       CC_DESCONTO.CONTA NUMERO_CONTA_DESCONTO, CC_DESCONTO.DESCRICAO DESCRICAO_DESCONTO,",
      "       CC_ABATIMENTO.CONTA NUMERO_CONTA_ABATIMENTO,",
      "       CC_ABATIMENTO.DESCRICAO DESCRICAO_ABATIMENTO,",
      "       CC_MORA.CONTA NUMERO_CONTA_MORA, CC_MORA.DESCRICAO DESCRICAO_MORA,",
      "       CC_DESPESA.CONTA NUMERO_CONTA_DESPESA, CC_DESPESA.DESCRICAO DESCRICAO_DESPESA,",
  };
  DescricaoPagamentoRecebimento(l, "PAGAMENTO_ACRESCIMO1", "DESCRICAO_PGTO_ACRES1");
  DescricaoPagamentoRecebimento(l, "PAGAMENTO_ACRESCIMO2", "DESCRICAO_PGTO_ACRES2");
  DescricaoPagamentoRecebimento(l, "PAGAMENTO_DESCONTO1", "DESCRICAO_PGTO_DESC1");
  DescricaoPagamentoRecebimento(l, "PAGAMENTO_DESCONTO2", "DESCRICAO_PGTO_DESC2");
  DescricaoPagamentoRecebimento(l, "RECEBIMENTO_ACRESCIMO1", "DESCRICAO_REC_ACRES1");
  DescricaoPagamentoRecebimento(l, "RECEBIMENTO_ACRESCIMO2", "DESCRICAO_REC_ACRES2");
  DescricaoPagamentoRecebimento(l, "RECEBIMENTO_DESCONTO1", "DESCRICAO_REC_DESC1");
  DescricaoPagamentoRecebimento(l, "RECEBIMENTO_DESCONTO2", "DESCRICAO_REC_DESC2");
  const char* rest[] = {
      "       CC_INSS.CONTA CONTA_INSS, CC_INSS.DESCRICAO DESCRICAO_INSS,",
      "       CC_PIS.CONTA CONTA_PIS, CC_PIS.DESCRICAO DESCRICAO_PIS,",
      "       CC_IRRF.CONTA CONTA_IRRF, CC_IRRF.DESCRICAO DESCRICAO_IRRF,",
      "       CC_CONFINS.CONTA CONTA_CONFINS, CC_CONFINS.DESCRICAO DESCRICAO_CONFINS,",
      "       CC_ICMS.CONTA CONTA_ICMS, CC_ICMS.DESCRICAO DESCRICAO_ICMS,",
      "       CC_FUNRURAL.CONTA CONTA_FUNRURAL, CC_FUNRURAL.DESCRICAO DESCRICAO_FUNRURAL,",
      "       NAT_DENTRO.NOME DESCRICAO_DENTRO_ESTADO, NAT_FORA.NOME DESCRICAO_FORA_ESTADO,",
      "       NAT_EXPORTACAO.NOME DESCRICAO_EXPORTACAO, NAT_FATURA.NOME DESCRICAO_FATURA,",
      "       HIST_PGTO.DESCRICAO DESCRICAO_HIST_PGTO, HIST_REC.DESCRICAO DESCRICAO_HIST_REC,",
      "       ESTADO.NOME DESCRICAO_UF,",
      "       TIPO_BAIXA.DESCRICAO DESCRICAO_BAIXA,",
      "       INDICE.DESCRICAO DESCRICAO_INDICE,",
      "       EMPENHO.DESCRICAO DESCRICAO_EMPENHO,",
      "       BANCO.NOME \"Nome do Banco\",",
      "       PAIS.CODIGO_PAIS, PAIS.DESCRICAO NOME_PAIS,",
      "       TI_ISS.DESCRICAO DESC_TIPO_IMPOSTO_ISS,",
      "       TI_ISS_RETIDO.DESCRICAO DESC_TIPO_IMPOSTO_ISS_RETIDO,",
      "       EMPRESA_LOCAL.RAZAO_SOCIAL RAZAO_EMPRESA_LOCAL_FUNDERSUL,",
      "       ESPECIE_TITULO.DESCRICAO DESC_ESPECIE_FUNDERSUL, ESPECIE_TITULO.CODIGO_ESPECIE,",
      "       FORNECEDOR.RAZAO_SOCIAL RAZAO_FORNECEDOR_FUNDERSUL,",
      "       CC_FUNDERSUL.CONTA CONTA_FUNDERSUL,",
      "       CC_FUNDERSUL.DESCRICAO DESC_CONTA_CONTABIL_FUNDERSUL,",
      "       OBJETO_CUSTO.DESCRICAO DESC_OBJETO_FUNDERSUL,",
      "       NATUREZA_PEFIN.CODIGO CODIGO_NATUREZA_PEFIN,",
      "       NATUREZA_PEFIN.DESCRICAO DESCRICAO_NATUREZA_PEFIN,",
      "       HISTORICO_ICMS.DESCRICAO_FUNDAMENTACAO_LEGAL DESC_HICMS",
      "  FROM VORNA_FIS.EMPRESA,",
      "       VORNA_FIS.CONTA_CONTABIL CC_MULTA, VORNA_FIS.CONTA_CONTABIL CC_DESCONTO,",
      "       VORNA_FIS.CONTA_CONTABIL CC_ABATIMENTO, VORNA_FIS.CONTA_CONTABIL CC_MORA,",
      "       VORNA_FIS.CONTA_CONTABIL CC_DESPESA,",
      "       VORNA_FIS.CONTA_CONTABIL CC_INSS, VORNA_FIS.CONTA_CONTABIL CC_PIS,",
      "       VORNA_FIS.CONTA_CONTABIL CC_IRRF, VORNA_FIS.CONTA_CONTABIL CC_CONFINS,",
      "       VORNA_FIS.CONTA_CONTABIL CC_ICMS, VORNA_FIS.CONTA_CONTABIL CC_FUNRURAL,",
      "       VORNA_FIS.CONTA_CONTABIL CC_FUNDERSUL,",
      "       VORNA_MAT.NATUREZA_OPERACAO NAT_DENTRO, VORNA_MAT.NATUREZA_OPERACAO NAT_FORA,",
      "       VORNA_MAT.NATUREZA_OPERACAO NAT_EXPORTACAO, VORNA_MAT.NATUREZA_OPERACAO NAT_FATURA,",
      "       VORNA_FIN.HISTORICO_BANCARIO HIST_PGTO, VORNA_FIN.HISTORICO_BANCARIO HIST_REC,",
      "       VORNA_MAT.ESTADO,",
      "       VORNA_FIN.TIPO_BAIXA,",
      "       VORNA_FIN.INDICE,",
      "       VORNA_GER.EMPENHO,",
      "       VORNA_FIN.BANCO,",
      "       VORNA_FIS.PAIS,",
      "       VORNA_FIS.TIPO_IMPOSTO TI_ISS, VORNA_FIS.TIPO_IMPOSTO TI_ISS_RETIDO,",
      "       VORNA_FIS.EMPRESA EMPRESA_LOCAL,",
      "       VORNA_FIN.ESPECIE_TITULO,",
      "       VORNA_MAT.FORNECEDOR,",
      "       VORNA_GER.OBJETO_CUSTO,",
      "       VORNA_FIN.NATUREZA_PEFIN,",
      "       VORNA_FIS.HISTORICO_ICMS",
      " WHERE EMPRESA.UF = ESTADO.UF",
      "   AND PAIS.ID_PAIS = EMPRESA.ID_PAIS",
      "   AND CC_MULTA.CODIGO_CONTA_CONTABIL(+) = EMPRESA.CODIGO_MULTA",
      "   AND CC_DESCONTO.CODIGO_CONTA_CONTABIL(+) = EMPRESA.CODIGO_DESCONTO",
      "   AND CC_ABATIMENTO.CODIGO_CONTA_CONTABIL(+) = EMPRESA.CODIGO_ABATIMENTO",
      "   AND CC_MORA.CODIGO_CONTA_CONTABIL(+) = EMPRESA.CODIGO_MORA_DIARIA",
      "   AND CC_DESPESA.CODIGO_CONTA_CONTABIL(+) = EMPRESA.CODIGO_DESPESA",
      "   AND CC_INSS.CODIGO_CONTA_CONTABIL(+) = EMPRESA.INSS",
      "   AND CC_PIS.CODIGO_CONTA_CONTABIL(+) = EMPRESA.PIS",
      "   AND CC_IRRF.CODIGO_CONTA_CONTABIL(+) = EMPRESA.IRRF",
      "   AND CC_CONFINS.CODIGO_CONTA_CONTABIL(+) = EMPRESA.CONFINS",
      "   AND CC_ICMS.CODIGO_CONTA_CONTABIL(+) = EMPRESA.ICMS",
      "   AND CC_FUNRURAL.CODIGO_CONTA_CONTABIL(+) = EMPRESA.FUNRURAL",
      "   AND CC_FUNDERSUL.CODIGO_CONTA_CONTABIL(+) = EMPRESA.CONTA_CONTABIL_FUNDERSUL",
      "   AND NAT_DENTRO.CODIGO_NATUREZA_OPERACAO(+) = EMPRESA.NATUREZA_DENTRO_ESTADO",
      "   AND NAT_FORA.CODIGO_NATUREZA_OPERACAO(+) = EMPRESA.NATUREZA_FORA_ESTADO",
      "   AND NAT_EXPORTACAO.CODIGO_NATUREZA_OPERACAO(+) = EMPRESA.NATUREZA_EXPORTACAO",
      "   AND NAT_FATURA.CODIGO_NATUREZA_OPERACAO(+) = EMPRESA.CODIGO_NATUREZA_FATURA",
      "   AND HIST_PGTO.CODIGO_HISTORICO_BANCARIO(+) = EMPRESA.CODIGO_HISTORICO",
      "   AND HIST_REC.CODIGO_HISTORICO_BANCARIO(+) = EMPRESA.CODIGO_HISTORICO_RECEBIMENTO",
      "   AND TIPO_BAIXA.CODIGO_TIPO_BAIXA(+) = EMPRESA.CODIGO_TIPO_BAIXA_DEVOLUCAO",
      "   AND INDICE.CODIGO_INDICE(+) = EMPRESA.CODIGO_INDICE",
      "   AND EMPENHO.CODIGO_EMPENHO(+) = EMPRESA.EMPENHO_FATURA",
      "   AND BANCO.CODIGO_BANCO(+) = EMPRESA.CODIGO_BANCO",
      "   AND TI_ISS.CODIGO_TIPO_IMPOSTO(+) = EMPRESA.CODIGO_TIPO_IMPOSTO_ISS",
      "   AND TI_ISS_RETIDO.CODIGO_TIPO_IMPOSTO(+) = EMPRESA.CODIGO_TIPO_IMPOSTO_ISS_RETIDO",
      "   AND EMPRESA_LOCAL.CODIGO_EMPRESA(+) = EMPRESA.EMPRESA_LOCAL_FUNDERSUL",
      "   AND ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO(+) = EMPRESA.ESPECIE_FUNDERSUL",
      "   AND FORNECEDOR.CODIGO_FORNECEDOR(+) = EMPRESA.FORNECEDOR_FUNDERSUL",
      "   AND OBJETO_CUSTO.CODIGO_OBJETO_CUSTO(+) = EMPRESA.OBJETO_CUSTO_FUNDERSUL",
      "   AND NATUREZA_PEFIN.CODIGO(+) = EMPRESA.NATUREZA_OPERACAO_PEFIN",
      "   AND HISTORICO_ICMS.ID_HISTORICO_ICMS(+) = EMPRESA.ID_HISTORICO_ICMS",
      " ORDER BY EMPRESA.CODIGO_EMPRESA",
  };
  l.insert(l.end(), std::begin(rest), std::end(rest));
  return l;
}

SqlLines BuildModify() {
  SqlLines l = {"update /*PRG #3611*/ VORNA_FIS.EMPRESA", "set"};
  for (std::size_t i = 1; i < kColunas.size(); ++i)
    l.push_back("  " + std::string(kColunas[i]) + " = " + Valor(kColunas[i]) +
                (i + 1 < kColunas.size() ? "," : ""));
  l.push_back("where");
  l.push_back("  CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA");
  return l;
}

SqlLines BuildInsert() {
  SqlLines l = {"insert /*PRG #3611*/ into VORNA_FIS.EMPRESA"};
  for (std::size_t i = 0; i < kColunas.size(); ++i)
    l.push_back(std::string(i == 0 ? "  (" : "   ") + kColunas[i] +
                (i + 1 < kColunas.size() ? "," : ")"));
  l.push_back("values");
  for (std::size_t i = 0; i < kColunas.size(); ++i)
    l.push_back(std::string(i == 0 ? "  (" : "   ") + Valor(kColunas[i]) +
                (i + 1 < kColunas.size() ? "," : ")"));
  return l;
}

}  // namespace

const SqlLines& Q_EmpresaSQL() {
  static const SqlLines l = BuildQ_Empresa();
  return l;
}

const SqlLines& Upd_EmpresaModifySQL() {
  static const SqlLines l = BuildModify();
  return l;
}

const SqlLines& Upd_EmpresaInsertSQL() {
  static const SqlLines l = BuildInsert();
  return l;
}

const SqlLines& Upd_EmpresaDeleteSQL() {
  static const SqlLines l = {"delete /*PRG #3611*/ from VORNA_FIS.EMPRESA", "where",
                             "  CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA"};
  return l;
}

const SqlLines& Q_ValidaContaSQL() {
  static const SqlLines l = {
      "select /* PRG # 3611 */ c.codigo_conta_contabil,",
      "       vorna_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) possui_filhos",
      "  from vorna_fis.conta_contabil c",
      " where c.conta = :numero_conta",
      "   and (   c.codigo_empresa = :codigo_empresa",
      "        or c.codigo_empresa in (select f.codigo_empresa",
      "                                  from vorna_fis.filial f",
      "                                 where f.codigo_empresa_filial = :codigo_empresa))",
      // A branch with a chart of its own keeps its own account before its head office's: the
      // save takes the first row.
      " order by decode(c.codigo_empresa, :codigo_empresa, 0, 1)",
  };
  return l;
}

std::span<const char* const> ColunasGravadasEmpresa() {
  return kColunas;
}

std::string TextoSQL(const SqlLines& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

}  // namespace company
