// Settings of a plug-in: passwords, keys, addresses. None is built in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "IniFiles.h"

namespace rtl {

// A setting NAME is the environment variable VORNA_<NAME in upper case> when that is set, else
// the key NAME of section [settings] in the INI file, else missing. Values are never logged.
class TSettings {
 public:
  TSettings();                                     // the environment alone
  explicit TSettings(const std::string& iniPath);  // the file is read once, here (see TIniFile)

  std::optional<std::string> Get(std::string_view name) const;
  // "role_password" -> "VORNA_ROLE_PASSWORD"; characters other than letters, digits and "_"
  // become "_".
  static std::string EnvironmentName(std::string_view name);

 private:
  std::optional<TIniFile> ini_;
};

}  // namespace rtl
