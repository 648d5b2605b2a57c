// The deployment settings the ERP database and its programs read (logins, the role password,
// its folder). One place reads them, so erp-host and erp-sql read the same settings the same
// way, and the source of settings changes here only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace erpdb {

// The setting `name` ("DB_USER"): the environment variable VORNA_<name> when it is set, else
// the key `name` of [settings] in the running program's settings files (rtl/Installation.h);
// empty when unset or empty. The files are read once.
std::optional<std::string> Setting(std::string_view name);

// As Setting, but a missing one is an error that names the setting and where it was looked
// for, and never shows a value.
std::string RequiredSetting(std::string_view name);

// Where the setting's value comes from, for a message about a bad value.
std::string SettingOrigin(std::string_view name);

}  // namespace erpdb
