// The registration scheme on a small table of its own: what the one routine derives (method and
// parameter information, item names, external names), the manifest's order, and the faults that
// fail a unit with nothing of it registered.
#include <gtest/gtest.h>

#include <string>

#include "InvokeRegistry.h"
#include "SoapTable.h"
#include "rtl/SysUtils.h"
#include "rtl/UnitInit.h"

namespace {

using namespace soap;

constexpr Ns kShop = DataContract("Loja.Pedidos");
// Values are one space-separated text; the second test expects them split into {"Aberto",
// "Fechado"}, and the namespace shows up on the situacao parameter.
constexpr EnumDef kSituacao{"Situacao", DataContract("Loja.Enumeradores"), "Aberto Fechado"};
// Shared by both result types, so the owner is null. Objeto takes the payload type given by each
// Shared row, and its kOptNil is kept only for a Pedido2 payload: the Integer payload ends up
// kOpt.
constexpr MemberRow kResultMembers[] = {
    {nullptr, "Codigo", "Integer", kOpt},
    {nullptr, "Objeto", kPayload, kOptNil},
};

constexpr InterfaceRow kInterfaces[] = {
    {"ILoja", kDotNet, "utf-8", "ILoja/%operationName%", true, InfoRule::DataContract},
    {"ILojaRpc", Literal("urn:Loja"), "ISO-8859-1", nullptr, false},
};
// Parameters are "name Type" pairs separated by commas, with an optional const/var/out prefix or a
// trailing nillable. A null result leaves Decl.Result null.
constexpr OperationRow kOperations[] = {
    {"ILoja", "Gravar",
     "pedido Pedido2, itens ArrayOfItem, situacao Situacao, nota string, quantidade Integer, "
     "pago Boolean nillable, entregue Boolean, valor TXSDecimal",
     "RetornoOfPedido2"},
    {"ILoja", "Enviar", "arquivo StreamBody", "RetornoOfint2"},
    {"ILojaRpc", "Ler", "const codigo Integer, var extra Variant, out total Integer", nullptr},
};
// Each row names the type as the unit knows it and then its XML name. The manifest check below
// shows a Contract also registered under its second name, so Pedido2 and Pedido both exist.
constexpr TypeRow kTypes[] = {
    Contract("Pedido2", "Pedido", "Pedido", kShop),
    Contract("PedidoEspecial2", "PedidoEspecial", "PedidoEspecial", kShop, "Pedido2"),
    Contract("Item2", "Item", "Item", kShop),
    Array("ArrayOfItem", "ArrayOfItem", kShop, "Item2", "Item"),
    Array("StreamBody", "StreamBody", {NsRole::Message}, "Byte", nullptr),
    Enumeration("Situacao", kSituacao),
    Shared("RetornoOfPedido2", "RetornoOfPedido", "RetornoOfPedido", kShop, kResultMembers,
           "Pedido2"),
    Shared("RetornoOfint2", "RetornoOfint", "RetornoOfint", kShop, kResultMembers, "Integer"),
};
// Item2's Produtos has no type, so it gives only an item name ("Produto") and no property; the
// second test checks Item2's Props stay empty.
constexpr MemberRow kMembers[] = {
    {"Pedido2", "Itens", "ArrayOfItem", kOptNil},
    {"Pedido2", "Numero", "Integer", kOpt},
    {"PedidoEspecial2", "Desconto", "TXSDecimal", kOptNil},
    {"Item2", "Produtos", nullptr, kOpt, "Produto"},
};
// The unit name prefixes every manifest line and every fault message.
constexpr UnitTable kLoja{"Loja", kInterfaces, kOperations, kTypes, kMembers};

// Also used below as a unit's initialization routine.
void RegisterLoja() {
  RegisterTable(kLoja);
}

class TableScheme : public ::testing::Test {
 protected:
  // Registries are built and torn down per test, so counts and registrations start empty.
  void SetUp() override { soapreg::Initialization(); }
  void TearDown() override { soapreg::Finalization(); }
  // Requires ILoja and the operation to be registered: neither lookup result is checked before
  // use.
  const soapreg::TParamInfo* Param(const char* op, const char* name) {
    const auto* o = soapreg::InvRegistry().FindInterface("ILoja")->Find(op);
    for (const auto& p : o->ParamInfos)
      if (p.Name == name) return &p;
    return nullptr;
  }
};

TEST_F(TableScheme, MethodAndParameterInformationFollowTheTypes) {
  RegisterLoja();
  const auto* gravar = soapreg::InvRegistry().FindInterface("ILoja")->Find("Gravar");
  ASSERT_TRUE(gravar->MethodInfo);
  EXPECT_EQ(gravar->MethodInfo->Text, "[ReturnName=\"GravarResult\"]");
  EXPECT_EQ(gravar->MethodInfo->Flags, 5);
  const std::string shop = "http://schemas.datacontract.org/2004/07/Loja.Pedidos";
  struct Case {
    const char* op;
    const char* param;
    const char* text;  // nullptr: no registration
    int flags;
  };
  // Contract, array and enumeration parameters get a Namespace text, and the array adds its item
  // name. string and nillable parameters get an empty text with flags 4. Integer, plain Boolean
  // and TXSDecimal parameters get no registration at all.
  const Case cases[] = {
      {"Gravar", "pedido", "[Namespace=\"http://schemas.datacontract.org/2004/07/Loja.Pedidos\"]",
       4},
      {"Gravar", "itens",
       "[Namespace=\"http://schemas.datacontract.org/2004/07/"
       "Loja.Pedidos\",ArrayItemName=\"Item\"]",
       4},
      {"Gravar", "situacao",
       "[Namespace=\"http://schemas.datacontract.org/2004/07/Loja.Enumeradores\"]", 0},
      {"Gravar", "nota", "", 4},
      {"Gravar", "pago", "", 4},
      {"Gravar", "quantidade", nullptr, 0},
      {"Gravar", "entregue", nullptr, 0},
      {"Gravar", "valor", nullptr, 0},
      {"Gravar", "GravarResult",
       "[Namespace=\"http://schemas.datacontract.org/2004/07/Loja.Pedidos\"]", 4},
      {"Enviar", "arquivo", "[Namespace=\"http://schemas.microsoft.com/Message\"]", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + "." + c.param);
    const soapreg::TParamInfo* p = Param(c.op, c.param);
    // A null text means the parameter must be absent from ParamInfos.
    if (c.text == nullptr) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Text, c.text);
    EXPECT_EQ(p->Flags, c.flags);
  }
  // The result part comes last, after the parameters.
  EXPECT_EQ(gravar->ParamInfos.back().Name, "GravarResult");
  // The cases above register seven parameter infos; the eighth is not checked by name. Ler gets no
  // method info, so the two method infos belong to ILoja's two operations.
  EXPECT_EQ(soapreg::Counts().ParamInfos, 8);
  EXPECT_EQ(soapreg::Counts().MethodInfos, 2);
}

TEST_F(TableScheme, InterfacesTypesAndManifest) {
  RegisterLoja();
  const auto* rpc = soapreg::InvRegistry().FindInterface("ILojaRpc");
  ASSERT_NE(rpc, nullptr);
  EXPECT_EQ(rpc->Style(), soapreg::TStyle::Rpc);
  EXPECT_EQ(rpc->Encoding, "ISO-8859-1");
  // The null action in the interface row becomes an empty string.
  EXPECT_EQ(rpc->Operations[0].Action, "");
  EXPECT_FALSE(rpc->Operations[0].MethodInfo);
  const auto& ler = *rpc->Operations[0].Decl;
  EXPECT_EQ(ler.Result, nullptr);
  ASSERT_EQ(ler.Params.size(), 3u);
  EXPECT_EQ(ler.Params[0].Mode, soapreg::TParamMode::Const);
  EXPECT_EQ(ler.Params[1].Mode, soapreg::TParamMode::Var);
  EXPECT_EQ(ler.Params[2].Mode, soapreg::TParamMode::Out);
  // The GUID follows from the unit and interface names, so it is reproducible and differs per
  // interface.
  EXPECT_EQ(rpc->GUID, soapreg::InterfaceGUID("Loja", "ILojaRpc"));
  EXPECT_EQ(soapreg::InvRegistry().FindInterface(rpc->GUID), rpc);
  EXPECT_NE(soapreg::InterfaceGUID("Loja", "ILoja"), rpc->GUID);
  const auto* loja = soapreg::InvRegistry().FindInterface("ILoja");
  EXPECT_EQ(loja->Style(), soapreg::TStyle::Document);
  EXPECT_EQ(loja->Find("Enviar")->Action, "http://tempuri.org/ILoja/Enviar");

  auto& types = soapreg::RemClassRegistry();
  const auto* pedido = types.Find("Loja", "Pedido2");
  ASSERT_NE(pedido, nullptr);
  EXPECT_EQ(pedido->XmlName, "Pedido");
  // Itens is typed ArrayOfItem, whose row gives the item name "Item".
  EXPECT_EQ(pedido->ItemName("Itens"), "Item");
  EXPECT_EQ(types.Find("Loja", "Item2")->ItemName("Produtos"), "Produto");
  EXPECT_TRUE(types.Find("Loja", "Item2")->Info->Props.empty());
  const auto* especial = types.Find("Loja", "PedidoEspecial")->Info;
  EXPECT_TRUE(especial->InheritsFrom(*pedido->Info));
  // The two inherited Pedido2 members come first, so the class's own Desconto is at index 2.
  ASSERT_EQ(especial->AllProps().size(), 3u);
  EXPECT_EQ(especial->AllProps()[2]->Name, "Desconto");
  // Pedido2 and Pedido share the XML name Pedido in the shop namespace.
  EXPECT_EQ(
      types.FindByXmlName("http://schemas.datacontract.org/2004/07/Loja.Pedidos", "Pedido").size(),
      2u);
  // The payload's kind decides whether it is nillable.
  EXPECT_EQ(types.Find("Loja", "RetornoOfPedido2")->Info->Props[1].Flags, kOptNil);
  EXPECT_EQ(types.Find("Loja", "RetornoOfint2")->Info->Props[1].Flags, kOpt);
  EXPECT_EQ(types.Find("Loja", "Situacao")->Info->Values,
            (std::vector<std::string>{"Aberto", "Fechado"}));

  // Registrations must be listed in non-decreasing step order.
  int last = 0;
  for (const auto& r : soapreg::Registrations()) {
    EXPECT_GE(r.Step, last) << r.Text();
    last = r.Step;
  }
  const std::string m = soapreg::Manifest();
  // rfind at position 0 is a starts-with test: the manifest opens with ILoja's interface line.
  EXPECT_EQ(m.rfind("Loja: RegisterInterface(ILoja, \"http://tempuri.org/\", \"utf-8\")\n", 0), 0u)
      << m;
  // Order within a class: the RegisterXSClass line, then its external property names, then the
  // next class.
  EXPECT_NE(m.find("Loja: RegisterXSClass(Pedido2, "
                   "\"http://schemas.datacontract.org/2004/07/Loja.Pedidos\", \"Pedido2\", "
                   "\"Pedido\", False, ocDefault)\nLoja: RegisterExternalPropName(Pedido2, "
                   "\"Itens\", \"[ArrayItemName=\"Item\"]\")\nLoja: RegisterXSClass(Pedido, "),
            std::string::npos)
      << m;
}

// A faulty table: the message names the unit and the name, and nothing of it is registered.
TEST_F(TableScheme, FaultsFailTheUnitAndRegisterNothing) {
  // Pedido2's row also declares the name Pedido, so the Class row collides with it.
  const TypeRow twice[] = {Contract("Pedido2", "Pedido", "Pedido", kShop),
                           Class("Pedido", "Pedido", kShop)};
  // The element type Item2 has no row of its own here.
  const TypeRow unresolved[] = {Array("ArrayOfItem", "ArrayOfItem", kShop, "Item2", "Item")};
  const OperationRow opTwice[] = {{"ILojaRpc", "Ler", "", nullptr},
                                  {"ILojaRpc", "Ler", "", nullptr}};
  const OperationRow noType[] = {{"ILojaRpc", "Ler", "codigo Codigo", nullptr}};
  const OperationRow noInterface[] = {{"IOutra", "Ler", "", nullptr}};
  const InterfaceRow ifaceTwice[] = {kInterfaces[1], kInterfaces[1]};
  const MemberRow memberOfNothing[] = {{"Fantasma", "Nome", "string", kOpt}};
  struct Case {
    const char* what;
    UnitTable table;
    const char* message;
  };
  // Only the ILojaRpc row, so the operation cases have an interface to attach to.
  const std::span<const InterfaceRow> rpcOnly(kInterfaces + 1, 1);
  const Case cases[] = {
      {"type twice", {"Falha", {}, {}, twice, {}}, "the type Pedido is declared twice"},
      {"unresolved", {"Falha", {}, {}, unresolved, {}}, "the type Item2 named by ArrayOfItem"},
      {"operation twice", {"Falha", rpcOnly, opTwice, {}, {}}, "ILojaRpc.Ler is declared twice"},
      {"parameter type",
       {"Falha", rpcOnly, noType, {}, {}},
       "the type Codigo named by ILojaRpc.Ler.codigo"},
      {"interface", {"Falha", rpcOnly, noInterface, {}, {}}, "the interface IOutra of Ler"},
      {"interface twice",
       {"Falha", ifaceTwice, {}, {}, {}},
       "the interface ILojaRpc is declared twice"},
      {"member owner", {"Falha", {}, {}, {}, memberOfNothing}, "the class Fantasma"},
  };
  // Each faulty table must throw a message naming unit "Falha" and the culprit, and leave both
  // registries empty, so nothing from before the fault survives.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      RegisterTable(c.table);
      ADD_FAILURE() << "registered";
    } catch (const rtl::Exception& e) {
      EXPECT_NE(e.Message().find("Falha"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(soapreg::Registrations().empty());
    EXPECT_TRUE(soapreg::RemClassRegistry().Types().empty());
  }
  // The same interface from a second unit is refused by the registry itself.
  RegisterLoja();
  const UnitTable again{"Outra", rpcOnly, {}, {}, {}};
  EXPECT_THROW(RegisterTable(again), rtl::Exception);
}

// From a unit list: the registries' entry first; a failing unit undoes the load and the
// registries go with it.
void RegisterLojaTwice() {
  // A second unit registering the same table, which makes the unit list below fail.
  RegisterTable(kLoja);
}
TEST(TableSchemeUnits, AFailingUnitLeavesNoRegistries) {
  // soapreg::kUnit must come first to create the registries. The third unit fails with a message
  // naming it and quoting "Loja: the unit registers twice".
  const rtl::UnitEntry units[] = {
      soapreg::kUnit, {"Loja", RegisterLoja, nullptr}, {"LojaDeNovo", RegisterLojaTwice, nullptr}};
  try {
    rtl::RunInitializations(units);
    ADD_FAILURE() << "loaded";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message().find("LojaDeNovo"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("Loja: the unit registers twice"), std::string::npos) << e.Message();
  }
  // The failed load also finalized the registries, so accessing them throws.
  EXPECT_FALSE(soapreg::RegistriesExist());
  EXPECT_THROW(soapreg::InvRegistry(), rtl::Exception);
  // The same list without the duplicate loads, giving ILoja and ILojaRpc, and finalizing removes
  // the registries again.
  const rtl::UnitEntry good[] = {soapreg::kUnit, {"Loja", RegisterLoja, nullptr}};
  rtl::RunInitializations(good);
  EXPECT_EQ(soapreg::Counts().Interfaces, 2);
  rtl::RunFinalizations(good);
  EXPECT_FALSE(soapreg::RegistriesExist());
}

}  // namespace
