// Password hashes for users and roles: salted, never the clear text, compared in constant time.
#pragma once

#include <string>

namespace ora::detail {

std::string hashPassword(const std::string& password);
bool checkPassword(const std::string& password, const std::string& stored);

}  // namespace ora::detail
