// The lookup dialogs' tests: the demo database with four postcodes of a city of our own (one
// without a street), an application object and a script answering for the user.
//   CEP        LOGRADOURO      BAIRRO     (all in city 9999001)
//   79999-001  SÃO PAULO       Centro
//   79999-002  xABy            Vila Nova
//   79999-003  Avenida Brasil  Centro
//   79999-004  (null)          Jardim
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameDbTest.h"
#include "db/Query.h"
#include "vcl/Application.h"
#include "vcl/DBGrids.h"
#include "vcl/Script.h"
#include "vcl/StdLists.h"

namespace frame::test {

// The postcode listing, as a screen hands it over: a code, a street, a district, a number.
inline const char* const kCeps =
    "SELECT c.CEP \"CEP\", c.LOGRADOURO \"Logradouro\", c.BAIRRO \"Bairro \"\"B\"\"\", "
    "c.CODIGO_CIDADE \"Cidade\" FROM VORNA_FIN.CEP c WHERE c.CODIGO_CIDADE = 9999001";

class LookupTest : public FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    host_->execute(
        "INSERT INTO VORNA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (9999001, 'Teste', "
        "'MS')");
    const char* rows[][3] = {{"79999-001", "SÃO PAULO", "Centro"},
                             {"79999-002", "xABy", "Vila Nova"},
                             {"79999-003", "Avenida Brasil", "Centro"},
                             {"79999-004", nullptr, "Jardim"}};
    for (const auto& r : rows) {
      const std::vector<ora::Value> values{ora::Value::text(r[0]),
                                           r[1] ? ora::Value::text(r[1]) : ora::Value(),
                                           ora::Value::text(r[2])};
      host_->execute(
          "INSERT INTO VORNA_FIN.CEP (CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE) VALUES (:1, :2, :3, "
          "9999001)",
          values);
    }
  }
  // The first cell of every row shown, joined with ','.
  std::string Shown(vcl::TCustomDBGrid* grid) const {
    std::string out;
    for (const auto& row : script->GridRows(grid)) out += (out.empty() ? "" : ",") + row.at(0);
    return out;
  }
  static std::vector<std::string> Lines(const rtl::TStringList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Strings(i));
    return out;
  }
  static std::vector<std::string> Lines(const bde::TQuery& q) { return Lines(q.SQL()); }
  static std::vector<std::string> Items(vcl::TComboBox& c) { return Lines(c.Items()); }

 public:  // the tables of cases act through them
  using FrameScreenTest::app;
  using FrameScreenTest::errors;
  using FrameScreenTest::script;
};

}  // namespace frame::test
