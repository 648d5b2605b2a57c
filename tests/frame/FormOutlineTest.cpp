// Each shared form as its constructor builds it, against its record in outlines/<form>.txt:
// the same controls, captions, states, menus, geometry, tab order, hints, colours and fonts.
// VORNA_RECORD_OUTLINES=1 writes the records instead (after a deliberate change of a form).
#include <cstdlib>
#include <fstream>
#include <functional>

#include "C_DetailGrid2.h"
#include "C_EntryGrid2.h"
#include "C_Filter.h"
#include "C_Filter5.h"
#include "C_Form5.h"
#include "C_Global_Form5.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "FormFixture.h"
#include "FormLayout.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

namespace frame::test {
namespace {

struct FormCase {
  const char* name;
  std::function<vcl::TForm*(rtl::TComponent*)> make;
};

template <class T>
FormCase Case(const char* name) {
  return {name, [](rtl::TComponent* owner) { return new T(owner); }};
}

const FormCase kForms[] = {
    Case<TF_Global_Form5>("F_Global_Form5"),
    Case<TF_Single_Form5>("F_Single_Form5"),
    Case<TF_EntryGrid2>("F_EntryGrid2"),
    Case<TF_DetailGrid2>("F_DetailGrid2"),
    Case<TFilter>("Filter"),
    Case<TFilter5>("Filter5"),
    Case<TF_PesquisaGlobal2>("F_PesquisaGlobal2"),
    Case<TF_PesquisaGlobal5>("F_PesquisaGlobal5"),
    Case<TF_Erro>("F_Erro"),
    Case<TF_ProcessarContabilizacaoInconsistencia>("F_ProcessarContabilizacaoInconsistencia"),
};

class FormOutlineTest : public FormFixture, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormOutlineTest, MatchesItsRecord) {
  vcl::TForm* form = GetParam().make(app.get());
  const std::string now = vorna::test::FormRecord(*script, *form);
  const std::string path = std::string(VORNA_FRAME_OUTLINES) + "/" + GetParam().name + ".txt";
  if (std::getenv("VORNA_RECORD_OUTLINES")) {
    std::ofstream(path, std::ios::binary) << now;
    GTEST_SKIP() << "recorded " << path;
  }
  const std::string recorded = vorna::test::ReadRecord(path);
  ASSERT_FALSE(recorded.empty()) << "no record at " << path;
  EXPECT_EQ(now, recorded);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormOutlineTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frame::test
