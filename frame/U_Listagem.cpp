#include "U_Listagem.h"

#include "RelatorioBase.h"
#include "rtl/SysUtils.h"
#include "vcl/DBGrids.h"

namespace frame {

TF_Listagem* F_Listagem = nullptr;

TF_Listagem::TF_Listagem(rtl::TComponent* AOwner) : TF_Relatorio_Default(AOwner) {
  SetName("F_Listagem");
  QRImage1->Height = 41;
  QRBand2->Height = 46;
  QRLabel1->Top = 18;
  QRShape1->Enabled = false;
  QRShape2->Enabled = false;
  QRBand4->FrameTop = true;
  ColumnHeaderBand1 = new report::TQRBand(this, report::rbColumnHeader);
  ColumnHeaderBand1->SetName("ColumnHeaderBand1");
  ColumnHeaderBand1->Color = vcl::clSilver;
  ColumnHeaderBand1->Height = 18;
  DetailBand1 = new report::TQRBand(this, report::rbDetail);
  DetailBand1->SetName("DetailBand1");
  DetailBand1->Color = vcl::clWhite;
  DetailBand1->Height = 14;
}

void TF_Listagem::CriaRelatorio(vcl::TDBGrid* Grid) {
  TF_Listagem* r = F_Listagem;
  if (!r) throw rtl::Exception("Nenhuma listagem foi criada para este relatório.");
  r->DataSet = Grid ? Grid->DataSet() : nullptr;
  if (!r->DataSet) return;
  for (int i = 0; i < Grid->Columns().Count(); ++i) {
    vcl::TColumn* c = Grid->Columns()[i];
    if (!c->Visible()) continue;
    TColunaListagem coluna{c->Title().Caption(), c->Width(), c->Title().Alignment(), c->Alignment(),
                           c->Field()};
    AdicionaColuna(*r, *r->ColumnHeaderBand1, *r->DetailBand1, coluna,
                   {r->QRLabel5, r->QRSysData1, r->QRLabel6, r->QRSysData2});
  }
  // The older listing's lines are Arial 9.
  for (report::TPrintable* p : r->DetailBand1->Printables()) p->Font.SetSize(9);
}

}  // namespace frame
