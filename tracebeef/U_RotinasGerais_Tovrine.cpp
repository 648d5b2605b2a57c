/*
 * Runs a keyed lookup of one row and a two-way choice of values. BuscaRegistro checks the table,
 * the column list and the key column as Oracle names before joining them into the SQL text. It
 * binds the key value as parameter 1 and copies the first returned row into a new parameter list.
 * EscolheValor picks its result by converting the condition to bool.
 */
#include "U_RotinasGerais_Tovrine.h"

#include <cctype>
#include <string_view>

#include "U_RotinasGerais.h"
#include "db/Params.h"
#include "db/Query.h"
#include "rtl/SysUtils.h"

namespace tracebeef {

namespace {

// A plain Oracle name, or several joined by dots (schema.table, alias.column).
bool IsOracleName(std::string_view s) {
  if (s.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = s.find('.', start);
    const std::string_view part =
        s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
    // Each dot-separated part must be 1 to 30 characters long, start with a letter, and hold only
    // letters, digits, _, $ or #. So "s.t" passes, while "a..b" fails on its empty middle part.
    if (part.empty() || part.size() > 30 || !std::isalpha(static_cast<unsigned char>(part[0])))
      return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#')
        return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

void ExigeNome(bool ok, const char* argumento, const std::string& valor) {
  if (!ok)
    throw rtl::Exception(std::string("BuscaRegistro: ") + argumento + " \"" + valor +
                         "\" não é um nome válido do banco de dados.");
}

bool IsColumnList(const std::string& colunas) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = colunas.find(',', start);
    // Each comma-separated entry is trimmed before it is checked, so "A, B" passes, while "A,,B"
    // and a trailing comma fail.
    if (!IsOracleName(rtl::Trim(
            colunas.substr(start, comma == std::string::npos ? std::string::npos : comma - start))))
      return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

std::unique_ptr<bde::TParams> BuscaRegistro(const std::string& tabela, const std::string& colunas,
                                            const std::string& chave, const std::string& condicao,
                                            const rtl::Variant& valor) {
  ExigeNome(IsOracleName(tabela), "a tabela", tabela);
  ExigeNome(IsColumnList(colunas), "a lista de colunas", colunas);
  ExigeNome(IsOracleName(chave), "a coluna chave", chave);
  auto q =
      frame::NovaQuery({"SELECT " + colunas + " FROM " + tabela + " WHERE " + chave + " = :1"});
  // The parentheses keep an OR inside the condition bound by the key match.
  if (!condicao.empty()) q->SQL().Add("AND (" + condicao + ")");
  q->ParamByName("1")->SetValue(valor);
  q->Open();
  // No matching row gives nullptr, not an empty list.
  if (q->IsEmpty()) return nullptr;
  auto registro = std::make_unique<bde::TParams>();
  for (int i = 0; i < q->FieldCount(); ++i) {
    const bde::TField* f = q->Fields(i);
    bde::TParam* p = registro->CreateParam(f->FieldName());
    p->SetDataType(f->DataType());
    p->SetParamType(bde::ptInputOutput);
    // Each value goes in through its text form, while the field's data type is kept on the
    // parameter.
    p->SetAsString(f->AsString());
  }
  return registro;
}

rtl::Variant EscolheValor(const rtl::Variant& condicao, const rtl::Variant& seVerdadeiro,
                          const rtl::Variant& seFalso) {
  return condicao.ToBool() ? seVerdadeiro : seFalso;
}

}  // namespace tracebeef
