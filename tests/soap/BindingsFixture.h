// The registries filled from the real binding tables, as a plug-in's unit list fills them: the
// registries' own entry, then the binding units in their order (Galdera's list, or Tovrine's
// without the template copy).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <span>
#include <vector>

#include "SoapUnits.h"
#include "U_WSIntegracaoCTF.h"
#include "rtl/UnitInit.h"

namespace soaptest {

inline constexpr rtl::UnitEntry kCtfUnit[] = {soap::U_WSIntegracaoCTF::kUnit};
inline constexpr auto kGalderaUnits = rtl::JoinUnits(soap::kBindingUnits, kCtfUnit);
// Tovrine's: all but the template copy.
inline std::span<const rtl::UnitEntry> TovrineUnits() {
  return soap::kBindingUnits;
}

// The services' own namespaces, as settings give them.
inline constexpr const char* kTripHost = "http://ravex.example";
inline constexpr const char* kReaderNs = "http://leitor.example/ws";
inline constexpr const char* kPamcardNs = "http://pamcard.example/ws";

inline void LoadUnits(std::span<const rtl::UnitEntry> units) {
  setenv("VORNA_SOAP_TRIP_MONITORING_HOST", kTripHost, 1);
  setenv("VORNA_SOAP_NS_TRACE_READER", kReaderNs, 1);
  setenv("VORNA_SOAP_NS_FREIGHT_PAYMENT", kPamcardNs, 1);
  rtl::RunInitializations(units);
}
inline void UnloadUnits(std::span<const rtl::UnitEntry> units) {
  rtl::RunFinalizations(units);
  unsetenv("VORNA_SOAP_TRIP_MONITORING_HOST");
  unsetenv("VORNA_SOAP_NS_TRACE_READER");
  unsetenv("VORNA_SOAP_NS_FREIGHT_PAYMENT");
}

class Registries : public ::testing::Test {
 protected:
  void SetUp() override { LoadUnits(kGalderaUnits); }
  void TearDown() override { UnloadUnits(kGalderaUnits); }
};

inline std::vector<std::string> Words(const char* s) {
  std::vector<std::string> out;
  std::string w;
  for (const char* p = s; *p; ++p) {
    if (*p == ' ') {
      if (!w.empty()) out.push_back(w);
      w.clear();
    } else {
      w += *p;
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

inline std::string DataContract(const std::string& clr) {
  return "http://schemas.datacontract.org/2004/07/" + clr;
}

}  // namespace soaptest
