#include "ErpSettings.h"

#include <stdexcept>

#include "rtl/Installation.h"
#include "rtl/Settings.h"

namespace erpdb {
namespace {

const rtl::TSettings& Settings() {
  static const rtl::TSettings settings = rtl::ProgramSettings();  // the files are read once
  return settings;
}

}  // namespace

std::optional<std::string> Setting(std::string_view name) {
  auto v = Settings().Get(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::string RequiredSetting(std::string_view name) {
  if (auto v = Setting(name)) return *v;
  throw std::runtime_error("The setting " + rtl::TSettings::EnvironmentName(name) +
                           " is missing: set it in the environment or as " + std::string(name) +
                           " in [settings] of " +
                           rtl::SettingsFilesText(rtl::SettingsFiles(rtl::ProgramFolder())) + ".");
}

std::string SettingOrigin(std::string_view name) {
  return Settings().Origin(name);
}

}  // namespace erpdb
