// Remotable objects made from the registered classes: presence flags and stored tests, required
// members, one holder per object, the destruction order, shared schema documents. Live objects
// are counted, so a leak or a double free shows here (and under the sanitizer).
#include <memory>
#include <string>
#include <vector>

#include "BindingsFixture.h"
#include "InvokeRegistry.h"
#include "Remotable.h"
#include "rtl/SysUtils.h"

namespace {

using namespace soaptest;
using soapreg::TRemotable;
using soapreg::TRemotableArray;
using soapreg::TXSDateTime;
using soapreg::TXSDecimal;

// A function-local static, so the list exists on first use and survives between tests; the fixture
// clears it in SetUp.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> names;
  return names;
}
// Destroy hook: records the class name of every object reported destroyed, in order.
void Record(const TRemotable& r) {
  Destroyed().push_back(r.ClassType().Name);
}

// Takes the live-object count at SetUp and requires the same count at TearDown, so every object a
// test makes must be freed by the end. Locals of the test body are destroyed before TearDown runs.
// The destroy hook is installed only after Destroyed() is cleared, and it is removed before the
// base teardown.
class Remotables : public Registries {
 protected:
  void SetUp() override {
    Registries::SetUp();
    live_ = TRemotable::LiveCount();
    Destroyed().clear();
    TRemotable::SetDestroyHook(Record);
  }
  void TearDown() override {
    TRemotable::SetDestroyHook(nullptr);
    EXPECT_EQ(TRemotable::LiveCount(), live_) << "objects left alive";
    Registries::TearDown();
  }
  // Throws std::runtime_error for an unknown unit or class instead of returning null; the caller
  // owns the new object.
  static std::unique_ptr<TRemotable> New(const char* unit, const char* cls) {
    const auto* t = soapreg::RemClassRegistry().Find(unit, cls);
    if (t == nullptr) throw std::runtime_error(std::string(unit) + " has no class " + cls);
    return std::make_unique<TRemotable>(*t->Info);
  }
  std::size_t live_ = 0;
};

// Optional members of Protocolos4 are not stored until set, and setting one to "" or 0 still marks
// it stored. Setting an unknown member, or a member rejected for this class, throws. The same
// holds for handing Destinatario an object of another class, and that rejected object must still
// be freed, or TearDown's live count fails.
TEST_F(Remotables, OptionalMembersStreamOnlyOnceSet) {
  auto p = New("WSCargas", "Protocolos4");
  EXPECT_FALSE(p->IsStored("RastreamentoPedido"));
  EXPECT_FALSE(p->IsStored("protocoloIntegracaoCarga"));
  // Set to the type's default, they are sent all the same.
  p->SetString("RastreamentoPedido", "");
  p->SetInteger("protocoloIntegracaoCarga", 0);
  EXPECT_TRUE(p->IsStored("RastreamentoPedido"));
  EXPECT_TRUE(p->Specified("protocoloIntegracaoCarga"));
  EXPECT_FALSE(p->IsStored("protocoloIntegracaoPedido"));
  EXPECT_THROW(p->SetString("protocoloIntegracaoPedido", "x"), rtl::Exception);
  EXPECT_THROW(p->SetInteger("NaoExiste", 1), rtl::Exception);
  EXPECT_THROW(p->SetObject("Destinatario", New("WSCargas", "Veiculo4")), rtl::Exception);
}

// Booking2's members count as stored even unset. Specified("Status") stays false after the object
// is set, so it answers differently from IsStored. Freeing the root reports the parent first and
// then each nested object, down to the date value.
TEST_F(Remotables, BookingMembersAreAlwaysSent) {
  auto b = New("WSCargas", "Booking2");
  for (const char* m : {"ProtocolReferenceIntegration", "ModeOfTransport", "Status", "Container"})
    EXPECT_TRUE(b->IsStored(m)) << m;
  b->SetObject("Status", New("WSCargas", "BookingStatus2"));
  b->GetObject("Status")->SetObject("StatusAir", New("WSCargas", "BookingStatusAir"));
  b->GetObject("Status")
      ->GetObject("StatusAir")
      ->SetObject("StatusDateTime", std::make_unique<TXSDateTime>("2024-02-29T23:59:59-03:00"));
  EXPECT_FALSE(b->Specified("Status"));
  EXPECT_EQ(static_cast<TXSDateTime*>(
                b->GetObject("Status")->GetObject("StatusAir")->GetObject("StatusDateTime"))
                ->Text,
            "2024-02-29T23:59:59-03:00");
  b.reset();
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Booking2", "BookingStatus2", "BookingStatusAir",
                                                   "TXSDateTime"}));
}

// The 20-digit integer part exceeds any 64-bit integer, so the exact text coming back shows the
// decimal keeps its digits rather than converting them. After SetArray the holder owns the array's
// objects, which it frees with itself.
TEST_F(Remotables, AProgrammesDatesStreamUnsetItsDestinationsOnlyOnceSet) {
  auto p = New("WSIntegracaoRavex", "programacao");
  EXPECT_TRUE(p->IsStored("dtPrevIniCarreg"));
  EXPECT_TRUE(p->IsStored("vlPeso"));
  EXPECT_FALSE(p->IsStored("destinatarios"));
  EXPECT_FALSE(p->IsStored("nrProgramacao"));
  TRemotableArray destinos;
  destinos.Objects.push_back(New("WSIntegracaoRavex", "DestinatarioProgramacao"));
  destinos.Objects.back()->SetObject("vlProdutoDestinatario",
                                     std::make_unique<TXSDecimal>("12345678901234567890.125"));
  p->SetArray("destinatarios", std::move(destinos));
  EXPECT_TRUE(p->IsStored("destinatarios"));
  EXPECT_EQ(static_cast<TXSDecimal*>(
                p->GetArray("destinatarios").Objects[0]->GetObject("vlProdutoDestinatario"))
                ->Text,
            "12345678901234567890.125");
}

// SetObject returns the object it replaced, and the caller then owns it. Freeing p reports only
// Protocolos4 and the new Pessoa; Pessoa2 dies with old at the end of the test, after this check
// but before TearDown's count.
TEST_F(Remotables, TheSetterHandsTheOldObjectBack) {
  auto p = New("WSNFe", "Protocolos4");
  p->SetObject("Remetente", New("WSNFe", "Pessoa2"));
  TRemotable* first = p->GetObject("Remetente");
  std::unique_ptr<TRemotable> old = p->SetObject("Remetente", New("WSNFe", "Pessoa"));
  EXPECT_EQ(old.get(), first);
  EXPECT_NE(p->GetObject("Remetente"), first);
  EXPECT_EQ(p->GetObject("Remetente")->ClassType().Name, "Pessoa");
  p.reset();
  // The old one is its new holder's: still alive.
  EXPECT_EQ(old->ClassType().Name, "Pessoa2");
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Protocolos4", "Pessoa"}));
}

// The element class frees what its type class declares; a derived contract its own objects,
// then its base's; an array with nil slots frees the others and empties.
TEST_F(Remotables, DestructionOrder) {
  // Remetente is set before Destinatario, yet Pessoa (Destinatario) is destroyed before Pessoa2
  // (Remetente). The order is not the order of the set calls.
  auto p = New("WSCargas", "Protocolos2");
  p->SetObject("Remetente", New("WSCargas", "Pessoa2"));
  p->SetObject("Destinatario", New("WSCargas", "Pessoa"));
  p.reset();
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Protocolos2", "Pessoa", "Pessoa2"}));

  Destroyed().clear();
  auto r = New("ApisulLog", "RetornoBuscaSMP2");
  TRemotableArray erros;
  erros.Objects.push_back(New("ApisulLog", "RetornoMensagem2"));
  // The nil slot is kept, so the array still holds three slots, but only the two real objects are
  // reported destroyed.
  erros.Objects.push_back(nullptr);
  erros.Objects.push_back(New("ApisulLog", "RetornoMensagem"));
  r->SetArray("MensagensErro", std::move(erros));
  auto smp = New("ApisulLog", "SMPModeloIntegracao2");
  TRemotableArray pontos;
  pontos.Objects.push_back(New("ApisulLog", "SMPPontoReprogramacaoModeloIntegracao2"));
  smp->SetArray("Pontos", std::move(pontos));
  smp->SetObject("DataInicioViagem", std::make_unique<TXSDateTime>("2024-01-01T00:00:00"));
  r->SetObject("SMP", std::move(smp));
  r->SetBoolean("TransacaoOk", true);
  EXPECT_EQ(r->GetArray("MensagensErro").Objects.size(), 3u);
  r.reset();
  // Trace: the root first, then SMP with its Pontos item and its date, and the error messages
  // last, skipping the nil slot.
  EXPECT_EQ(Destroyed(),
            (std::vector<std::string>{"RetornoBuscaSMP2", "SMPModeloIntegracao2",
                                      "SMPPontoReprogramacaoModeloIntegracao2", "TXSDateTime",
                                      "RetornoMensagem2", "RetornoMensagem"}));
}

// Each holder keeps a shared reference to the schema. The count is 1 local + 2 holders = 3, then 2
// after a is freed and 1 after b, so b can still read the document after a is gone.
TEST_F(Remotables, ASchemaDocumentOutlivesTheDataSetWhileHeld) {
  auto schema = std::make_shared<soapreg::TXMLDocument>("<xs:schema/>");
  auto a = New("WSIntegracaoRavex", "ReturnDataset");
  auto b = New("WSIntegracaoRavex", "ReturnDataset2");
  EXPECT_TRUE(a->IsStored("schema"));
  a->SetDocument("schema", schema);
  b->SetDocument("schema", schema);
  EXPECT_EQ(schema.use_count(), 3);
  a.reset();
  EXPECT_EQ(schema.use_count(), 2);
  EXPECT_EQ(b->GetDocument("schema")->XML, "<xs:schema/>");
  b.reset();
  EXPECT_EQ(schema.use_count(), 1);
}

TEST_F(Remotables, ValuesAreCheckedAgainstTheirTypes) {
  auto smp = New("ApisulLog", "SMPModeloIntegracao2");
  // 40000 is above 32767, the largest SmallInt, so the setter rejects it. 9000000000 is above
  // 2147483647 but fits the Int64 member.
  EXPECT_THROW(smp->SetInteger("AnoSMP", 40000), rtl::Exception);  // a SmallInt
  smp->SetInteger("IdSMP", 9000000000);                            // an Int64
  EXPECT_EQ(smp->GetInteger("IdSMP"), 9000000000);
  TRemotableArray wrong;
  wrong.Objects.push_back(New("ApisulLog", "RetornoMensagem2"));
  // An array of RetornoMensagem2 objects is refused for Motoristas, so arrays are checked against
  // their element class too.
  EXPECT_THROW(smp->SetArray("Motoristas", std::move(wrong)), rtl::Exception);
  auto mdfe = New("WSMDFe", "MDFe2");
  mdfe->SetEnum("StatusMDFe", "EventoInclusaoMotoristaEnviado");
  EXPECT_EQ(mdfe->GetEnum("StatusMDFe"), "EventoInclusaoMotoristaEnviado");
  // Enumeration values must match exactly: "autorizado" fails although StatusMDFe lists
  // Autorizado. A string array is filled through Strings, not Objects.
  EXPECT_THROW(mdfe->SetEnum("StatusMDFe", "autorizado"), rtl::Exception);
  TRemotableArray chaves;
  chaves.Strings = {"3524", "3525"};
  mdfe->SetArray("ChavesDeCTe", std::move(chaves));
  EXPECT_EQ(mdfe->GetArray("ChavesDeCTe").Strings.size(), 2u);
  const auto& status = *soapreg::RemClassRegistry().Find("WSMDFe", "StatusMDFe")->Info;
  // A TRemotable cannot be made from an enumeration's type info; the constructor throws.
  EXPECT_THROW(std::make_unique<TRemotable>(status), rtl::Exception);
}

}  // namespace
