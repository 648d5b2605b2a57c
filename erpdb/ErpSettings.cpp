#include "ErpSettings.h"

#include <stdexcept>

#include "rtl/Settings.h"

namespace erpdb {

std::optional<std::string> Setting(std::string_view name) {
  static const rtl::TSettings settings;  // the environment; no INI file is agreed for the engine
  auto v = settings.Get(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::string RequiredSetting(std::string_view name) {
  if (auto v = Setting(name)) return *v;
  throw std::runtime_error("The setting " + rtl::TSettings::EnvironmentName(name) +
                           " is missing: set it in the environment.");
}

}  // namespace erpdb
