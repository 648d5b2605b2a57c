#include "U_MapasEcotrace.h"

namespace tracebeef {

namespace {

using frame::Col;
using frame::tpDate;
using frame::tpInteger;
using frame::tpNumeric;
using frame::tpString;

// The slaughter lot and its schedule, with the farm (faz_) and the producer (prod_).
constexpr frame::TLinhaMapa kLoteAbate[] = {
    Col("NUMERO_ORDEM_PRODUCAO", "nr_op", tpString),
    Col("DATA_ABATE", "dt_abate", tpDate),
    Col("CNPJ_FRIGORIFICO", "cnpj_emp_destino", tpString),
    Col("PROPRIEDADE_RURAL", "faz_nome", tpString),
    Col("NUMERO_CAR", "faz_num_car", tpString),
    Col("INCRA", "faz_num_incra", tpString),
    Col(" ", "faz_num_lar_lau", tpString),
    Col(" ", "faz_num_licenca_ambiental", tpString),
    Col(" ", "faz_num_licenca_operacao", tpString),
    Col("NIRF", "faz_num_nirf", tpString),
    Col(" ", "faz_num_sisbov", tpString),
    Col("PROPRIEDADE_ENDERECO", "faz_endereco", tpString),
    Col("PROPRIEDADE_CIDADE", "faz_cidade", tpString),
    Col("PROPRIEDADE_ESTADO", "faz_estado", tpString),
    Col("PROPRIEDADE_CEP", "faz_cep", tpString),
    Col("ID_LOTE_ECOTRACE", "nr_lote_abate", tpString),
    Col("SEQUENCIA", "nr_escala_abate", tpString),
    Col("SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", tpString),
    Col("CURRAIS", "nr_currais", tpString),
    Col("SIGLA", "mercado", tpString),
    Col("QUANTIDADE", "qtde", tpInteger),
    Col("ESPECIE", "tipo_animal", tpString),
    Col("GTAS", "gtas", tpString),
    Col("NOME_PRODUTOR", "prod_nome_razaosocial", tpString),
    Col("CNPJ_PROPRIEDADE", "prod_cpf_cnpj", tpString),
    Col("INSCRICAO_PRODUTOR", "prod_num_ie", tpString),
    Col("NUMERO_RG", "prod_rg", tpString),
    Col("RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", tpString),
    Col("DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", tpDate),
    Col("ENDERECO", "prod_endereco", tpString),
    Col("CIDADE", "prod_cidade", tpString),
    Col("UF", "prod_estado", tpString),
    Col("CEP", "prod_cep", tpString),
    Col("E_MAIL", "prod_email", tpString),
    Col(" ", "dt_alteracao_escala", tpDate),
    Col("NUMERO_MONITORAMENTO_TAC", "id_monitoramento", tpString),
};

// The producer's invoice.
constexpr frame::TLinhaMapa kNotaFiscalProdutor[] = {
    Col("CHAVE_ACESSO", "chave", tpString),
    Col("NUMERO_NOTA_FISCAL_PRODUTOR", "numero", tpString),
    Col("SERIE", "serie", tpString),
};

// One carcass.
constexpr frame::TLinhaMapa kCarcaca[] = {
    Col("id_acabamento", "in_id_acabamento", tpInteger),
    Col("id_conformacao", "in_id_conformacao", tpInteger),
    Col("id_contusao", "in_flag_contusao", tpInteger),
    Col("data_abate", "in_dt_abate", tpDate),
    Col("id_destino_abate", "in_id_destino_abate", tpInteger),
    Col("id_destino_mercado", "in_id_destino_mercado", tpNumeric),
    Col("st_genero_animal", "in_st_genero_animal", tpString),
    Col("st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", tpString),
    Col("id_escala_abate", "in_nr_escala_abate", tpInteger),
    Col("id_empresa_abate", "in_id_empresa_abate", tpString),
    Col("st_forn_ie", "in_st_forn_ie", tpString),
    Col("id_status_integracao", "in_id_status_integracao", tpInteger),
    Col("nr_banda", "in_nr_banda", tpInteger),
    Col("id_maturidade", "in_id_maturidade", tpInteger),
    Col("nr_lote_abate", "in_nr_lote_abate", tpString),
    Col("id_raca", "in_id_raca", tpInteger),
    Col("nr_sequencial", "in_nr_sequencial", tpInteger),
    Col("nr_sequencial_final", "in_nr_sequencial_final", tpInteger),
    Col("st_sisbov", "in_st_sisbov", tpString),
    Col("st_chip", "in_st_chip", tpString),
    Col("peso", "in_peso", tpNumeric),
    Col("in_dif", "in_dif", tpString),
    Col("cod_barra_ind", "in_cod_barra_ind", tpString),
};

// The weighing of a carcass, with its lot.
constexpr frame::TLinhaMapa kPesagemCarcaca[] = {
    Col("DATA_ABATE", "in_dt_abate", tpDate),
    Col("SEQUENCIA", "in_nr_sequencial", tpInteger),
    Col("CARCACA", "in_nr_banda", tpInteger),
    Col("PESO", "in_peso", tpNumeric),
    Col("ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString),
};

// The weighing without its lot.
constexpr frame::TLinhaMapa kPesagemCarcacaSemLote[] = {
    Col("DATA_ABATE", "in_dt_abate", tpDate),
    Col("SEQUENCIA", "in_nr_sequencial", tpInteger),
    Col("CARCACA", "in_nr_banda", tpInteger),
    Col("PESO", "in_peso", tpNumeric),
};

// The carcass with its lot, without its weight.
constexpr frame::TLinhaMapa kCarcacaSemPeso[] = {
    Col("DATA_ABATE", "in_dt_abate", tpDate),
    Col("SEQUENCIA", "in_nr_sequencial", tpInteger),
    Col("CARCACA", "in_nr_banda", tpInteger),
    Col("ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString),
};

// The supplier's lot.
constexpr frame::TLinhaMapa kLoteFornecedor[] = {
    Col("data_abate", "v_dt_abate", tpDate),
    Col("st_forn_cpf_cnpj", "v_forn_cpf_cnpj", tpString),
    Col("st_forn_ie", "v_forn_ie", tpString),
    Col("forn_nfs", "v_forn_nfes", tpString),
    Col("nr_lote_abate", "v_nr_lote_abate", tpString),
    Col("nr_sequencial", "v_nr_sequencial", tpInteger),
    Col("nr_sequencial_final", "v_nr_sequencial_final", tpInteger),
    Col("id_escala_abate", "v_nr_escala_abate", tpInteger),
};

// One side of a carcass.
constexpr frame::TLinhaMapa kLadoCarcaca[] = {
    Col("dt_abate", "in_dt_abate", tpDate),
    Col("nr_sequencial", "in_nr_sequencial", tpInteger),
    Col("nr_lote_abate", "in_nr_lote_abate", tpString),
    Col("nr_lado", "in_nr_lado", tpInteger),
};

// constexpr: the plug-in's load, a library constructor, may run before this file's dynamic
// initializers.
constexpr frame::TDefinicaoMapa kMapas[] = {
    {"MapaLoteAbate", &MapaLoteAbate, kLoteAbate},
    {"MapaNotaFiscalProdutor", &MapaNotaFiscalProdutor, kNotaFiscalProdutor},
    {"MapaCarcaca", &MapaCarcaca, kCarcaca},
    {"MapaPesagemCarcaca", &MapaPesagemCarcaca, kPesagemCarcaca},
    {"MapaPesagemCarcacaSemLote", &MapaPesagemCarcacaSemLote, kPesagemCarcacaSemLote},
    {"MapaCarcacaSemPeso", &MapaCarcacaSemPeso, kCarcacaSemPeso},
    {"MapaLoteFornecedor", &MapaLoteFornecedor, kLoteFornecedor},
    {"MapaLadoCarcaca", &MapaLadoCarcaca, kLadoCarcaca},
};

}  // namespace

const rtl::TStringList* MapaLoteAbate = nullptr;
const rtl::TStringList* MapaNotaFiscalProdutor = nullptr;
const rtl::TStringList* MapaCarcaca = nullptr;
const rtl::TStringList* MapaPesagemCarcaca = nullptr;
const rtl::TStringList* MapaPesagemCarcacaSemLote = nullptr;
const rtl::TStringList* MapaCarcacaSemPeso = nullptr;
const rtl::TStringList* MapaLoteFornecedor = nullptr;
const rtl::TStringList* MapaLadoCarcaca = nullptr;

std::span<const frame::TDefinicaoMapa> MapasEcotrace() {
  return kMapas;
}

void U_MapasEcotraceInitialization() {
  frame::CriaMapas(kMapas);
}

void U_MapasEcotraceFinalization() {
  frame::LiberaMapas(kMapas);
}

}  // namespace tracebeef
