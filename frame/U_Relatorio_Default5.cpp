#include "U_Relatorio_Default5.h"

#include "RelatorioBase.h"

namespace frame {

TF_Relatorio_Default5::TF_Relatorio_Default5(rtl::TComponent* AOwner) : report::TQuickRep(AOwner) {
  SetName("F_Relatorio_Default5");
  const TBandasRelatorio b = CriaBandasRelatorio(*this, "Arial");
  QRBand2 = b.Cabecalho;
  QRImage1 = b.Logo;
  QRLabel1 = b.Titulo;
  QRShape2 = b.LinhaCabecalho;
  QRShape2->SetName("QRShape2");
  QRBand4 = b.Rodape;
  QRLabel4 = b.Produto;
  QRLabel5 = b.Emissao;
  QRSysData1 = b.DataHora;
  QRLabel6 = b.Pagina;
  QRSysData2 = b.NumeroPagina;
  QRSysData2->Alignment = bde::taRightJustify;
  ShapeRodape = b.LinhaRodape;
  ShapeRodape->SetName("ShapeRodape");
  PrintIfEmpty = true;
  BeforePrint = [this](report::TReport* s, bool& p) { QuickRepBeforePrint(s, p); };
  QRBand2->BeforePrint = [this](report::TReportBand* s, bool& p) { QRBand2BeforePrint(s, p); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint(report::TReport*, bool&) {
  CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(report::TReportBand*, bool&) {
  CarregaLogotipo();
}

void TF_Relatorio_Default5::CarregaLogotipo() {
  frame::CarregaLogotipo(*QRImage1);
}

}  // namespace frame
