// The schema and demo scripts, built into the library from erpdb/schema and erpdb/demo, so a
// database can be created from any folder.
#pragma once

#include <span>
#include <string_view>

namespace erpdb {

struct ScriptText {
  std::string_view name;  // "schema/vorna_fis.sql"
  std::string_view text;
};

// Every embedded script; the file is generated at build time by EmbedScripts.cmake.
std::span<const ScriptText> EmbeddedScripts();

// The script of that name, or nullptr.
const ScriptText* FindScript(std::string_view name);

}  // namespace erpdb
