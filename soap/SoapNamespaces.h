// The namespaces the bindings describe by role, and what each role stands for: the standard
// ones have built-in defaults, the services' own come from settings (empty while unset); a
// setting overrides any of them.
#pragma once

#include <string>

#include "SoapTable.h"
#include "rtl/Settings.h"

namespace soap {

class TNamespaces {
 public:
  explicit TNamespaces(const rtl::TSettings& settings);
  // The literal URI of a namespace.
  std::string Uri(const Ns& ns) const;
  // How the namespace is described ("data contract Dominio.Enumeradores", "literal").
  static std::string Role(const Ns& ns);

 private:
  std::string dotNet_, dataContract_, arrays_, message_, tripHost_, reader_, freight_, customer_;
};

// The settings of the plug-in: the environment, then the host program's settings files.
rtl::TSettings PluginSettings();

}  // namespace soap
