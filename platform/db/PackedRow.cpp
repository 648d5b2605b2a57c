#include "db/PackedRow.h"

#include <cstring>
#include <stdexcept>

namespace bde {
namespace {

using Type = ora::Value::Type;

constexpr std::size_t kHeader = 3;  // offset width, column count

// An integer takes the fewest little-endian bytes that give it back by sign extension.
std::size_t IntegerBytes(std::int64_t v) {
  std::size_t n = 0;
  while (n < 8) {
    const int shift = static_cast<int>(8 * n) - 1;
    const std::int64_t lo = shift < 0 ? 0 : -(std::int64_t{1} << shift);
    const std::int64_t hi = shift < 0 ? 0 : (std::int64_t{1} << shift) - 1;
    if (v >= lo && v <= hi) break;
    ++n;
  }
  return n;
}

std::size_t PayloadBytes(const ora::Value& v) {
  switch (v.type()) {
    case Type::Null:
      return 0;
    case Type::Integer:
      return IntegerBytes(v.asInteger());
    case Type::Real:
      return sizeof(double);
    case Type::Text:
      return v.asText().size();
    case Type::Blob:
      return v.asBlob().size();
  }
  return 0;
}

std::size_t ReadOffset(const unsigned char* p, int width) {
  std::size_t v = 0;
  for (int i = 0; i < width; ++i) v |= static_cast<std::size_t>(p[i]) << (8 * i);
  return v;
}

void WriteOffset(unsigned char* p, int width, std::size_t v) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

CellView CellView::Of(const ora::Value& v) {
  CellView c;
  c.type = v.type();
  switch (c.type) {
    case Type::Null:
      break;
    case Type::Integer:
      c.integer = v.asInteger();
      break;
    case Type::Real:
      c.real = v.asReal();
      break;
    case Type::Text:
      c.bytes = v.asText();
      break;
    case Type::Blob: {
      const ora::Bytes& b = v.asBlob();
      c.bytes = std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
      break;
    }
  }
  return c;
}

ora::Value CellView::ToValue() const {
  switch (type) {
    case Type::Null:
      return {};
    case Type::Integer:
      return ora::Value::integer(integer);
    case Type::Real:
      return ora::Value::real(real);
    case Type::Text:
      return ora::Value::text(std::string(bytes));
    case Type::Blob:
      return ora::Value::blob(ora::Bytes(bytes.begin(), bytes.end()));
  }
  return {};
}

PackedRow::PackedRow(const std::vector<ora::Value>& values) {
  if (values.size() > 0xFFFF) throw std::length_error("a row of more than 65535 columns");
  std::size_t cells = 0;
  for (const ora::Value& v : values) cells += 1 + PayloadBytes(v);
  const int width = cells <= 0xFF ? 1 : cells <= 0xFFFF ? 2 : 4;
  if (cells > 0xFFFFFFFFu) throw std::length_error("a row of more than 4 GB");
  const std::size_t table = kHeader + values.size() * static_cast<std::size_t>(width);
  data_ = std::make_unique_for_overwrite<unsigned char[]>(table + cells);
  unsigned char* p = data_.get();
  p[0] = static_cast<unsigned char>(width);
  p[1] = static_cast<unsigned char>(values.size());
  p[2] = static_cast<unsigned char>(values.size() >> 8);
  unsigned char* cell = p + table;
  std::size_t end = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ora::Value& v = values[i];
    const std::size_t n = PayloadBytes(v);
    *cell++ = static_cast<unsigned char>(v.type());
    switch (v.type()) {
      case Type::Null:
        break;
      case Type::Integer: {
        const auto u = static_cast<std::uint64_t>(v.asInteger());
        for (std::size_t b = 0; b < n; ++b) cell[b] = static_cast<unsigned char>(u >> (8 * b));
        break;
      }
      case Type::Real: {
        const double d = v.asReal();
        std::memcpy(cell, &d, sizeof d);
        break;
      }
      case Type::Text:
        if (n) std::memcpy(cell, v.asText().data(), n);
        break;
      case Type::Blob:
        if (n) std::memcpy(cell, v.asBlob().data(), n);
        break;
    }
    cell += n;
    end += 1 + n;
    WriteOffset(p + kHeader + i * static_cast<std::size_t>(width), width, end);
  }
}

int PackedRow::Count() const {
  return data_ ? data_[1] | (data_[2] << 8) : 0;
}

CellView PackedRow::Cell(int column) const {
  const unsigned char* p = data_.get();
  const int width = p[0];
  const auto col = static_cast<std::size_t>(column);
  const unsigned char* table = p + kHeader;
  const std::size_t start = col == 0 ? 0 : ReadOffset(table + (col - 1) * width, width);
  const std::size_t end = ReadOffset(table + col * width, width);
  const unsigned char* cell = table + static_cast<std::size_t>(Count()) * width + start;
  const std::size_t n = end - start - 1;
  const unsigned char* payload = cell + 1;
  CellView c;
  c.type = static_cast<Type>(*cell);
  switch (c.type) {
    case Type::Null:
      break;
    case Type::Integer: {
      std::uint64_t u = 0;
      for (std::size_t b = 0; b < n; ++b) u |= static_cast<std::uint64_t>(payload[b]) << (8 * b);
      // Sign extension from the top byte kept.
      if (n > 0 && n < 8 && (payload[n - 1] & 0x80)) u |= ~std::uint64_t{0} << (8 * n);
      c.integer = static_cast<std::int64_t>(u);
      break;
    }
    case Type::Real:
      std::memcpy(&c.real, payload, sizeof c.real);
      break;
    case Type::Text:
    case Type::Blob:
      c.bytes = std::string_view(reinterpret_cast<const char*>(payload), n);
      break;
  }
  return c;
}

std::vector<ora::Value> PackedRow::Unpack() const {
  std::vector<ora::Value> out;
  const int n = Count();
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(Value(i));
  return out;
}

}  // namespace bde
