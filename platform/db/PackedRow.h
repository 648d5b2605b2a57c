// One row's values in a single block of memory, as a dataset keeps the rows it read: a few
// bytes a cell instead of a full value each. A cell can be read in place (CellView, no copy of
// its text) or as an ora::Value; either gives back exactly what was packed (NULL and '' apart,
// integers to the last bit, doubles bit for bit, texts and blobs of any length).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "oracle/Ora.h"

namespace bde {

// A cell without a copy: the text or the bytes point into the row (or the value) read.
struct CellView {
  ora::Value::Type type = ora::Value::Type::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // Text and Blob

  static CellView Of(const ora::Value& v);
  bool IsNull() const { return type == ora::Value::Type::Null; }
  ora::Value ToValue() const;
};

class PackedRow {
 public:
  PackedRow() = default;
  explicit PackedRow(const std::vector<ora::Value>& values);

  bool Empty() const { return !data_; }  // nothing packed (not even a row of no columns)
  int Count() const;
  CellView Cell(int column) const;  // column in [0, Count())
  ora::Value Value(int column) const { return Cell(column).ToValue(); }
  std::vector<ora::Value> Unpack() const;

 private:
  // [offset width][column count: 2 bytes][end offset of each cell][cells: type byte, payload]
  std::unique_ptr<unsigned char[]> data_;
};

}  // namespace bde
