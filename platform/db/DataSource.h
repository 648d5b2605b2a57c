// TDataSource and TDataLink: how data-aware controls follow a dataset.
//
// A dataset sends every change (DB.h, TDataEvent) to the data sources attached to it; a data
// source passes it on to its links. A control holds a TDataLink (usually a TFieldDataLink) and
// overrides the virtual hooks below; it never talks to the dataset's internals.
//
// Lifetimes: links, sources and datasets detach from each other in their destructors, so any of
// them may be freed first. A link is not a component; its owner (the control) holds it by value
// or by unique_ptr.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/DB.h"
#include "rtl/Classes.h"

namespace bde {

class TDataSource : public rtl::TComponent {
  RTL_CLASS(TDataSource, rtl::TComponent)
 public:
  explicit TDataSource(rtl::TComponent* AOwner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* ds);
  // A disabled source tells its links the dataset is inactive.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // Typing into a control puts the dataset into edit state (true by default).
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool a) { autoEdit_ = a; }
  // The dataset's state, dsInactive without a dataset or while disabled.
  TDataSetState State() const;
  // Puts a browsing dataset into edit state when AutoEdit is on.
  void Edit();

  // Field is the changed field, or nullptr when the whole row changed or the row moved.
  std::function<void(rtl::TObject* Sender, TField* Field)> OnDataChange;
  rtl::TNotifyEvent OnStateChange;
  rtl::TNotifyEvent OnUpdateData;  // before a post, after the links handed over their text

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent event, std::intptr_t info);  // from the dataset
  void NotifyLinks(TDataEvent event, std::intptr_t info);
  void DataSetGone();  // the dataset is being freed
  void AddLink(TDataLink* l);
  void RemoveLink(TDataLink* l);

  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  bool autoEdit_ = true;
  TDataSetState lastState_ = dsInactive;
  std::vector<TDataLink*> links_;
};

// The base of every data-aware control's link. Override only what the control needs; the
// defaults chain as the platform's did: DataSetChanged and DataSetScrolled and LayoutChanged end
// in RecordChanged(nullptr).
class TDataLink : public rtl::TPersistent {
  RTL_CLASS(TDataLink, rtl::TPersistent)
 public:
  TDataLink() = default;
  ~TDataLink() override;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* s);
  TDataSet* DataSet() const;  // nullptr without a source
  // The source is enabled and its dataset open.
  bool Active() const { return active_; }
  // The dataset is in edit or insert state.
  bool Editing() const { return editing_; }
  // A read-only link never puts the dataset into edit state.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }

  // Puts the dataset into edit state when allowed (not read-only, AutoEdit, a row to edit);
  // returns Editing(). Errors of the dataset (BeforeEdit, an empty dataset) propagate.
  bool Edit();
  // Asks this link to hand its pending text over now (calls UpdateData).
  void UpdateRecord();

 protected:
  virtual void ActiveChanged() {}                   // Active() changed
  virtual void EditingChanged() {}                  // Editing() changed
  virtual void RecordChanged(TField* /*Field*/) {}  // the current row (or one field) changed
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int /*Distance*/) { DataSetChanged(); }
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void UpdateData() {}  // write the control's pending text into the field(s)
  virtual void CheckBrowseMode() {}

 private:
  friend class TDataSource;
  void DataEvent(TDataEvent event, std::intptr_t info);
  void UpdateState();  // recomputes Active/Editing and calls the hooks on a change
  void SourceGone();

  TDataSource* source_ = nullptr;
  bool active_ = false;
  bool editing_ = false;
  bool readOnly_ = false;
  bool updating_ = false;
};

// A link to one field of the current row: what an edit box or a check box holds.
// The control's side of the protocol:
//   - OnDataChange: show Field()'s text again (the row moved or the field changed);
//   - when the user types: call Edit() first (refuse the key when it returns false), then
//     Modified();
//   - OnUpdateData: write the control's text into Field() (e.g. Field()->SetText(...)); runs from
//     UpdateRecord() and before the dataset posts, only while Modified;
//   - Reset(): drop the typed text (Escape) and show the field's value again.
class TFieldDataLink : public TDataLink {
  RTL_CLASS(TFieldDataLink, TDataLink)
 public:
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(std::string name);
  // The field of that name in the open dataset, nullptr otherwise.
  TField* Field() const { return field_; }
  bool CanModify() const;  // not read-only, and the field and the dataset can be modified

  void Modified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  void Reset();  // clears Modified and fires OnDataChange

  // Sender is the link.
  rtl::TNotifyEvent OnDataChange;
  rtl::TNotifyEvent OnEditingChange;
  rtl::TNotifyEvent OnUpdateData;
  rtl::TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void RecordChanged(TField* Field) override;
  void LayoutChanged() override;
  void UpdateData() override;

 private:
  void UpdateField();
  std::string fieldName_;
  TField* field_ = nullptr;
  bool modified_ = false;
};

}  // namespace bde
