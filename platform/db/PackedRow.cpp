/*
 * Packs a row's values into one block and reads single cells back from it. RowPacker gathers cells
 * in a growing buffer and records where each cell ends. Finish puts a header and an offset table,
 * sized to the data, in front of the cells, hands the block to a PackedRow, and resets the packer
 * for the next row while keeping its buffer. PackedRow::Cell locates a cell from the previous
 * cell's end offset and its own, decodes the type byte and payload, and returns a view into the
 * block.
 */
#include "db/PackedRow.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace bde {
namespace {

using Type = ora::Value::Type;

// Byte 0 holds the offset width (1, 2 or 4); bytes 1 and 2 hold the column count, low byte first.
constexpr std::size_t kHeader = 3;  // offset width, column count

// An integer takes the fewest little-endian bytes that give it back by sign extension; zero
// takes none.
std::size_t IntegerBytes(std::int64_t v) {
  if (v == 0) return 0;
  const auto magnitude = static_cast<std::uint64_t>(v ^ (v >> 63));
  const auto bits = static_cast<std::size_t>(64 - std::countl_zero(magnitude)) + 1;  // and a sign
  // Examples: 127 is 7 bits plus a sign bit, so 1 byte; 128 needs 9 bits, so 2 bytes; -128 folds
  // to 127, so 1 byte; -1 folds to 0 and takes 1 byte, 0xFF; INT64_MIN takes 8 bytes.
  return (bits + 7) / 8;
}

std::size_t ReadOffset(const unsigned char* p, int width) {
  switch (width) {
    case 1:
      return p[0];
    case 2:
      return p[0] | static_cast<std::size_t>(p[1]) << 8;
    // Width 4 is the only other width Finish ever writes.
    default:
      return p[0] | static_cast<std::size_t>(p[1]) << 8 | static_cast<std::size_t>(p[2]) << 16 |
             static_cast<std::size_t>(p[3]) << 24;
  }
}

void WriteOffset(unsigned char* p, int width, std::size_t v) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

unsigned char* RowPacker::Room(std::size_t n) {
  if (size_ + n > capacity_) {
    // Growth at least doubles, with 256 spare bytes, so a row of many small cells is copied
    // rarely.
    const std::size_t grown = std::max(2 * capacity_, size_ + n + 256);
    auto bigger = std::make_unique_for_overwrite<unsigned char[]>(grown);
    if (size_) std::memcpy(bigger.get(), cells_.get(), size_);
    cells_ = std::move(bigger);
    capacity_ = grown;
  }
  // The returned pointer holds only until the next call, which may move the buffer.
  unsigned char* at = cells_.get() + size_;
  size_ += n;
  return at;
}

void RowPacker::Add(const ora::ValueView& c) {
  switch (c.type) {
    // A null is only its type byte. An empty text or blob is also one byte but keeps its own type,
    // so NULL and '' stay apart.
    case Type::Null:
      *Room(1) = static_cast<unsigned char>(c.type);
      break;
    case Type::Integer: {
      const std::size_t n = IntegerBytes(c.integer);
      unsigned char* p = Room(1 + n);
      *p++ = static_cast<unsigned char>(c.type);
      const auto u = static_cast<std::uint64_t>(c.integer);
      // Only the n low bytes are stored, little-endian; Cell restores the high bytes by sign
      // extension.
      for (std::size_t b = 0; b < n; ++b) p[b] = static_cast<unsigned char>(u >> (8 * b));
      break;
    }
    case Type::Real: {
      unsigned char* p = Room(1 + sizeof(double));
      *p = static_cast<unsigned char>(c.type);
      // memcpy keeps the double bit for bit, including negative zero and NaN payloads.
      std::memcpy(p + 1, &c.real, sizeof(double));
      break;
    }
    case Type::Text:
    case Type::Blob: {
      unsigned char* p = Room(1 + c.bytes.size());
      *p = static_cast<unsigned char>(c.type);
      if (!c.bytes.empty()) std::memcpy(p + 1, c.bytes.data(), c.bytes.size());
      break;
    }
  }
  // This is the end offset of the cell just added, which is also where the next cell starts.
  ends_.push_back(size_);
}

PackedRow RowPacker::Finish() {
  const std::size_t columns = ends_.size(), size = size_;
  if (columns > 0xFFFF) throw std::length_error("a row of more than 65535 columns");
  if (size > 0xFFFFFFFFu) throw std::length_error("a row of more than 4 GB");
  // The width only has to hold the largest end offset, which is the total size. For example, 200
  // bytes of cells use 1-byte offsets and 300 bytes use 2.
  const int width = size <= 0xFF ? 1 : size <= 0xFFFF ? 2 : 4;
  const std::size_t table = kHeader + columns * static_cast<std::size_t>(width);
  PackedRow row;
  // Example: cells Null and Integer 5 make 3 bytes of cells with ends {1, 3} and width 1, so the
  // block is 3 + 2 + 3 = 8 bytes.
  row.data_ = std::make_unique_for_overwrite<unsigned char[]>(table + size);
  unsigned char* p = row.data_.get();
  p[0] = static_cast<unsigned char>(width);
  p[1] = static_cast<unsigned char>(columns);
  p[2] = static_cast<unsigned char>(columns >> 8);
  for (std::size_t i = 0; i < columns; ++i)
    WriteOffset(p + kHeader + i * static_cast<std::size_t>(width), width, ends_[i]);
  if (size) std::memcpy(p + table, cells_.get(), size);
  // The count is reset, but cells_ and its capacity are kept for the next row.
  size_ = 0;
  ends_.clear();
  return row;
}

PackedRow::PackedRow(const std::vector<ora::Value>& values) {
  RowPacker packer;
  for (const ora::Value& v : values) packer.Add(ora::ValueView::of(v));
  *this = packer.Finish();
}

int PackedRow::Count() const {
  // A default-constructed row has no block and counts 0 columns.
  return data_ ? data_[1] | (data_[2] << 8) : 0;
}

ora::ValueView PackedRow::Cell(int column) const {
  const unsigned char* p = data_.get();
  const int width = p[0];
  const auto col = static_cast<std::size_t>(column);
  const unsigned char* table = p + kHeader;
  // Offsets count from the first cell, just past the table.
  const std::size_t start = col == 0 ? 0 : ReadOffset(table + (col - 1) * width, width);
  const std::size_t end = ReadOffset(table + col * width, width);
  const std::size_t columns = p[1] | static_cast<std::size_t>(p[2]) << 8;
  const unsigned char* cell = table + columns * width + start;
  // This is the payload length without the type byte; a zero integer has n of 0 and decodes to 0.
  const std::size_t n = end - start - 1;
  const unsigned char* payload = cell + 1;
  ora::ValueView c;
  c.type = static_cast<Type>(*cell);
  switch (c.type) {
    case Type::Null:
      break;
    case Type::Integer: {
      std::uint64_t u = 0;
      // Example: -1 was stored as the single byte 0xFF. Here n is 1 and the top bit is set, so the
      // upper 56 bits are filled in and -1 comes back. At n of 8 the value is already complete.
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
      // The view points into this row's block and lives only as long as the block does.
      c.bytes = std::string_view(reinterpret_cast<const char*>(payload), n);
      break;
  }
  return c;
}

std::vector<ora::Value> PackedRow::Unpack() const {
  std::vector<ora::Value> out;
  const int n = Count();
  out.reserve(static_cast<std::size_t>(n));
  // Each cell is copied out through Value, which turns the view into an owning ora::Value.
  for (int i = 0; i < n; ++i) out.push_back(Value(i));
  return out;
}

}  // namespace bde
