// The check of a filter criterion before any statement runs it. A criterion is a condition the
// user may write by hand, but it must stay one condition on the list's own fields: names of the
// list (double-quoted or bare), text, number and date literals, placeholders, comparisons,
// AND, OR, NOT, parentheses, LIKE (with ESCAPE), BETWEEN, IN, IS [NOT] NULL, arithmetic and ||,
// and a few scalar functions. Anything else (another name, a sub-select, a set operator, a
// package or procedure call, a comment, ";") is refused, so no criterion reads another table or
// calls a procedure.
//
// The unit also splits SQL text into its pieces for the routines that look for a keyword at a
// statement's top level (outside parentheses, literals, quoted names and comments).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

namespace frame {

enum class TPecaSql {
  Nome,            // an unquoted identifier or keyword
  NomeEntreAspas,  // "a name" (the text keeps the quotes)
  Texto,           // 'a literal' (the text keeps the quotes)
  Numero,
  Marcador,  // :NAME (the text keeps the colon)
  Operador,  // = <> != < > <= >= + - * / ||
  AbreParentese,
  FechaParentese,
  Virgula,
  Comentario,  // -- to the end of the line, or /* ... */
  Espaco,
  Outro,  // anything else, an unterminated literal included
};

struct TPedacoSql {
  TPecaSql Tipo;
  std::string Texto;
  std::size_t Posicao = 0;  // where it starts in the text
  // An unquoted word, compared without regard to case.
  bool Palavra(std::string_view upper) const;
};

// The pieces of `sql` in order, blanks and comments included, so that they join back to it.
std::vector<TPedacoSql> DivideSql(std::string_view sql);

// The scalar functions a criterion may call, in upper case: none reads a table or has a side
// effect, and each is one the database answers as Oracle does.
std::span<const char* const> FuncoesDoCriterio();

// The contents of a quoted name, its doubled quotes made single.
std::string NomeSemAspas(std::string_view quoted);

// A criterion outside the grammar; the message names the refused part ("Termo não permitido:
// UNION").
class ECriterioInvalido : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const override { return "ECriterioInvalido"; }
};

// Checks `criterio` against the grammar, with `campos` the list's field names as the query
// gives them (a bare name matches the upper-case one, as the database folds it). Returns the
// names of the placeholders it holds, without the colon, in order of first use. An empty
// criterion is valid and holds none. Throws ECriterioInvalido.
std::vector<std::string> VerificaCriterio(const std::string& criterio,
                                          const std::vector<std::string>& campos);

}  // namespace frame
