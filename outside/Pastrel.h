// The cipher library for stored mail passwords: short printable strings in, short printable
// strings out. Each call takes a NUL-terminated string of at most 255 bytes and writes one of at
// most 255 bytes (plus the NUL) into `out`.
#pragma once

#include <cstddef>

#define PASTREL_API extern "C" __attribute__((visibility("default")))

enum PastrelResult {
  PASTREL_OK = 0,
  PASTREL_NO_KEY = 1,        // the setting cipher_key is missing or empty
  PASTREL_TOO_LONG = 2,      // the result would not fit 255 characters
  PASTREL_NOT_CIPHER = 3,    // the text was not made by Encrypt with this key, or was altered
  PASTREL_BAD_ARGUMENT = 4,  // a null pointer or an output buffer under 256 bytes
  PASTREL_NO_CIPHER = 5      // the cipher library could not start
};

// Enciphers `plain` with an authenticated cipher under the key from the setting cipher_key.
PASTREL_API int Encrypt(const char* plain, char* out, std::size_t outSize);
// Gives back what Encrypt was given.
PASTREL_API int Decrypt(const char* cipher, char* out, std::size_t outSize);
// A message for a user, in Portuguese, for a result code.
PASTREL_API const char* PastrelMessage(int result);
