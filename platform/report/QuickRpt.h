// The engine under the names of the listings' report library: a report class the listing
// forms derive from, its bands and its printables.
#pragma once

#include "Report.h"

namespace report {

class TQuickRep : public TReport {
  RTL_CLASS(TQuickRep, TReport)
 public:
  using TReport::TReport;
  // The preview window, modal.
  void PreviewModal() { Preview(); }
};

class TQRBand : public TReportBand {
  RTL_CLASS(TQRBand, TReportBand)
 public:
  TQRBand(TQuickRep* report, TBandType type) : TReportBand(report, report, type) {}
};

#define VORNA_QR_PRINTABLE(Name, Base)               \
  class Name : public Base {                         \
    RTL_CLASS(Name, Base)                            \
   public:                                           \
    explicit Name(TReportBand* band) : Base(band) {} \
  };
VORNA_QR_PRINTABLE(TQRLabel, TReportLabel)
VORNA_QR_PRINTABLE(TQRDBText, TReportDBText)
VORNA_QR_PRINTABLE(TQRImage, TReportImage)
VORNA_QR_PRINTABLE(TQRShape, TReportLine)
VORNA_QR_PRINTABLE(TQRSysData, TReportSysData)
#undef VORNA_QR_PRINTABLE

}  // namespace report
