#include "ItemScreens.h"

#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "vcl/Builder.h"

namespace frame::test {

TF_ItemDetail::TF_ItemDetail(rtl::TComponent* AOwner, bde::TDataSource* source)
    : TF_DetailGrid2(AOwner) {
  SetName("F_ItemDetail");
  SetCaption("Item");
  vcl::BuildControls(
      *this, source,
      {
          {Panel_Dados, "Panel_Dados", "", vcl::Aligned(vcl::alClient)},
          {DBEdit_Nome, "DBEdit_Nome", "Panel_Dados", {110, 14, 200, 21}, "", "NOME"},
          {DBEdit_Preco, "DBEdit_Preco", "Panel_Dados", {110, 44, 200, 21}, "", "PRECO"},
          {DBGrid_Filhos, "DBGrid_Filhos", "Panel_Dados", {110, 80, 300, 100}},
      });
  vcl::Bind(DBEdit_Nome->OnExit, this, &TF_ItemDetail::DBEdit_NomeExit);
  DBGrid_Filhos->SetPopupMenu(PopupMenu2);
  OnShow = [this](rtl::TObject* s) {
    FirstTabField = DBEdit_Nome;
    ++ShowCount;
    FormShow(s);
  };
}

void TF_ItemDetail::DBEdit_NomeExit(rtl::TObject*) {
  if (DBEdit_Nome->Field()->AsString().find("PROIBIDO") != std::string::npos)
    throw rtl::Exception("Nome proibido.");
}

TF_ItemList::TF_ItemList(rtl::TComponent* AOwner) : TF_EntryGrid2(AOwner) {
  SetName("F_ItemList");
  SetCaption("Itens");
  Q_Item = vcl::Make<bde::TQuery>(this, "Q_Item");
  Q_Item->SetDatabaseName("Data_Base");
  Q_Item->SQL().Add("SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM");
  Q_Item->SetCachedUpdates(true);
  UpdateSQL_Item = vcl::Make<bde::TUpdateSQL>(this, "UpdateSQL_Item");
  UpdateSQL_Item->InsertSQL().Add(
      "INSERT INTO VORNA_FIS.TSTEG_ITEM (ID, NOME, PRECO) VALUES (:ID, :NOME, :PRECO)");
  UpdateSQL_Item->ModifySQL().Add(
      "UPDATE VORNA_FIS.TSTEG_ITEM SET NOME = :NOME, PRECO = :PRECO WHERE ID = :OLD_ID");
  UpdateSQL_Item->DeleteSQL().Add(
      "DELETE FROM VORNA_FIS.TSTEG_ITEM WHERE ID = :OLD_ID AND NOME = :OLD_NOME");
  Q_Item->SetUpdateObject(UpdateSQL_Item);
  DS_Item = vcl::Make<bde::TDataSource>(this, "DS_Item");
  DS_Item->SetDataSet(Q_Item);
  DBGrid1 = vcl::Make<vcl::TDBGrid>(this, this, "DBGrid1").Align(vcl::alClient).Source(DS_Item);
  DBGrid1->OnTitleClick = &TF_EntryGrid2::OnCliqueTitulo;
  // A new row gets the next key, as the list's after-insert handlers do.
  Q_Item->AfterInsert = [](bde::TDataSet* ds) {
    ds->FieldByName("ID")->SetAsFloat(90 + ds->RecordCount());
  };

  OnCreate = [this](rtl::TObject* s) {
    FormCreate(s);
    MainTable = Q_Item;
    Detail = vcl::NewForm<TF_ItemDetail>(this, DS_Item);
  };
  B_Novo->OnClick = [this](rtl::TObject*) { Detail->NovoRegistro(Q_Item); };
  B_Altera->OnClick = [this](rtl::TObject* s) {
    B_AlteraClick(s);
    Detail->AlteraRegistro(Q_Item);
  };
  B_Exclui->OnClick = [this](rtl::TObject* s) {
    B_ExcluiClick(s);
    Detail->ExcluiRegistro(Q_Item);
  };
}

void ItemScreensTest::SetUp() {
  FrameScreenTest::SetUp();
  host_->execute(
      "CREATE TABLE VORNA_FIS.TSTEG_ITEM (ID NUMBER(5) PRIMARY KEY, NOME VARCHAR2(20), "
      "PRECO NUMBER(12,2))");
  host_->execute("INSERT INTO VORNA_FIS.TSTEG_ITEM VALUES (1, 'um', 1.5)");
  host_->execute("INSERT INTO VORNA_FIS.TSTEG_ITEM VALUES (2, 'dois', 2.5)");
  host_->execute("INSERT INTO VORNA_FIS.TSTEG_ITEM VALUES (3, 'tres', 3.5)");
}

void ItemScreensTest::TearDown() {
  FrameScreenTest::TearDown();
}

void ItemScreensTest::Direitos(std::optional<int> ins, std::optional<int> upd,
                               std::optional<int> del) {
  auto v = [](std::optional<int> x) { return x ? ora::Value::integer(*x) : ora::Value(); };
  const std::vector<ora::Value> args{v(ins), v(upd), v(del)};
  host_->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(:ins, :upd, :del); END;", args);
}

TF_ItemList* ItemScreensTest::ShowList(const std::string& sql) {
  list = app->CreateForm<TF_ItemList>();
  if (!sql.empty()) list->Q_Item->SQL().SetText(sql);
  list->Show();
  return list;
}

std::string ItemScreensTest::NomeNoBanco(int id) {
  ora::Value v = host_->scalar("SELECT MAX(NOME) FROM VORNA_FIS.TSTEG_ITEM WHERE ID = :1",
                               std::vector<ora::Value>{ora::Value::integer(id)});
  return v.isNull() ? "<none>" : v.asText();
}

int ItemScreensTest::RowsNoBanco() {
  return static_cast<int>(host_->scalar("SELECT COUNT(*) FROM VORNA_FIS.TSTEG_ITEM").asInteger());
}

std::vector<std::string> ItemScreensTest::NomesNaLista() {
  std::vector<std::string> out;
  for (const auto& row : script->GridRows(list->DBGrid1)) out.push_back(row.at(1));
  return out;
}

}  // namespace frame::test
