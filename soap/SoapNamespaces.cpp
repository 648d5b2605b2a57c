#include "SoapNamespaces.h"

#include "rtl/Installation.h"

namespace soap {
namespace {

std::string Get(const rtl::TSettings& s, const char* name, const char* fallback) {
  const auto v = s.Get(name);
  return v && !v->empty() ? *v : fallback;
}

}  // namespace

TNamespaces::TNamespaces(const rtl::TSettings& s)
    : dotNet_(Get(s, "SOAP_NS_DOTNET_DEFAULT", "http://tempuri.org/")),
      dataContract_(Get(s, "SOAP_NS_DATACONTRACT", "http://schemas.datacontract.org/2004/07/")),
      arrays_(
          Get(s, "SOAP_NS_ARRAYS", "http://schemas.microsoft.com/2003/10/Serialization/Arrays")),
      message_(Get(s, "SOAP_NS_MESSAGE", "http://schemas.microsoft.com/Message")),
      tripHost_(Get(s, "SOAP_TRIP_MONITORING_HOST", "")),
      reader_(Get(s, "SOAP_NS_TRACE_READER", "")),
      freight_(Get(s, "SOAP_NS_FREIGHT_PAYMENT", "")),
      customer_(Get(s, "SOAP_CUSTOMER_SEGMENT", "")) {}

std::string TNamespaces::Uri(const Ns& ns) const {
  switch (ns.Role) {
    case NsRole::Literal:
      return ns.Arg;
    case NsRole::DotNetDefault:
      return dotNet_;
    case NsRole::DataContract:
      return dataContract_ + ns.Arg;
    case NsRole::Arrays:
      return arrays_;
    case NsRole::Message:
      return message_;
    // The service's own address is its namespace: the vendor's host and the service's path.
    case NsRole::TripMonitoring:
      return tripHost_.empty() ? "" : tripHost_ + ns.Arg;
    case NsRole::TraceReader:
      return reader_;
    case NsRole::FreightPayment:
      return freight_;
    case NsRole::CustomerSegment:
      return customer_.empty() ? "" : dataContract_ + ns.Arg + "." + customer_;
  }
  return {};
}

std::string TNamespaces::Role(const Ns& ns) {
  switch (ns.Role) {
    case NsRole::Literal:
      return "literal";
    case NsRole::DotNetDefault:
      return ".NET default";
    case NsRole::DataContract:
      return std::string("data contract ") + ns.Arg;
    case NsRole::Arrays:
      return "serialization arrays";
    case NsRole::Message:
      return "message stream";
    case NsRole::TripMonitoring:
      return "trip-monitoring service";
    case NsRole::TraceReader:
      return "meat-traceability reader";
    case NsRole::FreightPayment:
      return "freight-payment service";
    case NsRole::CustomerSegment:
      return std::string("customer segment below ") + ns.Arg;
  }
  return {};
}

rtl::TSettings PluginSettings() {
  return rtl::ProgramSettings();
}

}  // namespace soap
