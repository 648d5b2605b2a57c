// TDataSet: rows fetched into memory, a current row, the edit states, and cached updates.
//
// With CachedUpdates, a posted change only marks its row (RowCache); ApplyUpdates writes the
// marked rows in the order they were changed and leaves the cache as it was, so a failed apply
// can be rolled back and retried; CommitUpdates clears it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/DB.h"
#include "db/Fields.h"
#include "db/RowCache.h"
#include "oracle/Ora.h"
#include "rtl/Classes.h"

namespace bde {

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

class TDataSet : public rtl::TComponent {
  RTL_CLASS(TDataSet, rtl::TComponent)
 public:
  explicit TDataSet(rtl::TComponent* AOwner);
  ~TDataSet() override;

  // Opening and closing. Closing drops unposted edits and pending cached updates.
  void Open();
  void Close();
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool a) { a ? Open() : Close(); }
  TDataSetState State() const { return state_; }

  // Navigation.
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);  // returns the distance moved
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecNo() const;  // 1-based; 0 when empty
  void SetRecNo(int n);
  int RecordCount() const { return rows_.Count(); }  // every row
  bool IsEmpty() const { return rows_.Count() == 0 && state_ != dsInsert; }
  TBookmark GetBookmark() const;   // 0 without a current row
  void GotoBookmark(TBookmark b);  // EDatabaseError "Record not found" when it is gone
  bool BookmarkValid(TBookmark b) const;
  // KeyFields separated by ';', one value per key field. Moves to the first match.
  bool Locate(std::string_view keyFields, const std::vector<rtl::Variant>& keyValues,
              int options = 0);

  // Fields, in select order.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int i) const;
  TField* FieldByName(std::string_view name) const;  // EDatabaseError "Field 'X' not found"
  TField* FindField(std::string_view name) const;    // nullptr when absent

  // Editing.
  void Edit();    // on an empty dataset: EDatabaseError "Cannot modify an empty dataset"
  void Insert();  // a new row before the current one
  void Append();  // a new row at the end
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return modified_; }  // a field was set since Edit/Insert
  virtual bool CanModify() const { return Active(); }
  void CheckBrowseMode();  // posts a modified edit, cancels an unmodified one
  void UpdateRecord();     // asks the data-aware controls to hand over their text
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  // Cached updates. Switching them off while changes are pending applies nothing: it is
  // refused (EDatabaseError).
  bool CachedUpdates() const { return cachedUpdates_; }
  void SetCachedUpdates(bool c);
  bool UpdatesPending() const { return !rows_.Pending().empty(); }
  TUpdateStatus UpdateStatus() const;  // of the current row
  void ApplyUpdates();   // posts an edit first; writes every pending row; keeps the cache
  void CommitUpdates();  // clears the cache: call after the transaction committed
  void CancelUpdates();  // every row back as read
  void RevertRecord();   // the current row back as read

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord;

  // For the field classes. CurrentValue's reference holds until the cursor moves or a row
  // changes; CurrentCell reads the same value in place, valid as long.
  const ora::Value& CurrentValue(int column) const;
  ora::ValueView CurrentCell(int column) const;
  ora::Value OldValue(int column) const;
  // Another row's stored value without moving the cursor: `row` is a position among the
  // RecordCount() rows in the order they are shown, `column` a field index. The row being
  // edited answers with its posted values (the edit is in CurrentValue); a row being inserted
  // is not among them. EDatabaseError when either is out of range.
  ora::Value RowValue(int row, int column) const;
  // The stable id of the row at that position (what GotoBookmark takes).
  TBookmark RowBookmark(int row) const;
  void SetCurrentValue(TField& field, ora::Value v);
  // "dataset 'Q_Empresa'", or "the dataset" without a name: for error texts.
  std::string DisplayName() const;
  // Changes every time the fields are built (at each open).
  std::uint64_t LayoutVersion() const { return layoutVersion_; }

 protected:
  // A subclass opens its cursor: it describes the columns and hands over every row.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}
  // Writes one row to the database (a posted change without cached updates, or one pending
  // row at apply). Throws when it fails; the row's data is left alone then.
  virtual void InternalWriteRow(TUpdateKind kind, const std::vector<ora::Value>& current,
                                const std::vector<ora::Value>& asRead);

  // Called by InternalOpen with the columns and every row (values in column order).
  void LoadRows(const std::vector<ora::ColumnDesc>& columns, std::vector<PackedRow> rows);
  void DataEvent(TDataEvent event, std::intptr_t info = 0);

 private:
  friend class TDataSource;
  using Row = RowCache::Row;

  bool IsEditing() const { return state_ == dsEdit || state_ == dsInsert; }
  void CheckActive() const;
  void CheckEditing() const;
  void SetState(TDataSetState s);
  void BeginInsert(bool append);
  Row* CurrentRow() const { return rows_.At(cur_); }
  void SetCurrent(const Row* r);  // the cursor on `r`, or kept in range when it is gone
  void ClearBlobFlags();
  void MoveTo(int index);
  void Fire(const TDataSetNotifyEvent& e) {
    if (e) e(this);
  }

  TDataSetState state_ = dsInactive;
  std::vector<std::unique_ptr<TField>> fields_;
  std::unordered_map<std::string, int> fieldIndex_;  // upper-case name -> index
  std::vector<TBlobField*> blobFields_;
  RowCache rows_;
  std::vector<ora::Value> buffer_;  // the row being edited or inserted
  // The current row's values unpacked as CurrentValue asks for them, for `shownRow_` as it was
  // at `shownVersion_` of the rows.
  mutable std::vector<ora::Value> shown_;
  mutable std::vector<bool> unpacked_;
  mutable const Row* shownRow_ = nullptr;
  mutable std::uint64_t shownVersion_ = 0;
  int cur_ = 0;       // position of the current row
  int insertAt_ = 0;  // where an inserted row goes
  std::uint64_t layoutVersion_ = 0;
  bool eof_ = true, bof_ = true, modified_ = false, cachedUpdates_ = false;
  int disableCount_ = 0;
  std::vector<TDataSource*> sources_;
};

}  // namespace bde
