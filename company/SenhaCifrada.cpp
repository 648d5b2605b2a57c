#include "SenhaCifrada.h"

#include <cctype>
#include <optional>

#include "Pastrel.h"
#include "rtl/Utf8.h"

namespace company {
namespace {

constexpr std::size_t kMaxTexto = 255;

// The library's message as the tail of a sentence: "o texto é longo demais ...", no final stop.
std::string Motivo(int resultado) {
  std::string m = PastrelMessage(resultado);
  if (!m.empty() && m.back() == '.') m.pop_back();
  if (!m.empty()) m[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(m[0])));
  return m;
}

ResultadoSenha Chama(int (*entrada)(const char*, char*, std::size_t), const std::string& texto) {
  ResultadoSenha r;
  if (texto.empty()) {
    r.ok = true;
    return r;
  }
  std::optional<std::string> ansi = rtl::utf8::ToCp1252Exact(texto);
  if (!ansi) {
    r.motivo = "ela contém um caractere que não pode ser cifrado";
    return r;
  }
  if (ansi->size() > kMaxTexto) {
    r.motivo = "ela tem mais de 255 caracteres";
    return r;
  }
  char saida[kMaxTexto + 1] = {};
  const int codigo = entrada(ansi->c_str(), saida, sizeof saida);
  if (codigo != PASTREL_OK) {
    r.motivo = Motivo(codigo);
    return r;
  }
  r.ok = true;
  r.texto = rtl::utf8::FromCp1252(saida);
  return r;
}

}  // namespace

EntradasPastrel& Pastrel() {
  static EntradasPastrel entradas{&::Encrypt, &::Decrypt};
  return entradas;
}

ResultadoSenha CifraSenha(const std::string& senha) {
  return Chama(Pastrel().Encrypt, senha);
}

ResultadoSenha DecifraSenha(const std::string& cifra) {
  return Chama(Pastrel().Decrypt, cifra);
}

}  // namespace company
