#include "WSMDFe.h"

#include "LogisticsShared.h"

namespace soap::WSMDFe {
namespace {

using namespace logistics;

constexpr InterfaceRow kInterfaces[] = {
    {"IMDFe", kDotNet, "utf-8", "IMDFe/%operationName%", true, InfoRule::DataContract},
};

// In declaration order; the types are the class names below.
constexpr OperationRow kOperations[] = {
    {"IMDFe", "BuscarMDFes",
     "protocoloIntegracaoCarga Integer, tipoDocumentoRetorno TipoDocumentoRetorno, inicio Integer, "
     "limite Integer",
     "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"IMDFe", "BuscarMDFesPorCarga",
     "protocoloIntegracaoCarga Integer, tipoDocumentoRetorno TipoDocumentoRetorno, inicio Integer, "
     "limite Integer",
     "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"IMDFe", "BuscarMDFesPorPeriodo",
     "dataInicial string, dataFinal string, tipoDocumentoRetorno TipoDocumentoRetorno, inicio "
     "Integer, limite Integer",
     "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"IMDFe", "BuscarMDFePorProtocolo",
     "protocoloMDFe Integer, tipoDocumentoRetorno TipoDocumentoRetorno", "RetornoOfMDFeUBGeyIFJ2"},
    {"IMDFe", "SolicitarEncerramentoMDFePorChaveCTe", "chaveCTe string", "RetornoOfboolean2"},
    {"IMDFe", "EnviarArquivoXMLMDFe", "arquivo StreamBody", "RetornoOfstring2"},
    {"IMDFe", "ConsultaStatusMDFePorChaveCTe", "chaveCTe string", "RetornoOfStatusMDFeCgwIm_SdB2"},
    {"IMDFe", "SolicitarEmissaoMDFe", "mdfeManual MDFeManual2",
     "RetornoOfProtocoloMDFeManualUBGeyIFJ2"},
    {"IMDFe", "BuscarMDFesPorMDFeManual",
     "protocoloIntegracaoMDFeManual Integer, tipoDocumentoRetorno TipoDocumentoRetorno, inicio "
     "Integer, limite Integer",
     "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"IMDFe", "EnviarMDFeAquaviario", "mdfeAquaviario MDFeAquaviario2", "RetornoOfboolean2"},
    {"IMDFe", "AtualizarSituacaoMDFeAquaviario",
     "chaveMDFe string, statusMDFe StatusMDFe, protocolo string, dataEvento TXSDateTime, "
     "mensagemRetornoSefaz string, motivo string",
     "RetornoOfboolean2"},
};

// In declaration order: a type class with its element class, arrays with the item name of
// their elements, the enumerations.
constexpr TypeRow kTypes[] = {
    // Dominio.ObjetosDeValor.Embarcador.Enumeradores
    Enumeration("TipoInclusaoPedagioBaseCalculoICMS", e::TipoInclusaoPedagioBaseCalculoICMS),
    Enumeration("TipoModalMDFe", e::TipoModalMDFe),
    Enumeration("DirecaoViagemMultimodal", e::DirecaoViagemMultimodal),
    Enumeration("TipoEmbarcacao", e::TipoEmbarcacao),
    Enumeration("ModoCompraValePedagioTarget", e::ModoCompraValePedagioTarget),
    Enumeration("TipoVeiculo", e::TipoVeiculo),
    Enumeration("TipoMotorista", e::TipoMotorista),
    Enumeration("TipoCarroceria", e::TipoCarroceria),
    Enumeration("TipoRodado", e::TipoRodado),
    Enumeration("TipoPropriedadeVeiculo", e::TipoPropriedadeVeiculo),
    Enumeration("TipoModeloVeicularCarga", e::TipoModeloVeicularCarga),
    Enumeration("TipoDocumentoRetorno", e::TipoDocumentoRetorno),
    Enumeration("ModalPropostaMultimodal", e::ModalPropostaMultimodal),
    Enumeration("TipoPropostaMultimodal", e::TipoPropostaMultimodal),
    Enumeration("TipoCobrancaMultimodal", e::TipoCobrancaMultimodal),
    Enumeration("TipoContaBanco", e::TipoContaBanco),
    Enumeration("TipoPagamentoCIOT", e::TipoPagamentoCIOT),
    Enumeration("Escolaridade", e::Escolaridade),
    Enumeration("TipoParentesco", e::TipoParentesco),
    Enumeration("EstadoCivil", e::EstadoCivil),
    Enumeration("TipoFavorecidoCIOT", e::TipoFavorecidoCIOT),
    Enumeration("IndicadorIE", e::IndicadorIE),
    Enumeration("TipoServicoMultimodal", e::TipoServicoMultimodal),
    Enumeration("ParametroRateioFormula", e::ParametroRateioFormula),
    Enumeration("TipoEmissaoCTeDocumentos", e::TipoEmissaoCTeDocumentos),
    Enumeration("RegimeTributario", e::RegimeTributario),
    // Dominio.ObjetosDeValor.Embarcador.Carga
    Contract("Navio2", "Navio", "Navio", kEmbarcadorCarga),
    Contract("Schedule2", "Schedule", "Schedule", kEmbarcadorCarga),
    Contract("Viagem2", "Viagem", "Viagem", kEmbarcadorCarga),
    Contract("TerminalPorto2", "TerminalPorto", "TerminalPorto", kEmbarcadorCarga),
    Contract("MotoristaContato2", "MotoristaContato", "MotoristaContato", kEmbarcadorCarga),
    Contract("Anexo2", "Anexo", "Anexo", kEmbarcadorCarga),
    Contract("Porto2", "Porto", "Porto", kEmbarcadorCarga),
    Contract("Motorista2", "Motorista", "Motorista", kEmbarcadorCarga),
    Contract("DivisaoCapacidadeModeloVeicular2", "DivisaoCapacidadeModeloVeicular",
             "DivisaoCapacidadeModeloVeicular", kEmbarcadorCarga),
    Contract("ModeloVeicular2", "ModeloVeicular", "ModeloVeicular", kEmbarcadorCarga),
    Contract("UnidadeDeMedida2", "UnidadeDeMedida", "UnidadeDeMedida", kEmbarcadorCarga),
    Contract("TipoOperacao2", "TipoOperacao", "TipoOperacao", kEmbarcadorCarga),
    Array("ArrayOfSchedule", "ArrayOfSchedule", kEmbarcadorCarga, "Schedule2", "Schedule"),
    Array("ArrayOfAnexo", "ArrayOfAnexo", kEmbarcadorCarga, "Anexo2", "Anexo"),
    Array("ArrayOfTerminalPorto", "ArrayOfTerminalPorto", kEmbarcadorCarga, "TerminalPorto2",
          "TerminalPorto"),
    Array("ArrayOfModeloVeicular", "ArrayOfModeloVeicular", kEmbarcadorCarga, "ModeloVeicular2",
          "ModeloVeicular"),
    Array("ArrayOfMotoristaContato", "ArrayOfMotoristaContato", kEmbarcadorCarga,
          "MotoristaContato2", "MotoristaContato"),
    Array("ArrayOfMotorista", "ArrayOfMotorista", kEmbarcadorCarga, "Motorista2", "Motorista"),
    Array("ArrayOfDivisaoCapacidadeModeloVeicular", "ArrayOfDivisaoCapacidadeModeloVeicular",
          kEmbarcadorCarga, "DivisaoCapacidadeModeloVeicular2", "DivisaoCapacidadeModeloVeicular"),
    Array("ArrayOfTipoOperacao", "ArrayOfTipoOperacao", kEmbarcadorCarga, "TipoOperacao2",
          "TipoOperacao"),
    // Dominio.ObjetosDeValor.Embarcador.Frota
    Contract("TipoComunicacaoRastreador2", "TipoComunicacaoRastreador", "TipoComunicacaoRastreador",
             kEmbarcadorFrota),
    Contract("Proprietario2", "Proprietario", "Proprietario", kEmbarcadorFrota),
    Contract("SegmentoVeiculo2", "SegmentoVeiculo", "SegmentoVeiculo", kEmbarcadorFrota),
    Contract("TecnologiaRastreador2", "TecnologiaRastreador", "TecnologiaRastreador",
             kEmbarcadorFrota),
    Contract("Equipamento2", "Equipamento", "Equipamento", kEmbarcadorFrota),
    Contract("Marca2", "Marca", "Marca", kEmbarcadorFrota),
    Contract("Modelo2", "Modelo", "Modelo", kEmbarcadorFrota),
    Contract("Veiculo2", "Veiculo", "Veiculo", kEmbarcadorFrota),
    Array("ArrayOfVeiculo", "ArrayOfVeiculo", kEmbarcadorFrota, "Veiculo2", "Veiculo"),
    Array("ArrayOfEquipamento", "ArrayOfEquipamento", kEmbarcadorFrota, "Equipamento2",
          "Equipamento"),
    // Dominio.ObjetosDeValor.Embarcador.Pessoas
    Contract("Banco2", "Banco", "Banco", kEmbarcadorPessoas),
    Contract("Certificado2", "Certificado", "Certificado", kEmbarcadorPessoas),
    Contract("Pessoa2", "Pessoa", "Pessoa", kEmbarcadorPessoas),
    Contract("DadosBancarios2", "DadosBancarios", "DadosBancarios", kEmbarcadorPessoas),
    Contract("Empresa4", "Empresa2", "Empresa", kEmbarcadorPessoas),
    Contract("GrupoPessoa2", "GrupoPessoa", "GrupoPessoa", kEmbarcadorPessoas),
    Array("ArrayOfDadosBancarios", "ArrayOfDadosBancarios", kEmbarcadorPessoas, "DadosBancarios2",
          "DadosBancarios"),
    // SGT.WebService
    Shared("PaginacaoOfMDFeUBGeyIFJ2", "PaginacaoOfMDFeUBGeyIFJ", "PaginacaoOfMDFeUBGeyIFJ",
           kSGTWebService, kPage, "ArrayOfMDFe"),
    Shared("RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2", "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU",
           "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU", kSGTWebService, kEnvelope,
           "PaginacaoOfMDFeUBGeyIFJ2"),
    Shared("RetornoOfStatusMDFeCgwIm_SdB2", "RetornoOfStatusMDFeCgwIm_SdB",
           "RetornoOfStatusMDFeCgwIm_SdB", kSGTWebService, kEnvelope, "StatusMDFe"),
    Shared("RetornoOfboolean2", "RetornoOfboolean", "RetornoOfboolean", kSGTWebService, kEnvelope,
           "Boolean"),
    Shared("RetornoOfstring2", "RetornoOfstring", "RetornoOfstring", kSGTWebService, kEnvelope,
           "string"),
    Shared("RetornoOfMDFeUBGeyIFJ2", "RetornoOfMDFeUBGeyIFJ", "RetornoOfMDFeUBGeyIFJ",
           kSGTWebService, kEnvelope, "MDFe2"),
    Shared("RetornoOfProtocoloMDFeManualUBGeyIFJ2", "RetornoOfProtocoloMDFeManualUBGeyIFJ",
           "RetornoOfProtocoloMDFeManualUBGeyIFJ", kSGTWebService, kEnvelope,
           "ProtocoloMDFeManual2"),
    // Dominio.ObjetosDeValor.WebService.MDFe
    Contract("ProtocoloMDFeManual2", "ProtocoloMDFeManual", "ProtocoloMDFeManual", kWebServiceMDFe),
    Contract("MDFe2", "MDFe", "MDFe", kWebServiceMDFe),
    Contract("MDFeAquaviario2", "MDFeAquaviario", "MDFeAquaviario", kWebServiceMDFe),
    Contract("MDFeManual2", "MDFeManual", "MDFeManual", kWebServiceMDFe),
    Array("ArrayOfMDFe", "ArrayOfMDFe", kWebServiceMDFe, "MDFe2", "MDFe"),
    // Dominio.Enumeradores
    Enumeration("TipoProprietarioVeiculo", e::TipoProprietarioVeiculo),
    Enumeration("StatusMDFe", e::StatusMDFe),
    Enumeration("UnidadeMedida", e::UnidadeMedida),
    Enumeration("TipoCompraValePedagio", e::TipoCompraValePedagio),
    Enumeration("TipoPessoa", e::TipoPessoa),
    // Dominio.ObjetosDeValor.MDFe
    Contract("CIOT2", "CIOT", "CIOT", kMDFe),
    Contract("ValePedagio2", "ValePedagio", "ValePedagio", kMDFe),
    Array("ArrayOfValePedagio", "ArrayOfValePedagio", kMDFe, "ValePedagio2", "ValePedagio"),
    Array("ArrayOfCIOT", "ArrayOfCIOT", kMDFe, "CIOT2", "CIOT"),
    // Dominio.ObjetosDeValor.Embarcador.Localidade
    Contract("Regiao2", "Regiao", "Regiao", kEmbarcadorLocalidade),
    Contract("Pais2", "Pais", "Pais", kEmbarcadorLocalidade),
    Contract("EnderecoDadosComplementares2", "EnderecoDadosComplementares",
             "EnderecoDadosComplementares", kEmbarcadorLocalidade),
    Contract("Endereco2", "Endereco", "Endereco", kEmbarcadorLocalidade),
    // Dominio.ObjetosDeValor
    Contract("Empresa3", "Empresa", "Empresa", kObjetosDeValor),
    Contract("Localidade2", "Localidade", "Localidade", kObjetosDeValor),
    // the serialization arrays
    Array("ArrayOfstring", "ArrayOfstring", kArrays, "string", "string"),
    Array("ArrayOfint", "ArrayOfint", kArrays, "Integer", "int"),
    // Dominio.ObjetosDeValor.Embarcador.Financeiro
    Contract("CentroResultado2", "CentroResultado", "CentroResultado", kEmbarcadorFinanceiro),
    // Dominio.ObjetosDeValor.WebService
    Contract("MesoRegiao2", "MesoRegiao", "MesoRegiao", kWebService),
    // the message stream
    Array("StreamBody", "StreamBody", kMessage, "Byte", nullptr),
    // Dominio.ObjetosDeValor.Enumerador
    Enumeration("OrgaoEmissorRG", e::OrgaoEmissorRG),
};

constexpr MemberRow kMembers[] = {
    {"MDFe2", "Chave", "string", kOptNil},
    {"MDFe2", "ChavesDeCTe", "ArrayOfstring", kOptNil},
    {"MDFe2", "DataAutorizacao", "TXSDateTime", kOpt},
    {"MDFe2", "DataEmissao", "string", kOptNil},
    {"MDFe2", "Numero", "Integer", kOpt},
    {"MDFe2", "PDF", "string", kOptNil},
    {"MDFe2", "Protocolo", "Integer", kOpt},
    {"MDFe2", "ProtocoloAutorizacao", "string", kOptNil},
    {"MDFe2", "ProtocolosDeCTe", "ArrayOfint", kOptNil},
    {"MDFe2", "Serie", "Integer", kOpt},
    {"MDFe2", "StatusMDFe", "StatusMDFe", kOpt},
    {"MDFe2", "TransportadoraEmitente", "Empresa4", kOptNil},
    {"MDFe2", "UFDestino", "string", kOptNil},
    {"MDFe2", "UFOrigem", "string", kOptNil},
    {"MDFe2", "XML", "string", kOptNil},
    {"MDFe2", "XMLAutorizacao", "string", kOptNil},
    {"MDFeManual2", "ListaCIOT", "ArrayOfCIOT", kOptNil},
    {"MDFeManual2", "ListaValePedagio", "ArrayOfValePedagio", kOptNil},
    {"MDFeManual2", "Motoristas", "ArrayOfMotorista", kOptNil},
    {"MDFeManual2", "ProtocolosDasCargas", "ArrayOfint", kOptNil},
    {"MDFeManual2", "Veiculo", "Veiculo2", kOptNil},
    {"ProtocoloMDFeManual2", "protocoloMDFeManual", "Integer", kOpt},
    {"MDFeAquaviario2", "Destino", "Localidade2", kOptNil},
    {"MDFeAquaviario2", "MDFe", "MDFe2", kOptNil},
    {"MDFeAquaviario2", "Origem", "Localidade2", kOptNil},
    {"MDFeAquaviario2", "PortoDesembarque", "Porto2", kOptNil},
    {"MDFeAquaviario2", "PortoEmbarque", "Porto2", kOptNil},
    {"MDFeAquaviario2", "TerminaisDestino", "ArrayOfTerminalPorto", kOptNil},
    {"MDFeAquaviario2", "TerminaisOrigem", "ArrayOfTerminalPorto", kOptNil},
    {"MDFeAquaviario2", "TipoModalMDFe", "TipoModalMDFe", kOpt},
    {"MDFeAquaviario2", "TransportadoraEmitente", "Empresa3", kOptNil},
    {"MDFeAquaviario2", "UsarDadosCTe", "Boolean", kOpt},
    {"MDFeAquaviario2", "UsarSeguroCTe", "Boolean", kOpt},
    {"MDFeAquaviario2", "Viagem", "Viagem2", kOptNil},
};

}  // namespace

void Initialization() {
  RegisterTable({"WSMDFe", kInterfaces, kOperations, kTypes, kMembers});
}

}  // namespace soap::WSMDFe
