/*
 * Binds the cargo-insurance endorsement service as one rpc-style interface. It is encoded
 * ISO-8859-1 in the literal namespace urn:ATMWebSvr, with actions formed from that URI plus
 * "#%operationName%". Its seven operations take only WideString parameters and each returns a
 * WideString. The table declares no types or members, so every part uses builtin types.
 * Initialization passes the table to RegisterTable, which checks it whole before registering
 * anything.
 */
#include "U_AverbacaoSeguroATM.h"

#include "SoapTable.h"

namespace soap::U_AverbacaoSeguroATM {
namespace {

// Document is false, so calls keep the registry's rpc default. Infos is None, so no method or
// parameter information is registered and no header class is named.
constexpr InterfaceRow kInterfaces[] = {
    {"ATMWebSvrPortType", Literal("urn:ATMWebSvr"), "ISO-8859-1", "#%operationName%", false},
};

// Every operation begins with the caller's user, password and AT&M code.
constexpr OperationRow kOperations[] = {
    {"ATMWebSvrPortType", "averbaCTe",
     "usuario WideString, senha WideString, codatm WideString, xmlCTe WideString", "WideString"},
    {"ATMWebSvrPortType", "averbaCTe20",
     "usuario WideString, senha WideString, codatm WideString, xmlCTe WideString", "WideString"},
    {"ATMWebSvrPortType", "averbaNFe",
     "usuario WideString, senha WideString, codatm WideString, xmlNFe WideString", "WideString"},
    {"ATMWebSvrPortType", "averbaNFe20",
     "usuario WideString, senha WideString, codatm WideString, xmlNFe WideString", "WideString"},
    {"ATMWebSvrPortType", "averbaATM",
     "usuario WideString, senha WideString, codatm WideString, Serie WideString, "
     "Numero WideString, UFOrigem WideString, UFDestino WideString, Urbano WideString, "
     "TipoMercadoria WideString, ValorMercadoria WideString, Placa WideString, "
     "CodigoLiberacao WideString, CPFMotorista WideString, CNPJEmissor WideString, "
     "OCD WideString, IC WideString, RI WideString, TranspProprio WideString, "
     "DataEmissao WideString, TipoDocto WideString, TipoTransporte WideString, "
     "TipoMovimento WideString, TaxaRCFDC WideString, PercursoComplementar WideString, "
     "PercursoComplementarTransporte WideString, PercursoComplementarUFOrigem WideString, "
     "PercursoComplementarUFDestino WideString, RGMotorista WideString, Ramo WideString, "
     "Filial WideString, Rastreado WideString, Escolta WideString, Observacoes WideString, "
     "ValorContainner WideString, ValorAcessorios WideString, MeiosProprios WideString, "
     "DataEmbarque WideString, ValorFrete WideString, ValorDespesas WideString, "
     "ValorImpostos WideString, ValorLucrosEsperados WideString, ValorAvarias WideString, "
     "CodigoDaMercadoria WideString, HoraEmbarque WideString, CEPOrigem WideString, "
     "CEPDestino WideString, CNPJDDR WideString, MercadoriaNova WideString, "
     "TipoDeViagem WideString",
     "WideString"},
    {"ATMWebSvrPortType", "listaErros", "usuario WideString, senha WideString, codatm WideString",
     "WideString"},
    {"ATMWebSvrPortType", "AddBackMail",
     "usuario WideString, senha WideString, codatm WideString, aplicacao WideString, "
     "assunto WideString, remetentes WideString, destinatarios WideString, corpo WideString, "
     "chave WideString, chaveresp WideString",
     "WideString"},
};

}  // namespace

void Initialization() {
  // The two empty spans declare no types and no members. A duplicate operation or parameter name,
  // or a type that is not builtin, makes RegisterTable throw with this unit's name.
  RegisterTable({"U_AverbacaoSeguroATM", kInterfaces, kOperations, {}, {}});
}

}  // namespace soap::U_AverbacaoSeguroATM
