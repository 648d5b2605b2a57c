// The marker lines of a statement that a lookup, a list screen or a filter filters or orders
// again at run time. The caller's statement is wrapped as an inline view and followed by
//   /* Clausula WHERE */       the current filter lies after it (nothing, or one WHERE line),
//   /* Clausula ORDER BY */    the current ordering after it, to the end,
// so each replaces only its own part of the statement, without parsing the caller's SQL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rtl/Classes.h"

namespace frame {

inline constexpr const char* kClausulaWhere = "/* Clausula WHERE */";
inline constexpr const char* kClausulaOrderBy = "/* Clausula ORDER BY */";
// How an ordering ends where a title click toggles its direction.
inline constexpr const char* kOrdemAsc = " ASC /* ORDER ASC */";
inline constexpr const char* kOrdemDesc = " DESC /* ORDER DESC */";

// Where the comment `marker` stands in `sql` as a comment of the statement: outside text
// literals, quoted names and other comments, so a criterion that holds the marker's text is
// never taken for it. The first such place, or the last; npos when there is none.
std::size_t PosicaoMarcador(std::string_view sql, std::string_view marker, bool ultima = false);
// The index of the last line holding `marker` as PosicaoMarcador finds it, 0 when none does.
int UltimaLinhaMarcador(const rtl::TStringList& sql, const std::string& marker);
// Replaces the filter of a wrapped statement by `whereLine` (one line that begins "WHERE ");
// the ordering stays.
void SubstituiFiltro(rtl::TStringList& sql, const std::string& whereLine);
// Replaces the ordering of a wrapped statement by "ORDER BY " and the field, always ascending.
void SubstituiOrdem(rtl::TStringList& sql, const std::string& fieldName);
// A field name as a double-quoted identifier (an embedded quote doubled): a name the user chose
// reaches the statement as a name, never as SQL.
std::string NomeEntreAspas(const std::string& name);

}  // namespace frame
