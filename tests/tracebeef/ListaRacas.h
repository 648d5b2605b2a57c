// A list screen of the test's own on Tovrine's list base: the breeds in a DB grid and in a
// DevExpress view, with a parameter of the list's own statement.
#pragma once

#include <optional>
#include <string>

#include "C_EntryGrid5.h"
#include "FrameDbTest.h"
#include "vcl/DBGrids.h"
#include "vcl/cxGrid.h"

namespace tracebeef::test {

class TF_ListaRacas : public TF_EntryGrid5 {
  RTL_CLASS(TF_ListaRacas, TF_EntryGrid5)
 public:
  explicit TF_ListaRacas(rtl::TComponent* AOwner);
  vcl::TDBGrid* DBGrid1 = nullptr;
  vcl::TcxGrid* cxGrid1 = nullptr;
  vcl::TcxGridDBTableView* cxGrid1DBTV = nullptr;
};

// The breeds' own statement: every breed up to the parameter ATE (5 unless a test sets it).
inline constexpr const char* kRacasSQL =
    "SELECT * FROM (SELECT ID_RACA, CODIGO_RACA, DESCRICAO, ID_TB_RACA, "
    "TO_DATE('01/02/2020', 'DD/MM/YYYY') + ID_RACA DATA FROM VORNA_PEC.RACA "
    "WHERE ID_RACA <= :ATE) X";

class ListaRacasTest : public frame::test::FrameScreenTest {
 protected:
  void TearDown() override;
  void Direitos(std::optional<int> ins, std::optional<int> upd, std::optional<int> del);
  TF_ListaRacas* ShowList(const std::string& sql = kRacasSQL);
  // The codes of the list's rows, in order: "NEL,ANG,...".
  std::string Codigos() const;
  TF_ListaRacas* list = nullptr;
};

}  // namespace tracebeef::test
