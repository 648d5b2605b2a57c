// The ECOTRACE maps, built and freed as Tovrine's unit list does, after the bank-slip maps.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ColumnMapGolden.h"
#include "HostProtocol.h"
#include "U_Library.h"
#include "U_MapasEcotrace.h"

namespace tracebeef {
namespace {

using frame::TDeDadosParaJSON;
using vorna::test::ExpectMapsAsGolden;

const std::string kGolden = std::string(VORNA_TRACEBEEF_TESTS) + "/U_MapasEcotrace.golden";

const rtl::UnitEntry kUnits[] = {
    {"UDeDadosParaJSON", frame::UDeDadosParaJSONInitialization,
     frame::UDeDadosParaJSONFinalization},
    {"U_MapasEcotrace", U_MapasEcotraceInitialization, U_MapasEcotraceFinalization},
};

const TDeDadosParaJSON& Entry(const rtl::TStringList* map, int row) {
  return *static_cast<const TDeDadosParaJSON*>(map->Objects(row - 1));
}

class MapasEcotraceTest : public ::testing::Test {
 protected:
  void TearDown() override { rtl::RunFinalizations(kUnits); }
  static void ExpectNoMaps() {
    for (const auto& set : {frame::MapasBoleto(), MapasEcotrace()})
      for (const frame::TDefinicaoMapa& m : set) EXPECT_EQ(*m.Mapa, nullptr) << m.Nome;
    EXPECT_EQ(TDeDadosParaJSON::Vivas(), 0);
  }
};

TEST_F(MapasEcotraceTest, LoadBuildsTheEightMapsAsTheirTablesGiveThem) {
  rtl::RunInitializations(kUnits);
  const std::pair<const rtl::TStringList*, int> counts[] = {
      {MapaLoteAbate, 36},     {MapaNotaFiscalProdutor, 3},    {MapaCarcaca, 23},
      {MapaPesagemCarcaca, 5}, {MapaPesagemCarcacaSemLote, 4}, {MapaCarcacaSemPeso, 4},
      {MapaLoteFornecedor, 8}, {MapaLadoCarcaca, 4},
  };
  for (const auto& [map, count] : counts) {
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Count(), count);
  }
  EXPECT_EQ(TDeDadosParaJSON::Vivas(), 95 + 87);
  ExpectMapsAsGolden(MapasEcotrace(), kGolden);
}

TEST_F(MapasEcotraceTest, EdgeCasesOfTheTables) {
  rtl::RunInitializations(kUnits);
  // Five rows without a column carry one blank each and stay five items; the blank finds row 7.
  for (int row : {7, 8, 9, 11, 35}) {
    EXPECT_EQ(MapaLoteAbate->Strings(row - 1), " ") << row;
    EXPECT_EQ(Entry(MapaLoteAbate, row).NomeColunaDataSet(), " ") << row;
  }
  EXPECT_EQ(MapaLoteAbate->IndexOf(" "), 6);
  EXPECT_EQ(MapaLoteAbate->IndexOf(""), -1);
  EXPECT_NE(&Entry(MapaLoteAbate, 7), &Entry(MapaLoteAbate, 8));

  // One column, a key of its own in each map.
  struct Key {
    const rtl::TStringList* map;
    const char* column;
    const char* key;
  };
  const Key keys[] = {
      {MapaLoteAbate, "DATA_ABATE", "dt_abate"},
      {MapaPesagemCarcaca, "DATA_ABATE", "in_dt_abate"},
      {MapaPesagemCarcacaSemLote, "DATA_ABATE", "in_dt_abate"},
      {MapaCarcacaSemPeso, "DATA_ABATE", "in_dt_abate"},
      {MapaLoteAbate, "SEQUENCIA", "nr_escala_abate"},
      {MapaPesagemCarcaca, "SEQUENCIA", "in_nr_sequencial"},
      {MapaPesagemCarcacaSemLote, "SEQUENCIA", "in_nr_sequencial"},
      {MapaCarcacaSemPeso, "SEQUENCIA", "in_nr_sequencial"},
  };
  for (const Key& k : keys) {
    const int i = k.map->IndexOf(k.column);
    ASSERT_GE(i, 0) << k.column;
    EXPECT_EQ(Entry(k.map, i + 1).NomeColunaAPI(), k.key) << k.column;
  }

  EXPECT_EQ(MapaCarcaca->Strings(21), "in_dif");
  EXPECT_EQ(Entry(MapaCarcaca, 22).NomeColunaAPI(), "in_dif");

  // Maps 5 and 6 are rows of map 4, entries of their own.
  const std::pair<const rtl::TStringList*, std::vector<int>> parts[] = {
      {MapaPesagemCarcacaSemLote, {1, 2, 3, 4}},
      {MapaCarcacaSemPeso, {1, 2, 3, 5}},
  };
  for (const auto& [map, rows] : parts)
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const TDeDadosParaJSON& a = Entry(map, static_cast<int>(i) + 1);
      const TDeDadosParaJSON& b = Entry(MapaPesagemCarcaca, rows[i]);
      EXPECT_EQ(map->Strings(static_cast<int>(i)), MapaPesagemCarcaca->Strings(rows[i] - 1));
      EXPECT_EQ(a.NomeColunaDataSet(), b.NomeColunaDataSet());
      EXPECT_EQ(a.NomeColunaAPI(), b.NomeColunaAPI());
      EXPECT_EQ(a.TipoDoCampoJSON(), b.TipoDoCampoJSON());
      EXPECT_NE(&a, &b);
    }
}

TEST_F(MapasEcotraceTest, UnloadFreesEveryEntryAndIsSafeAnyTime) {
  rtl::RunFinalizations(kUnits);  // without an initialization: nothing to free
  ExpectNoMaps();
  rtl::RunInitializations(kUnits);
  rtl::RunFinalizations(kUnits);
  ExpectNoMaps();
  rtl::RunFinalizations(kUnits);  // twice
  ExpectNoMaps();
  rtl::RunInitializations(kUnits);
  ExpectMapsAsGolden(MapasEcotrace(), kGolden);
}

TEST_F(MapasEcotraceTest, LiberaMapaFreesOneMapAndSkipsAMissingOne) {
  rtl::RunInitializations(kUnits);
  const rtl::TStringList* missing = nullptr;
  LiberaMapa(missing);
  LiberaMapa(MapaLoteAbate);
  EXPECT_EQ(MapaLoteAbate, nullptr);
  EXPECT_EQ(TDeDadosParaJSON::Vivas(), 95 + 87 - 36);
  // The unit's finalization skips the map already freed and frees the rest.
  rtl::RunFinalizations(kUnits);
  ExpectNoMaps();
}

// A unit after the maps fails: the load undoes both units' maps.
TEST_F(MapasEcotraceTest, AFailingUnitAfterTheMapsLeavesNoMap) {
  static const rtl::UnitEntry units[] = {
      kUnits[0],
      kUnits[1],
      {"Quebrada", [] { throw rtl::Exception("falha simulada"); }, nullptr},
  };
  frame::LibraryLoad(units);
  EXPECT_FALSE(frame::LibraryLoaded());
  ASSERT_NE(std::getenv(hostproto::kPluginError), nullptr);
  unsetenv(hostproto::kPluginError);
  ExpectNoMaps();
}

}  // namespace
}  // namespace tracebeef
