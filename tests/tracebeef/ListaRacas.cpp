#include "ListaRacas.h"

#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "vcl/Builder.h"

namespace tracebeef::test {

TF_ListaRacas::TF_ListaRacas(rtl::TComponent* AOwner) : TF_EntryGrid5(AOwner) {
  SetName("F_ListaRacas");
  SetCaption("Raças");
  DBGrid1 = vcl::Make<vcl::TDBGrid>(this, this, "DBGrid1").Align(vcl::alLeft).Width(300);
  DBGrid1->SetDataSource(DS_MainTable);
  for (const char* f : {"ID_RACA", "CODIGO_RACA", "DESCRICAO"})
    DBGrid1->Columns().Add()->SetFieldName(f);
  cxGrid1 = vcl::Make<vcl::TcxGrid>(this, this, "cxGrid1").Align(vcl::alClient);
  cxGrid1DBTV = vcl::Make<vcl::TcxGridDBTableView>(this, "cxGrid1DBTV");
  cxGrid1DBTV->SetDataSource(DS_MainTable);
  for (const char* f : {"ID_RACA", "CODIGO_RACA", "DESCRICAO"})
    cxGrid1DBTV->CreateColumn()->SetFieldName(f);
  cxGrid1->AddLevel()->SetGridView(cxGrid1DBTV);
  MainTable->SQL().SetText(kRacasSQL);
  MainTable->ParamByName("ATE")->SetAsInteger(5);
}

void ListaRacasTest::TearDown() {
  EntryGrid5Hooks() = {};
  FrameScreenTest::TearDown();
}

void ListaRacasTest::Direitos(std::optional<int> ins, std::optional<int> upd,
                              std::optional<int> del) {
  auto v = [](std::optional<int> x) { return x ? ora::Value::integer(*x) : ora::Value(); };
  const std::vector<ora::Value> args{v(ins), v(upd), v(del)};
  host_->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(:ins, :upd, :del); END;", args);
}

TF_ListaRacas* ListaRacasTest::ShowList(const std::string& sql) {
  list = app->CreateForm<TF_ListaRacas>();
  if (sql != kRacasSQL) list->MainTable->SQL().SetText(sql);
  list->Show();
  return list;
}

std::string ListaRacasTest::Codigos() const {
  std::string out;
  bde::TQuery* q = list->MainTable;
  if (!q->Active()) return "(closed)";
  for (int r = 0; r < q->RecordCount(); ++r)
    out += (r ? "," : "") + q->FieldByName("CODIGO_RACA")
                                ->VariantOf(q->RowValue(r, q->FieldByName("CODIGO_RACA")->Index()))
                                .ToString();
  return out;
}

}  // namespace tracebeef::test
