/*
 * Tests the field objects built for a query over ITEM, including a ROWID and two computed columns.
 * It checks their classes and types, value conversions, text parsing and formats, old and new
 * values, validation and change events, and blob handling. The fixture opens the query with cached
 * updates on row 1: NAME "one", PRICE 1.5, MADE and PIC null. Setters need Edit or Append first.
 * Text uses a comma for decimals, a dot for thousands, and day/month/year dates.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TestDb.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

namespace {

class FieldsTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    q = Query(
        "SELECT ID, NAME, PRICE, MADE, PIC, NOTES, ROWID RID, NAME || '!' SHOUT, "
        "PRICE * 2 DOUBLE_PRICE FROM TSTA.ITEM ORDER BY ID");
    q->SetCachedUpdates(true);
    q->Open();
  }
  std::unique_ptr<bde::TQuery> q;
};

// One expected field, in select-list order.
struct KindCase {
  const char* field;
  const char* className;
  bde::TFieldType type;
  int size;  // -1: not checked
};

TEST_F(FieldsTest, ClassesFollowTheDeclaredKinds) {
  // Every NUMBER column, ID included, comes out as a float field. NAME takes its declared width of
  // 10 and ROWID a width of 18.
  const KindCase cases[] = {
      {"ID", "TFloatField", bde::ftFloat, -1},
      {"NAME", "TStringField", bde::ftString, 10},
      {"PRICE", "TFloatField", bde::ftFloat, -1},
      {"MADE", "TDateTimeField", bde::ftDateTime, -1},
      {"PIC", "TBlobField", bde::ftBlob, -1},
      {"NOTES", "TMemoField", bde::ftMemo, -1},
      {"RID", "TStringField", bde::ftString, 18},
      {"SHOUT", "TStringField", bde::ftString, -1},
      {"DOUBLE_PRICE", "TFloatField", bde::ftFloat, -1},
  };
  ASSERT_EQ(q->FieldCount(), 9);
  for (int i = 0; i < 9; ++i) {
    const KindCase& c = cases[i];
    SCOPED_TRACE(c.field);
    bde::TField* f = q->Fields(i);
    EXPECT_EQ(f->FieldName(), c.field);
    EXPECT_STREQ(f->ClassName(), c.className);
    EXPECT_EQ(f->DataType(), c.type);
    EXPECT_EQ(f->Index(), i);
    EXPECT_EQ(f->DataSet(), q.get());
    if (c.size >= 0) {
      EXPECT_EQ(f->Size(), c.size);
    }
  }
  // InheritsFrom walks up the class chain: a memo field is a blob field and a float field is
  // numeric.
  EXPECT_TRUE(q->FieldByName("notes")->InheritsFrom("TBlobField"));
  EXPECT_TRUE(q->FieldByName("price")->InheritsFrom("TNumericField"));
  // FindField gives null where FieldByName throws with the message checked below.
  EXPECT_EQ(q->FindField("nothing"), nullptr);
  try {
    q->FieldByName("nothing");
    FAIL() << "no error";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'nothing' not found");
  }
}

TEST_F(FieldsTest, ValuesAndConversions) {
  bde::TField* price = q->FieldByName("PRICE");
  EXPECT_EQ(price->AsFloat(), 1.5);
  // AsString writes the decimal with a comma.
  EXPECT_EQ(price->AsString(), "1,5");
  EXPECT_EQ(price->AsInteger(), 2) << "rounds half to even";
  EXPECT_EQ(price->Value(), rtl::Variant(1.5));
  bde::TField* made = q->FieldByName("MADE");
  // A null MADE reads as empty text and as 0.
  EXPECT_TRUE(made->IsNull());
  EXPECT_TRUE(made->Value().IsNull());
  EXPECT_EQ(made->AsString(), "");
  EXPECT_EQ(made->AsFloat(), 0);
}

TEST_F(FieldsTest, SettersNeedEditOrInsert) {
  try {
    q->FieldByName("NAME")->SetAsString("x");
    FAIL() << "no error";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
  }
}

TEST_F(FieldsTest, TextParsingAndFormats) {
  q->Edit();
  auto* price = static_cast<bde::TFloatField*>(q->FieldByName("PRICE"));
  // Text input is parsed with the comma as decimal separator.
  price->SetAsString("1234,56");
  EXPECT_DOUBLE_EQ(price->AsFloat(), 1234.56);
  // A text that does not parse throws EConvertError before anything is stored.
  EXPECT_THROW(price->SetAsString("12abc"), rtl::EConvertError);
  EXPECT_DOUBLE_EQ(price->AsFloat(), 1234.56) << "a refused text leaves the value";
  price->SetDisplayFormat("###,###,##0.00");
  // The display format groups thousands with a dot, so 1234.56 shows as "1.234,56".
  EXPECT_EQ(price->DisplayText(), "1.234,56");
  EXPECT_EQ(price->Text(), "1.234,56") << "Text uses DisplayFormat without EditFormat";
  // Once an EditFormat is set, Text uses it instead: "0.00" gives the ungrouped "1234,56".
  price->SetEditFormat("0.00");
  EXPECT_EQ(price->Text(), "1234,56");
  // Setting empty text makes the numeric field null.
  price->SetText("");
  EXPECT_TRUE(price->IsNull());

  auto* made = static_cast<bde::TDateTimeField*>(q->FieldByName("MADE"));
  made->SetAsString("25/12/2023");
  EXPECT_EQ(made->AsDateTime(), rtl::EncodeDate(2023, 12, 25));
  made->SetDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(made->DisplayText(), "2023-12-25");
  // For the date field, Text keeps day/month/year even with a DisplayFormat, unlike the float
  // field above.
  EXPECT_EQ(made->Text(), "25/12/2023");

  bde::TField* name = q->FieldByName("NAME");
  name->SetAsString("12345678");
  // The mask changes only the display, which inserts the hyphen after five digits; Text keeps the
  // stored eight characters.
  name->SetEditMask("00000\\-999;0;_");
  EXPECT_EQ(name->DisplayText(), "12345-678");
  EXPECT_EQ(name->Text(), "12345678");
  name->SetAsString("");
  EXPECT_TRUE(name->IsNull()) << "Oracle keeps an empty text as NULL";
}

TEST_F(FieldsTest, OldAndNewValueAsRead) {
  q->Edit();
  bde::TField* name = q->FieldByName("NAME");
  name->SetAsString("uno");
  // OldValue is the value as read from the row, and NewValue is the pending one.
  EXPECT_EQ(name->OldValue(), rtl::Variant("one"));
  EXPECT_EQ(name->NewValue(), rtl::Variant("uno"));
  q->Cancel();
  q->Append();
  // A freshly appended row has no old value.
  EXPECT_TRUE(name->OldValue().IsNull());
}

TEST_F(FieldsTest, ValidateRefusesAndChangeFollows) {
  bde::TField* name = q->FieldByName("NAME");
  std::vector<std::string> seen;
  name->OnValidate = [&](bde::TField* f) {
    // A throwing OnValidate rejects the value before it is stored. OnChange fires only for
    // accepted values, so `seen` ends up holding just "yes".
    if (f->AsString() == "no") throw rtl::EDatabaseError("not allowed");
  };
  name->OnChange = [&](bde::TField* f) { seen.push_back(f->AsString()); };
  q->Edit();
  EXPECT_THROW(name->SetAsString("no"), rtl::EDatabaseError);
  EXPECT_EQ(name->AsString(), "one");
  name->SetAsString("yes");
  EXPECT_EQ(seen, std::vector<std::string>{"yes"});
  name->SetReadOnly(true);
  // A read-only field refuses setters even while the dataset is in edit mode.
  EXPECT_THROW(name->SetAsString("again"), rtl::EDatabaseError);
}

TEST_F(FieldsTest, BlobModifiedFlagAndStreams) {
  auto* pic = static_cast<bde::TBlobField*>(q->FieldByName("PIC"));
  EXPECT_FALSE(pic->Modified());
  q->Edit();
  // Nine bytes with a NUL inside, so the length is given explicitly.
  std::istringstream in(std::string("\x89PNG\0data", 9));
  pic->LoadFromStream(in);
  EXPECT_TRUE(pic->Modified());
  EXPECT_EQ(pic->BlobSize(), 9u);
  std::ostringstream out;
  pic->SaveToStream(out);
  EXPECT_EQ(out.str(), std::string("\x89PNG\0data", 9));
  // Cancel discards the loaded bytes, clears Modified, and PIC is null again.
  q->Cancel();
  EXPECT_FALSE(pic->Modified());
  EXPECT_TRUE(pic->IsNull());
  q->Edit();
  auto* notes = static_cast<bde::TBlobField*>(q->FieldByName("NOTES"));
  // Setting a memo through text also counts as a blob change; Post clears the flag.
  notes->SetAsString("long text");
  EXPECT_TRUE(notes->Modified());
  EXPECT_EQ(notes->AsString(), "long text");
  q->Post();
  EXPECT_FALSE(notes->Modified());
}

}  // namespace
