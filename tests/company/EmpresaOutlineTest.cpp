// The company list and its detail screen as they are created, against their records in
// outlines/<form>.txt (see tests/frame/FormOutlineTest.cpp; VORNA_RECORD_OUTLINES=1 records).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "FormLayout.h"
#include "FrameDbTest.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"

namespace company::test {
namespace {

class EmpresaOutlineTest : public frame::test::FrameScreenTest {};

TEST_F(EmpresaOutlineTest, TheListAndTheDetailMatchTheirRecords) {
  app->CreateForm(&F_Empresa);
  ASSERT_NE(F_EmpresaDetalhe, nullptr);
  for (vcl::TForm* form :
       {static_cast<vcl::TForm*>(F_Empresa), static_cast<vcl::TForm*>(F_EmpresaDetalhe)}) {
    SCOPED_TRACE(form->Name());
    const std::string now = vorna::test::FormRecord(*script, *form);
    const std::string path = std::string(VORNA_COMPANY_OUTLINES) + "/" + form->Name() + ".txt";
    if (std::getenv("VORNA_RECORD_OUTLINES")) {
      std::ofstream(path, std::ios::binary) << now;
      continue;
    }
    const std::string recorded = vorna::test::ReadRecord(path);
    ASSERT_FALSE(recorded.empty()) << "no record at " << path;
    EXPECT_EQ(now, recorded);
  }
}

}  // namespace
}  // namespace company::test
