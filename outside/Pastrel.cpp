#include "Pastrel.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "rtl/Installation.h"

namespace {

constexpr std::size_t kMaxText = 255;
constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// The key is read at each call, so a changed setting takes effect without reloading us; the
// text of the setting is hashed to the cipher's key size. A settings file that cannot be read
// or is open to others gives no key: no exception may leave this C interface.
std::optional<std::vector<unsigned char>> Key() {
  std::optional<std::string> text;
  try {
    text = rtl::ProgramSettings().Get("cipher_key");
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!text || text->empty()) return std::nullopt;
  std::vector<unsigned char> key(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(text->data()),
                     text->size(), nullptr, 0);
  sodium_memzero(text->data(), text->size());
  return key;
}

// `out` has room for kMaxText + 1 bytes (Check saw to it); a longer result is refused, not cut.
int Put(const std::string& result, char* out) {
  if (result.size() > kMaxText) return PASTREL_TOO_LONG;
  std::memcpy(out, result.c_str(), result.size() + 1);
  return PASTREL_OK;
}

int Check(const char* in, char* out, std::size_t outSize) {
  if (in == nullptr || out == nullptr || outSize < kMaxText + 1) return PASTREL_BAD_ARGUMENT;
  if (std::strlen(in) > kMaxText) return PASTREL_TOO_LONG;
  if (sodium_init() < 0) return PASTREL_NO_CIPHER;
  return PASTREL_OK;
}

}  // namespace

int Encrypt(const char* plain, char* out, std::size_t outSize) {
  if (int r = Check(plain, out, outSize)) return r;
  std::optional<std::vector<unsigned char>> key = Key();
  if (!key) return PASTREL_NO_KEY;
  std::size_t len = std::strlen(plain);
  std::vector<unsigned char> box(kNonce + len + kTag);
  randombytes_buf(box.data(), kNonce);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(box.data() + kNonce, &written,
                                             reinterpret_cast<const unsigned char*>(plain), len,
                                             nullptr, 0, nullptr, box.data(), key->data());
  sodium_memzero(key->data(), key->size());
  std::string text(sodium_base64_ENCODED_LEN(box.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64);
  text.resize(std::strlen(text.c_str()));
  return Put(text, out);
}

int Decrypt(const char* cipher, char* out, std::size_t outSize) {
  if (int r = Check(cipher, out, outSize)) return r;
  std::optional<std::vector<unsigned char>> key = Key();
  if (!key) return PASTREL_NO_KEY;
  std::size_t len = std::strlen(cipher);
  if (len == 0) {
    sodium_memzero(key->data(), key->size());
    return PASTREL_NOT_CIPHER;
  }
  std::vector<unsigned char> box(len);
  std::size_t boxLen = 0;
  if (sodium_base642bin(box.data(), box.size(), cipher, len, nullptr, &boxLen, nullptr, kBase64) !=
          0 ||
      boxLen < kNonce + kTag) {
    sodium_memzero(key->data(), key->size());
    return PASTREL_NOT_CIPHER;
  }
  std::string plain(boxLen - kNonce - kTag, '\0');
  unsigned long long plainLen = 0;
  int r = crypto_aead_xchacha20poly1305_ietf_decrypt(
      reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr, box.data() + kNonce,
      boxLen - kNonce, nullptr, 0, box.data(), key->data());
  sodium_memzero(key->data(), key->size());
  if (r != 0) return PASTREL_NOT_CIPHER;
  plain.resize(plainLen);
  int result = Put(plain, out);
  sodium_memzero(plain.data(), plain.size());
  return result;
}

const char* PastrelMessage(int result) {
  switch (result) {
    case PASTREL_OK:
      return "";
    case PASTREL_NO_KEY:
      return "A chave de cifragem não está configurada (configuração cipher_key).";
    case PASTREL_TOO_LONG:
      return "O texto é longo demais para ser cifrado.";
    case PASTREL_NOT_CIPHER:
      return "O texto não é uma senha cifrada válida.";
    case PASTREL_BAD_ARGUMENT:
      return "Chamada inválida da biblioteca de cifragem.";
    default:
      return "A biblioteca de cifragem não pôde ser iniciada.";
  }
}
