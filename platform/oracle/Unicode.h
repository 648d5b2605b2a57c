// Case folding over Unicode (Oracle's UPPER('ação') is 'AÇÃO') and character-wise text
// positions: SUBSTR, INSTR, LPAD count characters, not bytes.
#pragma once

#include <string>
#include <string_view>

namespace ora::detail {

std::string utf8Upper(std::string_view s);
std::string utf8Lower(std::string_view s);
// Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no surrogate.
bool utf8Valid(std::string_view s);
size_t utf8Length(std::string_view s);
// Byte offset of the character at index `chars` (0-based); s.size() past the end.
size_t utf8Offset(std::string_view s, size_t chars);

}  // namespace ora::detail
