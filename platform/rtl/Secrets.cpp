#include "Secrets.h"

#include <sodium.h>

namespace rtl {

void WipeSecret(std::string& s) {
  // The capacity covers what an earlier, longer value left behind (and the short-string buffer).
  sodium_memzero(s.data(), s.capacity());
  s.clear();
}

}  // namespace rtl
