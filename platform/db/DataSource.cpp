/*
 * Passes dataset events through a TDataSource to its TDataLinks and keeps the pointers between
 * them consistent as either side attaches, detaches or is destroyed. A source first turns an event
 * into its own OnStateChange and OnDataChange callbacks, then hands it to a snapshot of its links.
 * Each link recomputes Active and Editing on deUpdateState and sends the other events to its
 * virtual hooks, mostly only while it is active. TFieldDataLink finds its field by name whenever
 * activity or layout changes, and keeps typed, unwritten text in modified_ until UpdateData hands
 * it over through OnUpdateData.
 */
#include "db/DataSource.h"

#include <algorithm>

#include "db/DataSet.h"

namespace bde {

TDataSource::TDataSource(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

// Detaches from the dataset first, then walks a copy of links_ so that hooks run by SourceGone can
// attach or detach links without breaking the loop.
TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  std::vector<TDataLink*> links = links_;
  for (TDataLink* l : links) l->SourceGone();
}

// Both events go out even when the new dataset is null, so links drop to inactive and look their
// fields up again.
void TDataSource::SetDataSet(TDataSet* ds) {
  if (ds == dataSet_) return;
  if (dataSet_) std::erase(dataSet_->sources_, this);
  dataSet_ = ds;
  if (dataSet_) dataSet_->sources_.push_back(this);
  DataEvent(deUpdateState, 0);
  DataEvent(deLayoutChange, 0);
}

// Leaves the dataset's sources_ alone and sends only deUpdateState, so links go inactive without a
// layout refresh.
void TDataSource::DataSetGone() {
  dataSet_ = nullptr;
  DataEvent(deUpdateState, 0);
}

void TDataSource::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  DataEvent(deUpdateState, 0);
  DataEvent(deLayoutChange, 0);
}

// Checking enabled_ here is what makes a disabled source look inactive to its links, to Edit and
// to OnDataChange.
TDataSetState TDataSource::State() const {
  return dataSet_ && enabled_ ? dataSet_->State() : dsInactive;
}

void TDataSource::Edit() {
  if (autoEdit_ && State() == dsBrowse) dataSet_->Edit();
}

// deUpdateState is handled even while disabled, so the drop to dsInactive still reaches
// OnStateChange and the links; every other event is dropped while disabled, and OnStateChange
// fires only when the state differs from lastState_.
void TDataSource::DataEvent(TDataEvent event, std::intptr_t info) {
  if (event == deUpdateState) {
    TDataSetState s = State();
    if (s != lastState_) {
      lastState_ = s;
      if (OnStateChange) OnStateChange(this);
    }
  } else if (!enabled_) {
    return;
  }
  switch (event) {
    case deFieldChange:
      if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(info));
      break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      // A whole-row event reports a null field and is suppressed while inactive, e.g. the layout
      // change that SetDataSet(nullptr) sends.
      if (OnDataChange && State() != dsInactive) OnDataChange(this, nullptr);
      break;
    default:
      break;
  }
  // Links run before OnUpdateData, so on deUpdateRecord the controls have already written their
  // text when the source's handler sees it.
  NotifyLinks(event, info);
  if (event == deUpdateRecord && OnUpdateData) OnUpdateData(this);
}

void TDataSource::NotifyLinks(TDataEvent event, std::intptr_t info) {
  std::vector<TDataLink*> links = links_;
  for (TDataLink* l : links) {
    // A link may be detached by another link's handler.
    if (std::find(links_.begin(), links_.end(), l) != links_.end()) l->DataEvent(event, info);
  }
}

void TDataSource::AddLink(TDataLink* l) {
  links_.push_back(l);
}

void TDataSource::RemoveLink(TDataLink* l) {
  std::erase(links_, l);
}

// ---------------------------------------------------------------------------------------------

TDataLink::~TDataLink() {
  if (source_) source_->RemoveLink(this);
}

// Moving between two active sources fires no ActiveChanged, because UpdateState compares only the
// computed flags.
void TDataLink::SetDataSource(TDataSource* s) {
  if (s == source_) return;
  if (source_) source_->RemoveLink(this);
  source_ = s;
  if (source_) source_->AddLink(this);
  UpdateState();
}

// Does not call RemoveLink: the source's destructor is already walking its own copy of the list.
void TDataLink::SourceGone() {
  source_ = nullptr;
  UpdateState();
}

TDataSet* TDataLink::DataSet() const {
  return source_ ? source_->DataSet() : nullptr;
}

bool TDataLink::Edit() {
  // active_ implies the source has a dataset, so DataSet() is non-null when IsEmpty is called; the
  // result is editing_ as the state notifications left it.
  if (!readOnly_ && source_ && active_ && !editing_ && !DataSet()->IsEmpty()) source_->Edit();
  return editing_;
}

void TDataLink::UpdateRecord() {
  // updating_ stops re-entry, e.g. a handler that triggers deUpdateRecord again; the flag is reset
  // on normal and on exceptional exit.
  if (updating_) return;
  updating_ = true;
  try {
    UpdateData();
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

void TDataLink::UpdateState() {
  TDataSetState s = source_ ? source_->State() : dsInactive;
  bool active = s != dsInactive;
  bool editing = s == dsEdit || s == dsInsert;
  if (active != active_) {
    active_ = active;
    // Clearing editing_ before ActiveChanged means an editing link that goes inactive gets
    // ActiveChanged but no EditingChanged.
    if (!active) editing_ = false;
    ActiveChanged();
  }
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

// deUpdateRecord and deCheckBrowseMode reach the link even while it is inactive.
void TDataLink::DataEvent(TDataEvent event, std::intptr_t info) {
  switch (event) {
    case deUpdateState:
      UpdateState();
      break;
    case deFieldChange:
      if (active_) RecordChanged(reinterpret_cast<TField*>(info));
      break;
    case deRecordChange:
      if (active_) RecordChanged(nullptr);
      break;
    case deDataSetChange:
      if (active_) DataSetChanged();
      break;
    case deDataSetScroll:
      if (active_) DataSetScrolled(static_cast<int>(info));
      break;
    case deLayoutChange:
      if (active_) LayoutChanged();
      break;
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
  }
}

// ---------------------------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(std::string name) {
  fieldName_ = std::move(name);
  UpdateField();
}

bool TFieldDataLink::CanModify() const {
  return !ReadOnly() && field_ && field_->CanModify();
}

void TFieldDataLink::Reset() {
  modified_ = false;
  if (OnDataChange) OnDataChange(this);
}

void TFieldDataLink::UpdateField() {
  TField* f = nullptr;
  // A name that is missing or empty leaves field_ null, and OnDataChange still fires so the
  // control clears what it shows.
  if (Active() && !fieldName_.empty()) f = DataSet()->FindField(fieldName_);
  field_ = f;
  modified_ = false;
  if (OnDataChange) OnDataChange(this);
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange) OnActiveChange(this);
}

void TFieldDataLink::LayoutChanged() {
  UpdateField();
}

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange(this);
}

void TFieldDataLink::RecordChanged(TField* Field) {
  // A change to another field is ignored; a whole-row change or one to this field drops the typed
  // text.
  if (Field && Field != field_) return;
  modified_ = false;
  if (OnDataChange) OnDataChange(this);
}

void TFieldDataLink::UpdateData() {
  // The typed text is dropped even when no handler or field took it.
  if (modified_ && field_ && OnUpdateData) OnUpdateData(this);
  modified_ = false;
}

}  // namespace bde
