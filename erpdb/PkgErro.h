// VORNA.PKG_ERRO: the user's message for a raw database error text; and the client's own
// message for a fault of the session, which no package can give once the session is gone.
#pragma once

#include <string>
#include <string_view>

#include "ErpApi.h"
#include "Ora.h"

namespace erpdb {

// The Portuguese message for the first Oracle error in `raw` (duplicate key, missing parent,
// child rows, text or number too large, required column), naming the table, column or constraint
// where the text has them, or for the data layer's "changed or deleted by another user"; `raw`
// itself for any other text.
std::string MensagemErro(std::string_view raw);

// What became of a save when the session was lost under it (ORA-03113), as far as the data
// layer knows.
enum class Gravacao {
  Desconhecida,   // no save of the data layer's was under way, or it cannot tell
  NaoConfirmada,  // lost before the commit was sent: nothing of the save is on the server
  Incerta,        // lost during the commit: the save may or may not be on the server
};

// The Portuguese message, with the Oracle code, for the first Oracle error in `raw` when it is a
// fault of the session rather than of the data: the server not reached, the login or the role
// refused, the session lost (saying what became of `gravacao`), a statement cancelled by the
// server's time-out. Empty for any other text. It names settings, never their values.
ERPDB_API std::string MensagemSessao(std::string_view raw,
                                     Gravacao gravacao = Gravacao::Desconhecida);

// VORNA.PKG_ERRO.MENSAGEM_ERRO(text).
void RegisterPkgErro(ora::Registry& r);

}  // namespace erpdb
