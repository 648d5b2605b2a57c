// Plain routines of the shared form library. Those that read the database each run one
// statement on a query of their own on "Data_Base" and free it before returning, so they run in
// the host's session once DBSync has run. None commits or opens a transaction.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "rtl/Variant.h"

namespace bde {
class TQuery;
}
namespace vcl {
class TPicture;
}

namespace frame {

// The database name of every dataset of the plug-in: the data module's Database1, which adopts
// the host's session at DBSync.
inline constexpr const char* kDataBase = "Data_Base";

// A query of its own (no owner) on kDataBase with the statement given line by line: the short
// query of every routine that runs one statement and frees it before returning.
std::unique_ptr<bde::TQuery> NovaQuery(std::initializer_list<std::string> linhas = {});

// The hourglass for the length of a scope (a re-query, a search), the default cursor back also
// on failure.
class TCursorEspera {
 public:
  TCursorEspera();
  ~TCursorEspera();
  TCursorEspera(const TCursorEspera&) = delete;
  TCursorEspera& operator=(const TCursorEspera&) = delete;
};

// The company's name in upper case; "<Todas>" for a code of zero or less; "" when no company has
// that code.
std::string BuscaNomeEmpresa(double empresa);

// The logo of the session's current company, or none (no row, no logo, or data that is not a
// bitmap). The caller owns the result.
std::unique_ptr<vcl::TPicture> LogotipoEmpresa();

// The first column of the first row of "SELECT coluna FROM tabela WHERE chave = :1" (and
// "AND (condicao)" when condicao is not empty), the key bound as its text; Null without a row.
// Table, column, key column and condition are the calling code's, never a user's text.
rtl::Variant BuscaValor(const std::string& tabela, const std::string& coluna,
                        const std::string& chave, const std::string& condicao,
                        const rtl::Variant& valor);

// One switch of VORNA.CONFIG_VORNA; Null when the table has no row.
rtl::Variant BuscaConfiguracao(const std::string& coluna);

// The session's current company as an integer; 0 when none is set.
rtl::Variant EmpresaAtual();

// The next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const std::string& sequencia);

// The database server's clock.
rtl::TDateTime DataHoraServidor();

// True when the current row of the query has a change not yet posted to the cache.
bool RegistroAlterado(bde::TQuery* query);

// Every occurrence of antigo replaced by novo, left to right, never rescanning a replacement.
std::string SubstituiTexto(const std::string& texto, const std::string& antigo,
                           const std::string& novo);

// The host's connection parameters left as "*BDE*" session rows, as name=value lines each
// followed by CR LF; the rows are deleted afterwards.
void ParametrosBDE(std::string& parametros);

}  // namespace frame
