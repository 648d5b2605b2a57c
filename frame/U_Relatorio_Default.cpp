#include "U_Relatorio_Default.h"

#include "RelatorioBase.h"

namespace frame {

TF_Relatorio_Default::TF_Relatorio_Default(rtl::TComponent* AOwner) : report::TQuickRep(AOwner) {
  SetName("F_Relatorio_Default");
  const TBandasRelatorio b = CriaBandasRelatorio(*this, "Tahoma");
  QRBand2 = b.Cabecalho;
  QRImage1 = b.Logo;
  QRLabel1 = b.Titulo;
  QRShape1 = b.LinhaCabecalho;
  QRShape1->SetName("QRShape1");
  QRBand4 = b.Rodape;
  QRLabel4 = b.Produto;
  QRLabel5 = b.Emissao;
  QRSysData1 = b.DataHora;
  QRLabel6 = b.Pagina;
  QRSysData2 = b.NumeroPagina;
  QRShape2 = b.LinhaRodape;
  QRShape2->SetName("QRShape2");
  // The older base leaves an empty list unprinted.
  PrintIfEmpty = false;
  BeforePrint = [this](report::TReport* s, bool& p) { F_Relatorio_DefaultBeforePrint(s, p); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(report::TReport*, bool&) {
  CarregaLogotipo();
}

void TF_Relatorio_Default::CarregaLogotipo() {
  frame::CarregaLogotipo(*QRImage1);
}

}  // namespace frame
