// VORNA.PKG_ERRO: the user's message for a raw database error text.
#pragma once

#include <string>
#include <string_view>

#include "Ora.h"

namespace erpdb {

// The Portuguese message for the first Oracle error in `raw` (duplicate key, missing parent,
// child rows, text or number too large, required column), naming the table, column or constraint
// where the text has them, or for the data layer's "changed or deleted by another user"; `raw`
// itself for any other text.
std::string MensagemErro(std::string_view raw);

// VORNA.PKG_ERRO.MENSAGEM_ERRO(text).
void RegisterPkgErro(ora::Registry& r);

}  // namespace erpdb
