// The shared vocabulary of the data layer: field types, dataset states, update kinds and the
// events a dataset sends to its data sources.
#pragma once

#include <cstdint>

namespace bde {

class TDataSet;
class TDataSource;
class TDataLink;
class TField;

enum TFieldType {
  ftUnknown,
  ftString,
  ftInteger,
  ftFloat,
  ftDate,
  ftDateTime,
  ftBlob,
  ftMemo,
  ftBoolean,
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum TUpdateKind { ukModify, ukInsert, ukDelete };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// What a dataset tells its data sources (and they their links).
enum TDataEvent {
  deFieldChange,      // a field of the current row got a new value (info: the field)
  deRecordChange,     // the current row's values changed as a whole (info: nullptr)
  deDataSetChange,    // rows or their order changed; redraw everything
  deDataSetScroll,    // the current row moved (info: the distance)
  deLayoutChange,     // the fields changed (open, close)
  deUpdateRecord,     // controls must hand their pending text to the fields (before a post)
  deUpdateState,      // the state changed (browse, edit, insert, inactive)
  deCheckBrowseMode,  // the dataset is about to leave edit mode
};

// A stable row id: survives inserts, deletes and cancels; never reused within an open.
using TBookmark = std::uint64_t;

}  // namespace bde
