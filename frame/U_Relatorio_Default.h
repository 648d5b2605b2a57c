// The older base of the printed listings: A4 portrait with 10 mm margins, Arial 10, a page
// header with the company logo and the title, a page footer with the product, the printing
// date and time and the page number. An empty dataset prints no page.
#pragma once

#include "report/QuickRpt.h"

namespace frame {

class TF_Relatorio_Default : public report::TQuickRep {
  RTL_CLASS(TF_Relatorio_Default, report::TQuickRep)
 public:
  explicit TF_Relatorio_Default(rtl::TComponent* AOwner);

  report::TQRBand* QRBand2 = nullptr;  // page header
  report::TQRImage* QRImage1 = nullptr;
  report::TQRLabel* QRLabel1 = nullptr;
  report::TQRShape* QRShape1 = nullptr;
  report::TQRBand* QRBand4 = nullptr;  // page footer
  report::TQRLabel* QRLabel4 = nullptr;
  report::TQRLabel* QRLabel5 = nullptr;
  report::TQRSysData* QRSysData1 = nullptr;
  report::TQRLabel* QRLabel6 = nullptr;
  report::TQRSysData* QRSysData2 = nullptr;
  report::TQRShape* QRShape2 = nullptr;

  void F_Relatorio_DefaultBeforePrint(report::TReport* Sender, bool& PrintReport);

 private:
  void CarregaLogotipo();
};

}  // namespace frame
