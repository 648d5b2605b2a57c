// The deployment settings the ERP database reads (logins, the role password, its folder). One
// place reads them, so the source of settings changes here only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace erpdb {

// The setting `name` ("DB_USER"), looked up as VORNA_<name>; empty when unset or empty.
std::optional<std::string> Setting(std::string_view name);

// As Setting, but a missing one is an error that names the setting and never shows a value.
std::string RequiredSetting(std::string_view name);

}  // namespace erpdb
