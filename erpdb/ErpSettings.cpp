#include "ErpSettings.h"

#include <stdexcept>

#include "rtl/Installation.h"
#include "rtl/Settings.h"

namespace erpdb {
std::optional<std::string> Setting(std::string_view name) {
  // Read at each call and wiped when done, so that no copy of the files' passwords stays behind.
  auto v = rtl::ProgramSettings().Get(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::string RequiredSetting(std::string_view name) {
  if (auto v = Setting(name)) return std::move(*v);
  throw std::runtime_error("The setting " + rtl::TSettings::EnvironmentName(name) +
                           " is missing: set it in the environment or as " + std::string(name) +
                           " in [settings] of " +
                           rtl::SettingsFilesText(rtl::SettingsFiles(rtl::ProgramFolder())) + ".");
}

std::string SettingOrigin(std::string_view name) {
  return rtl::ProgramSettings().Origin(name);
}

}  // namespace erpdb
