// The rows of an open dataset, kept in read order with a stable id each, and the cached
// updates: per row its operation, current values and values as read, and the order in which
// the rows were changed. Values are kept packed (PackedRow). Nothing here touches the database.
#pragma once

#include <memory>
#include <vector>

#include "db/DB.h"
#include "db/PackedRow.h"
#include "oracle/Ora.h"

namespace bde {

class RowCache {
 public:
  struct Row {
    TBookmark id = 0;
    TUpdateStatus status = usUnmodified;
    PackedRow values;
    PackedRow asRead;  // kept while the row is modified or deleted
    const PackedRow& readValues() const { return asRead.Empty() ? values : asRead; }
  };

  void Load(std::vector<PackedRow> rows);
  void Clear();
  // Changes with every change of any row (and at Load and Clear): what was read from a row
  // under an older version may be stale.
  std::uint64_t Version() const { return version_; }

  // The rows the user sees (deleted ones left out), by position.
  int Count() const { return static_cast<int>(live_.size()); }
  Row* At(int i) const {
    return i >= 0 && i < Count() ? live_[static_cast<std::size_t>(i)] : nullptr;
  }
  int IndexOf(const Row* r) const;  // -1 when not shown
  int IndexOf(TBookmark id) const;  // -1 when not shown

  // Pending rows in the order they were changed; a delete counts when it happens.
  const std::vector<Row*>& Pending() const { return log_; }

  // With `cached` the change is marked and kept for the apply; without, it is final.
  Row* Insert(int at, const std::vector<ora::Value>& values,
              bool cached);  // at == Count(): the end
  void Modify(Row* r, const std::vector<ora::Value>& values, bool cached);
  void Remove(Row* r, bool cached);

  void CommitAll();     // every pending change becomes final
  void CancelAll();     // every row back as read
  void Revert(Row* r);  // one row back as read

 private:
  void EraseFromLog(const Row* r);
  void Erase(const Row* r);
  void RebuildLive();

  std::vector<std::unique_ptr<Row>> rows_;  // read order, deleted rows included
  std::vector<Row*> live_;
  std::vector<Row*> log_;
  TBookmark nextId_ = 1;
  std::uint64_t version_ = 0;
};

}  // namespace bde
