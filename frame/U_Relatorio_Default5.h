// The newer base of the printed listings: the older one's page set-up and bands, the title in
// Arial, the page number right-justified, and one page even for an empty dataset.
#pragma once

#include "report/QuickRpt.h"

namespace frame {

class TF_Relatorio_Default5 : public report::TQuickRep {
  RTL_CLASS(TF_Relatorio_Default5, report::TQuickRep)
 public:
  explicit TF_Relatorio_Default5(rtl::TComponent* AOwner);

  report::TQRBand* QRBand2 = nullptr;  // page header
  report::TQRImage* QRImage1 = nullptr;
  report::TQRLabel* QRLabel1 = nullptr;
  report::TQRShape* QRShape2 = nullptr;
  report::TQRBand* QRBand4 = nullptr;  // page footer
  report::TQRLabel* QRLabel4 = nullptr;
  report::TQRLabel* QRLabel5 = nullptr;
  report::TQRSysData* QRSysData1 = nullptr;
  report::TQRLabel* QRLabel6 = nullptr;
  report::TQRSysData* QRSysData2 = nullptr;
  report::TQRShape* ShapeRodape = nullptr;

  void QuickRepBeforePrint(report::TReport* Sender, bool& PrintReport);
  void QRBand2BeforePrint(report::TReportBand* Sender, bool& PrintBand);

 private:
  void CarregaLogotipo();
};

}  // namespace frame
