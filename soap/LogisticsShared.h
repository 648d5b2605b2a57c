// What the logistics platform's four endpoints (WSCargas, WSNFe, WSCTe, WSMDFe) share, written
// once: their data-contract namespaces, the enumerations each endpoint declares a copy of, and
// the members of the result envelope, the page, the two protocol contracts and the booking
// contracts.
#pragma once

#include "SoapTable.h"

namespace soap::logistics {

// The serializer's standard namespaces and the customer-specific one (kDotNet is the
// endpoints' own).
inline constexpr Ns kArrays{NsRole::Arrays};
inline constexpr Ns kMessage{NsRole::Message};
inline constexpr Ns kCustomer{NsRole::CustomerSegment, "Dominio.ObjetosDeValor.WebService.Rest"};
inline constexpr Ns kDominioEnumeradores = DataContract("Dominio.Enumeradores");
inline constexpr Ns kObjetosDeValor = DataContract("Dominio.ObjetosDeValor");
inline constexpr Ns kCTe = DataContract("Dominio.ObjetosDeValor.CTe");
inline constexpr Ns kEmbarcadorCTe = DataContract("Dominio.ObjetosDeValor.Embarcador.CTe");
inline constexpr Ns kEmbarcadorCarga = DataContract("Dominio.ObjetosDeValor.Embarcador.Carga");
inline constexpr Ns kEmbarcadorCargaMontagemCarga =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga");
inline constexpr Ns kEmbarcadorConfiguracaoContabil =
    DataContract("Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil");
inline constexpr Ns kEmbarcadorDocumentos =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos");
inline constexpr Ns kEmbarcadorEnumeradores =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Enumeradores");
inline constexpr Ns kEmbarcadorEscrituracao =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Escrituracao");
inline constexpr Ns kEmbarcadorFilial = DataContract("Dominio.ObjetosDeValor.Embarcador.Filial");
inline constexpr Ns kEmbarcadorFinanceiro =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Financeiro");
inline constexpr Ns kEmbarcadorFrete = DataContract("Dominio.ObjetosDeValor.Embarcador.Frete");
inline constexpr Ns kEmbarcadorFrota = DataContract("Dominio.ObjetosDeValor.Embarcador.Frota");
inline constexpr Ns kEmbarcadorICMS = DataContract("Dominio.ObjetosDeValor.Embarcador.ICMS");
inline constexpr Ns kEmbarcadorISS = DataContract("Dominio.ObjetosDeValor.Embarcador.ISS");
inline constexpr Ns kEmbarcadorLocalidade =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade");
inline constexpr Ns kEmbarcadorLogistica =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Logistica");
inline constexpr Ns kEmbarcadorNFe = DataContract("Dominio.ObjetosDeValor.Embarcador.NFe");
inline constexpr Ns kEmbarcadorPedido = DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido");
inline constexpr Ns kEmbarcadorPessoas = DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas");
inline constexpr Ns kEmbarcadorProdutos =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Produtos");
inline constexpr Ns kEmbarcadorUsuarios =
    DataContract("Dominio.ObjetosDeValor.Embarcador.Usuarios");
inline constexpr Ns kEnumerador = DataContract("Dominio.ObjetosDeValor.Enumerador");
inline constexpr Ns kMDFe = DataContract("Dominio.ObjetosDeValor.MDFe");
inline constexpr Ns kWebService = DataContract("Dominio.ObjetosDeValor.WebService");
inline constexpr Ns kWebServiceCTe = DataContract("Dominio.ObjetosDeValor.WebService.CTe");
inline constexpr Ns kWebServiceCarga = DataContract("Dominio.ObjetosDeValor.WebService.Carga");
inline constexpr Ns kWebServiceCargaAgrupamento =
    DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento");
inline constexpr Ns kWebServiceCargaResumo =
    DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo");
inline constexpr Ns kWebServiceCargaCancelamento =
    DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento");
inline constexpr Ns kWebServiceCarregamentoEncaixeRetira =
    DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira");
inline constexpr Ns kWebServiceGestaoPatio =
    DataContract("Dominio.ObjetosDeValor.WebService.GestaoPatio");
inline constexpr Ns kWebServiceMDFe = DataContract("Dominio.ObjetosDeValor.WebService.MDFe");
inline constexpr Ns kWebServiceNFe = DataContract("Dominio.ObjetosDeValor.WebService.NFe");
inline constexpr Ns kWebServiceOcorrencia =
    DataContract("Dominio.ObjetosDeValor.WebService.Ocorrencia");
inline constexpr Ns kWebServicePedido = DataContract("Dominio.ObjetosDeValor.WebService.Pedido");
inline constexpr Ns kWebServiceRest = DataContract("Dominio.ObjetosDeValor.WebService.Rest");
inline constexpr Ns kSGTWebService = DataContract("SGT.WebService");

// The result envelope of every operation: the payload is a value, an object, an array or a
// page, nillable when it is a reference.
inline constexpr MemberRow kEnvelope[] = {
    {nullptr, "CodigoMensagem", "Integer", kOpt}, {nullptr, "DataRetorno", "string", kOptNil},
    {nullptr, "Mensagem", "string", kOptNil},     {nullptr, "Objeto", kPayload, kOptNil},
    {nullptr, "Status", "Boolean", kOpt},
};
// A page of a paged query; the payload is the array of its items.
inline constexpr MemberRow kPage[] = {
    {nullptr, "Itens", kPayload, kOptNil},
    {nullptr, "NumeroTotalDeRegistro", "Integer", kOpt},
};

// The protocols of Dominio.ObjetosDeValor.WebService.Carga, in ordinal order, and those of
// Dominio.ObjetosDeValor.Embarcador.Documentos.
inline constexpr MemberRow kProtocolosCarga[] = {
    {nullptr, "Destinatario", "Pessoa2", kOptNil},
    {nullptr, "ParametroIdentificacaoCliente", "string", kOptNil},
    {nullptr, "RastreamentoPedido", "string", kOptNil},
    {nullptr, "Remetente", "Pessoa2", kOptNil},
    {nullptr, "protocoloIntegracaoCarga", "Integer", kOpt},
    {nullptr, "protocoloIntegracaoPedido", "Integer", kOpt},
};
inline constexpr MemberRow kProtocolosDocumentos[] = {
    {nullptr, "Protocolo", "Int64", kOpt},
};

// The booking contracts: required members in an order of their own, strings and objects
// nillable.
inline constexpr MemberRow kBooking[] = {
    {nullptr, "ProtocolReferenceIntegration", "string", kNil},
    {nullptr, "ClientReference", "string", kNil},
    {nullptr, "Reference", "string", kNil},
    {nullptr, "ModeOfTransport", "Integer", kReq},
    {nullptr, "TypeOfTransport", "Integer", kReq},
    {nullptr, "Status", "BookingStatus2", kNil},
    {nullptr, "Portage", "BookingPortage2", kNil},
    {nullptr, "Container", "BookingContainer2", kNil},
};
inline constexpr MemberRow kBookingStatus[] = {
    {nullptr, "ShipmentStatus", "Integer", kReq},
    {nullptr, "StatusMaritme", "BookingStatusMaritme2", kNil},
    {nullptr, "StatusAir", "BookingStatusAir2", kNil},
};
inline constexpr MemberRow kBookingStatusMaritme[] = {
    {nullptr, "StatusCode", "string", kNil},
    {nullptr, "StatusDateTime", "TXSDateTime", kReq},
    {nullptr, "UTCTimeDifference", "string", kNil},
    {nullptr, "StatusLocation", "string", kNil},
    {nullptr, "StatusRemarks", "string", kNil},
};
inline constexpr MemberRow kBookingStatusAir[] = {
    {nullptr, "StatusCode", "string", kNil},
    {nullptr, "StatusDateTime", "TXSDateTime", kReq},
    {nullptr, "UTCTimeDifference", "string", kNil},
    {nullptr, "StatusLocation", "string", kNil},
};
inline constexpr MemberRow kBookingPortage[] = {
    {nullptr, "Freight", "BookingPortageFreight2", kNil},
    {nullptr, "RoutingInformation", "BookingPortageRoutingInformation2", kNil},
    {nullptr, "CargoDetails", "BookingPortageCargoDetails2", kNil},
};
inline constexpr MemberRow kBookingPortageFreight[] = {
    {nullptr, "BookingDate", "TXSDateTime", kReq},
    {nullptr, "BookingNumber", "Integer", kReq},
    {nullptr, "Despachante", "string", kNil},
    {nullptr, "PortOfLoading", "string", kNil},
    {nullptr, "PortOfLoadingETS", "TXSDateTime", kReq},
    {nullptr, "PortOfDischargeETA", "TXSDateTime", kReq},
    {nullptr, "RevisionOfDeparture", "TXSDateTime", kReq},
    {nullptr, "Departure", "TXSDateTime", kReq},
    {nullptr, "RevisionArrival", "TXSDateTime", kReq},
    {nullptr, "FinalArrival", "TXSDateTime", kReq},
    {nullptr, "GateOutDestination", "TXSDateTime", kReq},
    {nullptr, "ShippingLineSCACCode", "string", kNil},
    {nullptr, "OceanBLNo", "string", kNil},
    {nullptr, "VoyageNo", "string", kNil},
    {nullptr, "VesselName", "string", kNil},
    {nullptr, "ShipmentMovement", "Integer", kReq},
    {nullptr, "CargoDeadline", "TXSDateTime", kReq},
    {nullptr, "DraftDeadline", "TXSDateTime", kReq},
};
inline constexpr MemberRow kBookingPortageRoutingInformation[] = {
    {nullptr, "RoutingCode", "Integer", kReq},
    {nullptr, "VoyageNo", "Integer", kReq},
    {nullptr, "VesselName", "string", kNil},
    {nullptr, "PortOfoadingLocation", "string", kNil},
    {nullptr, "PortOfLoading", "TXSDateTime", kReq},
    {nullptr, "PortOfDischargLocation", "string", kNil},
    {nullptr, "PortOfDischarge", "TXSDateTime", kReq},
};
inline constexpr MemberRow kBookingPortageCargoDetails[] = {
    {nullptr, "TotalNumberOfPackages", "Integer", kReq},
};
inline constexpr MemberRow kBookingContainer[] = {
    {nullptr, "ContainerDetails", "BookingContainerDetails2", kNil},
};
inline constexpr MemberRow kBookingContainerDetails[] = {
    {nullptr, "EmptyGate", "TXSDateTime", kReq},
    {nullptr, "TerminalName", "string", kNil},
    {nullptr, "ContainerAtCY", "TXSDateTime", kReq},
    {nullptr, "ContainerNumber", "string", kNil},
    {nullptr, "SealNumber", "string", kNil},
    {nullptr, "EmptyGateInDestination", "TXSDateTime", kReq},
};

// The platform's enumerations, each with its values where the bindings carry them.
namespace e {
inline constexpr EnumDef TipoTipoSubareaCliente{"TipoTipoSubareaCliente", kEmbarcadorEnumeradores,
                                                nullptr};  // 6 values
inline constexpr EnumDef TipoIntegracao{"TipoIntegracao", kEmbarcadorEnumeradores,
                                        nullptr};  // 117 values
inline constexpr EnumDef TipoUltimoPontoRoteirizacao{"TipoUltimoPontoRoteirizacao",
                                                     kEmbarcadorEnumeradores, nullptr};  // 4 values
inline constexpr EnumDef Vazio{"Vazio", kEmbarcadorEnumeradores, nullptr};               // 3 values
inline constexpr EnumDef TipoModal{
    "TipoModal", kEmbarcadorEnumeradores,
    "Todos Rodoviario Aereo Aquaviario Ferroviario Dutoviario Multimodal"};
inline constexpr EnumDef TipoArea{"TipoArea", kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef ModoCompraValePedagioTarget{"ModoCompraValePedagioTarget",
                                                     kEmbarcadorEnumeradores, nullptr};  // 4 values
inline constexpr EnumDef TipoVeiculo{"TipoVeiculo", kEmbarcadorEnumeradores, nullptr};   // 2 values
inline constexpr EnumDef TipoMotorista{"TipoMotorista", kEmbarcadorEnumeradores,
                                       nullptr};  // 3 values
inline constexpr EnumDef TipoParentesco{"TipoParentesco", kEmbarcadorEnumeradores,
                                        nullptr};                                     // 18 values
inline constexpr EnumDef TipoRodado{"TipoRodado", kEmbarcadorEnumeradores, nullptr};  // 7 values
inline constexpr EnumDef TipoPropriedadeVeiculo{"TipoPropriedadeVeiculo", kEmbarcadorEnumeradores,
                                                nullptr};  // 2 values
inline constexpr EnumDef TipoCarroceria{"TipoCarroceria", kEmbarcadorEnumeradores,
                                        nullptr};  // 8 values
inline constexpr EnumDef TipoPropriedadeContainer{"TipoPropriedadeContainer",
                                                  kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef SituacaoCarga{
    "SituacaoCarga", kEmbarcadorEnumeradores,
    "NaLogistica Nova CalculoFrete AgTransportador AgNFe PendeciaDocumentos AgImpressaoDocumentos "
    "ProntoTransporte EmTransporte LiberadoPagamento Encerrada Cancelada AgIntegracao EmTransbordo "
    "Anulada Todas PermiteCTeManual"};
inline constexpr EnumDef SituacaoCancelamentoCarga{
    "SituacaoCancelamentoCarga", kEmbarcadorEnumeradores,
    "AgConfirmacao EmCancelamento Cancelada RejeicaoCancelamento Anulada Reprovada "
    "AgCancelamentoMDFe AgCancelamentoAverbacaoMDFe AgCancelamentoCTe AgCancelamentoAverbacaoCTe "
    "AgIntegracao FinalizandoCancelamento AgAprovacaoSolicitacao SolicitacaoReprovada"};
inline constexpr EnumDef TipoComponenteFrete{"TipoComponenteFrete", kEmbarcadorEnumeradores,
                                             nullptr};  // 13 values
inline constexpr EnumDef AcondicionamentoCarga{"AcondicionamentoCarga", kEmbarcadorEnumeradores,
                                               nullptr};  // 6 values
inline constexpr EnumDef SituacaoCTeSefaz{
    "SituacaoCTeSefaz", kEmbarcadorEnumeradores,
    "Autorizada Cancelada Denegada Rejeitada Pendente Enviada Inutilizada EmDigitacao "
    "EmCancelamento EmInutilizacao Anulado AguardandoAssinatura AguardandoAssinaturaCancelamento "
    "AguardandoAssinaturaInutilizacao AguardandoEmissaoEmail AguardandoNFSe ContingenciaFSDA "
    "AnuladoGerencialmente"};
inline constexpr EnumDef TipoCancelamentoCarga{"TipoCancelamentoCarga", kEmbarcadorEnumeradores,
                                               nullptr};  // 2 values
inline constexpr EnumDef DirecaoViagemMultimodal{"DirecaoViagemMultimodal", kEmbarcadorEnumeradores,
                                                 nullptr};                              // 5 values
inline constexpr EnumDef UsoMaterial{"UsoMaterial", kEmbarcadorEnumeradores, nullptr};  // 4 values
inline constexpr EnumDef SituacaoFilial{"SituacaoFilial", kEmbarcadorEnumeradores,
                                        nullptr};  // 9 values
inline constexpr EnumDef TipoInclusaoPedagioBaseCalculoICMS{
    "TipoInclusaoPedagioBaseCalculoICMS", kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef TipoEmbarcacao{"TipoEmbarcacao", kEmbarcadorEnumeradores,
                                        nullptr};  // 56 values
inline constexpr EnumDef TipoServicoCarga{
    "TipoServicoCarga", kEmbarcadorEnumeradores,
    "Normal SubContratada NormalESubContratada Redespacho RedespachoIntermediario SVMProprio "
    "SVMTerceiro Feeder NaoInformado"};
inline constexpr EnumDef TipoOperacaoNotaFiscal{"TipoOperacaoNotaFiscal", kEmbarcadorEnumeradores,
                                                nullptr};                               // 2 values
inline constexpr EnumDef EstadoCivil{"EstadoCivil", kEmbarcadorEnumeradores, nullptr};  // 6 values
inline constexpr EnumDef DiaSemana{"DiaSemana", kEmbarcadorEnumeradores, nullptr};      // 7 values
inline constexpr EnumDef TipoFilial{"TipoFilial", kEmbarcadorEnumeradores, nullptr};    // 3 values
inline constexpr EnumDef TipoFavorecidoCIOT{"TipoFavorecidoCIOT", kEmbarcadorEnumeradores,
                                            nullptr};  // 2 values
inline constexpr EnumDef TipoEmissaoCTeDocumentos{"TipoEmissaoCTeDocumentos",
                                                  kEmbarcadorEnumeradores, nullptr};  // 6 values
inline constexpr EnumDef RegimeTributario{"RegimeTributario", kEmbarcadorEnumeradores,
                                          nullptr};  // 4 values
inline constexpr EnumDef Escolaridade{"Escolaridade", kEmbarcadorEnumeradores,
                                      nullptr};  // 7 values
inline constexpr EnumDef TipoContaBanco{"TipoContaBanco", kEmbarcadorEnumeradores,
                                        nullptr};  // 4 values
inline constexpr EnumDef TipoPagamentoCIOT{"TipoPagamentoCIOT", kEmbarcadorEnumeradores,
                                           nullptr};  // 4 values
inline constexpr EnumDef ParametroRateioFormula{"ParametroRateioFormula", kEmbarcadorEnumeradores,
                                                nullptr};  // 12 values
inline constexpr EnumDef TipoCobrancaMultimodal{"TipoCobrancaMultimodal", kEmbarcadorEnumeradores,
                                                nullptr};  // 6 values
inline constexpr EnumDef ModalPropostaMultimodal{"ModalPropostaMultimodal", kEmbarcadorEnumeradores,
                                                 nullptr};  // 5 values
inline constexpr EnumDef TipoModeloVeicularCarga{"TipoModeloVeicularCarga", kEmbarcadorEnumeradores,
                                                 nullptr};                              // 5 values
inline constexpr EnumDef IndicadorIE{"IndicadorIE", kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef TipoServicoMultimodal{"TipoServicoMultimodal", kEmbarcadorEnumeradores,
                                               nullptr};  // 7 values
inline constexpr EnumDef TipoPropostaMultimodal{"TipoPropostaMultimodal", kEmbarcadorEnumeradores,
                                                nullptr};  // 9 values
inline constexpr EnumDef IndicativoColetaEntrega{"IndicativoColetaEntrega", kEmbarcadorEnumeradores,
                                                 nullptr};  // 3 values
inline constexpr EnumDef TipoComercial{"TipoComercial", kEmbarcadorEnumeradores,
                                       nullptr};  // 9 values
inline constexpr EnumDef SituacaoRetornoFreteRota{"SituacaoRetornoFreteRota",
                                                  kEmbarcadorEnumeradores, nullptr};    // 6 values
inline constexpr EnumDef TipoCanhoto{"TipoCanhoto", kEmbarcadorEnumeradores, nullptr};  // 5 values
inline constexpr EnumDef SituacaoDigitalizacaoCanhoto{
    "SituacaoDigitalizacaoCanhoto", kEmbarcadorEnumeradores,
    "Todas PendenteDigitalizacao AgAprovocao Digitalizado DigitalizacaoRejeitada Cancelada"};
inline constexpr EnumDef SituacaoCanhoto{
    "SituacaoCanhoto", kEmbarcadorEnumeradores,
    "Todas Pendente Justificado RecebidoFisicamente Extraviado EntregueMotorista EnviadoCliente "
    "RecebidoCliente Cancelado"};
inline constexpr EnumDef FretePrepaid{"FretePrepaid", kEmbarcadorEnumeradores,
                                      nullptr};                                         // 3 values
inline constexpr EnumDef TipoTrafego{"TipoTrafego", kEmbarcadorEnumeradores, nullptr};  // 4 values
inline constexpr EnumDef FerroviaResponsavel{"FerroviaResponsavel", kEmbarcadorEnumeradores,
                                             nullptr};  // 2 values
inline constexpr EnumDef InformacaoManuseio{"InformacaoManuseio", kEmbarcadorEnumeradores,
                                            nullptr};  // 16 values
inline constexpr EnumDef UnidadeDeMedidaCTeAereo{"UnidadeDeMedidaCTeAereo", kEmbarcadorEnumeradores,
                                                 nullptr};  // 5 values
inline constexpr EnumDef TipoOutroDocumento{"TipoOutroDocumento", kEmbarcadorEnumeradores,
                                            nullptr};  // 3 values
inline constexpr EnumDef ModeloNotaFiscal{"ModeloNotaFiscal", kEmbarcadorEnumeradores,
                                          nullptr};  // 2 values
inline constexpr EnumDef ClassificacaoNFe{"ClassificacaoNFe", kEmbarcadorEnumeradores,
                                          nullptr};                             // 9 values
inline constexpr EnumDef TipoIMO{"TipoIMO", kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef SituacaoTrackingDocumentacao{
    "SituacaoTrackingDocumentacao", kEmbarcadorEnumeradores, nullptr};              // 3 values
inline constexpr EnumDef TipoProbe{"TipoProbe", kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef SituacaoAlteracaoPedido{"SituacaoAlteracaoPedido", kEmbarcadorEnumeradores,
                                                 nullptr};  // 4 values
inline constexpr EnumDef RetornoSolicitacaoCancelamento{
    "RetornoSolicitacaoCancelamento", kEmbarcadorEnumeradores,
    "Cancelada EmCancelamento CancelamentoRejeitado AguardandoAprovacao"};
inline constexpr EnumDef TipoTrackingDocumentacao{"TipoTrackingDocumentacao",
                                                  kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef TipoPedido{"TipoPedido", kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef PagamentoMaritimo{"PagamentoMaritimo", kEmbarcadorEnumeradores,
                                           nullptr};  // 4 values
inline constexpr EnumDef SituacaoNFeSefaz{"SituacaoNFeSefaz", kEmbarcadorEnumeradores,
                                          "Autorizada Cancelada Denegada"};
inline constexpr EnumDef ModalidadePagamentoFrete{"ModalidadePagamentoFrete",
                                                  kEmbarcadorEnumeradores, nullptr};  // 4 values
inline constexpr EnumDef TipoCalculoCargaFracionada{"TipoCalculoCargaFracionada",
                                                    kEmbarcadorEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef StatusPedidoEmbarcador{"StatusPedidoEmbarcador", kEmbarcadorEnumeradores,
                                                nullptr};                           // 8 values
inline constexpr EnumDef StatusEXP{"StatusEXP", kEmbarcadorEnumeradores, nullptr};  // 8 values
inline constexpr EnumDef StatusNfe{"StatusNfe", kEmbarcadorEnumeradores, nullptr};  // 2 values
inline constexpr EnumDef TipoNotaFiscalIntegrada{"TipoNotaFiscalIntegrada", kEmbarcadorEnumeradores,
                                                 nullptr};  // 2 values
inline constexpr EnumDef SeguradoraAverbacao{"SeguradoraAverbacao", kEmbarcadorEnumeradores,
                                             nullptr};  // 6 values
inline constexpr EnumDef SituacaoAverbacaoFechamento{"SituacaoAverbacaoFechamento",
                                                     kEmbarcadorEnumeradores, nullptr};  // 4 values
inline constexpr EnumDef ResponsavelSeguro{"ResponsavelSeguro", kEmbarcadorEnumeradores,
                                           nullptr};  // 2 values
inline constexpr EnumDef SituacaoFatura{"SituacaoFatura", kEmbarcadorEnumeradores,
                                        nullptr};  // 9 values
inline constexpr EnumDef StatusTitulo{"StatusTitulo", kEmbarcadorEnumeradores,
                                      nullptr};  // 7 values
inline constexpr EnumDef SituacaoDocumento{"SituacaoDocumento", kEmbarcadorEnumeradores,
                                           nullptr};  // 4 values
inline constexpr EnumDef TipoDocumentoRetorno{"TipoDocumentoRetorno", kEmbarcadorEnumeradores,
                                              "Nenhum PDF XML Todos"};
inline constexpr EnumDef TipoModalMDFe{"TipoModalMDFe", kEmbarcadorEnumeradores,
                                       nullptr};  // 3 values
inline constexpr EnumDef TipoServico{
    "TipoServico", kDominioEnumeradores,
    "Normal SubContratacao Redespacho RedIntermediario ServVinculadoMultimodal TransporteDePessoas "
    "TransporteDeValores ExcessoDeBagagem"};
inline constexpr EnumDef TipoCTE{"TipoCTE", kDominioEnumeradores,
                                 "Todos Normal Complemento Anulacao Substituto"};
inline constexpr EnumDef StatusMDFe{
    "StatusMDFe", kDominioEnumeradores,
    "Todos EmDigitacao Pendente Enviado Autorizado EmEncerramento Encerrado EmCancelamento "
    "Cancelado Rejeicao EmitidoContingencia AguardandoCompraValePedagio "
    "EventoInclusaoMotoristaEnviado"};
inline constexpr EnumDef TipoDocumentoCTe{"TipoDocumentoCTe", kDominioEnumeradores,
                                          nullptr};  // 3 values
inline constexpr EnumDef TipoDocumentoAnulacao{"TipoDocumentoAnulacao", kDominioEnumeradores,
                                               nullptr};                             // 3 values
inline constexpr EnumDef OpcaoSimNao{"OpcaoSimNao", kDominioEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef TipoAverbacaoCTe{"TipoAverbacaoCTe", kDominioEnumeradores,
                                          nullptr};                                      // 2 values
inline constexpr EnumDef TipoPagamento{"TipoPagamento", kDominioEnumeradores, nullptr};  // 3 values
inline constexpr EnumDef TipoDocumentoAverbacao{"TipoDocumentoAverbacao", kDominioEnumeradores,
                                                nullptr};  // 2 values
inline constexpr EnumDef FormaAverbacaoCTE{"FormaAverbacaoCTE", kDominioEnumeradores,
                                           "Definitiva Provisoria"};
inline constexpr EnumDef StatusAverbacaoCTe{"StatusAverbacaoCTe", kDominioEnumeradores,
                                            nullptr};  // 8 values
inline constexpr EnumDef TipoTomador{
    "TipoTomador", kDominioEnumeradores,
    "NaoInformado Remetente Expedidor Recebedor Destinatario Intermediario Outros"};
inline constexpr EnumDef TipoPropostaFeeder{"TipoPropostaFeeder", kDominioEnumeradores,
                                            nullptr};                              // 4 values
inline constexpr EnumDef TipoSeguro{"TipoSeguro", kDominioEnumeradores, nullptr};  // 6 values
inline constexpr EnumDef TipoRateioProdutos{"TipoRateioProdutos", kDominioEnumeradores,
                                            nullptr};                                    // 3 values
inline constexpr EnumDef TipoImpressao{"TipoImpressao", kDominioEnumeradores, nullptr};  // 2 values
inline constexpr EnumDef TipoAmbiente{"TipoAmbiente", kDominioEnumeradores, nullptr};    // 3 values
inline constexpr EnumDef TipoProprietarioVeiculo{"TipoProprietarioVeiculo", kDominioEnumeradores,
                                                 nullptr};                               // 3 values
inline constexpr EnumDef TipoPessoa{"TipoPessoa", kDominioEnumeradores, nullptr};        // 2 values
inline constexpr EnumDef UnidadeMedida{"UnidadeMedida", kDominioEnumeradores, nullptr};  // 7 values
inline constexpr EnumDef TipoCompraValePedagio{"TipoCompraValePedagio", kDominioEnumeradores,
                                               nullptr};  // 4 values
inline constexpr EnumDef IntegradoraAverbacao{"IntegradoraAverbacao", kDominioEnumeradores,
                                              nullptr};                                // 6 values
inline constexpr EnumDef TipoCampoCCe{"TipoCampoCCe", kDominioEnumeradores, nullptr};  // 5 values
inline constexpr EnumDef StatusCCe{"StatusCCe", kDominioEnumeradores, nullptr};        // 5 values
inline constexpr EnumDef OrgaoEmissorRG{"OrgaoEmissorRG", kEnumerador, nullptr};       // 17 values
}  // namespace e

}  // namespace soap::logistics
