// The routines that Tovrine carries beside the shared ones of U_RotinasGerais: reading one row
// of a table by a key value, and choosing one of two values by a condition.
#pragma once

#include <memory>
#include <string>

#include "rtl/Variant.h"

namespace bde {
class TParams;
}

namespace tracebeef {

// The first row of "SELECT colunas FROM tabela WHERE chave = :1" (and "AND (condicao)" when
// condicao is not empty), the key value bound as it is: one parameter per column, in the order
// of the select list, named as the column comes back, holding its value as text ("" for null).
// Nullptr without a row. Table, column list and key column must be Oracle names (dotted ones
// allowed); otherwise an error names the argument and nothing runs. The condition is the
// calling code's SQL, never a user's text.
std::unique_ptr<bde::TParams> BuscaRegistro(const std::string& tabela, const std::string& colunas,
                                            const std::string& chave, const std::string& condicao,
                                            const rtl::Variant& valor);

// A copy of seVerdadeiro when the condition converts to true, else of seFalso; a condition that
// does not convert (a null among them) raises the variant conversion error.
rtl::Variant EscolheValor(const rtl::Variant& condicao, const rtl::Variant& seVerdadeiro,
                          const rtl::Variant& seFalso);

}  // namespace tracebeef
