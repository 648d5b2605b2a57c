// What the services publish, as their descriptions give it: the operations of every interface in
// declaration order, the class names of the XML names that live in several namespaces of one
// unit, and the values of the enumerations the bindings carry.
#pragma once

namespace soapfacts {

// One interface and its operation names, in the order OperationsLetterForLetter expects. That test
// compares the split list with the registered operations as a whole vector, so order, case and
// count all have to match.
struct OperationList {
  // Looked up with FindInterface; the test stops at the first interface it cannot find.
  const char* Interface;
  // The word count must equal the operation count that EachUnitAsTheCatalogueGivesIt expects,
  // since both read the same registered operations. For example, ISMP has 12 names and the Ravex
  // HTTP GET and POST bindings have 11 each.
  const char* Names;  // separated by blanks
};
// Sixteen entries, one per registered interface, matching the 16 interfaces GalderasTotals
// expects. inline constexpr lets every test file include this header with one shared definition.
// Entry order does not matter to the test, but name order within an entry does. A name can repeat
// across interfaces, such as SolicitarCancelamentoDoPedido in ICargas and INFe, because each list
// is checked against its own interface only.
inline constexpr OperationList kOperations[] = {
    {"ICargas",
     "GerarEncaixeRetira AtualizarPLPeObejtoPostalCorreios RecebimentoBooking "
     "SolicitarPreCalculoCarga InformarRotaCarga IntegrarValePedagioCarga "
     "InformarDadosTransporteCarga InformarEmbarqueContainer GerarCarregamento AjustarDatasPedido "
     "CallbackIntegracaoBooking SalvarDocumentoTransporte AdicionarCargaCompleta "
     "EnviarCancelamentoCarga EnviarCargaDocumentos ConfirmarFrete InformarSeparacaoMercadoria "
     "SalvarNavioViagemDirecao AlterarQuantidadeContainerBooking BuscarCargasPorTransportador "
     "BuscarCargasPorTransportadorV2 ConfirmarIntegracaoCargaTransportador EncerrarCarga "
     "BuscaTiposDeOperacao BuscarModelosVeiculares BuscarTiposDeCargaEmbarcador "
     "ConsultarCargaAtivaPorNumero AtualizarPedido AdicionarCarga AdicionarAgrupamentoDeCargas "
     "AgruparCargas AtualizarCarga AtualizarValorFrete AtualizarStatusPreCarga "
     "AtualizarRolagemCarga BuscarCarga BuscarCargasAgrupadasAguardandoIntegracao "
     "ConfirmarIntegracaoCargasAgrupadas BuscarSituacaoCarga BuscarDocumentacao "
     "BuscarDocumentacoesPendentesIntegracao BuscarCargasPendentesIntegracao "
     "BuscarCargasRedespachoPendenteIntegracao AdicionarPedido TransferirPedidoEntreCargas "
     "RemoverPedido ConfirmarIntegracaoCarga FecharCarga AverbarCarga BloquearCancelamentoCarga "
     "InformarSinitroAvariaCarga BuscarCargasAguardandoConfirmacaoCancelamento "
     "ConfirmarRecebimentoCancelamentoCarga SolicitarCancelamentoDaCarga "
     "SolicitarCancelamentoDosDocumentosDaCarga SolicitarCancelamentoDoPedido "
     "ConsultarDetalhesCancelamentoDaCarga ConsultarDetalhesCancelamentoDocumentosDaCarga "
     "ConsultarRateioFreteProdutos BuscarCargaPorCodigosIntegracao "
     "BuscarResumoCargaPorCodigosIntegracao BuscarCarregamentoEmMontagemPendenteIntegracao "
     "BuscarCarregamentosPendentesIntegracao BuscarPreCarga ConfirmarIntegracaoCarregamento "
     "ConfirmarIntegracaoCarregamentoEmMontagem VincularCargas BloquearCargaFilaCarregamento "
     "LiberarCargaFilaCarregamento LiberarEmissaoSemNFe SolicitarEnvioEmailDocumentosDaCarga "
     "ConfirmarImpressaoCarga ConfirmarIntegracaoCargaComCanhotosDigitalizados AlterarNumeroCarga "
     "RemoverOutrosNumerosCarga ConsultarCargaPedido InformarInicioViagemCarga "
     "BuscarCargasCanceladasPorTransportador ConfirmarIntegracaoCancelamentoTransportador "
     "BuscarDiarioBordo AlterarPedido AtualizarModeloVeicularCarga BuscarReciboValePedagio "
     "BuscarListaReciboValePedagio BuscarDocumentoCIOT ConsultarAlteracoesPedidosFinalizadas "
     "BuscarCargasComCanhotosDigitalizados CriarFaixaTemperatura AtualizarFaixaTemperatura "
     "BuscarEDINotfisCargas BuscarAgrupamentoCarga ConfirmarConsultaAlteracoesPedidosFinalizadas "
     "BuscarCargaPedidoDestinado BuscarDetalhesValePedagio ConfirmarIntegracaoCargaPedidoDestinado "
     "DisponibilizarCargaPedidosDestinadoParaSeparacao BuscarCargaPorTransportador SalvarProduto "
     "IniciarViagem FinalizarViagem AtualizarPrevisaoEntrega"},
    {"INFe",
     "BuscarNotasFiscaisVinculadas EnviarStreamImagemCanhoto EnviarImagemCanhotoLeituraOCR "
     "EnviarImagemCanhoto BuscarCargasAguardandoNotasFiscais "
     "ConfirmarRecebimentoCargaAguardandoNotasFiscais EnviarArquivoXMLNFe IntegrarNotasFiscais "
     "IntegrarNotasFiscaisComAverbacaoeValePedagio IntegrarNotaFiscal "
     "InformarCancelamentoNotaFiscal IntegrarNotaFiscalPorPedido SolicitarNotasFiscais "
     "BuscarCanhotosAvulsos BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario "
     "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario "
     "ExcluirNotaFiscalPorChave ExcluirNotaFiscal RemoverNotaFiscal "
     "InformarNotasFiscaisPorNumeroControle InformarDadosContabeisNotaFiscal "
     "IntegrarDadosNotasFiscais EnviarStreamImagemOcorrencia EnviarDigitalizacaoCanhoto "
     "EnviarImagemOcorrencia BuscarCanhotosNotasFiscaisDigitalizados "
     "ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais BuscarCanhoto BuscarCanhotoPorChaveNFe "
     "SolicitarCancelamentoDoPedido EnvioNFeColeta BuscarNotasPorNumeroCarga EnviarXMLNotaFiscal "
     "VincularNotaFiscal"},
    {"ICTe",
     "BuscarAverbacaoCTes BuscarCTes BuscarCTesTk BuscarCTesPorCarga BuscarCTesPorOcorrencia "
     "BuscarCTesPorBoleto BuscarCTesPorPeriodo BuscarCTesPorPeriodoTk "
     "BuscarCTesComplementaresAguardandoIntegracao ConfirmarIntegracaoCTeComplementar GerarCCe "
     "EnviarCCe ConfirmarRecebimentoCancelamentoCTeComplementar BuscarCTePorProtocolo "
     "InformarPrevisaoPagamentoCTe ConfirmarPagamentoCTe "
     "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta BuscarTitulosPorPeriodo "
     "BuscarCTeCanceladoPorProtocolo ConfirmarConsultaCTeCancelado BuscarOutrosDocsPorPeriodo "
     "BuscarFaturaCTes QuitarTituloCTe BuscarFaturasCTePorProtocolo BuscarNotaFiscal "
     "BuscarCTesFaturadosPendenteDeIntegracao ConfirmarIntegracaoCTeFaturado VerificarSituacaoCTe "
     "EnviarArquivoXMLCTe AnularCTe IntegrarDadosCTesAnteriores IntegrarCTesAnteriores "
     "ReemitirCTesRejeitados RetornarIntegracaoPagamento BuscarCTePorChave EnviarCTeAnterior "
     "EnviarDadosAverbacao BuscarDadosAverbacao SalvarDadosDoMercante IntegrarDadosCTeAnteriores "
     "RealizarAnulacaoGerencial EnviarCTe"},
    {"IMDFe",
     "BuscarMDFes BuscarMDFesPorCarga BuscarMDFesPorPeriodo BuscarMDFePorProtocolo "
     "SolicitarEncerramentoMDFePorChaveCTe EnviarArquivoXMLMDFe ConsultaStatusMDFePorChaveCTe "
     "SolicitarEmissaoMDFe BuscarMDFesPorMDFeManual EnviarMDFeAquaviario "
     "AtualizarSituacaoMDFeAquaviario"},
    {"ISMP",
     "InsereSMP BuscaSMP BuscaListaSMP CancelaSMP InserePontoSMP FinalizaSMP BuscaTiposCarga "
     "BuscaTipoCarga BuscaSMPPlanoViagem AtualizaPreSMPCarregamento ReprogramaSMP InserePreSMP"},
    {"SiviraFullWebServiceSoap",
     "sgrImportarProgramacao sgrAdicionarProgramacao sgrCancelaProgramacao sgrEditarProgramacao "
     "sgrRetornaReservasCliente Autenticar ImportarViagem ImportarVendedor ImportarGerente "
     "ImportarSupervisor ImportarPromotor ImportarMotorista GravarLog ImportarCliente "
     "ImportarTransportadora ImportarProduto RetornarViagemDevolucao CancelarViagem "
     "ConsultaIndicadores ImportarRoteiroViagem RetornarAnomalias RetornarNFsEntregues "
     "RetornarStatusVeiculo ConsultarPlacaDisponivel ImportarViagemFaturada "
     "ImportarViagemPlanejada CancelarViagemPlanejada"},
    {"SiviraFullWebServiceHttpGet",
     "sgrCancelaProgramacao sgrRetornaReservasCliente Autenticar GravarLog RetornarViagemDevolucao "
     "CancelarViagem RetornarAnomalias RetornarNFsEntregues RetornarStatusVeiculo "
     "ConsultarPlacaDisponivel CancelarViagemPlanejada"},
    {"SiviraFullWebServiceHttpPost",
     "sgrCancelaProgramacao sgrRetornaReservasCliente Autenticar GravarLog RetornarViagemDevolucao "
     "CancelarViagem RetornarAnomalias RetornarNFsEntregues RetornarStatusVeiculo "
     "ConsultarPlacaDisponivel CancelarViagemPlanejada"},
    {"IXKMCep",
     "AS_ApplyUpdates AS_GetRecords AS_DataRequest AS_GetProviderNames AS_GetParams AS_RowRequest "
     "AS_Execute ConsultaCep ConsultaEndereco"},
    {"IXKM",
     "AS_ApplyUpdates AS_GetRecords AS_DataRequest AS_GetProviderNames AS_GetParams AS_RowRequest "
     "AS_Execute XmlArmazenado ConsultaNotasDestinadas"},
    {"LeitorCarnesWS", "xml"},
    {"InvoiceCareServicesSoap", "ObterDadosNFe ObterListagemNFe"},
    {"VisiLog_Rotas_PRO_WSSoap", "getRotas deletePedidosLote getRotasPer"},
    {"WSTransacional", "execute"},
    {"ATMWebSvrPortType",
     "averbaCTe averbaCTe20 averbaNFe averbaNFe20 averbaATM listaErros AddBackMail"},
    {"WsCopiaSoap", "ListarTemplatesDisponiveis RecuperarCopia"},
};

// One XML name in one namespace of a unit: its type class (or array) and element class.
struct Collision {
  // The unit whose registry both classes belong to; it is passed as the first argument of every
  // lookup the collision test makes.
  const char* Unit;
  // The XML name that both the type class and its element class stream under; several rows share
  // it, one per namespace.
  const char* Xml;
  // The collision test wraps a non-empty value with DataContract before comparing. An empty value
  // sends it instead to the NamespaceRole check for the customer segment.
  const char* Namespace;  // the CLR namespace; "" for the customer-specific one
  // Class name of the type class or array. It must be the XML name plus an optional number, or the
  // Numbered invariant fails for it.
  const char* Type;
  // When set, this class's Parent must be the Type class, with the same XML name and namespace.
  // Such pairs are what the every-class-is-one-of-a-pair invariant counts.
  const char* Element;  // nullptr for an array
};
// Every collision a unit has, one row per namespace. Suffixes are not handed out in row order: in
// WSCargas, CTe3 pairs with CTe2 while CTe4 pairs with CTe, so tests take both names from the row
// rather than from a pattern. WSCargas has four Pedido namespaces, Pedido5 to Pedido8 with
// elements Pedido to Pedido4, one of them customer-specific. Array rows carry no element class.
inline constexpr Collision kCollisions[] = {
    {"WSNFe", "ArrayOfNotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal",
     nullptr},
    {"WSNFe", "ArrayOfNotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga", "ArrayOfNotaFiscal2",
     nullptr},
    {"WSNFe", "Empresa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa3", "Empresa"},
    {"WSNFe", "Empresa", "Dominio.ObjetosDeValor", "Empresa4", "Empresa2"},
    {"WSNFe", "NotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal3", "NotaFiscal"},
    {"WSNFe", "NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal4", "NotaFiscal2"},
    {"WSCTe", "ArrayOfCTe", "Dominio.ObjetosDeValor.WebService.CTe", "ArrayOfCTe", nullptr},
    {"WSCTe", "ArrayOfCTe", "Dominio.ObjetosDeValor.Embarcador.CTe", "ArrayOfCTe2", nullptr},
    {"WSCTe", "ArrayOfMotorista", "Dominio.ObjetosDeValor.Embarcador.Carga", "ArrayOfMotorista",
     nullptr},
    {"WSCTe", "ArrayOfMotorista", "Dominio.ObjetosDeValor", "ArrayOfMotorista2", nullptr},
    {"WSCTe", "ArrayOfObservacao", "Dominio.ObjetosDeValor.Embarcador.CTe", "ArrayOfObservacao",
     nullptr},
    {"WSCTe", "ArrayOfObservacao", "Dominio.ObjetosDeValor.CTe", "ArrayOfObservacao2", nullptr},
    {"WSCTe", "CTe", "Dominio.ObjetosDeValor.Embarcador.CTe", "CTe3", "CTe"},
    {"WSCTe", "CTe", "Dominio.ObjetosDeValor.WebService.CTe", "CTe4", "CTe2"},
    {"WSCTe", "CTeComplementar", "Dominio.ObjetosDeValor.WebService.CTe", "CTeComplementar3",
     "CTeComplementar"},
    {"WSCTe", "CTeComplementar", "Dominio.ObjetosDeValor.Embarcador.CTe", "CTeComplementar4",
     "CTeComplementar2"},
    {"WSCTe", "CentroResultado", "Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil",
     "CentroResultado3", "CentroResultado"},
    {"WSCTe", "CentroResultado", "Dominio.ObjetosDeValor.Embarcador.Financeiro", "CentroResultado4",
     "CentroResultado2"},
    {"WSCTe", "Motorista", "Dominio.ObjetosDeValor", "Motorista3", "Motorista"},
    {"WSCTe", "Motorista", "Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista4", "Motorista2"},
    {"WSCTe", "Observacao", "Dominio.ObjetosDeValor.Embarcador.CTe", "Observacao3", "Observacao"},
    {"WSCTe", "Observacao", "Dominio.ObjetosDeValor.CTe", "Observacao4", "Observacao2"},
    {"WSMDFe", "Empresa", "Dominio.ObjetosDeValor", "Empresa3", "Empresa"},
    {"WSMDFe", "Empresa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa4", "Empresa2"},
    {"WSCargas", "ArrayOfBlocoCarregamento",
     "Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga", "ArrayOfBlocoCarregamento", nullptr},
    {"WSCargas", "ArrayOfBlocoCarregamento", "Dominio.ObjetosDeValor.Embarcador.Carga",
     "ArrayOfBlocoCarregamento2", nullptr},
    {"WSCargas", "ArrayOfCTe", "Dominio.ObjetosDeValor.Embarcador.CTe", "ArrayOfCTe", nullptr},
    {"WSCargas", "ArrayOfCTe", "Dominio.ObjetosDeValor.WebService.CTe", "ArrayOfCTe2", nullptr},
    {"WSCargas", "ArrayOfMotorista", "Dominio.ObjetosDeValor.WebService.Rest", "ArrayOfMotorista",
     nullptr},
    {"WSCargas", "ArrayOfMotorista", "Dominio.ObjetosDeValor.Embarcador.Carga", "ArrayOfMotorista2",
     nullptr},
    {"WSCargas", "ArrayOfMotorista", "Dominio.ObjetosDeValor", "ArrayOfMotorista3", nullptr},
    {"WSCargas", "ArrayOfNotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga",
     "ArrayOfNotaFiscal", nullptr},
    {"WSCargas", "ArrayOfNotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal2",
     nullptr},
    {"WSCargas", "ArrayOfNotaFiscal", "Dominio.ObjetosDeValor.Embarcador.CTe", "ArrayOfNotaFiscal3",
     nullptr},
    {"WSCargas", "ArrayOfObservacao", "Dominio.ObjetosDeValor.Embarcador.CTe", "ArrayOfObservacao",
     nullptr},
    {"WSCargas", "ArrayOfObservacao", "Dominio.ObjetosDeValor.CTe", "ArrayOfObservacao2", nullptr},
    {"WSCargas", "ArrayOfPedido", "Dominio.ObjetosDeValor.WebService.Carga", "ArrayOfPedido",
     nullptr},
    {"WSCargas", "ArrayOfPedido", "", "ArrayOfPedido2", nullptr},
    {"WSCargas", "ArrayOfPedido", "Dominio.ObjetosDeValor.WebService.Carga.Resumo",
     "ArrayOfPedido3", nullptr},
    {"WSCargas", "ArrayOfPedido", "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira",
     "ArrayOfPedido4", nullptr},
    {"WSCargas", "ArrayOfProduto", "Dominio.ObjetosDeValor.Embarcador.Pedido", "ArrayOfProduto",
     nullptr},
    {"WSCargas", "ArrayOfProduto", "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira",
     "ArrayOfProduto2", nullptr},
    {"WSCargas", "ArrayOfProtocolos", "Dominio.ObjetosDeValor.Embarcador.Documentos",
     "ArrayOfProtocolos", nullptr},
    {"WSCargas", "ArrayOfProtocolos", "Dominio.ObjetosDeValor.WebService.Carga",
     "ArrayOfProtocolos2", nullptr},
    {"WSCargas", "ArrayOfVeiculo", "Dominio.ObjetosDeValor.WebService.Rest", "ArrayOfVeiculo",
     nullptr},
    {"WSCargas", "ArrayOfVeiculo", "Dominio.ObjetosDeValor.Embarcador.Frota", "ArrayOfVeiculo2",
     nullptr},
    {"WSCargas", "BlocoCarregamento", "Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga",
     "BlocoCarregamento3", "BlocoCarregamento"},
    {"WSCargas", "BlocoCarregamento", "Dominio.ObjetosDeValor.Embarcador.Carga",
     "BlocoCarregamento4", "BlocoCarregamento2"},
    {"WSCargas", "CTe", "Dominio.ObjetosDeValor.Embarcador.CTe", "CTe3", "CTe2"},
    {"WSCargas", "CTe", "Dominio.ObjetosDeValor.WebService.CTe", "CTe4", "CTe"},
    {"WSCargas", "Carga", "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Carga3", "Carga"},
    {"WSCargas", "Carga", "Dominio.ObjetosDeValor.WebService.Carga", "Carga4", "Carga2"},
    {"WSCargas", "CargaCancelamento", "Dominio.ObjetosDeValor.WebService.CargaCancelamento",
     "CargaCancelamento3", "CargaCancelamento"},
    {"WSCargas", "CargaCancelamento", "Dominio.ObjetosDeValor.WebService.Carga",
     "CargaCancelamento4", "CargaCancelamento2"},
    {"WSCargas", "Carregamento", "Dominio.ObjetosDeValor.Embarcador.Carga", "Carregamento3",
     "Carregamento2"},
    {"WSCargas", "Carregamento", "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira",
     "Carregamento4", "Carregamento"},
    {"WSCargas", "CentroResultado", "Dominio.ObjetosDeValor.Embarcador.Financeiro",
     "CentroResultado3", "CentroResultado"},
    {"WSCargas", "CentroResultado", "Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil",
     "CentroResultado4", "CentroResultado2"},
    {"WSCargas", "Empresa", "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa3", "Empresa"},
    {"WSCargas", "Empresa", "Dominio.ObjetosDeValor", "Empresa4", "Empresa2"},
    {"WSCargas", "Filial", "Dominio.ObjetosDeValor", "Filial3", "Filial"},
    {"WSCargas", "Filial", "Dominio.ObjetosDeValor.Embarcador.Filial", "Filial4", "Filial2"},
    {"WSCargas", "Motorista", "Dominio.ObjetosDeValor.WebService.Rest", "Motorista4", "Motorista"},
    {"WSCargas", "Motorista", "Dominio.ObjetosDeValor", "Motorista5", "Motorista2"},
    {"WSCargas", "Motorista", "Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista6",
     "Motorista3"},
    {"WSCargas", "NotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal4",
     "NotaFiscal"},
    {"WSCargas", "NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal5",
     "NotaFiscal2"},
    {"WSCargas", "NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.CTe", "NotaFiscal6",
     "NotaFiscal3"},
    {"WSCargas", "Observacao", "Dominio.ObjetosDeValor.Embarcador.CTe", "Observacao3",
     "Observacao2"},
    {"WSCargas", "Observacao", "Dominio.ObjetosDeValor.CTe", "Observacao4", "Observacao"},
    {"WSCargas", "Pedido", "", "Pedido5", "Pedido"},
    {"WSCargas", "Pedido", "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Pedido6", "Pedido2"},
    {"WSCargas", "Pedido", "Dominio.ObjetosDeValor.WebService.Carga", "Pedido7", "Pedido3"},
    {"WSCargas", "Pedido", "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira",
     "Pedido8", "Pedido4"},
    {"WSCargas", "Produto", "Dominio.ObjetosDeValor.Embarcador.Pedido", "Produto3", "Produto"},
    {"WSCargas", "Produto", "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira",
     "Produto4", "Produto2"},
    {"WSCargas", "Protocolos", "Dominio.ObjetosDeValor.Embarcador.Documentos", "Protocolos3",
     "Protocolos"},
    {"WSCargas", "Protocolos", "Dominio.ObjetosDeValor.WebService.Carga", "Protocolos4",
     "Protocolos2"},
    {"WSCargas", "Veiculo", "Dominio.ObjetosDeValor.WebService.Rest", "Veiculo3", "Veiculo"},
    {"WSCargas", "Veiculo", "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo4", "Veiculo2"},
};

// A platform enumeration that several units declare identically;
// PlatformEnumerationsAlikeInEveryUnit checks each unit named in Endpoints on its own.
struct Enumeration {
  // The XML name. Together with the namespace and one unit, it must find exactly one registered
  // type, and that type must be an enumeration.
  const char* Name;
  // A CLR namespace that the test turns into the data-contract namespace with DataContract before
  // the lookup.
  const char* Namespace;
  // Each letter must be a key of the test's unit map, or the lookup throws std::out_of_range;
  // "CNT" names three units and "C" only WSCargas.
  const char* Endpoints;  // C cargo, N NF-e, T CT-e, M MDF-e
  // Compared in order with the registered value list, so moving a value fails the test even when
  // the set of values is the same.
  const char* Values;     // separated by blanks
};
// Fifteen enumerations. The last StatusMDFe value, EventoInclusaoMotoristaEnviado, is the one
// RemotableTest sets on an MDFe2 in WSMDFe, where lowercase "autorizado" is rejected.
// TipoDocumentoRetorno is checked only in WSCTe and WSMDFe; SituacaoCarga and
// SituacaoCancelamentoCarga only in WSCargas.
inline constexpr Enumeration kEnumerations[] = {
    {"TipoDocumentoRetorno", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "TM",
     "Nenhum PDF XML Todos"},
    {"FormaAverbacaoCTE", "Dominio.Enumeradores", "CNT", "Definitiva Provisoria"},
    {"StatusMDFe", "Dominio.Enumeradores", "CTM",
     "Todos EmDigitacao Pendente Enviado Autorizado EmEncerramento Encerrado EmCancelamento "
     "Cancelado Rejeicao EmitidoContingencia AguardandoCompraValePedagio "
     "EventoInclusaoMotoristaEnviado"},
    {"RetornoSolicitacaoCancelamento", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "CN",
     "Cancelada EmCancelamento CancelamentoRejeitado AguardandoAprovacao"},
    {"SituacaoCarga", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "C",
     "NaLogistica Nova CalculoFrete AgTransportador AgNFe PendeciaDocumentos AgImpressaoDocumentos "
     "ProntoTransporte EmTransporte LiberadoPagamento Encerrada Cancelada AgIntegracao "
     "EmTransbordo Anulada Todas PermiteCTeManual"},
    {"SituacaoCancelamentoCarga", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "C",
     "AgConfirmacao EmCancelamento Cancelada RejeicaoCancelamento Anulada Reprovada "
     "AgCancelamentoMDFe AgCancelamentoAverbacaoMDFe AgCancelamentoCTe AgCancelamentoAverbacaoCTe "
     "AgIntegracao FinalizandoCancelamento AgAprovacaoSolicitacao SolicitacaoReprovada"},
    {"SituacaoCTeSefaz", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "CT",
     "Autorizada Cancelada Denegada Rejeitada Pendente Enviada Inutilizada EmDigitacao "
     "EmCancelamento EmInutilizacao Anulado AguardandoAssinatura AguardandoAssinaturaCancelamento "
     "AguardandoAssinaturaInutilizacao AguardandoEmissaoEmail AguardandoNFSe ContingenciaFSDA "
     "AnuladoGerencialmente"},
    {"SituacaoNFeSefaz", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "CN",
     "Autorizada Cancelada Denegada"},
    {"SituacaoCanhoto", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "CN",
     "Todas Pendente Justificado RecebidoFisicamente Extraviado EntregueMotorista EnviadoCliente "
     "RecebidoCliente Cancelado"},
    {"SituacaoDigitalizacaoCanhoto", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "CN",
     "Todas PendenteDigitalizacao AgAprovocao Digitalizado DigitalizacaoRejeitada Cancelada"},
    {"TipoTomador", "Dominio.Enumeradores", "CNT",
     "NaoInformado Remetente Expedidor Recebedor Destinatario Intermediario Outros"},
    {"TipoModal", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "CT",
     "Todos Rodoviario Aereo Aquaviario Ferroviario Dutoviario Multimodal"},
    {"TipoServico", "Dominio.Enumeradores", "CT",
     "Normal SubContratacao Redespacho RedIntermediario ServVinculadoMultimodal "
     "TransporteDePessoas TransporteDeValores ExcessoDeBagagem"},
    {"TipoCTE", "Dominio.Enumeradores", "CT", "Todos Normal Complemento Anulacao Substituto"},
    {"TipoServicoCarga", "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "CN",
     "Normal SubContratada NormalESubContratada Redespacho RedespachoIntermediario SVMProprio "
     "SVMTerceiro Feeder NaoInformado"},
};

}  // namespace soapfacts
