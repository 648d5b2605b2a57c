// One row's values in a single block of memory, as a dataset keeps the rows it read: a few
// bytes a cell instead of a full value each. A cell can be read in place (a view, no copy of
// its text) or as an ora::Value; either gives back exactly what was packed (NULL and '' apart,
// integers to the last bit, doubles bit for bit, texts and blobs of any length).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "oracle/Ora.h"

namespace bde {

class PackedRow {
 public:
  PackedRow() = default;
  explicit PackedRow(const std::vector<ora::Value>& values);

  bool Empty() const { return !data_; }  // nothing packed (not even a row of no columns)
  int Count() const;
  ora::ValueView Cell(int column) const;  // column in [0, Count()); points into the row
  ora::Value Value(int column) const { return Cell(column).toValue(); }
  std::vector<ora::Value> Unpack() const;

 private:
  friend class RowPacker;
  // [offset width][column count: 2 bytes][end offset of each cell][cells: type byte, payload]
  std::unique_ptr<unsigned char[]> data_;
};

// Packs rows one cell at a time, reusing its buffers from row to row.
class RowPacker {
 public:
  void Add(const ora::ValueView& cell);
  PackedRow Finish();  // the cells added since the last Finish, as one row

 private:
  unsigned char* Room(std::size_t n);  // n more bytes at the end of the cells

  std::unique_ptr<unsigned char[]> cells_;
  std::size_t size_ = 0, capacity_ = 0;
  std::vector<std::size_t> ends_;
};

}  // namespace bde
