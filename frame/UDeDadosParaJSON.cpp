#include "UDeDadosParaJSON.h"

#include <memory>

namespace frame {

namespace {

int vivas = 0;

// The boleto with its payer: the item's text is the dataset column, empty where there is none.
constexpr TLinhaMapa kTitulo[] = {
    Col("LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString),
    Col("CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString),
    Col("DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString),
    Col("ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString),
    Col("CODIGO_BANCO", "CedenteContaCodigoBanco", tpString),
    Col("CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString),
    Col("EMAIL_FINANCEIRO", "SacadoEmail", tpString),
    Col("ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString),
    Col("BAIRRO", "SacadoEnderecoBairro", tpString),
    Col("CEP", "SacadoEnderecoCep", tpString),
    Col("CIDADE", "SacadoEnderecoCidade", tpString),
    Col("COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString),
    Col("ENDERECO", "SacadoEnderecoLogradouro", tpString),
    Col("SacadoEnderecoPais", "SacadoEnderecoPais", tpString),
    Col("UF", "SacadoEnderecoUf", tpString),
    Col("NOME_CLIENTE", "SacadoNome", tpString),
    Col("SacadoTelefone", "SacadoTelefone", tpString),
    Col("SacadoCelular", "SacadoCelular", tpString),
    Col("DATA_EMISSAO", "TituloDataEmissao", tpString),
    Col("DATA_VENCIMENTO", "TituloDataVencimento", tpString),
    Col("NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString),
    Col("NUMERO_TITULO", "TituloNumeroDocumento", tpString),
    Col("VALOR", "TituloValor", tpMoney),
    Col("ACEITE_COBRANCA", "TituloAceite", tpString),
    Col("TituloDocEspecie", "TituloDocEspecie", tpString),
    Col("", "TituloCodDesconto", tpString),
    Col("DATA_DESCONTO", "TituloDataDesconto", tpString),
    Col("DESCONTO", "TituloValorDescontoTaxa", tpString),
    Col("", "TituloCodDesconto2", tpString),
    Col("", "TituloDataDesconto2", tpString),
    Col("", "TituloValorDescontoTaxa2", tpString),
    Col("", "TituloCodigoJuros", tpString),
    Col("", "TituloDataJuros", tpString),
    Col("", "TituloValorJuros", tpString),
    Col("TituloCodigoMulta", "TituloCodigoMulta", tpString),
    Col("TituloDataMulta", "TituloDataMulta", tpString),
    Col("MULTA", "TituloValorMultaTaxa", tpString),
    Col("TituloCodProtesto", "TituloCodProtesto", tpString),
    Col("DIAS_PROTESTO", "TituloPrazoProtesto", tpString),
    Col("", "TituloCodBaixaDevolucao", tpString),
    Col("", "TituloPrazoBaixa", tpString),
    Col("", "TituloSacadorAvalista", tpString),
    Col("", "TituloSacadorAvalistaEndereco", tpString),
    Col("", "TituloSacadorAvalistaCidade", tpString),
    Col("", "TituloSacadorAvalistaCEP", tpString),
    Col("", "TituloSacadorAvalistaUF", tpString),
    Col("", "TituloInscricaoSacadorAvalista", tpString),
    Col("", "TituloEmissaoBoleto", tpString),
    Col("", "TituloCategoria", tpString),
    Col("", "TituloPostagemBoleto", tpString),
    Col("", "TituloCodEmissaoBloqueto", tpString),
    Col("", "TituloOutrosAcrescimos", tpString),
    Col("", "TituloInformacoesAdicionais", tpString),
    Col("", "TituloInstrucoes", tpString),
    Col("", "TituloParcela", tpString),
    Col("", "TituloVariacaoCarteira", tpString),
    Col("", "TituloCodigoReferencia", tpString),
    Col("", "TituloTipoCobranca", tpString),
};

constexpr TLinhaMapa kImpressao[] = {
    Col("TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger),
};

// The beneficiary, the bank account and the collection agreement are known by their API key
// alone: the item's text is the key, the entry carries only the type.
constexpr TLinhaMapa kCedente[] = {
    Item("CedenteRazaoSocial", tpString),
    Item("CedenteNomeFantasia", tpString),
    Item("CedenteCPFCNPJ", tpString),
    Item("CedenteEnderecoLogradouro", tpString),
    Item("CedenteEnderecoNumero", tpString),
    Item("CedenteEnderecoComplemento", tpString),
    Item("CedenteEnderecoBairro", tpString),
    Item("CedenteEnderecoCEP", tpString),
    Item("CedenteEnderecoCidadeIBGE", tpString),
    Item("CedenteTelefone", tpString),
    Item("CedenteEmail", tpString),
};

constexpr TLinhaMapa kConta[] = {
    Item("ContaCodigoBanco", tpString),        Item("ContaAgencia", tpString),
    Item("ContaAgenciaDV", tpString),          Item("ContaNumero", tpString),
    Item("ContaNumeroDV", tpString),           Item("ContaTipo", tpString),
    Item("ContaCodigoBeneficiario", tpString), Item("ContaCodigoEmpresa", tpString),
    Item("ContaValidacaoAtiva", tpBoolean),    Item("ContaImpressaoAtualizada", tpBoolean),
};

constexpr TLinhaMapa kConvenio[] = {
    Item("ConvenioNumero", tpString),
    Item("ConvenioDescricao", tpString),
    Item("ConvenioCarteira", tpString),
    Item("ConvenioEspecie", tpString),
    Item("ConvenioPadraoCNAB", tpString),
    Item("ConvenioReiniciarDiariamente", tpBoolean),
    Item("ConvenioNumeroRemessa", tpString),
    Item("ConvenioUtilizaVan", tpBoolean),
    Item("Conta", tpInteger),
    Item("ConvenioDensidaDeRemessa", tpInteger),
    Item("ConvenioApiId", tpString),
    Item("ConvenioApiKey", tpString),
    Item("ConvenioApiSecret", tpString),
    Item("ConvenioEstacao", tpString),
    Item("ConvenioNossoNumeroBanco", tpBoolean),
};

// constexpr: the plug-in's load, a library constructor, may run before this file's dynamic
// initializers.
constexpr TDefinicaoMapa kMapas[] = {
    {"MapaBoletoTitulo", &MapaBoletoTitulo, kTitulo},
    {"MapaBoletoImpressao", &MapaBoletoImpressao, kImpressao},
    {"MapaBoletoCedente", &MapaBoletoCedente, kCedente},
    {"MapaBoletoConta", &MapaBoletoConta, kConta},
    {"MapaBoletoConvenio", &MapaBoletoConvenio, kConvenio},
};

std::unique_ptr<rtl::TStringList> NovoMapa(std::span<const TLinhaMapa> linhas) {
  auto mapa = std::make_unique<rtl::TStringList>();
  mapa->SetDuplicates(rtl::TStringList::TDuplicates::dupAccept);
  for (const TLinhaMapa& l : linhas) {
    auto entrada =
        std::make_unique<TDeDadosParaJSON>(std::string(l.Coluna), std::string(l.Chave), l.Tipo);
    try {
      mapa->AddObject(std::string(l.Texto), entrada.get());
    } catch (...) {
      const rtl::TStringList* parcial = mapa.release();
      LiberaMapa(parcial);
      throw;
    }
    entrada.release();
  }
  return mapa;
}

}  // namespace

const rtl::TStringList* MapaBoletoTitulo = nullptr;
const rtl::TStringList* MapaBoletoImpressao = nullptr;
const rtl::TStringList* MapaBoletoCedente = nullptr;
const rtl::TStringList* MapaBoletoConta = nullptr;
const rtl::TStringList* MapaBoletoConvenio = nullptr;

TDeDadosParaJSON::TDeDadosParaJSON(std::string NomeColunaDataSet, std::string NomeColunaAPI,
                                   TJSONTipoCampo TipoDoCampoJSON)
    : FNomeColunaDataSet(std::move(NomeColunaDataSet)),
      FNomeColunaAPI(std::move(NomeColunaAPI)),
      FTipoDoCampoJSON(TipoDoCampoJSON) {
  ++vivas;
}

TDeDadosParaJSON::~TDeDadosParaJSON() {
  --vivas;
}

int TDeDadosParaJSON::Vivas() {
  return vivas;
}

void CriaMapas(std::span<const TDefinicaoMapa> mapas) {
  try {
    for (const TDefinicaoMapa& m : mapas) *m.Mapa = NovoMapa(m.Linhas).release();
  } catch (...) {
    LiberaMapas(mapas);
    throw;
  }
}

void LiberaMapa(const rtl::TStringList*& mapa) {
  if (!mapa) return;
  // An entry's destructor cannot throw, so freeing one never keeps the next from being freed.
  for (int i = 0; i < mapa->Count(); ++i) delete mapa->Objects(i);
  const rtl::TStringList* lista = mapa;
  mapa = nullptr;
  delete lista;
}

void LiberaMapas(std::span<const TDefinicaoMapa> mapas) {
  for (const TDefinicaoMapa& m : mapas) LiberaMapa(*m.Mapa);
}

std::span<const TDefinicaoMapa> MapasBoleto() {
  return kMapas;
}

void UDeDadosParaJSONInitialization() {
  CriaMapas(kMapas);
}

void UDeDadosParaJSONFinalization() {
  LiberaMapas(kMapas);
}

}  // namespace frame
