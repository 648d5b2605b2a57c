#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/SysUtils.h"
#include "rtl/UnitInit.h"

namespace {

std::vector<std::string> g_log;  // what the units did, in order

template <char Tag>
void Init() {
  g_log.push_back(std::string("init ") + Tag);
}
template <char Tag>
void Fini() {
  g_log.push_back(std::string("fini ") + Tag);
}
void FailInit() {
  throw std::runtime_error("no memory for the maps");
}
void FailFini() {
  throw rtl::Exception("list already freed");
}

class UnitInitTest : public testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
};

TEST_F(UnitInitTest, RunsInOrderAndFinalizesInReverse) {
  static constexpr rtl::UnitEntry kUnits[] = {
      {"U_A", Init<'a'>, Fini<'a'>}, {"U_B", nullptr, Fini<'b'>}, {"U_C", Init<'c'>, nullptr}};
  rtl::RunInitializations(kUnits);
  EXPECT_EQ(g_log, (std::vector<std::string>{"init a", "init c"}));
  g_log.clear();
  rtl::RunFinalizations(kUnits);
  EXPECT_EQ(g_log, (std::vector<std::string>{"fini b", "fini a"}));
}

TEST_F(UnitInitTest, AFailingInitializerRollsBackThoseBeforeIt) {
  static constexpr rtl::UnitEntry kUnits[] = {{"U_A", Init<'a'>, Fini<'a'>},
                                              {"U_B", Init<'b'>, Fini<'b'>},
                                              {"UDeDadosParaJSON", FailInit, Fini<'x'>},
                                              {"U_D", Init<'d'>, Fini<'d'>}};
  try {
    rtl::RunInitializations(kUnits);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(),
              "Initialization of unit UDeDadosParaJSON failed: no memory for the maps");
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"init a", "init b", "fini b", "fini a"}));
}

TEST_F(UnitInitTest, AFailingFinalizationDoesNotStopTheOthers) {
  static constexpr rtl::UnitEntry kUnits[] = {
      {"U_A", nullptr, Fini<'a'>}, {"U_B", nullptr, FailFini}, {"U_C", nullptr, Fini<'c'>}};
  try {
    rtl::RunFinalizations(kUnits);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Finalization of unit U_B failed: list already freed");
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"fini c", "fini a"}));
}

}  // namespace
