// The engine under the names of the inconsistency report's library: a report over a data
// pipeline, its header, detail and footer bands, and its printables.
#pragma once

#include <string>

#include "Report.h"
#include "db/DataSource.h"

namespace report {

// The rows a report prints: the data source's dataset.
class TppBDEPipeline : public rtl::TComponent {
  RTL_CLASS(TppBDEPipeline, rtl::TComponent)
 public:
  using rtl::TComponent::TComponent;
  bde::TDataSource* DataSource = nullptr;
  bde::TDataSet* DataSet() const { return DataSource ? DataSource->DataSet() : nullptr; }
};

class TppReport : public TReport {
  RTL_CLASS(TppReport, TReport)
 public:
  using TReport::TReport;
  TppBDEPipeline* DataPipeline = nullptr;
  // "Screen" opens the preview, "Printer" prints straight.
  std::string DeviceType = "Screen";
  void Print() {
    DataSet = DataPipeline ? DataPipeline->DataSet() : nullptr;
    if (DeviceType == "Printer")
      TReport::Print();
    else
      Preview();
  }
};

class TppBand : public TReportBand {
  RTL_CLASS(TppBand, TReportBand)
 public:
  TppBand(TppReport* report, TBandType type) : TReportBand(report, report, type) {}
};

#define VORNA_PP_PRINTABLE(Name, Base)               \
  class Name : public Base {                         \
    RTL_CLASS(Name, Base)                            \
   public:                                           \
    explicit Name(TReportBand* band) : Base(band) {} \
  };
VORNA_PP_PRINTABLE(TppLabel, TReportLabel)
VORNA_PP_PRINTABLE(TppDBText, TReportDBText)
VORNA_PP_PRINTABLE(TppDBMemo, TReportDBMemo)
VORNA_PP_PRINTABLE(TppSystemVariable, TReportSysData)
VORNA_PP_PRINTABLE(TppLine, TReportLine)
#undef VORNA_PP_PRINTABLE

}  // namespace report
