// The column-map entry and the bank-slip maps, built and freed as the plug-ins' unit lists do.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ColumnMapGolden.h"
#include "HostProtocol.h"
#include "UDeDadosParaJSON.h"
#include "U_Library.h"

namespace frame {
namespace {

using vorna::test::ExpectMapsAsGolden;

const std::string kGolden = std::string(VORNA_FRAME_TESTS) + "/UDeDadosParaJSON.golden";

const rtl::UnitEntry kUnit[] = {
    {"UDeDadosParaJSON", UDeDadosParaJSONInitialization, UDeDadosParaJSONFinalization},
};

class DeDadosParaJSONTest : public ::testing::Test {
 protected:
  void TearDown() override { rtl::RunFinalizations(kUnit); }
  static void ExpectNoMaps() {
    for (const TDefinicaoMapa& m : MapasBoleto()) EXPECT_EQ(*m.Mapa, nullptr) << m.Nome;
    EXPECT_EQ(TDeDadosParaJSON::Vivas(), 0);
  }
};

TEST(TDeDadosParaJSONTest, TypeOrdinalsAndConstructorOrder) {
  static_assert(tpString == 0 && tpNumeric == 1 && tpInteger == 2 && tpBoolean == 3 &&
                tpDate == 4 && tpDateTime == 5 && tpMoney == 6);
  TDeDadosParaJSON e("DATA_ABATE", "dt_abate", tpDate);
  EXPECT_EQ(e.NomeColunaDataSet(), "DATA_ABATE");
  EXPECT_EQ(e.NomeColunaAPI(), "dt_abate");
  EXPECT_EQ(e.TipoDoCampoJSON(), tpDate);
  EXPECT_TRUE(e.InheritsFrom("TObject"));
  EXPECT_STREQ(e.ClassName(), "TDeDadosParaJSON");
  EXPECT_EQ(TDeDadosParaJSON::Vivas(), 1);
}

TEST_F(DeDadosParaJSONTest, LoadBuildsTheFiveMapsAsTheirTablesGiveThem) {
  rtl::RunInitializations(kUnit);
  const std::pair<const rtl::TStringList*, int> counts[] = {
      {MapaBoletoTitulo, 58}, {MapaBoletoImpressao, 1}, {MapaBoletoCedente, 11},
      {MapaBoletoConta, 10},  {MapaBoletoConvenio, 15},
  };
  for (const auto& [map, count] : counts) {
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Count(), count);
    EXPECT_FALSE(map->Sorted());
  }
  EXPECT_EQ(TDeDadosParaJSON::Vivas(), 95);
  ExpectMapsAsGolden(MapasBoleto(), kGolden);
}

TEST_F(DeDadosParaJSONTest, EdgeCasesOfTheTables) {
  rtl::RunInitializations(kUnit);
  // The empty text finds the first of the 26 rows without a dataset column.
  const int empty = MapaBoletoTitulo->IndexOf("");
  ASSERT_EQ(empty, 25);
  EXPECT_EQ(static_cast<TDeDadosParaJSON*>(MapaBoletoTitulo->Objects(empty))->NomeColunaAPI(),
            "TituloCodDesconto");
  int empties = 0;
  for (int i = 0; i < MapaBoletoTitulo->Count(); ++i) empties += MapaBoletoTitulo->Strings(i) == "";
  EXPECT_EQ(empties, 26);

  struct Typed {
    const rtl::TStringList* map;
    const char* item;
    TJSONTipoCampo type;
  };
  const Typed typed[] = {
      {MapaBoletoTitulo, "VALOR", tpMoney},
      {MapaBoletoImpressao, "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger},
      {MapaBoletoConta, "ContaValidacaoAtiva", tpBoolean},
      {MapaBoletoConvenio, "Conta", tpInteger},
      {MapaBoletoConvenio, "ConvenioNossoNumeroBanco", tpBoolean},
      {MapaBoletoCedente, "CedenteEmail", tpString},
  };
  for (const Typed& t : typed) {
    const int i = t.map->IndexOf(t.item);
    ASSERT_GE(i, 0) << t.item;
    EXPECT_EQ(static_cast<TDeDadosParaJSON*>(t.map->Objects(i))->TipoDoCampoJSON(), t.type)
        << t.item;
  }
  // Known by their key alone: only the type is set.
  const auto* conta = static_cast<TDeDadosParaJSON*>(MapaBoletoConvenio->Objects(8));
  EXPECT_EQ(MapaBoletoConvenio->Strings(8), "Conta");
  EXPECT_EQ(conta->NomeColunaDataSet(), "");
  EXPECT_EQ(conta->NomeColunaAPI(), "");
}

TEST_F(DeDadosParaJSONTest, FinalizationFreesEveryEntryAndIsSafeAnyTime) {
  rtl::RunFinalizations(kUnit);  // without an initialization: nothing to free
  ExpectNoMaps();
  rtl::RunInitializations(kUnit);
  rtl::RunFinalizations(kUnit);
  ExpectNoMaps();
  rtl::RunFinalizations(kUnit);  // twice
  ExpectNoMaps();
  // A new load gives the same maps again.
  rtl::RunInitializations(kUnit);
  ExpectMapsAsGolden(MapasBoleto(), kGolden);
}

// A unit after the maps fails: the load undoes the maps with it.
TEST_F(DeDadosParaJSONTest, AFailingUnitAfterTheMapsLeavesNoMap) {
  static const rtl::UnitEntry units[] = {
      kUnit[0],
      {"Quebrada", [] { throw rtl::Exception("falha simulada"); }, nullptr},
  };
  LibraryLoad(units);
  EXPECT_FALSE(LibraryLoaded());
  ASSERT_NE(std::getenv(hostproto::kPluginError), nullptr);
  EXPECT_NE(std::string(std::getenv(hostproto::kPluginError)).find("falha simulada"),
            std::string::npos);
  unsetenv(hostproto::kPluginError);
  ExpectNoMaps();
}

}  // namespace
}  // namespace frame
