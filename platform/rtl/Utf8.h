// UTF-8 decoding and Unicode case folding shared by the string routines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rtl::utf8 {

// A malformed byte b decodes to kRawByte + b, which Append writes back as the same byte, so that
// case folding leaves text it cannot read unchanged.
inline constexpr char32_t kRawByte = 0x110000;

// Decodes the code point at s[i] and advances i.
char32_t Next(std::string_view s, std::size_t& i);
void Append(std::string& out, char32_t c);

char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

// Three-way comparison of code points after lower-casing: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

// The text in the Windows ANSI code page (1252), as outside libraries take it; a character that
// page lacks, and a malformed byte, become "?".
std::string ToCp1252(std::string_view s);
// The same without any replacement: nothing when a character is missing from the page, when a
// byte is malformed, or at a NUL (a C string would end there).
std::optional<std::string> ToCp1252Exact(std::string_view s);
// Text in the ANSI code page back to UTF-8; the five bytes the page leaves undefined become "?".
std::string FromCp1252(std::string_view s);

}  // namespace rtl::utf8
