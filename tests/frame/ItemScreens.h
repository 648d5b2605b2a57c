// A list screen and its detail screen over a small item table, as the plug-ins derive them, and a
// fixture with a fresh ERP database, the application and a script answering for the user.
//   VORNA_FIS.TSTEG_ITEM (ID NUMBER(5) key, NOME VARCHAR2(20), PRECO NUMBER(12,2)), rows 1 .. 3
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "C_DetailGrid2.h"
#include "C_EntryGrid2.h"
#include "FrameDbTest.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/Application.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Script.h"

namespace frame::test {

class TF_ItemDetail : public TF_DetailGrid2 {
  RTL_CLASS(TF_ItemDetail, TF_DetailGrid2)
 public:
  TF_ItemDetail(rtl::TComponent* AOwner, bde::TDataSource* source);
  vcl::TPanel* Panel_Dados = nullptr;
  vcl::TDBEdit* DBEdit_Nome = nullptr;
  vcl::TDBEdit* DBEdit_Preco = nullptr;
  vcl::TDBGrid* DBGrid_Filhos = nullptr;
  // The exit check of the name: "PROIBIDO" is refused.
  void DBEdit_NomeExit(rtl::TObject* Sender);
  int ShowCount = 0;  // runs of the subclass's show handler
};

class TF_ItemList : public TF_EntryGrid2 {
  RTL_CLASS(TF_ItemList, TF_EntryGrid2)
 public:
  explicit TF_ItemList(rtl::TComponent* AOwner);
  bde::TQuery* Q_Item = nullptr;
  bde::TUpdateSQL* UpdateSQL_Item = nullptr;
  bde::TDataSource* DS_Item = nullptr;
  vcl::TDBGrid* DBGrid1 = nullptr;
  TF_ItemDetail* Detail = nullptr;
};

class ItemScreensTest : public FrameScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The session's rights; nullopt leaves a right without a value.
  void Direitos(std::optional<int> ins, std::optional<int> upd, std::optional<int> del);
  // Creates the list (its SQL replaced when given) and shows it.
  TF_ItemList* ShowList(const std::string& sql = {});
  // NOME of the row in the database; "<none>" when the row is gone.
  std::string NomeNoBanco(int id);
  int RowsNoBanco();
  // The names of the list's rows, in the order shown.
  std::vector<std::string> NomesNaLista();

  TF_ItemList* list = nullptr;
};

}  // namespace frame::test
