// The deployment settings the ERP database and its programs read (logins, the role password,
// its folder). One place reads them, so erp-host and erp-sql read the same settings the same
// way, and the source of settings changes here only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace erpdb {

// The settings file beside the running program ("<its folder>/vorna.ini"), as run.sh writes it
// beside the binaries.
std::string SettingsFile();

// The setting `name` ("DB_USER"): the environment variable VORNA_<name> when it is set, else the
// key `name` of [settings] in SettingsFile(); empty when unset or empty.
std::optional<std::string> Setting(std::string_view name);

// As Setting, but a missing one is an error that names the setting and never shows a value.
std::string RequiredSetting(std::string_view name);

}  // namespace erpdb
