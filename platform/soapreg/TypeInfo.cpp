/*
 * Provides the type-information helpers: a table of the class library's builtin scalar types,
 * built once and looked up by tag or by name, and walks up a class's parent chain for inheritance
 * tests and the root-first property list. An interface identifier is a SHA-1 digest of a fixed
 * 16-byte name space followed by "unit.name". The digest is cut to 16 bytes with its version and
 * variant bits overwritten, then printed in braces. The builtin entries live in one static vector,
 * so the references and pointers handed out stay valid for the whole run.
 */
#include "TypeInfo.h"

#include <cstdio>
#include <string>

namespace soapreg {
namespace {

struct BuiltinName {
  TScalar Scalar;
  const char* Name;
};
constexpr BuiltinName kBuiltins[] = {
    {TScalar::String, "string"},      {TScalar::WideString, "WideString"},
    {TScalar::Integer, "Integer"},    {TScalar::Int64, "Int64"},
    {TScalar::SmallInt, "SmallInt"},  {TScalar::Byte, "Byte"},
    {TScalar::Boolean, "Boolean"},    {TScalar::Double, "Double"},
    {TScalar::Variant, "Variant"},    {TScalar::DateTime, "TXSDateTime"},
    {TScalar::Decimal, "TXSDecimal"}, {TScalar::XmlDocument, "IXMLDocument"},
};

const std::vector<TTypeInfo>& BuiltinInfos() {
  // The vector is built on first use under C++ static initialization rules and never changed
  // afterwards, so addresses into it stay stable. Each entry gets an empty unit, like the
  // library's other types.
  static const std::vector<TTypeInfo> infos = [] {
    std::vector<TTypeInfo> v;
    for (const BuiltinName& b : kBuiltins) v.emplace_back("", b.Name, TTypeKind::Scalar, b.Scalar);
    return v;
  }();
  return infos;
}

// SHA-1 as RFC 3174 gives it; only the name-based identifiers need it.
std::array<std::uint8_t, 20> Sha1(const std::string& data) {
  std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string m = data;
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  // Padding adds a 0x80 byte, then zeros until the length is 56 mod 64, then the bit length as 8
  // big-endian bytes. A 3-byte input becomes one 64-byte block, while a 56-byte input needs two
  // because 57 bytes already pass 56.
  m.push_back(static_cast<char>(0x80));
  while (m.size() % 64 != 56) m.push_back('\0');
  for (int i = 7; i >= 0; --i) m.push_back(static_cast<char>((bits >> (i * 8)) & 0xFF));
  // The shift counts used are 1, 5 and 30, so the 32 - n shift never reaches 32.
  auto rol = [](std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); };
  for (std::size_t chunk = 0; chunk < m.size(); chunk += 64) {
    std::uint32_t w[80];
    // Each 64-byte block is read as sixteen big-endian 32-bit words.
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j)
        w[i] = (w[i] << 8) | static_cast<std::uint8_t>(m[chunk + i * 4 + j]);
    }
    for (int i = 16; i < 80; ++i) w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      std::uint32_t f, k;
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      const std::uint32_t t = rol(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rol(b, 30);
      b = a;
      a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  std::array<std::uint8_t, 20> out{};
  // The five state words are written out big-endian, word by word.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) out[i * 4 + j] = static_cast<std::uint8_t>(h[i] >> (24 - j * 8));
  return out;
}

// The name space of our interface identifiers (a fixed random identifier of our own).
constexpr std::uint8_t kInterfaceSpace[16] = {0x4e, 0x1b, 0x7d, 0x0a, 0x93, 0x5c, 0x4f, 0x21,
                                              0xb8, 0x66, 0x2d, 0xe0, 0x71, 0x3a, 0xc9, 0x05};

}  // namespace

bool TTypeInfo::InheritsFrom(const TTypeInfo& other) const {
  // The test includes the type itself and compares addresses, so two distinct TTypeInfo objects
  // with the same name never match.
  for (const TTypeInfo* t = this; t != nullptr; t = t->Parent)
    if (t == &other) return true;
  return false;
}

std::vector<const TPropInfo*> TTypeInfo::AllProps() const {
  std::vector<const TTypeInfo*> chain;
  // The chain is collected from this class upward, then walked in reverse so the root's properties
  // come first. For B deriving from A, with A {x} and B {y, z}, the result is x, y, z.
  for (const TTypeInfo* t = this; t != nullptr; t = t->Parent) chain.push_back(t);
  std::vector<const TPropInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropInfo& p : (*it)->Props) out.push_back(&p);
  return out;
}

bool TTypeInfo::IsObject() const {
  return Kind == TTypeKind::Class || Scalar == TScalar::DateTime || Scalar == TScalar::Decimal;
}

const TTypeInfo& Builtin(TScalar s) {
  for (const TTypeInfo& t : BuiltinInfos())
    if (t.Scalar == s) return t;
  // A scalar missing from the table, such as None, gets the first entry rather than an error.
  return BuiltinInfos().front();
}

const TTypeInfo* FindBuiltin(std::string_view name) {
  for (const TTypeInfo& t : BuiltinInfos())
    if (t.Name == name) return &t;
  return nullptr;
}

TGUID InterfaceGUID(std::string_view unit, std::string_view name) {
  // The name-space bytes come first, then the unit, a dot and the name, so the same unit and name
  // always give the same identifier.
  std::string data(reinterpret_cast<const char*>(kInterfaceSpace), sizeof kInterfaceSpace);
  data.append(unit).append(".").append(name);
  const auto digest = Sha1(data);
  TGUID g{};
  // Only the first 16 of the 20 digest bytes are kept.
  for (int i = 0; i < 16; ++i) g[i] = digest[i];
  g[6] = static_cast<std::uint8_t>((g[6] & 0x0F) | 0x50);  // version 5
  g[8] = static_cast<std::uint8_t>((g[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return g;
}

std::string GUIDToString(const TGUID& g) {
  char buf[40];
  // Bytes are printed in array order and in uppercase: 38 characters plus the terminator, which
  // fits the 40-byte buffer.
  std::snprintf(buf, sizeof buf,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g[0],
                g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10], g[11], g[12], g[13],
                g[14], g[15]);
  return buf;
}

}  // namespace soapreg
