#include "ErpSettings.h"

#include <filesystem>
#include <stdexcept>

#include "rtl/Settings.h"

namespace erpdb {

std::string SettingsFile() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::current_path() : exe.parent_path()) / "vorna.ini").string();
}

std::optional<std::string> Setting(std::string_view name) {
  // Read at each call and wiped when done, so that no copy of the file's passwords stays behind.
  auto v = rtl::TSettings(SettingsFile()).Get(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::string RequiredSetting(std::string_view name) {
  if (auto v = Setting(name)) return std::move(*v);
  throw std::runtime_error("The setting " + rtl::TSettings::EnvironmentName(name) +
                           " is missing: set it in the environment or as " + std::string(name) +
                           " in [settings] of " + SettingsFile() + ".");
}

}  // namespace erpdb
