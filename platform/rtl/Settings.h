// Settings of a plug-in: passwords, keys, addresses. None is built in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IniFiles.h"

namespace rtl {

// A setting NAME is the environment variable VORNA_<NAME in upper case> when that is set, else
// the key NAME of section [settings] in the first INI file that has it, else missing. Values
// are never logged.
class TSettings {
 public:
  TSettings();                                      // the environment alone
  explicit TSettings(const std::string& iniPath);   // the file is read once, here (see TIniFile)
  explicit TSettings(std::vector<TIniFile> files);  // read in this order

  std::optional<std::string> Get(std::string_view name) const;
  // Where Get finds the setting, for a message about its value: "VORNA_DB_USER in the
  // environment", "DB_USER in [settings] of FILE"; empty when it is missing.
  std::string Origin(std::string_view name) const;
  // "role_password" -> "VORNA_ROLE_PASSWORD"; characters other than letters, digits and "_"
  // become "_".
  static std::string EnvironmentName(std::string_view name);

 private:
  std::vector<TIniFile> files_;
};

}  // namespace rtl
