// VORNA.PKG_VORNA (the session's company and the user's rights) and VORNA.SET_NLS_PARAMETERS.
#pragma once

#include "Ora.h"

namespace erpdb {

// GET_EMPRESA, SET_EMPRESA(n), get_NO_INSERT, get_NO_UPDATE, get_NO_DELETE, and
// SET_DIREITOS(ins, upd, del), with which the host gives a session the user's rights.
void RegisterPkgVorna(ora::Registry& r);

}  // namespace erpdb
