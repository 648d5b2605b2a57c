#include <gtest/gtest.h>

#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

namespace {

using rtl::Variant;

TEST(Variant, EmptyAndNullAreDistinct) {
  const Variant empty;
  const Variant null = Variant::Null();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(null.IsNull());
  EXPECT_TRUE(null.IsNullOrEmpty());
  EXPECT_FALSE(empty == null);
  EXPECT_TRUE(null == Variant::Null());
  EXPECT_TRUE(rtl::VarIsNull(null));
}

TEST(Variant, ToStringFollowsTheFormatSettings) {
  const struct {
    Variant v;
    const char* text;
  } cases[] = {
      {Variant(), ""},
      {Variant::Null(), ""},
      {Variant(true), "True"},
      {Variant(42), "42"},
      {Variant(std::int64_t{-9000000000}), "-9000000000"},
      {Variant(1234.5), "1234,5"},
      {Variant("ação"), "ação"},
      {Variant::FromDateTime(rtl::EncodeDate(2024, 2, 29)), "29/02/2024"},
      {Variant::FromDateTime(rtl::EncodeDateTime(2024, 2, 29, 8, 30, 0, 0)), "29/02/2024 08:30:00"},
      {Variant::FromBytes({'a', 'b'}), "ab"}};
  for (const auto& c : cases) EXPECT_EQ(rtl::VarToStr(c.v), c.text);
}

TEST(Variant, NullDoesNotConvertToNumbersDatesOrBooleans) {
  const Variant null = Variant::Null();
  EXPECT_THROW(null.ToDouble(), rtl::EConvertError);
  EXPECT_THROW(null.ToInt(), rtl::EConvertError);
  EXPECT_THROW(null.ToBool(), rtl::EConvertError);
  EXPECT_THROW(null.ToDateTime(), rtl::EConvertError);
  try {
    null.ToDouble();
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Double)");
  }
  // Unassigned reads as zero, as the platform had it.
  EXPECT_EQ(Variant().ToDouble(), 0);
  EXPECT_EQ(Variant().ToInt(), 0);
  EXPECT_FALSE(Variant().ToBool());
}

TEST(Variant, NumbersFromText) {
  EXPECT_EQ(Variant("1,5").ToDouble(), 1.5);
  EXPECT_THROW(Variant("1.5").ToDouble(), rtl::EConvertError);
  EXPECT_THROW(Variant("").ToDouble(), rtl::EConvertError);
  EXPECT_EQ(Variant("12").ToInt(), 12);
  EXPECT_EQ(Variant("2,5").ToInt(), 3);
  EXPECT_EQ(Variant(-2.5).ToInt(), -3);
  EXPECT_THROW(Variant(1e300).ToInt(), rtl::EConvertError);
  EXPECT_THROW(Variant("doze").ToInt(), rtl::EConvertError);
  EXPECT_EQ(Variant(true).ToInt(), 1);
}

TEST(Variant, Booleans) {
  const struct {
    Variant v;
    bool b;
  } cases[] = {{Variant(true), true},       {Variant(false), false}, {Variant(0), false},
               {Variant(2), true},          {Variant(0.5), true},    {Variant("true"), true},
               {Variant(" FALSE "), false}, {Variant("0"), false},   {Variant("-1"), true}};
  for (const auto& c : cases) EXPECT_EQ(c.v.ToBool(), c.b) << c.v.ToString();
  EXPECT_THROW(Variant("sim").ToBool(), rtl::EConvertError);
}

TEST(Variant, DatesFromTextAndNumbers) {
  const rtl::TDateTime d = rtl::EncodeDate(2024, 2, 29);
  EXPECT_EQ(Variant("29/02/2024").ToDateTime(), d);
  EXPECT_EQ(Variant(d).ToDateTime(), d);
  EXPECT_EQ(Variant::FromDateTime(d).ToDouble(), d);
  EXPECT_THROW(Variant("31/02/2024").ToDateTime(), rtl::EConvertError);
}

TEST(Variant, EqualityComparesNumbersByValue) {
  EXPECT_TRUE(Variant(2) == Variant(2.0));
  EXPECT_FALSE(Variant(2) == Variant(2.5));
  EXPECT_FALSE(Variant(2) == Variant("2"));
  EXPECT_FALSE(Variant::FromDateTime(2) == Variant(2.0));
  EXPECT_TRUE(Variant("a") == Variant(std::string("a")));
  EXPECT_TRUE(Variant::FromBytes({1, 2}) == Variant::FromBytes({1, 2}));
}

TEST(Variant, Bytes) {
  const Variant b = Variant::FromBytes({0, 255});
  EXPECT_EQ(b.ToBytes(), (std::vector<unsigned char>{0, 255}));
  EXPECT_TRUE(Variant().ToBytes().empty());
  EXPECT_THROW(Variant("x").ToBytes(), rtl::EConvertError);
  EXPECT_THROW(b.ToDouble(), rtl::EConvertError);
}

}  // namespace
