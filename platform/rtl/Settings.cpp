#include "Settings.h"

#include <cstdlib>

namespace rtl {

TSettings::TSettings() = default;

TSettings::TSettings(const std::string& iniPath) {
  if (!iniPath.empty()) ini_.emplace(iniPath);
}

std::string TSettings::EnvironmentName(std::string_view name) {
  std::string env = "VORNA_";
  for (char c : name) {
    if (c >= 'a' && c <= 'z')
      env += static_cast<char>(c - 32);
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
      env += c;
    else
      env += '_';
  }
  return env;
}

std::optional<std::string> TSettings::Get(std::string_view name) const {
  if (const char* v = std::getenv(EnvironmentName(name).c_str())) return std::string(v);
  if (ini_) return ini_->Find("settings", name);
  return std::nullopt;
}

}  // namespace rtl
