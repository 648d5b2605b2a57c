/*
 * Converts between the stored ora::Value cells of a dataset's current row and what callers ask
 * for: text, numbers, dates, booleans, bytes or variants. Reads go through Data(), a reference
 * into the dataset, or Cell(), a view in place; writes go through SetData, which hands the value
 * to the dataset and then calls DataWritten. Subclasses override ToText/FromString and
 * ToVariant/FromVariant, so SetAsString, SetValue and the typed setters each end in one of those
 * conversions. OnGetText and OnSetText let handlers replace the formatting and the parsing. Empty
 * text and empty bytes are stored as NULL.
 */
#include "db/Fields.h"

#include <cmath>
#include <istream>
#include <iterator>
#include <ostream>

#include "db/DBError.h"
#include "db/DataSet.h"
#include "rtl/MaskUtils.h"
#include "rtl/SysUtils.h"

namespace bde {
namespace {

// Text is parsed with StrToFloat; NULL, blobs and any other type throw OraError 1722, which
// AsFloat turns into EConvertError, while the ToText and ToVariant overrides let it pass.
double NumberOf(const ora::ValueView& c) {
  switch (c.type) {
    case ora::Value::Type::Text:
      return rtl::StrToFloat(c.bytes);
    case ora::Value::Type::Integer:
      return static_cast<double>(c.integer);
    case ora::Value::Type::Real:
      return c.real;
    default:
      throw ora::OraError(1722, "invalid number");
  }
}

double NumberOf(const ora::Value& v) {
  return NumberOf(ora::ValueView::of(v));
}

// NULL gives empty text, so NULL and an empty string read the same through AsString; blob bytes
// come back raw.
std::string PlainText(const ora::ValueView& c) {
  switch (c.type) {
    case ora::Value::Type::Null:
      return {};
    case ora::Value::Type::Integer:
      return rtl::IntToStr(c.integer);
    case ora::Value::Type::Real:
      return rtl::FloatToStr(c.real);
    case ora::Value::Type::Text:
    case ora::Value::Type::Blob:
      return std::string(c.bytes);
  }
  return {};
}

std::string PlainText(const ora::Value& v) {
  return PlainText(ora::ValueView::of(v));
}

// Delphi's Round: halves to even, which nearbyint does in the default rounding mode.
std::int64_t RoundToInt(double d) {
  // For example 2.5 rounds to 2 and 3.5 to 4.
  return static_cast<std::int64_t>(std::nearbyint(d));
}

}  // namespace

TField::TField(TDataSet* dataSet, TFieldType type)
    : rtl::TComponent(nullptr), dataSet_(dataSet), dataType_(type) {}

// The reference holds only until the cursor moves or a row changes.
const ora::Value& TField::Data() const {
  return dataSet_->CurrentValue(index_);
}

// DataWritten runs only after SetCurrentValue returns; when the dataset refuses the value, nothing
// is notified.
void TField::SetData(ora::Value v) {
  dataSet_->SetCurrentValue(*this, std::move(v));
  DataWritten();
}

// The readers below take the cell in place: a walk over many rows copies each text once.
ora::ValueView TField::Cell() const {
  return dataSet_->CurrentCell(index_);
}

bool TField::IsNull() const {
  return Cell().isNull();
}

// Needs the field's own flag, a dataset, and the dataset's CanModify (by default just Active).
bool TField::CanModify() const {
  return !readOnly_ && dataSet_ && dataSet_->CanModify();
}

void TField::ConvertError(const char* to) const {
  throw rtl::EConvertError("Field '" + fieldName_ + "' cannot be read as " + to);
}

// The base turns every non-null cell into a string variant; typed subclasses override this.
rtl::Variant TField::ToVariant(const ora::Value& v) const {
  if (v.isNull()) return rtl::Variant::Null();
  return rtl::Variant(PlainText(v));
}

// Null and empty variants both clear the cell; anything else goes through its text, so a number
// becomes its ToString form before FromString.
ora::Value TField::FromVariant(const rtl::Variant& v) const {
  if (v.IsNullOrEmpty()) return {};
  return FromString(v.ToString());
}

std::string TField::ToText(const ora::Value& v, bool) const {
  return PlainText(v);
}

ora::Value TField::FromString(const std::string& s) const {
  if (s.empty()) return {};
  return ora::Value::text(s);
}

rtl::Variant TField::Value() const {
  return ToVariant(Data());
}

rtl::Variant TField::OldValue() const {
  return ToVariant(dataSet_->OldValue(index_));
}

std::string TField::AsString() const {
  const ora::ValueView c = Cell();
  // A date field stores a number, which is shown with DateTimeToStr instead of as the raw number.
  if (dataType_ == ftDateTime && !c.isNull()) return rtl::DateTimeToStr(NumberOf(c));
  return PlainText(c);
}

double TField::AsFloat() const {
  const ora::ValueView c = Cell();
  // NULL reads as 0; text that does not parse, or a blob, becomes an EConvertError that names the
  // field.
  if (c.isNull()) return 0;
  try {
    return NumberOf(c);
  } catch (const ora::OraError&) {
    // ConvertError always throws, so control never falls off the end of the function.
    ConvertError("a number");
  }
}

std::int64_t TField::AsInteger() const {
  const ora::ValueView c = Cell();
  if (c.isNull()) return 0;
  // Text goes to StrToInt, so "2.5" is not rounded; only reals round, half to even (2.5 gives 2).
  if (c.type == ora::Value::Type::Integer) return c.integer;
  if (c.type == ora::Value::Type::Text) return rtl::StrToInt(c.bytes);
  return RoundToInt(AsFloat());
}

rtl::TDateTime TField::AsDateTime() const {
  const ora::Value& v = Data();
  if (v.isNull()) return 0;
  // Text is parsed as a date-time; a number is taken as the TDateTime value itself.
  if (v.type() == ora::Value::Type::Text) return rtl::StrToDateTime(v.asText());
  return AsFloat();
}

bool TField::AsBoolean() const {
  const ora::Value& v = Data();
  if (v.isNull()) return false;
  if (v.type() == ora::Value::Type::Text) {
    const std::string& t = v.asText();
    // True when the text starts with T, t, Y or y or is exactly "1": "yes" is true, "10" false; a
    // number is true when non-zero.
    return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y' || t == "1");
  }
  return AsFloat() != 0;
}

void TField::SetValue(const rtl::Variant& v) {
  SetData(FromVariant(v));
}

void TField::SetAsString(const std::string& s) {
  SetData(FromString(s));
}

// Goes through the variant path, so each subclass's FromVariant chooses the stored type: a float
// field stores a real, the base field stores text.
void TField::SetAsFloat(double v) {
  SetValue(rtl::Variant(v));
}

void TField::SetAsInteger(std::int64_t v) {
  SetValue(rtl::Variant(v));
}

void TField::SetAsDateTime(rtl::TDateTime v) {
  SetValue(rtl::Variant::FromDateTime(v));
}

void TField::SetAsBoolean(bool v) {
  if (dataType_ == ftString) {
    // "T" and "F" read back through AsBoolean as true and false.
    SetAsString(v ? "T" : "F");
  } else {
    SetValue(rtl::Variant(static_cast<std::int64_t>(v ? 1 : 0)));
  }
}

void TField::Clear() {
  SetData({});
}

std::string TField::Text() const {
  std::string t = ToText(Data(), false);
  // OnGetText may rewrite the formatted text; false asks for the edit form, not the display form.
  if (OnGetText) OnGetText(const_cast<TField*>(this), t, false);
  return t;
}

std::string TField::DisplayText() const {
  std::string t = ToText(Data(), true);
  if (OnGetText) OnGetText(const_cast<TField*>(this), t, true);
  return t;
}

// Formats a value other than the current cell, such as a RowValue, with the same handlers.
std::string TField::TextOf(const ora::Value& v) const {
  std::string t = ToText(v, false);
  if (OnGetText) OnGetText(const_cast<TField*>(this), t, false);
  return t;
}

std::string TField::DisplayTextOf(const ora::Value& v) const {
  std::string t = ToText(v, true);
  if (OnGetText) OnGetText(const_cast<TField*>(this), t, true);
  return t;
}

void TField::SetText(const std::string& s) {
  // A handler replaces the default parse entirely and must store the value itself.
  if (OnSetText) {
    OnSetText(this, s);
  } else {
    SetAsString(s);
  }
}

// ---------------------------------------------------------------------------------------------

std::string TStringField::ToText(const ora::Value& v, bool display) const {
  std::string t = PlainText(v);
  // The edit mask applies only for display and only to non-empty text.
  if (display && !EditMask().empty() && !t.empty()) return rtl::FormatMaskText(EditMask(), t);
  return t;
}

// Oracle keeps an empty text as NULL; the field says so at once, so what is shown and compared
// before the write matches what is read back after it.
ora::Value TStringField::FromString(const std::string& s) const {
  if (s.empty()) return {};
  return ora::Value::text(s);
}

// ---------------------------------------------------------------------------------------------

std::string TFloatField::ToText(const ora::Value& v, bool display) const {
  if (v.isNull()) return {};
  double d = NumberOf(v);
  // Display uses DisplayFormat; editing uses EditFormat, or DisplayFormat when EditFormat is
  // empty; with neither set, FloatToStr.
  const std::string& f = (display || EditFormat().empty()) ? DisplayFormat() : EditFormat();
  if (f.empty()) return rtl::FloatToStr(d);
  return rtl::FormatFloat(f, d);
}

ora::Value TFloatField::FromString(const std::string& s) const {
  // Trimmed, so text of only spaces becomes NULL, not a parse error.
  std::string t = rtl::Trim(s);
  if (t.empty()) return {};
  return ora::Value::real(rtl::StrToFloat(t));
}

rtl::Variant TFloatField::ToVariant(const ora::Value& v) const {
  if (v.isNull()) return rtl::Variant::Null();
  return rtl::Variant(NumberOf(v));
}

ora::Value TFloatField::FromVariant(const rtl::Variant& v) const {
  if (v.IsNullOrEmpty()) return {};
  if (v.type() == rtl::Variant::Type::String) return FromString(v.ToString());
  return ora::Value::real(v.ToDouble());
}

// ---------------------------------------------------------------------------------------------

std::string TDateTimeField::ToText(const ora::Value& v, bool display) const {
  if (v.isNull()) return {};
  double d = NumberOf(v);
  // Editing, and display without a format, both use DateTimeToStr.
  if (display && !displayFormat_.empty()) return rtl::FormatDateTime(displayFormat_, d);
  return rtl::DateTimeToStr(d);
}

ora::Value TDateTimeField::FromString(const std::string& s) const {
  std::string t = rtl::Trim(s);
  if (t.empty()) return {};
  return ora::Value::real(rtl::StrToDateTime(t));
}

rtl::Variant TDateTimeField::ToVariant(const ora::Value& v) const {
  if (v.isNull()) return rtl::Variant::Null();
  return rtl::Variant::FromDateTime(NumberOf(v));
}

ora::Value TDateTimeField::FromVariant(const rtl::Variant& v) const {
  if (v.IsNullOrEmpty()) return {};
  if (v.type() == rtl::Variant::Type::String) return FromString(v.ToString());
  return ora::Value::real(v.ToDateTime());
}

// ---------------------------------------------------------------------------------------------

std::vector<unsigned char> TBlobField::AsBytes() const {
  // A text cell comes back as its bytes; NULL gives an empty vector.
  const ora::Value& v = Data();
  if (v.type() == ora::Value::Type::Blob) return v.asBlob();
  std::string t = PlainText(v);
  return {t.begin(), t.end()};
}

void TBlobField::SetAsBytes(std::vector<unsigned char> b) {
  // An empty vector stores NULL, so IsNull is then true and BlobSize reads 0.
  SetData(b.empty() ? ora::Value() : ora::Value::blob(std::move(b)));
}

void TBlobField::LoadFromStream(std::istream& in) {
  std::vector<unsigned char> b{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
  // Reads to the end of the stream; only a bad stream is an error, so a stream already at its end
  // stores NULL.
  if (in.bad()) DatabaseError("Could not read the data for field '" + FieldName() + "'");
  SetAsBytes(std::move(b));
}

void TBlobField::SaveToStream(std::ostream& out) const {
  std::vector<unsigned char> b = AsBytes();
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) DatabaseError("Could not write the data of field '" + FieldName() + "'");
}

std::size_t TBlobField::BlobSize() const {
  const ora::Value& v = Data();
  if (v.type() == ora::Value::Type::Blob) return v.asBlob().size();
  if (v.type() == ora::Value::Type::Text) return v.asText().size();
  return 0;
}

std::string TBlobField::ToText(const ora::Value& v, bool display) const {
  // Display shows a placeholder: lower case for NULL, upper case when there is data.
  if (display) return v.isNull() ? "(blob)" : "(BLOB)";
  return PlainText(v);
}

ora::Value TBlobField::FromString(const std::string& s) const {
  if (s.empty()) return {};
  return ora::Value::blob(ora::Bytes(s.begin(), s.end()));
}

rtl::Variant TBlobField::ToVariant(const ora::Value& v) const {
  if (v.isNull()) return rtl::Variant::Null();
  if (v.type() == ora::Value::Type::Blob) return rtl::Variant::FromBytes(v.asBlob());
  std::string t = PlainText(v);
  return rtl::Variant::FromBytes({t.begin(), t.end()});
}

ora::Value TBlobField::FromVariant(const rtl::Variant& v) const {
  if (v.IsNullOrEmpty()) return {};
  if (v.type() == rtl::Variant::Type::Bytes) {
    // An empty byte variant stores NULL, as empty text does.
    if (v.ToBytes().empty()) return {};
    return ora::Value::blob(v.ToBytes());
  }
  return FromString(v.ToString());
}

// ---------------------------------------------------------------------------------------------

std::string TMemoField::ToText(const ora::Value& v, bool display) const {
  if (display) return v.isNull() ? "(memo)" : "(MEMO)";
  return PlainText(v);
}

ora::Value TMemoField::FromString(const std::string& s) const {
  if (s.empty()) return {};
  return ora::Value::text(s);
}

rtl::Variant TMemoField::ToVariant(const ora::Value& v) const {
  if (v.isNull()) return rtl::Variant::Null();
  return rtl::Variant(PlainText(v));
}

ora::Value TMemoField::FromVariant(const rtl::Variant& v) const {
  if (v.IsNullOrEmpty()) return {};
  // Byte variants are taken as text, so a memo always stores text.
  if (v.type() == rtl::Variant::Type::Bytes) {
    const auto& b = v.ToBytes();
    return FromString(std::string(b.begin(), b.end()));
  }
  return FromString(v.ToString());
}

}  // namespace bde
