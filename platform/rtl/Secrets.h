// Passwords and keys in the process's memory are wiped once used.
#pragma once

#include <string>

namespace rtl {

// Overwrites the whole buffer of `s`, its spare room too, and leaves it empty.
void WipeSecret(std::string& s);

}  // namespace rtl
