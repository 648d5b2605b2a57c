#include "CriterioFiltro.h"

#include <algorithm>
#include <cctype>

#include "rtl/Utf8.h"

namespace frame {

namespace {

bool InicioDeNome(unsigned char c) {
  return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool LetraDeNome(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}
bool Digito(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The scalar functions a criterion may call: none reads a table or has a side effect.
const char* const kFuncoes[] = {"UPPER", "LOWER",   "TRIM",    "SUBSTR",   "NVL",
                                "TRUNC", "TO_CHAR", "TO_DATE", "TO_NUMBER"};
const char* const kComparacoes[] = {"=", "<>", "!=", "<", ">", "<=", ">="};

// Words that begin or join statements: named as soon as they stand anywhere in a criterion.
const char* const kComandos[] = {"SELECT",  "UNION",  "INTERSECT", "MINUS",  "EXCEPT",  "FROM",
                                 "WITH",    "INSERT", "UPDATE",    "DELETE", "MERGE",   "DROP",
                                 "CREATE",  "ALTER",  "GRANT",     "BEGIN",  "DECLARE", "EXEC",
                                 "EXECUTE", "CALL",   "INTO"};
// Deep enough for any condition a person writes, shallow enough for the stack.
constexpr int kProfundidadeMaxima = 64;

// At most 40 characters of the term, cut between characters, never inside one.
std::string Resumo(const std::string& s) {
  std::size_t i = 0;
  for (int n = 0; n < 40 && i < s.size(); ++n) rtl::utf8::Next(s, i);
  return i < s.size() ? s.substr(0, i) + "..." : s;
}

class Verificador {
 public:
  Verificador(const std::string& texto, const std::vector<std::string>& campos) : campos_(campos) {
    for (TPedacoSql& p : DivideSql(texto))
      if (p.Tipo != TPecaSql::Espaco) pecas_.push_back(std::move(p));
    // The first piece that cannot stand in a condition is named, whatever surrounds it.
    for (std::size_t k = 0; k < pecas_.size(); ++k) {
      const TPedacoSql& p = pecas_[k];
      if (p.Tipo == TPecaSql::Outro && p.Texto == "." && k > 0) {
        std::string nome = pecas_[k - 1].Texto + ".";
        if (k + 1 < pecas_.size()) nome += pecas_[k + 1].Texto;
        throw ECriterioInvalido("Termo não permitido: " + Resumo(nome));
      }
      if (p.Tipo == TPecaSql::Comentario || p.Tipo == TPecaSql::Outro) Recusa(p);
      if (p.Tipo == TPecaSql::Nome &&
          std::find(std::begin(kComandos), std::end(kComandos), rtl::UpperCase(p.Texto)) !=
              std::end(kComandos) &&
          std::find(campos_.begin(), campos_.end(), rtl::UpperCase(p.Texto)) == campos_.end())
        Recusa(p);
    }
  }

  std::vector<std::string> Verifica() {
    if (pecas_.empty()) return {};
    Condicao(0);
    if (i_ < pecas_.size()) {
      if (pecas_[i_].Tipo == TPecaSql::FechaParentese)
        throw ECriterioInvalido("Parêntese fechado sem ter sido aberto");
      Recusa(pecas_[i_]);
    }
    return marcadores_;
  }

 private:
  [[noreturn]] static void Recusa(const TPedacoSql& p) {
    throw ECriterioInvalido("Termo não permitido: " + Resumo(p.Texto));
  }
  const TPedacoSql* Atual() const { return i_ < pecas_.size() ? &pecas_[i_] : nullptr; }
  const TPedacoSql& Exige() const {
    if (!Atual()) throw ECriterioInvalido("O critério termina antes de se completar");
    return *Atual();
  }
  bool Eh(TPecaSql tipo, std::size_t adiante = 0) const {
    return i_ + adiante < pecas_.size() && pecas_[i_ + adiante].Tipo == tipo;
  }
  bool EhPalavra(std::string_view w, std::size_t adiante = 0) const {
    return i_ + adiante < pecas_.size() && pecas_[i_ + adiante].Palavra(w);
  }
  bool EhOperador(std::string_view op) const {
    return Eh(TPecaSql::Operador) && pecas_[i_].Texto == op;
  }
  void Espera(TPecaSql tipo) {
    if (!Atual() && tipo == TPecaSql::FechaParentese)
      throw ECriterioInvalido("Parêntese aberto sem fechar");
    const TPedacoSql& p = Exige();
    if (p.Tipo != tipo) {
      if (tipo == TPecaSql::FechaParentese) throw ECriterioInvalido("Parêntese aberto sem fechar");
      Recusa(p);
    }
    ++i_;
  }
  void EsperaPalavra(std::string_view w) {
    if (!EhPalavra(w)) Recusa(Exige());
    ++i_;
  }
  void Desce(int nivel) const {
    if (nivel > kProfundidadeMaxima)
      throw ECriterioInvalido("O critério tem parênteses ou termos aninhados demais");
  }

  // OR of ANDs of (NOT) predicates.
  void Condicao(int nivel) {
    Desce(nivel);
    E(nivel);
    while (EhPalavra("OR")) {
      ++i_;
      E(nivel);
    }
  }
  void E(int nivel) {
    Nao(nivel);
    while (EhPalavra("AND")) {
      ++i_;
      Nao(nivel);
    }
  }
  void Nao(int nivel) {
    Desce(nivel);
    if (EhPalavra("NOT")) {
      ++i_;
      Nao(nivel + 1);
      return;
    }
    Predicado(nivel);
  }

  void Predicado(int nivel) {
    Expressao(nivel);
    if (Eh(TPecaSql::Operador) && std::find(std::begin(kComparacoes), std::end(kComparacoes),
                                            pecas_[i_].Texto) != std::end(kComparacoes)) {
      ++i_;
      Expressao(nivel);
      return;
    }
    if (EhPalavra("IS")) {
      ++i_;
      if (EhPalavra("NOT")) ++i_;
      EsperaPalavra("NULL");
      return;
    }
    const bool nao = EhPalavra("NOT");
    if (nao && !(EhPalavra("LIKE", 1) || EhPalavra("BETWEEN", 1) || EhPalavra("IN", 1))) return;
    if (nao) ++i_;
    if (EhPalavra("LIKE")) {
      ++i_;
      Expressao(nivel);
      if (EhPalavra("ESCAPE")) {
        ++i_;
        Expressao(nivel);
      }
    } else if (EhPalavra("BETWEEN")) {
      ++i_;
      Expressao(nivel);
      EsperaPalavra("AND");
      Expressao(nivel);
    } else if (EhPalavra("IN")) {
      ++i_;
      Espera(TPecaSql::AbreParentese);
      ItemDaLista();
      while (Eh(TPecaSql::Virgula)) {
        ++i_;
        ItemDaLista();
      }
      Espera(TPecaSql::FechaParentese);
    }
  }

  // IN takes literals and placeholders only, never a query.
  void ItemDaLista() {
    if (EhOperador("-") || EhOperador("+")) ++i_;
    const TPedacoSql& p = Exige();
    if (p.Tipo == TPecaSql::Texto || p.Tipo == TPecaSql::Numero || p.Palavra("NULL")) {
      ++i_;
    } else if (p.Tipo == TPecaSql::Marcador) {
      Marcador(p);
      ++i_;
    } else if (p.Palavra("DATE") && Eh(TPecaSql::Texto, 1)) {
      i_ += 2;
    } else {
      Recusa(p);
    }
  }

  void Expressao(int nivel) {
    Termo(nivel);
    while (EhOperador("+") || EhOperador("-") || EhOperador("||")) {
      ++i_;
      Termo(nivel);
    }
  }
  void Termo(int nivel) {
    Unario(nivel);
    while (EhOperador("*") || EhOperador("/")) {
      ++i_;
      Unario(nivel);
    }
  }
  void Unario(int nivel) {
    Desce(nivel);
    if (EhOperador("-") || EhOperador("+")) {
      ++i_;
      Unario(nivel + 1);
      return;
    }
    Primario(nivel);
  }

  void Primario(int nivel) {
    const TPedacoSql& p = Exige();
    switch (p.Tipo) {
      case TPecaSql::Texto:
      case TPecaSql::Numero:
        ++i_;
        return;
      case TPecaSql::Marcador:
        Marcador(p);
        ++i_;
        return;
      case TPecaSql::NomeEntreAspas:
        Campo(NomeSemAspas(p.Texto), p);
        return;
      case TPecaSql::AbreParentese:
        ++i_;
        Condicao(nivel + 1);
        Espera(TPecaSql::FechaParentese);
        return;
      case TPecaSql::Nome:
        break;
      default:
        Recusa(p);
    }
    if (p.Palavra("NULL")) {
      ++i_;
      return;
    }
    if (p.Palavra("DATE") && Eh(TPecaSql::Texto, 1)) {
      i_ += 2;
      return;
    }
    if (Eh(TPecaSql::AbreParentese, 1)) {
      const std::string nome = rtl::UpperCase(p.Texto);
      if (std::find(std::begin(kFuncoes), std::end(kFuncoes), nome) == std::end(kFuncoes))
        Recusa(p);
      i_ += 2;
      if (Eh(TPecaSql::FechaParentese)) Recusa(pecas_[i_]);
      Expressao(nivel + 1);
      while (Eh(TPecaSql::Virgula)) {
        ++i_;
        Expressao(nivel + 1);
      }
      Espera(TPecaSql::FechaParentese);
      return;
    }
    // Unquoted, the database folds the name to upper case.
    Campo(rtl::UpperCase(p.Texto), p);
  }

  void Campo(const std::string& nome, const TPedacoSql& p) {
    if (std::find(campos_.begin(), campos_.end(), nome) == campos_.end()) Recusa(p);
    ++i_;
    // A name followed by a dot or a parenthesis is a qualified name or a call, not a field.
    if (Eh(TPecaSql::AbreParentese)) Recusa(p);
  }

  void Marcador(const TPedacoSql& p) {
    const std::string nome = p.Texto.substr(1);
    for (const std::string& m : marcadores_)
      if (rtl::SameText(m, nome)) return;
    marcadores_.push_back(nome);
  }

  const std::vector<std::string>& campos_;
  std::vector<TPedacoSql> pecas_;
  std::size_t i_ = 0;
  std::vector<std::string> marcadores_;
};

}  // namespace

bool TPedacoSql::Palavra(std::string_view upper) const {
  if (Tipo != TPecaSql::Nome || Texto.size() != upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(Texto[i])) != static_cast<unsigned char>(upper[i]))
      return false;
  return true;
}

std::vector<TPedacoSql> DivideSql(std::string_view s) {
  std::vector<TPedacoSql> out;
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto push = [&](TPecaSql t, std::size_t from) {
    out.push_back({t, std::string(s.substr(from, i - from)), from});
  };
  // A literal or a quoted name runs to its closing mark; a doubled mark stands for itself.
  auto fechado = [&](char mark) {
    for (++i; i < n; ++i) {
      if (s[i] != mark) continue;
      if (i + 1 < n && s[i + 1] == mark) {
        ++i;
        continue;
      }
      ++i;
      return true;
    }
    return false;
  };
  while (i < n) {
    const std::size_t from = i;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const char next = i + 1 < n ? s[i + 1] : '\0';
    if (std::isspace(c)) {
      while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      push(TPecaSql::Espaco, from);
    } else if (c == '-' && next == '-') {
      while (i < n && s[i] != '\n') ++i;
      push(TPecaSql::Comentario, from);
    } else if (c == '/' && next == '*') {
      const std::size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? n : e + 2;
      push(e == std::string_view::npos ? TPecaSql::Outro : TPecaSql::Comentario, from);
    } else if (c == '\'' || c == '"') {
      const bool ok = fechado(static_cast<char>(c));
      push(!ok ? TPecaSql::Outro : c == '\'' ? TPecaSql::Texto : TPecaSql::NomeEntreAspas, from);
    } else if (Digito(static_cast<char>(c)) || (c == '.' && Digito(next))) {
      while (i < n && Digito(s[i])) ++i;
      if (i < n && s[i] == '.') {
        ++i;
        while (i < n && Digito(s[i])) ++i;
      }
      if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && Digito(s[j])) {
          i = j;
          while (i < n && Digito(s[i])) ++i;
        }
      }
      push(TPecaSql::Numero, from);
    } else if (InicioDeNome(c)) {
      while (i < n && LetraDeNome(static_cast<unsigned char>(s[i]))) ++i;
      push(TPecaSql::Nome, from);
    } else if (c == ':' && (LetraDeNome(static_cast<unsigned char>(next)))) {
      ++i;
      while (i < n && LetraDeNome(static_cast<unsigned char>(s[i]))) ++i;
      push(TPecaSql::Marcador, from);
    } else if (c == '(' || c == ')' || c == ',') {
      ++i;
      push(c == '('   ? TPecaSql::AbreParentese
           : c == ')' ? TPecaSql::FechaParentese
                      : TPecaSql::Virgula,
           from);
    } else {
      const std::string_view two = s.substr(i, 2);
      if (two == "<>" || two == "!=" || two == "<=" || two == ">=" || two == "||") {
        i += 2;
        push(TPecaSql::Operador, from);
      } else if (std::string_view("=<>+-*/").find(static_cast<char>(c)) != std::string_view::npos) {
        ++i;
        push(TPecaSql::Operador, from);
      } else {
        ++i;
        // A character of several bytes stays whole in a message.
        while (i < n && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        push(TPecaSql::Outro, from);
      }
    }
  }
  return out;
}

std::span<const char* const> FuncoesDoCriterio() {
  return kFuncoes;
}

std::string NomeSemAspas(std::string_view quoted) {
  std::string out;
  if (quoted.size() < 2) return out;
  const char mark = quoted.front();
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    out += quoted[i];
    if (quoted[i] == mark && i + 2 < quoted.size() && quoted[i + 1] == mark) ++i;
  }
  return out;
}

std::vector<std::string> VerificaCriterio(const std::string& criterio,
                                          const std::vector<std::string>& campos) {
  return Verificador(criterio, campos).Verifica();
}

}  // namespace frame
