#include "SqlMarkers.h"

namespace frame {

int UltimaLinhaMarcador(const rtl::TStringList& sql, const std::string& marker) {
  int found = 0;
  for (int i = 0; i < sql.Count(); ++i)
    if (sql.Strings(i).find(marker) != std::string::npos) found = i;
  return found;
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
