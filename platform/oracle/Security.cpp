#include "Security.h"

#include <sodium.h>

#include <stdexcept>

#include "Ora.h"

namespace ora::detail {

namespace {

void ensureSodium() {
  static const int ok = sodium_init();
  if (ok < 0) throw OraError(28000, "the password library cannot start");
}

std::string hex(const unsigned char* p, size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), p, n);
  out.pop_back();
  return out;
}

// "gh1$<salt>$<hash>": BLAKE2b keyed with a random salt.
std::string hashWithSalt(const std::string& pw, const unsigned char* salt) {
  unsigned char h[32];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(pw.data()), pw.size(),
                     salt, 16);
  return "gh1$" + hex(salt, 16) + "$" + hex(h, sizeof h);
}

}  // namespace

std::string hashPassword(const std::string& password) {
  ensureSodium();
  unsigned char salt[16];
  randombytes_buf(salt, sizeof salt);
  return hashWithSalt(password, salt);
}

bool checkPassword(const std::string& password, const std::string& stored) {
  ensureSodium();
  if (stored.size() != 4 + 32 + 1 + 64 || stored.rfind("gh1$", 0) != 0) return false;
  unsigned char salt[16];
  size_t len = 0;
  if (sodium_hex2bin(salt, sizeof salt, stored.data() + 4, 32, nullptr, &len, nullptr) != 0 ||
      len != 16)
    return false;
  std::string again = hashWithSalt(password, salt);
  return sodium_memcmp(again.data(), stored.data(), stored.size()) == 0;
}

}  // namespace ora::detail
