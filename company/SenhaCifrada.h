// The company's two enciphered mail passwords as the record keeps them: the text is converted to
// the ANSI code page for the cipher library and back, and every refusal comes with its reason.
#pragma once

#include <cstddef>
#include <string>

namespace company {

// The cipher library's entries. Tests put others in their place to make a call fail.
struct EntradasPastrel {
  int (*Encrypt)(const char* in, char* out, std::size_t outSize);
  int (*Decrypt)(const char* in, char* out, std::size_t outSize);
};
EntradasPastrel& Pastrel();

struct ResultadoSenha {
  bool ok = false;
  std::string texto;   // the result, in UTF-8, when ok
  std::string motivo;  // why not, in words for the user, when not ok
};

// Enciphers a password typed in UTF-8. An empty password stays empty and the library is not
// called; one with a character outside the code page, or whose cipher would pass 255 characters,
// is refused, never cut.
ResultadoSenha CifraSenha(const std::string& senha);
// The password an enciphered column holds; an empty column gives the empty text without a call.
ResultadoSenha DecifraSenha(const std::string& cifra);

}  // namespace company
