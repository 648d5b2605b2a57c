// What the ERP's C++ packages share: the names of their per-session values. Their arguments
// convert as the engine's PL/SQL does (ora::plsql); the NLS names are the engine's own
// (ora::session).
#pragma once

#include <string>

#include "Ora.h"

namespace erpdb {

// Per-session values (ora::SessionState).
namespace state {
inline constexpr const char* kEmpresa = "PKG_VORNA.EMPRESA";
inline constexpr const char* kNoInsert = "PKG_VORNA.NO_INSERT";
inline constexpr const char* kNoUpdate = "PKG_VORNA.NO_UPDATE";
inline constexpr const char* kNoDelete = "PKG_VORNA.NO_DELETE";
}  // namespace state

// Stores v under name, or forgets the name when v is Null (so it reads back as Null).
void SetOrErase(ora::SessionState& s, const std::string& name, ora::Value v);

}  // namespace erpdb
