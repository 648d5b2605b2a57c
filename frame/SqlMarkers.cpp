#include "SqlMarkers.h"

#include <algorithm>
#include <vector>

#include "CriterioFiltro.h"

namespace frame {

std::size_t PosicaoMarcador(std::string_view sql, std::string_view marker, bool ultima) {
  // The pieces the lookups read a statement by: a literal or a quoted name is one piece, so
  // the marker's text inside it is no comment of the statement.
  std::size_t found = std::string_view::npos;
  for (const TPedacoSql& p : DivideSql(sql)) {
    if (p.Tipo != TPecaSql::Comentario || p.Texto != marker) continue;
    found = p.Posicao;
    if (!ultima) break;
  }
  return found;
}

int UltimaLinhaMarcador(const rtl::TStringList& sql, const std::string& marker) {
  // Over the whole text, a line break between the lines: a literal may run across them, and a
  // line may hold breaks of its own (a caller's statement added whole).
  std::string text;
  std::vector<std::size_t> inicio;
  for (int i = 0; i < sql.Count(); ++i) {
    inicio.push_back(text.size());
    text += sql.Strings(i) + "\n";
  }
  const std::size_t at = PosicaoMarcador(text, marker, true);
  if (at == std::string::npos) return 0;
  return static_cast<int>(std::upper_bound(inicio.begin(), inicio.end(), at) - inicio.begin()) - 1;
}

void SubstituiFiltro(rtl::TStringList& sql, const std::string& whereLine) {
  const int w = UltimaLinhaMarcador(sql, kClausulaWhere);
  const int o = UltimaLinhaMarcador(sql, kClausulaOrderBy);
  sql.BeginUpdate();
  // The WHERE marker and the old filter go; the ORDER BY marker and the ordering stay.
  for (int i = 0; i < o - w; ++i) sql.Delete(w);
  sql.Insert(w, kClausulaWhere);
  sql.Insert(w + 1, whereLine);
  sql.EndUpdate();
}

void SubstituiOrdem(rtl::TStringList& sql, const std::string& fieldName) {
  const int o = UltimaLinhaMarcador(sql, kClausulaOrderBy);
  sql.BeginUpdate();
  while (sql.Count() > o) sql.Delete(o);
  sql.Add(kClausulaOrderBy);
  sql.Add("ORDER BY " + NomeEntreAspas(fieldName));
  sql.EndUpdate();
}

std::string NomeEntreAspas(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace frame
