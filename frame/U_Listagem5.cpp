#include "U_Listagem5.h"

#include "RelatorioBase.h"
#include "db/DataSet.h"
#include "vcl/DBGrids.h"
#include "vcl/cxGrid.h"

namespace frame {

TF_Listagem5* F_Listagem5 = nullptr;

TF_Listagem5::TF_Listagem5(rtl::TComponent* AOwner) : TF_Relatorio_Default5(AOwner) {
  SetName("F_Listagem5");
  QRImage1->Height = 61;
  QRBand2->Height = 66;
  QRLabel1->Top = 38;
  QRShape2->Top = 64;
  QRShape2->Enabled = true;
  ShapeRodape->Enabled = false;
  ColumnHeaderBand1 = new report::TQRBand(this, report::rbColumnHeader);
  ColumnHeaderBand1->SetName("ColumnHeaderBand1");
  ColumnHeaderBand1->Color = vcl::clSilver;
  ColumnHeaderBand1->Height = 20;
  DetailBand1 = new report::TQRBand(this, report::rbDetail);
  DetailBand1->SetName("DetailBand1");
  DetailBand1->Color = vcl::clWhite;
  DetailBand1->Height = 17;
}

void TF_Listagem5::Coluna(const std::string& titulo, int largura, bde::TField* campo, bool visao) {
  const bde::TFieldType t = campo ? campo->DataType() : bde::ftUnknown;
  // A data grid right-justifies numbers; a view also texts and date-times (not dates).
  const bool direita = t == bde::ftInteger || t == bde::ftFloat ||
                       (visao && (t == bde::ftString || t == bde::ftDateTime));
  const bde::TAlignment a = direita ? bde::taRightJustify : bde::taLeftJustify;
  AdicionaColuna(*this, *ColumnHeaderBand1, *DetailBand1, {titulo, largura, a, a, campo},
                 {QRLabel5, QRSysData1, QRLabel6, QRSysData2});
}

void TF_Listagem5::CriaRelatorio(vcl::TDBGrid* Grid) {
  DataSet = Grid ? Grid->DataSet() : nullptr;
  if (!DataSet) return;
  for (int i = 0; i < Grid->Columns().Count(); ++i) {
    vcl::TColumn* c = Grid->Columns()[i];
    Coluna(c->Title().Caption(), c->Width(), c->Field(), false);
  }
}

void TF_Listagem5::DosCampos(vcl::TcxGridDBTableView* view, bool soVisiveis) {
  DataSet = view && view->DataSource() ? view->DataSource()->DataSet() : nullptr;
  if (!DataSet) return;
  for (int i = 0; i < view->ColumnCount(); ++i) {
    vcl::TcxGridDBColumn* c = view->Columns(i);
    if (soVisiveis && !c->Visible()) continue;
    bde::TField* campo = DataSet->Active() ? DataSet->FindField(c->FieldName()) : nullptr;
    Coluna(c->Caption(), c->Width(), campo, true);
  }
}

void TF_Listagem5::CriaRelatorio(vcl::TcxGridDBTableView* cxGridTV) {
  DosCampos(cxGridTV, false);
}

void TF_Listagem5::CriaRelatorio(vcl::TcxGridDBBandedTableView* cxGridBDTV) {
  DosCampos(cxGridBDTV, true);
}

}  // namespace frame
