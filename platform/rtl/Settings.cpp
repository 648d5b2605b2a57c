#include "Settings.h"

#include <cstdlib>
#include <utility>

namespace rtl {

TSettings::TSettings() = default;

TSettings::TSettings(const std::string& iniPath) {
  if (!iniPath.empty()) files_.emplace_back(iniPath);
}

TSettings::TSettings(std::vector<TIniFile> files) : files_(std::move(files)) {}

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
  for (const TIniFile& f : files_)
    if (auto v = f.Find("settings", name)) return v;
  return std::nullopt;
}

std::string TSettings::Origin(std::string_view name) const {
  const std::string env = EnvironmentName(name);
  if (std::getenv(env.c_str())) return env + " in the environment";
  for (const TIniFile& f : files_)
    if (f.ValueExists("settings", name))
      return std::string(name) + " in [settings] of " + f.FileName();
  return {};
}

}  // namespace rtl
