// The registries as the real binding tables fill them, against what the services publish.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "BindingsFixture.h"
#include "InvokeRegistry.h"
#include "ServiceFacts.h"

namespace {

using namespace soaptest;
using soapreg::InvRegistry;
using soapreg::RemClassRegistry;
using soapreg::TTypeKind;

// Base prefix for the expected SOAP actions, as in kTempuri + "ICargas/GerarEncaixeRetira". It
// ends in a slash, so the suffix is appended with none of its own. WsCopiaSoap's header namespace
// must equal this string exactly.
const std::string kTempuri = "http://tempuri.org/";

// Walks interface, then operation, then the first ParamInfo whose Name matches. It returns nullptr
// when any step finds nothing, so tests can assert that no parameter info was registered. A
// nullptr does not say whether the parameter is unknown to the operation's declaration or simply
// has no extra info.
const soapreg::TParamInfo* ParamInfo(const char* iface, const char* op, const char* param) {
  const auto* i = InvRegistry().FindInterface(iface);
  const auto* o = i ? i->Find(op) : nullptr;
  // One check covers both a missing interface and a missing operation, since o stays nullptr
  // whenever i is.
  if (o == nullptr) return nullptr;
  for (const auto& p : o->ParamInfos)
    if (p.Name == param) return &p;
  return nullptr;
}

// Throws std::runtime_error naming the unit and type instead of returning null. A missing type
// then fails the calling test with a readable message rather than dereferencing a null pointer.
const soapreg::TTypeEntry& Type(const char* unit, const char* name) {
  const auto* t = RemClassRegistry().Find(unit, name);
  if (t == nullptr) throw std::runtime_error(std::string(unit) + " has no type " + name);
  return *t;
}

// For each unit, builds one string from its registered interfaces, space-separated in the order
// Interfaces() yields them. Each part reads name:style:encoding:operation-count. The test also
// compares the unit's class, array and enumeration counts. A unit whose interfaces come out in
// another order fails, even with the same set.
TEST_F(Registries, EachUnitAsTheCatalogueGivesIt) {
  struct Row {
    const char* unit;
    const char* interfaces;  // name:style:encoding:operations
    int classes, arrays, enumerations;
  };
  // Encodings are compared exactly, so "UTF-8" for LeitorCarnesWS and the empty encoding of
  // WS_PamCard ("WSTransacional:document::1") must come out as written. These counts sum to
  // GalderasTotals: classes 468+174+238+94+35+88+1+1+2+4 = 1105, and enumerations 91+50+62+32 =
  // 235.
  const Row rows[] = {
      {"WSCargas", "ICargas:document:utf-8:101", 468, 89, 91},
      {"WSNFe", "INFe:document:utf-8:34", 174, 30, 50},
      {"WSCTe", "ICTe:document:utf-8:42", 238, 49, 62},
      {"WSMDFe", "IMDFe:document:utf-8:11", 94, 17, 32},
      {"WSIntegracaoRavex",
       "SiviraFullWebServiceSoap:document:utf-8:27 SiviraFullWebServiceHttpGet:rpc:utf-8:11 "
       "SiviraFullWebServiceHttpPost:rpc:utf-8:11",
       35, 16, 0},
      {"ApisulLog", "ISMP:document:utf-8:12", 88, 19, 0},
      {"WS_CEP", "IXKMCep:rpc:utf-8:9", 1, 1, 0},
      {"WS_MDE", "IXKM:rpc:utf-8:9", 1, 1, 0},
      {"WSIntegracaoSafeTrace", "LeitorCarnesWS:document:UTF-8:1", 0, 0, 0},
      {"InvoiceCareServices1", "InvoiceCareServicesSoap:document:utf-8:2", 0, 0, 0},
      {"U_RoterizacaoVisilogWS", "VisiLog_Rotas_PRO_WSSoap:document:utf-8:3", 0, 0, 0},
      {"WS_PamCard", "WSTransacional:document::1", 2, 1, 0},
      {"U_AverbacaoSeguroATM", "ATMWebSvrPortType:rpc:ISO-8859-1:7", 0, 0, 0},
      {"U_WSIntegracaoCTF", "WsCopiaSoap:document:utf-8:2", 4, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.unit);
    std::string got;
    // Filters on Info->Unit. The separator is added only once got is non-empty, so there is no
    // leading blank, and a unit with no interfaces yields "".
    for (const auto* i : InvRegistry().Interfaces()) {
      if (i->Info->Unit != r.unit) continue;
      if (!got.empty()) got += " ";
      // The Document flag alone decides the style word; any false value prints as "rpc".
      got += i->Info->Name + ":" + (i->Document ? "document" : "rpc") + ":" + i->Encoding + ":" +
             std::to_string(i->Operations.size());
    }
    EXPECT_EQ(got, r.interfaces);
    // Counts(unit) restricts the tally to one unit; the argument-less Counts() in the tests below
    // totals the whole registry.
    const soapreg::TCounts c = soapreg::Counts(r.unit);
    EXPECT_EQ(c.Classes, r.classes);
    EXPECT_EQ(c.Arrays, r.arrays);
    EXPECT_EQ(c.Enumerations, r.enumerations);
  }
  // Only this unit's string-type count is pinned; it equals the whole-registry total of 2 expected
  // in GalderasTotals.
  EXPECT_EQ(soapreg::Counts("InvoiceCareServices1").StringTypes, 2);
}

// Totals over the fixture's units. 16 interfaces is the row count of interfaces above (Ravex
// contributes 3). 283 operations is 101+34+42+11+27+11+11+12+9+9+1+2+3+1+7+2.
TEST_F(Registries, GalderasTotals) {
  const soapreg::TCounts c = soapreg::Counts();
  EXPECT_EQ(c.Interfaces, 16);
  EXPECT_EQ(c.Operations, 283);
  EXPECT_EQ(c.MethodInfos, 201);
  EXPECT_EQ(c.ParamInfos, 432);
  EXPECT_EQ(c.Classes, 1105);
  EXPECT_EQ(c.Arrays, 223);
  EXPECT_EQ(c.Enumerations, 235);
  EXPECT_EQ(c.StringTypes, 2);
  EXPECT_EQ(c.Headers, 1);
}

// A plain TEST, not the fixture, so it loads and unloads its own unit set. Against GalderasTotals
// it drops one interface (16 to 15), WsCopiaSoap's two operations (283 to 281),
// U_WSIntegracaoCTF's four classes (1105 to 1101) and the one header. MethodInfos and ParamInfos
// stay equal, so that unit registers none of either. Only EXPECT macros run before UnloadUnits, so
// a failed check does not skip the unload.
TEST(RegistriesOfTovrine, TotalsWithoutTheTemplateCopy) {
  LoadUnits(TovrineUnits());
  const soapreg::TCounts c = soapreg::Counts();
  EXPECT_EQ(c.Interfaces, 15);
  EXPECT_EQ(c.Operations, 281);
  EXPECT_EQ(c.MethodInfos, 201);
  EXPECT_EQ(c.ParamInfos, 432);
  EXPECT_EQ(c.Classes, 1101);
  EXPECT_EQ(c.Arrays, 223);
  EXPECT_EQ(c.Enumerations, 235);
  EXPECT_EQ(c.StringTypes, 2);
  EXPECT_EQ(c.Headers, 0);
  EXPECT_EQ(InvRegistry().FindInterface("WsCopiaSoap"), nullptr);
  // SoapLogin2 is checked too, even though it streams as "SoapLogin", so both the class-derived
  // and the XML form must be gone.
  for (const char* name : {"SoapLogin2", "SoapLogin", "VO", "ParametrosCopia"})
    EXPECT_TRUE(RemClassRegistry().FindByXmlName(name).empty()) << name;
  UnloadUnits(TovrineUnits());
}

// Compares each interface's operation names, in registration order, with the published list that
// Words splits on blanks. It then pins a few parameter and result names letter for letter as the
// services publish them.
TEST_F(Registries, OperationsLetterForLetter) {
  for (const auto& list : soapfacts::kOperations) {
    SCOPED_TRACE(list.Interface);
    const auto* i = InvRegistry().FindInterface(list.Interface);
    // ASSERT ends the whole test at the first missing interface, because the loop body
    // dereferences i next.
    ASSERT_NE(i, nullptr);
    std::vector<std::string> got;
    for (const auto& o : i->Operations) got.push_back(o.Decl->Name);
    EXPECT_EQ(got, Words(list.Names));
  }
  const auto& averbar = *InvRegistry().FindInterface("ICargas")->Find("AverbarCarga")->Decl;
  EXPECT_EQ(averbar.Params[4].Name, "numeroOrgemServico");
  const auto& atm = *InvRegistry().FindInterface("ATMWebSvrPortType")->Find("averbaATM")->Decl;
  // The size check comes first so that indexing element 33 cannot read past the end.
  ASSERT_EQ(atm.Params.size(), 49u);
  EXPECT_EQ(atm.Params[33].Name, "ValorContainner");
  EXPECT_EQ(InvRegistry().FindInterface("IXKM")->Find("XmlArmazenado")->Decl->Result->Name, "Byte");
}

// Pins the SOAPAction of one operation per interface, then the style of every interface against a
// fixed set. It also checks that the manifest holds a RegisterInvokeOptions line exactly for the
// document-style interfaces. Last come a few interface namespaces.
TEST_F(Registries, ActionsStylesAndEncodings) {
  struct Case {
    const char* iface;
    const char* op;
    std::string action;
  };
  // The Ravex SOAP binding uses this string both as its namespace (checked below) and as the
  // prefix of its actions, e.g. ravex + "/Autenticar".
  const std::string ravex = std::string(kTripHost) + "/sivirafull/Service.asmx";
  const Case cases[] = {
      {"ICargas", "GerarEncaixeRetira", kTempuri + "ICargas/GerarEncaixeRetira"},
      {"INFe", "EnviarXMLNotaFiscal", kTempuri + "INFe/EnviarXMLNotaFiscal"},
      {"ICTe", "EnviarCTe", kTempuri + "ICTe/EnviarCTe"},
      {"IMDFe", "BuscarMDFes", kTempuri + "IMDFe/BuscarMDFes"},
      {"ISMP", "InserePreSMP", kTempuri + "ISMP/InserePreSMP"},
      {"SiviraFullWebServiceSoap", "Autenticar", ravex + "/Autenticar"},
      {"SiviraFullWebServiceHttpGet", "Autenticar", ""},
      {"SiviraFullWebServiceHttpPost", "GravarLog", ""},
      {"IXKMCep", "ConsultaCep", "urn:U_XKM-IXKMCep#ConsultaCep"},
      {"IXKM", "AS_GetRecords", "urn:U_XKM-IXKM#AS_GetRecords"},
      {"LeitorCarnesWS", "xml", ""},
      {"InvoiceCareServicesSoap", "ObterDadosNFe", kTempuri + "ObterDadosNFe"},
      {"VisiLog_Rotas_PRO_WSSoap", "getRotasPer", kTempuri + "getRotasPer"},
      {"WSTransacional", "execute", ""},
      {"ATMWebSvrPortType", "averbaATM", "urn:ATMWebSvr#averbaATM"},
      {"WsCopiaSoap", "RecuperarCopia", kTempuri + "RecuperarCopia"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.iface) + "." + c.op);
    EXPECT_EQ(InvRegistry().FindInterface(c.iface)->Find(c.op)->Action, c.action);
  }
  // These five are the only rpc interfaces; every other registered interface must report document
  // style. This agrees with the style fields in EachUnitAsTheCatalogueGivesIt.
  const std::set<std::string> rpc = {"IXKMCep", "IXKM", "ATMWebSvrPortType",
                                     "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"};
  const std::string manifest = soapreg::Manifest();
  for (const auto* i : InvRegistry().Interfaces()) {
    const bool isRpc = rpc.count(i->Info->Name) != 0;
    EXPECT_EQ(i->Style() == soapreg::TStyle::Rpc, isRpc) << i->Info->Name;
    // find() == npos must equal isRpc. A document interface therefore needs a
    // "RegisterInvokeOptions(<name>," line in the manifest, and an rpc one must have none.
    EXPECT_EQ(manifest.find("RegisterInvokeOptions(" + i->Info->Name + ",") == std::string::npos,
              isRpc)
        << i->Info->Name;
  }
  EXPECT_EQ(InvRegistry().FindInterface("SiviraFullWebServiceSoap")->Namespace, ravex);
  EXPECT_EQ(InvRegistry().FindInterface("LeitorCarnesWS")->Namespace, kReaderNs);
  EXPECT_EQ(InvRegistry().FindInterface("WSTransacional")->Namespace, kPamcardNs);
  // Only IXKMCep's NamespaceRole is pinned, to "literal".
  EXPECT_EQ(InvRegistry().FindInterface("IXKMCep")->NamespaceRole, "literal");
}

// For each collision row, the type class (or array) found by class name must carry the row's XML
// name and its data-contract namespace. A row with an empty namespace must instead carry the
// customer-segment role text. Array rows stop after the kind check. Other rows also need an
// element class whose Parent is the type class, with the same XML name and namespace.
TEST_F(Registries, EveryCollisionRowNamesItsClasses) {
  for (const auto& c : soapfacts::kCollisions) {
    SCOPED_TRACE(std::string(c.Unit) + " " + c.Xml + " " + c.Type);
    const soapreg::TTypeEntry& t = Type(c.Unit, c.Type);
    EXPECT_EQ(t.XmlName, c.Xml);
    // An empty Namespace in a row marks the customer-specific namespace, which is compared through
    // NamespaceRole instead of a namespace string.
    if (*c.Namespace != '\0') {
      EXPECT_EQ(t.Namespace, DataContract(c.Namespace));
    } else {
      EXPECT_EQ(t.NamespaceRole, "customer segment below Dominio.ObjetosDeValor.WebService.Rest");
    }
    if (c.Element == nullptr) {
      EXPECT_EQ(t.Info->Kind, TTypeKind::Array);
      continue;
    }
    const soapreg::TTypeEntry& e = Type(c.Unit, c.Element);
    EXPECT_EQ(e.Info->Parent, t.Info);
    EXPECT_EQ(e.XmlName, c.Xml);
    EXPECT_EQ(e.Namespace, t.Namespace);
  }
  // The two namespaced names told apart by the Parts' own notes.
  EXPECT_EQ(Type("WSNFe", "Protocolos").Info->Parent, Type("WSNFe", "Protocolos4").Info);
  // In WSCTe the plain Protocolos hangs under Protocolos2, while in WSNFe it hangs under
  // Protocolos4. The suffix alone does not say which class is the parent.
  EXPECT_EQ(Type("WSCTe", "Protocolos").Info->Parent, Type("WSCTe", "Protocolos2").Info);
  for (const char* unit : {"WSCargas", "WSCTe"}) {
    // In both units the plain UnidadeMedida is the element class of UnidadeMedida3, and
    // UnidadeMedida2 is an enumeration. In WSMDFe, by contrast, the unsuffixed name is itself the
    // enumeration.
    EXPECT_EQ(Type(unit, "UnidadeMedida").Info->Parent, Type(unit, "UnidadeMedida3").Info);
    EXPECT_EQ(Type(unit, "UnidadeMedida2").Info->Kind, TTypeKind::Enumeration);
  }
  EXPECT_EQ(Type("WSMDFe", "UnidadeMedida").Info->Kind, TTypeKind::Enumeration);
}

// Single parameters whose registered text and flags are pinned exactly. A nullptr result asserts
// that no ParamInfo exists for that parameter at all.
TEST_F(Registries, SpotCases) {
  const std::string enumeradores = DataContract("Dominio.Enumeradores");
  // AverbarCarga: the endorsement form with its namespace and no flags, the decimal nothing.
  const auto* forma = ParamInfo("ICargas", "AverbarCarga", "forma");
  ASSERT_NE(forma, nullptr);
  // The text is compared as a whole string, so quoting, brackets and the DataContract-built
  // namespace must match character for character.
  EXPECT_EQ(forma->Text, "[Namespace=\"" + enumeradores + "\"]");
  EXPECT_EQ(forma->Flags, 0);
  EXPECT_EQ(ParamInfo("ICargas", "AverbarCarga", "novoValorMercadoria"), nullptr);
  EXPECT_EQ(ParamInfo("ICargas", "AverbarCarga", "protocoloIntegracaoCarga"), nullptr);
  EXPECT_EQ(ParamInfo("ICargas", "AverbarCarga", "numeroBooking")->Flags, 4);
  // Nillable Booleans and decimals: flag 4, no text; the others nothing.
  EXPECT_EQ(ParamInfo("ICargas", "AtualizarFaixaTemperatura", "faixaInicial")->Text, "");
  EXPECT_EQ(ParamInfo("ICargas", "AtualizarFaixaTemperatura", "faixaFinal")->Flags, 4);
  EXPECT_EQ(ParamInfo("ICargas", "CriarFaixaTemperatura", "faixaInicial"), nullptr);
  EXPECT_EQ(
      ParamInfo("ICargas", "BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares")
          ->Flags,
      4);
  EXPECT_EQ(ParamInfo("ICargas", "InformarSeparacaoMercadoria", "separacaoMercadoriaConfirmada"),
            nullptr);
  EXPECT_EQ(ParamInfo("INFe", "EnviarImagemCanhoto", "dataEntregaNotaCliente")->Flags, 4);
  EXPECT_EQ(ParamInfo("INFe", "EnvioNFeColeta", "taraContainer"), nullptr);
  EXPECT_EQ(ParamInfo("IMDFe", "AtualizarSituacaoMDFeAquaviario", "dataEvento"), nullptr);
  EXPECT_EQ(ParamInfo("ISMP", "InserePontoSMP", "idSMP"), nullptr);
  // Result parts under the return name, in the result type's namespace.
  const auto* encaixe = InvRegistry().FindInterface("ICargas")->Find("GerarEncaixeRetira");
  // The method info names the result part, and ParamInfo finds that part under the same name,
  // GerarEncaixeRetiraResult.
  EXPECT_EQ(encaixe->MethodInfo->Text, "[ReturnName=\"GerarEncaixeRetiraResult\"]");
  EXPECT_EQ(encaixe->MethodInfo->Flags, 5);
  const auto* result = ParamInfo("ICargas", "GerarEncaixeRetira", "GerarEncaixeRetiraResult");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Text, "[Namespace=\"" + DataContract("SGT.WebService") + "\"]");
  EXPECT_EQ(result->Flags, 4);
  EXPECT_EQ(ParamInfo("ISMP", "InserePreSMP", "InserePreSMPResult")->Text,
            "[Namespace=\"" + DataContract("ApisulLog.Negocio.Integracao.Modelo.Retorno") + "\"]");
  // An array of wrapped items, and the four streams.
  EXPECT_EQ(ParamInfo("ICargas", "AgruparCargas", "ProtocoloCargas")->Text,
            "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\","
            "ArrayItemName=\"int\"]");
  // Each of these four INFe operations has exactly two ParamInfos. Only the first is pinned: the
  // message namespace text with flags 0.
  for (const char* op : {"EnviarStreamImagemCanhoto", "EnviarArquivoXMLNFe",
                         "EnviarStreamImagemOcorrencia", "EnviarXMLNotaFiscal"}) {
    const auto& o = *InvRegistry().FindInterface("INFe")->Find(op);
    ASSERT_EQ(o.ParamInfos.size(), 2u) << op;
    EXPECT_EQ(o.ParamInfos[0].Text, "[Namespace=\"http://schemas.microsoft.com/Message\"]");
    EXPECT_EQ(o.ParamInfos[0].Flags, 0);
  }
  // Pamcard's own flags.
  const auto& execute = *InvRegistry().FindInterface("WSTransacional")->Find("execute");
  EXPECT_EQ(execute.MethodInfo->Text, "[ReturnName=\"return\"]");
  EXPECT_EQ(execute.MethodInfo->Flags, 9);
  ASSERT_EQ(execute.ParamInfos.size(), 2u);
  EXPECT_EQ(execute.ParamInfos[0].Name, "arg0");
  EXPECT_EQ(execute.ParamInfos[0].Flags, 8);
  EXPECT_EQ(execute.ParamInfos[0].Text, "");
  EXPECT_EQ(execute.ParamInfos[1].Name, "return");
  EXPECT_EQ(execute.ParamInfos[1].Flags, 8);
  EXPECT_EQ(execute.ParamInfos[1].Text, "[ArrayItemName=\"fields\"]");
  // requestTO has exactly two properties. The second is typed responseTO, which is registered as
  // an array whose element type is fieldTO.
  const auto& request = *Type("WS_PamCard", "requestTO").Info;
  ASSERT_EQ(request.Props.size(), 2u);
  EXPECT_EQ(request.Props[0].Flags, 9);
  EXPECT_EQ(request.Props[1].Flags, 15);
  EXPECT_EQ(request.Props[1].Type->Name, "responseTO");
  EXPECT_EQ(Type("WS_PamCard", "requestTO").ItemName("fields"), "fields");
  EXPECT_EQ(Type("WS_PamCard", "responseTO").Info->Element->Name, "fieldTO");
  // The header of the template copy.
  const auto& copia = *InvRegistry().FindInterface("WsCopiaSoap");
  ASSERT_EQ(copia.Headers.size(), 1u);
  EXPECT_EQ(copia.Headers[0].Class->Name, "SoapLogin");
  EXPECT_EQ(copia.Headers[0].Name, "SoapLogin");
  EXPECT_EQ(copia.Headers[0].Namespace, kTempuri);
  EXPECT_FALSE(copia.Headers[0].Required);
  EXPECT_EQ(Type("U_WSIntegracaoCTF", "SoapLogin2").XmlName, "SoapLogin");
  EXPECT_TRUE(Type("U_WSIntegracaoCTF", "SoapLogin2").Info->Header);
  EXPECT_FALSE(Type("U_WSIntegracaoCTF", "ParametrosCopia").Info->Header);
  // Ravex's item names, and its three arrays without one.
  struct Item {
    const char* cls;
    const char* prop;
    const char* item;
  };
  // Expected item names per array property. An empty string asserts that ItemName gives "" for the
  // three arrays registered without one. The six non-empty names match the ItemNames count of 6
  // checked below.
  const Item items[] = {{"sgrRetornaReservasCliente", "Table", "Table1"},
                        {"programacao", "destinatarios", "DestinatarioProgramacao"},
                        {"Anomalia", "ItensDevolvidos", "ItemAnomalia"},
                        {"RetornoDevolucao", "ItensDevolvidos", "ItemDevolucao"},
                        {"RoteiroViagem", "Coordenadas", "CoordenadaRoteiro"},
                        {"ViagemPlanejada", "Entregas", "EntregaPlanejada"},
                        {"Viagem", "Entregas", ""},
                        {"Entrega", "NotasFiscais", ""},
                        {"NotaFiscal", "Itens", ""}};
  for (const Item& i : items)
    EXPECT_EQ(Type("WSIntegracaoRavex", i.cls).ItemName(i.prop), i.item) << i.cls << "." << i.prop;
  EXPECT_EQ(soapreg::Counts("WSIntegracaoRavex").ItemNames, 6);
  // The manifest must contain this registration line verbatim, including the inner quotes exactly
  // as written.
  EXPECT_NE(soapreg::Manifest().find("RegisterExternalPropName(sgrRetornaReservasCliente, "
                                     "\"Table\", \"[ArrayItemName=\"Table1\"]\")"),
            std::string::npos);
  // ReturnDataset2 streams as ReturnDataset. The checks that follow pin flags by property
  // position, so reordering properties changes what they test.
  EXPECT_EQ(Type("WSIntegracaoRavex", "ReturnDataset2").XmlName, "ReturnDataset");
  EXPECT_EQ(Type("WSIntegracaoRavex", "ReturnDataset").Info->Props[0].Flags, 128);
  EXPECT_EQ(Type("WSIntegracaoRavex", "ArrayOfAnomalia2").XmlName, "ArrayOfAnomalia");
  EXPECT_EQ(Type("ApisulLog", "SMPModeloIntegracao2").Info->Props[7].Name, "IdRota");
  EXPECT_EQ(Type("ApisulLog", "SMPModeloIntegracao2").Info->Props[7].Flags, 5);
  EXPECT_EQ(Type("ApisulLog", "SMPModeloIntegracao2").Info->Props[8].Flags, 1);
}

// Each enumeration row is checked in every unit its Endpoints letters name, e.g. "CTM" checks
// WSCargas, WSCTe and WSMDFe. Each lookup by namespace, XML name and unit must find exactly one
// enumeration with the listed values in order. units.at throws std::out_of_range for a letter
// missing from the map.
TEST_F(Registries, PlatformEnumerationsAlikeInEveryUnit) {
  const std::map<char, const char*> units = {
      {'C', "WSCargas"}, {'N', "WSNFe"}, {'T', "WSCTe"}, {'M', "WSMDFe"}};
  for (const auto& e : soapfacts::kEnumerations) {
    for (const char* p = e.Endpoints; *p; ++p) {
      const char* unit = units.at(*p);
      SCOPED_TRACE(std::string(unit) + " " + e.Name);
      const auto found = RemClassRegistry().FindByXmlName(DataContract(e.Namespace), e.Name, unit);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0]->Info->Kind, TTypeKind::Enumeration);
      EXPECT_EQ(found[0]->Info->Values, Words(e.Values));
    }
  }
  EXPECT_EQ(Type("WSCargas", "UnidadeMedida2").XmlName, "UnidadeMedida");
  // An enumeration can be registered with an empty value list, as TipoIntegracao is.
  EXPECT_TRUE(Type("WSCargas", "TipoIntegracao").Info->Values.empty());
}

// Pins the order FindByXmlName returns. In both Protocolos namespaces the type class (Protocolos4,
// Protocolos3) comes before its element class (Protocolos2, Protocolos), matching the kCollisions
// rows. The one-argument overload spans all namespaces and units, so the WSCTe results are
// filtered by unit here.
TEST_F(Registries, LookupsByExternalName) {
  const auto carga = RemClassRegistry().FindByXmlName(
      DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Protocolos", "WSCargas");
  ASSERT_EQ(carga.size(), 2u);
  EXPECT_EQ(carga[0]->Info->Name, "Protocolos4");
  EXPECT_EQ(carga[1]->Info->Name, "Protocolos2");
  const auto docs = RemClassRegistry().FindByXmlName(
      DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Protocolos", "WSCargas");
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0]->Info->Name, "Protocolos3");
  EXPECT_EQ(docs[1]->Info->Name, "Protocolos");
  std::vector<std::string> unidade;
  for (const auto* t : RemClassRegistry().FindByXmlName("UnidadeMedida"))
    if (t->Info->Unit == "WSCTe")
      unidade.push_back(t->Info->Name + " " + std::string(t->Namespace));
  EXPECT_EQ(unidade, (std::vector<std::string>{
                         "UnidadeMedida3 " + DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"),
                         "UnidadeMedida " + DataContract("Dominio.ObjetosDeValor.Embarcador.CTe"),
                         "UnidadeMedida2 " + DataContract("Dominio.Enumeradores")}));
  // Collecting the TTypeInfo pointers in a set proves that each of the four units has its own
  // Certificado2: a shared info would shrink the set below 4.
  std::set<const soapreg::TTypeInfo*> certificados;
  for (const char* unit : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
    const auto& c = Type(unit, "Certificado2");
    EXPECT_EQ(c.Info->Unit, unit);
    EXPECT_EQ(c.Namespace, DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"));
    certificados.insert(c.Info);
  }
  EXPECT_EQ(certificados.size(), 4u);
  EXPECT_EQ(Type("WSMDFe", "Empresa4").Namespace,
            DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"));
}

// True when name equals xml, or is xml followed by one or more digits. ("Protocolos4",
// "Protocolos") and ("Protocolos", "Protocolos") pass; ("ProtocolosX", "Protocolos") fails on the
// digit test, and ("Proto", "Protocolos") fails on length. The unsigned char parameter keeps
// std::isdigit defined for bytes above 127.
bool Numbered(const std::string& name, const std::string& xml) {
  if (name == xml) return true;
  if (name.size() <= xml.size() || name.compare(0, xml.size(), xml) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(xml.size()), name.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Whole-registry rules. Every non-scalar parameter or result type must belong to its interface's
// unit and be registered. Namespace texts must match their types. Registration steps must never go
// backwards within a unit. Type names must be XML names plus an optional number, with unique
// property names. In the five data-contract units, properties must be sorted with array item
// names, and classes must come in pairs.
TEST_F(Registries, InvariantsOverTheWholeRegistry) {
  const std::set<std::string> dataContract = {"WSCargas", "WSNFe", "WSCTe", "WSMDFe", "ApisulLog"};
  // Parameters and results resolve to types of their own unit; namespace texts match them.
  for (const auto* i : InvRegistry().Interfaces()) {
    for (const auto& o : i->Operations) {
      std::vector<const soapreg::TTypeInfo*> types;
      for (const auto& p : o.Decl->Params) types.push_back(p.Type);
      if (o.Decl->Result) types.push_back(o.Decl->Result);
      for (const auto* t : types) {
        if (t->Kind == TTypeKind::Scalar) continue;
        EXPECT_EQ(t->Unit, i->Info->Unit) << o.Decl->Name;
        EXPECT_NE(RemClassRegistry().Find(*t), nullptr) << t->Name;
      }
      for (const auto& p : o.ParamInfos) {
        const auto at = p.Text.find("Namespace=\"");
        if (at == std::string::npos) continue;
        // 11 is the length of the Namespace=" marker, so the substring runs from just after the
        // opening quote to the next quote. For a text of [Namespace="X"] this yields X.
        const std::string ns = p.Text.substr(at + 11, p.Text.find('"', at + 11) - at - 11);
        // A ParamInfo whose name matches no declared parameter is taken as the result part, as
        // GerarEncaixeRetiraResult is, and is checked against the result type's namespace.
        const soapreg::TTypeInfo* t = o.Decl->Result;
        for (const auto& d : o.Decl->Params)
          if (d.Name == p.Name) t = d.Type;
        EXPECT_EQ(RemClassRegistry().Find(*t)->Namespace, ns) << o.Decl->Name << "." << p.Name;
      }
    }
  }
  // lastStep defaults to 0 for a unit seen for the first time. Step may repeat within a unit but
  // must never fall below an earlier step of the same unit.
  std::map<std::string, int> lastStep;
  for (const auto& r : soapreg::Registrations()) {
    EXPECT_GE(r.Step, lastStep[r.Unit()]) << r.Text();
    lastStep[r.Unit()] = r.Step;
  }
  for (const auto* t : RemClassRegistry().Types()) {
    const soapreg::TTypeInfo& info = *t->Info;
    SCOPED_TRACE(info.Unit + " " + info.Name);
    // A numbered type streams under its plain XML name; an unnumbered one has none other.
    EXPECT_TRUE(Numbered(info.Name, t->XmlName)) << t->XmlName;
    if (info.Kind != TTypeKind::Class) continue;
    std::set<std::string> names;
    for (const auto* p : info.AllProps()) EXPECT_TRUE(names.insert(p->Name).second) << p->Name;
    // A class whose parent streams under the same XML name is an element class. It must declare no
    // properties of its own and share the parent's namespace.
    if (info.Parent != nullptr && RemClassRegistry().Find(*info.Parent)->XmlName == t->XmlName) {
      // An element class: nothing of its own, in its type class's namespace.
      EXPECT_TRUE(info.Props.empty());
      EXPECT_EQ(RemClassRegistry().Find(*info.Parent)->Namespace, t->Namespace);
    }
    if (dataContract.count(info.Unit) == 0) continue;
    // rfind with position 0 is a starts-with test; classes whose XML name begins with "Booking"
    // are exempt from the ordering rule.
    const bool booking = t->XmlName.rfind("Booking", 0) == 0;
    // Starting at k = 1 skips classes with zero or one property. The strict comparison also
    // rejects a repeated name, and std::string ordering is byte-wise, so uppercase letters sort
    // before lowercase.
    for (std::size_t k = 1; k < info.Props.size() && !booking; ++k)
      EXPECT_LT(info.Props[k - 1].Name, info.Props[k].Name);
    for (const auto& p : info.Props) {
      if (p.Type->Kind == TTypeKind::Array) {
        EXPECT_NE(t->ItemName(p.Name), "") << p.Name;
      }
    }
  }
  // Every class of a data-contract unit is one of a pair.
  for (const auto* t : RemClassRegistry().Types()) {
    // The lookup includes the class itself, so a count of exactly 2 means one type class and one
    // element class share each namespace and XML name. Arrays are skipped, both here and when
    // counting.
    if (dataContract.count(t->Info->Unit) == 0 || t->Info->Kind != TTypeKind::Class) continue;
    int pairs = 0;
    for (const auto* u : RemClassRegistry().FindByXmlName(t->Namespace, t->XmlName, t->Info->Unit))
      if (u->Info->Kind == TTypeKind::Class) ++pairs;
    EXPECT_EQ(pairs, 2) << t->Info->Unit << " " << t->Info->Name;
  }
}

}  // namespace
