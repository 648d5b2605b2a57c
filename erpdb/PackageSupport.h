// What the ERP's C++ packages share: the names of their per-session values and the conversion
// of their arguments.
#pragma once

#include <span>
#include <string>

#include "Ora.h"

namespace erpdb {

// Per-session values (ora::SessionState). The NLS names are the ones the engine converts by.
namespace state {
inline constexpr const char* kEmpresa = "PKG_VORNA.EMPRESA";
inline constexpr const char* kNoInsert = "PKG_VORNA.NO_INSERT";
inline constexpr const char* kNoUpdate = "PKG_VORNA.NO_UPDATE";
inline constexpr const char* kNoDelete = "PKG_VORNA.NO_DELETE";
inline constexpr const char* kNlsNumericCharacters = "NLS_NUMERIC_CHARACTERS";
inline constexpr const char* kNlsDateFormat = "NLS_DATE_FORMAT";
inline constexpr const char* kNlsLanguage = "NLS_LANGUAGE";
}  // namespace state

// Argument i as a number as PL/SQL would take it: Null stays Null, a whole number becomes an
// Integer, a text converts by the session's decimal separator (ORA-06502 when it is no number).
ora::Value NumberArg(ora::Connection& c, std::span<const ora::Value> args, std::size_t i);

// Argument i as text: Null gives "", numbers their plain text.
std::string TextArg(std::span<const ora::Value> args, std::size_t i);

// Stores v under name, or forgets the name when v is Null (so it reads back as Null).
void SetOrErase(ora::SessionState& s, const std::string& name, ora::Value v);

}  // namespace erpdb
