#include "db/RowCache.h"

#include <algorithm>

namespace bde {

void RowCache::Load(std::vector<PackedRow> rows) {
  Clear();
  rows_.reserve(rows.size());
  live_.reserve(rows.size());
  for (auto& values : rows) {
    auto r = std::make_unique<Row>();
    r->id = nextId_++;
    r->values = std::move(values);
    live_.push_back(r.get());
    rows_.push_back(std::move(r));
  }
}

void RowCache::Clear() {
  ++version_;
  log_.clear();
  live_.clear();
  rows_.clear();
}

int RowCache::IndexOf(const Row* r) const {
  // The row just appended is the one looked for most often.
  if (!live_.empty() && live_.back() == r) return Count() - 1;
  auto it = std::find(live_.begin(), live_.end(), r);
  return it == live_.end() ? -1 : static_cast<int>(it - live_.begin());
}

int RowCache::IndexOf(TBookmark id) const {
  auto it = std::find_if(live_.begin(), live_.end(), [id](const Row* r) { return r->id == id; });
  return it == live_.end() ? -1 : static_cast<int>(it - live_.begin());
}

RowCache::Row* RowCache::Insert(int at, const std::vector<ora::Value>& values, bool cached) {
  ++version_;
  auto row = std::make_unique<Row>();
  row->id = nextId_++;
  row->status = cached ? usInserted : usUnmodified;
  row->values = PackedRow(values);
  Row* raw = row.get();
  // The shown rows keep the stored order: the new row takes the place of the one it goes
  // before, or the end. Appending stays constant time however many rows there are.
  if (Row* before = At(at)) {
    auto pos = std::find_if(rows_.begin(), rows_.end(),
                            [before](const auto& p) { return p.get() == before; });
    rows_.insert(pos, std::move(row));
    live_.insert(live_.begin() + at, raw);
  } else {
    rows_.push_back(std::move(row));
    live_.push_back(raw);
  }
  if (cached) log_.push_back(raw);
  return raw;
}

void RowCache::Modify(Row* r, const std::vector<ora::Value>& values, bool cached) {
  ++version_;
  PackedRow packed(values);
  if (cached && r->status == usUnmodified) {
    r->asRead = std::move(r->values);
    r->status = usModified;
    log_.push_back(r);
  }
  r->values = std::move(packed);
}

void RowCache::Remove(Row* r, bool cached) {
  ++version_;
  EraseFromLog(r);
  if (!cached || r->status == usInserted) {
    Erase(r);
  } else {
    // Applied after the changes made before it, so a key freed here can be reused later.
    r->status = usDeleted;
    log_.push_back(r);
  }
  RebuildLive();
}

void RowCache::CommitAll() {
  ++version_;
  for (Row* r : log_) {
    if (r->status == usDeleted) continue;
    r->status = usUnmodified;
    r->asRead = PackedRow();
  }
  // Only a delete leaves a row to drop, so a commit of inserts and edits does not walk them all.
  if (std::any_of(log_.begin(), log_.end(), [](const Row* r) { return r->status == usDeleted; }))
    std::erase_if(rows_, [](const auto& r) { return r->status == usDeleted; });
  log_.clear();
}

void RowCache::CancelAll() {
  ++version_;
  for (Row* r : log_) {
    if (r->status == usInserted) continue;
    if (!r->asRead.Empty()) r->values = std::move(r->asRead);
    r->asRead = PackedRow();
    r->status = usUnmodified;
  }
  std::erase_if(rows_, [](const auto& r) { return r->status == usInserted; });
  log_.clear();
  RebuildLive();
}

void RowCache::Revert(Row* r) {
  if (r->status == usUnmodified) return;
  ++version_;
  EraseFromLog(r);
  if (r->status == usInserted) {
    Erase(r);
    RebuildLive();
    return;
  }
  if (!r->asRead.Empty()) r->values = std::move(r->asRead);
  r->asRead = PackedRow();
  if (r->status == usDeleted) {
    r->status = usUnmodified;
    RebuildLive();
  }
  r->status = usUnmodified;
}

void RowCache::EraseFromLog(const Row* r) {
  auto it = std::find(log_.begin(), log_.end(), r);
  if (it != log_.end()) log_.erase(it);
}

void RowCache::Erase(const Row* r) {
  std::erase_if(rows_, [r](const auto& p) { return p.get() == r; });
}

void RowCache::RebuildLive() {
  live_.clear();
  for (const auto& r : rows_) {
    if (r->status != usDeleted) live_.push_back(r.get());
  }
}

}  // namespace bde
