#include "db/DataSet.h"

#include <algorithm>
#include <unordered_map>

#include "db/DBError.h"
#include "db/DataSource.h"
#include "rtl/SysUtils.h"

namespace bde {
namespace {

const ora::Value kNull;

bool IsEditState(TDataSetState s) {
  return s == dsEdit || s == dsInsert;
}

std::size_t CharCount(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TDataSet::TDataSet(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TDataSet::~TDataSet() {
  std::vector<TDataSource*> sources = sources_;
  for (TDataSource* s : sources) s->DataSetGone();
}

// ---------------------------------------------------------------------------------------------
// Opening

void TDataSet::Open() {
  if (Active()) return;
  Fire(BeforeOpen);
  try {
    InternalOpen();
  } catch (...) {
    fields_.clear();
    fieldIndex_.clear();
    blobFields_.clear();
    rows_.Clear();
    throw;
  }
  cur_ = 0;
  bof_ = true;
  eof_ = rows_.Count() == 0;
  SetState(dsBrowse);
  DataEvent(deLayoutChange);
  Fire(AfterOpen);
  if (rows_.Count() > 0) Fire(AfterScroll);
}

void TDataSet::Close() {
  if (!Active()) return;
  Fire(BeforeClose);
  buffer_.clear();
  modified_ = false;
  // Links drop their fields on the state change, before the fields go.
  SetState(dsInactive);
  InternalClose();
  rows_.Clear();
  blobFields_.clear();
  fieldIndex_.clear();
  fields_.clear();
  cur_ = 0;
  bof_ = eof_ = true;
  DataEvent(deLayoutChange);
  Fire(AfterClose);
}

void TDataSet::LoadRows(const std::vector<ora::ColumnDesc>& columns, std::vector<PackedRow> rows) {
  ++layoutVersion_;
  fields_.clear();
  fieldIndex_.clear();
  blobFields_.clear();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ora::ColumnDesc& c = columns[i];
    ora::Kind kind = c.kind;
    if (kind == ora::Kind::Unknown) {
      // An expression: its values say what it is.
      kind = ora::Kind::Varchar;
      for (const auto& r : rows) {
        ora::Value::Type t = r.Cell(static_cast<int>(i)).type;
        if (t == ora::Value::Type::Null) continue;
        if (t == ora::Value::Type::Integer || t == ora::Value::Type::Real) kind = ora::Kind::Number;
        if (t == ora::Value::Type::Blob) kind = ora::Kind::Blob;
        break;
      }
    }
    std::unique_ptr<TField> f;
    switch (kind) {
      case ora::Kind::Number:
        f = std::make_unique<TFloatField>(this);
        break;
      case ora::Kind::Date:
        f = std::make_unique<TDateTimeField>(this);
        break;
      case ora::Kind::Blob:
        f = std::make_unique<TBlobField>(this);
        break;
      case ora::Kind::Clob:
        f = std::make_unique<TMemoField>(this);
        break;
      default: {
        f = std::make_unique<TStringField>(this);
        int size = kind == ora::Kind::RowId ? 18 : c.size;
        if (size <= 0) {
          std::size_t longest = 1;
          for (const auto& r : rows) {
            const ora::ValueView cell = r.Cell(static_cast<int>(i));
            if (cell.type == ora::Value::Type::Text)
              longest = std::max(longest, CharCount(cell.bytes));
          }
          size = static_cast<int>(longest);
        }
        f->SetSize(size);
      }
    }
    std::string name = c.name;
    for (int n = 1; fieldIndex_.count(rtl::UpperCase(name)); ++n)
      name = c.name + "_" + std::to_string(n);
    fieldIndex_.emplace(rtl::UpperCase(name), static_cast<int>(i));
    f->SetFieldName(std::move(name));
    f->index_ = static_cast<int>(i);
    if (f->InheritsFrom("TBlobField")) blobFields_.push_back(static_cast<TBlobField*>(f.get()));
    fields_.push_back(std::move(f));
  }
  rows_.Load(std::move(rows));
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll);
  int from = cur_;
  cur_ = 0;
  bof_ = true;
  eof_ = rows_.Count() == 0;
  ClearBlobFlags();
  DataEvent(deDataSetScroll, cur_ - from);
  Fire(AfterScroll);
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll);
  int from = cur_;
  cur_ = std::max(rows_.Count() - 1, 0);
  eof_ = true;
  bof_ = rows_.Count() == 0;
  ClearBlobFlags();
  DataEvent(deDataSetScroll, cur_ - from);
  Fire(AfterScroll);
}

void TDataSet::Next() {
  MoveBy(1);
}

void TDataSet::Prior() {
  MoveBy(-1);
}

int TDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll);
  int moved = 0;
  if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
    bof_ = eof_ = false;
    int n = rows_.Count();
    long target = static_cast<long>(cur_) + distance;
    if (target >= n) {
      target = n - 1;
      eof_ = true;
    }
    if (target < 0) {
      target = 0;
      bof_ = true;
    }
    if (n == 0) {
      target = 0;
      bof_ = eof_ = true;
    }
    moved = static_cast<int>(target) - cur_;
    cur_ = static_cast<int>(target);
    if (moved != 0) {
      ClearBlobFlags();
      DataEvent(deDataSetScroll, moved);
      Fire(AfterScroll);
    }
  }
  return moved;
}

int TDataSet::RecNo() const {
  if (state_ == dsInsert) return insertAt_ + 1;
  return rows_.Count() == 0 ? 0 : cur_ + 1;
}

void TDataSet::SetRecNo(int n) {
  CheckActive();
  if (rows_.Count() == 0) return;
  n = std::clamp(n, 1, rows_.Count());
  if (n != RecNo()) MoveTo(n - 1);
}

void TDataSet::MoveTo(int index) {
  CheckBrowseMode();
  Fire(BeforeScroll);
  int from = cur_;
  cur_ = index;
  bof_ = eof_ = false;
  ClearBlobFlags();
  DataEvent(deDataSetScroll, cur_ - from);
  Fire(AfterScroll);
}

TBookmark TDataSet::GetBookmark() const {
  Row* r = CurrentRow();
  return r ? r->id : 0;
}

bool TDataSet::BookmarkValid(TBookmark b) const {
  return rows_.IndexOf(b) >= 0;
}

void TDataSet::GotoBookmark(TBookmark b) {
  CheckActive();
  // The row being left is posted first: a posted insert shifts the positions after it.
  CheckBrowseMode();
  int i = rows_.IndexOf(b);
  if (i < 0) DatabaseError("Record not found");
  MoveTo(i);
}

bool TDataSet::Locate(std::string_view keyFields, const std::vector<rtl::Variant>& keyValues,
                      int options) {
  CheckActive();
  std::vector<TField*> keys;
  std::size_t start = 0;
  while (start <= keyFields.size()) {
    std::size_t end = keyFields.find(';', start);
    if (end == std::string_view::npos) end = keyFields.size();
    std::string name = rtl::Trim(keyFields.substr(start, end - start));
    if (!name.empty()) keys.push_back(FieldByName(name));
    start = end + 1;
  }
  if (keys.empty() || keys.size() != keyValues.size())
    DatabaseError("Locate needs one value for each key field");
  bool caseless = options & loCaseInsensitive, partial = options & loPartialKey;
  std::vector<std::string> wanted;
  for (const auto& v : keyValues)
    wanted.push_back(caseless ? rtl::UpperCase(rtl::VarToStr(v)) : rtl::VarToStr(v));
  for (int i = 0; i < rows_.Count(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < keys.size() && match; ++k) {
      const ora::Value v = rows_.At(i)->values.Value(keys[k]->Index());
      if (keyValues[k].IsNullOrEmpty() || v.isNull()) {
        match = keyValues[k].IsNullOrEmpty() && v.isNull();
      } else if (caseless || partial || keys[k]->DataType() == ftString) {
        std::string t = keys[k]->ToText(v, false);
        if (caseless) t = rtl::UpperCase(t);
        match = partial ? t.compare(0, wanted[k].size(), wanted[k]) == 0 : t == wanted[k];
      } else {
        match = keys[k]->ToVariant(v) == keyValues[k];
      }
    }
    if (match) {
      MoveTo(i);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Fields

TField* TDataSet::Fields(int i) const {
  if (i < 0 || i >= FieldCount()) DatabaseError("Field index out of range: " + std::to_string(i));
  return fields_[i].get();
}

TField* TDataSet::FindField(std::string_view name) const {
  auto it = fieldIndex_.find(rtl::UpperCase(name));
  return it == fieldIndex_.end() ? nullptr : fields_[it->second].get();
}

TField* TDataSet::FieldByName(std::string_view name) const {
  TField* f = FindField(name);
  if (!f) DatabaseError("Field '" + std::string(name) + "' not found");
  return f;
}

const ora::Value& TDataSet::CurrentValue(int column) const {
  if (IsEditState(state_)) return buffer_[column];
  const Row* r = CurrentRow();
  if (!r) return kNull;
  if (r != shownRow_ || shownVersion_ != rows_.Version()) {
    shown_.resize(fields_.size());
    unpacked_.assign(fields_.size(), false);
    shownRow_ = r;
    shownVersion_ = rows_.Version();
  }
  const auto c = static_cast<std::size_t>(column);
  if (!unpacked_[c]) {
    shown_[c] = r->values.Value(column);
    unpacked_[c] = true;
  }
  return shown_[c];
}

ora::ValueView TDataSet::CurrentCell(int column) const {
  if (IsEditState(state_)) return ora::ValueView::of(buffer_[column]);
  const Row* r = CurrentRow();
  return r ? r->values.Cell(column) : ora::ValueView();
}

ora::Value TDataSet::OldValue(int column) const {
  if (state_ == dsInsert) return {};
  Row* r = CurrentRow();
  if (!r || r->status == usInserted) return {};
  return r->readValues().Value(column);
}

ora::Value TDataSet::RowValue(int row, int column) const {
  const Row* r = rows_.At(row);
  if (!r) DatabaseError("Row " + std::to_string(row + 1) + " is not in " + DisplayName());
  if (column < 0 || column >= FieldCount())
    DatabaseError("Field index out of range: " + std::to_string(column));
  return r->values.Value(column);
}

TBookmark TDataSet::RowBookmark(int row) const {
  const Row* r = rows_.At(row);
  if (!r) DatabaseError("Row " + std::to_string(row + 1) + " is not in " + DisplayName());
  return r->id;
}

void TDataSet::SetCurrentValue(TField& field, ora::Value v) {
  CheckEditing();
  if (field.ReadOnly()) DatabaseError("Field '" + field.FieldName() + "' cannot be modified");
  ora::Value& slot = buffer_[field.Index()];
  ora::Value previous = std::move(slot);
  slot = std::move(v);
  if (field.OnValidate) {
    try {
      field.OnValidate(&field);
    } catch (...) {
      buffer_[field.Index()] = std::move(previous);
      throw;
    }
  }
  modified_ = true;
  if (field.OnChange) field.OnChange(&field);
  DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(&field));
}

void TDataSet::ClearBlobFlags() {
  for (TBlobField* b : blobFields_) b->SetModified(false);
}

// ---------------------------------------------------------------------------------------------
// State

std::string TDataSet::DisplayName() const {
  return Name().empty() ? std::string("the dataset") : "dataset '" + Name() + "'";
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckEditing() const {
  if (!IsEditState(state_)) DatabaseError("Dataset not in edit or insert mode");
}

void TDataSet::SetState(TDataSetState s) {
  if (state_ == s) return;
  state_ = s;
  DataEvent(deUpdateState);
}

void TDataSet::DisableControls() {
  ++disableCount_;
}

void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0) {
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
  }
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info) {
  // The state and the layout always go out, so no control keeps a field that is gone.
  if (disableCount_ > 0 && event != deUpdateState && event != deLayoutChange) return;
  std::vector<TDataSource*> sources = sources_;
  for (TDataSource* s : sources) s->DataEvent(event, info);
}

void TDataSet::UpdateRecord() {
  CheckEditing();
  DataEvent(deUpdateRecord);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (!IsEditState(state_)) return;
  UpdateRecord();
  if (modified_) {
    Post();
  } else {
    Cancel();
  }
}

// ---------------------------------------------------------------------------------------------
// Editing

void TDataSet::InternalWriteRow(TUpdateKind, const std::vector<ora::Value>&,
                                const std::vector<ora::Value>&) {
  DatabaseError("Cannot write the changes of " + DisplayName());
}

void TDataSet::Edit() {
  CheckActive();
  if (IsEditing()) return;
  // The platform fell into Insert here, so a user who meant to change a row got a new one
  // without being told; we refuse instead.
  if (rows_.Count() == 0) DatabaseError("Cannot modify an empty dataset");
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  Fire(BeforeEdit);
  buffer_ = CurrentRow()->values.Unpack();
  modified_ = false;
  ClearBlobFlags();
  SetState(dsEdit);
  DataEvent(deRecordChange);
  Fire(AfterEdit);
}

void TDataSet::Insert() {
  BeginInsert(false);
}

void TDataSet::Append() {
  BeginInsert(true);
}

void TDataSet::BeginInsert(bool append) {
  CheckActive();
  CheckBrowseMode();
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  Fire(BeforeInsert);
  Fire(BeforeScroll);
  insertAt_ = append ? rows_.Count() : std::min(cur_, rows_.Count());
  buffer_.assign(fields_.size(), ora::Value());
  ClearBlobFlags();
  SetState(dsInsert);
  try {
    Fire(OnNewRecord);
  } catch (...) {
    buffer_.clear();
    SetState(dsBrowse);
    throw;
  }
  modified_ = false;
  DataEvent(deDataSetChange);
  Fire(AfterInsert);
  Fire(AfterScroll);
}

void TDataSet::Post() {
  CheckActive();
  if (!IsEditing()) return;
  UpdateRecord();
  DataEvent(deCheckBrowseMode);
  // An exception here (EAbort included) leaves the row in edit with the user's values.
  Fire(BeforePost);
  for (const auto& f : fields_) {
    if (f->Required() && buffer_[f->Index()].isNull())
      DatabaseError("Field '" + f->DisplayLabel() + "' must have a value");
  }
  if (state_ == dsEdit) {
    Row* r = CurrentRow();
    const std::vector<ora::Value> posted = r->values.Unpack();
    if (buffer_ != posted) {
      if (!cachedUpdates_) InternalWriteRow(ukModify, buffer_, posted);
      rows_.Modify(r, buffer_, cachedUpdates_);
    }
  } else {
    if (!cachedUpdates_) InternalWriteRow(ukInsert, buffer_, {});
    SetCurrent(rows_.Insert(insertAt_, buffer_, cachedUpdates_));
  }
  buffer_.clear();
  modified_ = false;
  bof_ = eof_ = false;
  ClearBlobFlags();
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  Fire(AfterPost);
}

void TDataSet::Cancel() {
  if (!IsEditing()) return;
  Fire(BeforeCancel);
  buffer_.clear();
  modified_ = false;
  ClearBlobFlags();
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  Fire(AfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (rows_.Count() == 0) DatabaseError("Cannot delete from an empty dataset");
  DataEvent(deCheckBrowseMode);
  Fire(BeforeDelete);
  Fire(BeforeScroll);
  Row* r = CurrentRow();
  if (!cachedUpdates_) {
    const std::vector<ora::Value> posted = r->values.Unpack();
    InternalWriteRow(ukDelete, posted, posted);
  }
  rows_.Remove(r, cachedUpdates_);
  buffer_.clear();
  modified_ = false;
  SetState(dsBrowse);
  SetCurrent(nullptr);
  eof_ = rows_.Count() == 0;
  bof_ = rows_.Count() == 0;
  DataEvent(deDataSetChange);
  Fire(AfterDelete);
  Fire(AfterScroll);
}

void TDataSet::SetCurrent(const Row* r) {
  int i = r ? rows_.IndexOf(r) : -1;
  cur_ = i >= 0 ? i : std::clamp(cur_, 0, std::max(rows_.Count() - 1, 0));
}

// ---------------------------------------------------------------------------------------------
// Cached updates

void TDataSet::SetCachedUpdates(bool c) {
  if (c == cachedUpdates_) return;
  if (!c && UpdatesPending())
    DatabaseError("Cannot switch off cached updates while changes are pending");
  cachedUpdates_ = c;
}

TUpdateStatus TDataSet::UpdateStatus() const {
  if (state_ == dsInsert) return usInserted;
  Row* r = CurrentRow();
  return r ? r->status : usUnmodified;
}

void TDataSet::ApplyUpdates() {
  CheckActive();
  if (!cachedUpdates_) DatabaseError("Cached updates are off for " + DisplayName());
  CheckBrowseMode();
  // Nothing in the cache changes here: a failure leaves every row as it was for a retry.
  for (Row* r : rows_.Pending()) {
    switch (r->status) {
      case usModified:
        InternalWriteRow(ukModify, r->values.Unpack(), r->asRead.Unpack());
        break;
      case usInserted:
        InternalWriteRow(ukInsert, r->values.Unpack(), {});
        break;
      case usDeleted: {
        const std::vector<ora::Value> asRead = r->readValues().Unpack();
        InternalWriteRow(ukDelete, asRead, asRead);
        break;
      }
      case usUnmodified:
        break;
    }
  }
}

void TDataSet::CommitUpdates() {
  CheckActive();
  rows_.CommitAll();
}

void TDataSet::CancelUpdates() {
  CheckActive();
  Cancel();
  Row* keep = CurrentRow();
  if (keep && keep->status == usInserted) keep = nullptr;
  rows_.CancelAll();
  SetCurrent(keep);
  bof_ = cur_ == 0;
  eof_ = rows_.Count() == 0;
  DataEvent(deDataSetChange);
}

void TDataSet::RevertRecord() {
  CheckActive();
  Cancel();
  Row* r = CurrentRow();
  if (!r || r->status == usUnmodified) return;
  bool gone = r->status == usInserted;
  rows_.Revert(r);
  if (gone) SetCurrent(nullptr);
  DataEvent(deDataSetChange);
}

}  // namespace bde
