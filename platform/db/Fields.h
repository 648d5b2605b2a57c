// The field classes: one column of a dataset's current row, with its text conversions.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "db/DB.h"
#include "db/PackedRow.h"
#include "oracle/Ora.h"
#include "rtl/Classes.h"
#include "rtl/Variant.h"

namespace bde {

class TField : public rtl::TComponent {
  RTL_CLASS(TField, rtl::TComponent)
 public:
  TField(TDataSet* dataSet, TFieldType type);

  TDataSet* DataSet() const { return dataSet_; }
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(std::string n) { fieldName_ = std::move(n); }
  TFieldType DataType() const { return dataType_; }
  int Size() const { return size_; }
  void SetSize(int s) { size_ = s; }
  int Index() const { return index_; }  // position in the dataset's fields (select order)

  const std::string& DisplayLabel() const {
    return displayLabel_.empty() ? fieldName_ : displayLabel_;
  }
  void SetDisplayLabel(std::string l) { displayLabel_ = std::move(l); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }
  bool Required() const { return required_; }
  void SetRequired(bool r) { required_ = r; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; }
  int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : size_; }
  void SetDisplayWidth(int w) { displayWidth_ = w; }
  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(std::string m) { editMask_ = std::move(m); }
  // A secret (a password column): kept and written like any other, but never printed, listed,
  // offered to a filter or shown in an error or outline.
  bool Secret() const { return secret_; }
  void SetSecret(bool s) { secret_ = s; }

  // The value of the current row (in edit or insert state: the value being edited).
  bool IsNull() const;
  rtl::Variant Value() const;  // Null for a null field
  rtl::Variant AsVariant() const { return Value(); }
  // The value as read from the database (Null for a row being inserted).
  rtl::Variant OldValue() const;
  rtl::Variant NewValue() const { return Value(); }
  std::string AsString() const;       // "" for null
  double AsFloat() const;             // 0 for null
  std::int64_t AsInteger() const;     // 0 for null
  rtl::TDateTime AsDateTime() const;  // 0 for null
  bool AsBoolean() const;             // false for null

  // Setters need the dataset in edit or insert state. A Null or empty variant clears the field.
  void SetValue(const rtl::Variant& v);
  void SetAsVariant(const rtl::Variant& v) { SetValue(v); }
  void SetAsString(const std::string& s);  // "" clears; EConvertError on a bad number or date
  void SetAsFloat(double v);
  void SetAsInteger(std::int64_t v);
  void SetAsDateTime(rtl::TDateTime v);
  void SetAsBoolean(bool v);
  void Clear();

  // Text is what an edit box shows and takes; DisplayText what a grid or label shows.
  std::string Text() const;
  void SetText(const std::string& s);
  std::string DisplayText() const;
  // The same texts for a value of another row (TDataSet::RowValue), through the same formats
  // and OnGetText. OnGetText gets the text already formatted; a handler that reads the field
  // itself instead sees the current row.
  std::string TextOf(const ora::Value& v) const;
  std::string DisplayTextOf(const ora::Value& v) const;
  // The value as a variant (Null for null), as Value() gives it for the current row.
  rtl::Variant VariantOf(const ora::Value& v) const { return ToVariant(v); }

  bool CanModify() const;

  // The field and its new value; raise to refuse it (the old value stays).
  std::function<void(TField* Sender)> OnValidate;
  std::function<void(TField* Sender)> OnChange;
  std::function<void(TField* Sender, std::string& Text, bool DisplayText)> OnGetText;
  std::function<void(TField* Sender, const std::string& Text)> OnSetText;

  // The stored form, for the data layer itself.
  const ora::Value& Data() const;
  void SetData(ora::Value v);

 protected:
  virtual rtl::Variant ToVariant(const ora::Value& v) const;
  virtual ora::Value FromVariant(const rtl::Variant& v) const;
  virtual std::string ToText(const ora::Value& v, bool display) const;
  virtual ora::Value FromString(const std::string& s) const;
  virtual void DataWritten() {}
  [[noreturn]] void ConvertError(const char* to) const;

 private:
  ora::ValueView Cell() const;  // the value of the current row, read in place

  friend class TDataSet;
  TDataSet* dataSet_;
  TFieldType dataType_;
  std::string fieldName_, displayLabel_, editMask_;
  int size_ = 0, index_ = -1, displayWidth_ = 0;
  bool visible_ = true, readOnly_ = false, required_ = false, secret_ = false;
  TAlignment alignment_ = taLeftJustify;
};

class TStringField : public TField {
  RTL_CLASS(TStringField, TField)
 public:
  explicit TStringField(TDataSet* ds) : TField(ds, ftString) {}

 protected:
  std::string ToText(const ora::Value& v, bool display) const override;
  ora::Value FromString(const std::string& s) const override;
};

class TNumericField : public TField {
  RTL_CLASS(TNumericField, TField)
 public:
  TNumericField(TDataSet* ds, TFieldType t) : TField(ds, t) { SetAlignment(taRightJustify); }
  // rtl::FormatFloat patterns; EditFormat (else DisplayFormat) for Text.
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(std::string f) { displayFormat_ = std::move(f); }
  const std::string& EditFormat() const { return editFormat_; }
  void SetEditFormat(std::string f) { editFormat_ = std::move(f); }

 private:
  std::string displayFormat_, editFormat_;
};

class TFloatField : public TNumericField {
  RTL_CLASS(TFloatField, TNumericField)
 public:
  explicit TFloatField(TDataSet* ds) : TNumericField(ds, ftFloat) {}
  int Precision() const { return precision_; }
  void SetPrecision(int p) { precision_ = p; }

 protected:
  std::string ToText(const ora::Value& v, bool display) const override;
  ora::Value FromString(const std::string& s) const override;
  rtl::Variant ToVariant(const ora::Value& v) const override;
  ora::Value FromVariant(const rtl::Variant& v) const override;

 private:
  int precision_ = 15;
};

class TDateTimeField : public TField {
  RTL_CLASS(TDateTimeField, TField)
 public:
  explicit TDateTimeField(TDataSet* ds) : TField(ds, ftDateTime) {}
  // rtl::FormatDateTime pattern for DisplayText.
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(std::string f) { displayFormat_ = std::move(f); }

 protected:
  std::string ToText(const ora::Value& v, bool display) const override;
  ora::Value FromString(const std::string& s) const override;
  rtl::Variant ToVariant(const ora::Value& v) const override;
  ora::Value FromVariant(const rtl::Variant& v) const override;

 private:
  std::string displayFormat_;
};

// Binary data. Modified is set by every write and cleared when the row is posted, cancelled or
// left.
class TBlobField : public TField {
  RTL_CLASS(TBlobField, TField)
 public:
  explicit TBlobField(TDataSet* ds) : TBlobField(ds, ftBlob) {}
  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }
  std::vector<unsigned char> AsBytes() const;
  void SetAsBytes(std::vector<unsigned char> b);
  void LoadFromStream(std::istream& in);
  void SaveToStream(std::ostream& out) const;
  std::size_t BlobSize() const;

 protected:
  TBlobField(TDataSet* ds, TFieldType t) : TField(ds, t) {}
  std::string ToText(const ora::Value& v, bool display) const override;
  ora::Value FromString(const std::string& s) const override;
  rtl::Variant ToVariant(const ora::Value& v) const override;
  ora::Value FromVariant(const rtl::Variant& v) const override;
  void DataWritten() override { modified_ = true; }

 private:
  bool modified_ = false;
};

// Long text (CLOB): a blob field whose value is text.
class TMemoField : public TBlobField {
  RTL_CLASS(TMemoField, TBlobField)
 public:
  explicit TMemoField(TDataSet* ds) : TBlobField(ds, ftMemo) {}

 protected:
  std::string ToText(const ora::Value& v, bool display) const override;
  ora::Value FromString(const std::string& s) const override;
  rtl::Variant ToVariant(const ora::Value& v) const override;
  ora::Value FromVariant(const rtl::Variant& v) const override;
};

}  // namespace bde
