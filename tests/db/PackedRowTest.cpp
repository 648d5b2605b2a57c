// The packed form a dataset keeps its rows in: every value comes back exactly as it went in,
// whatever the row's size (the offsets grow from one byte to four).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "db/PackedRow.h"

namespace {

using ora::Value;

// Values compared bit for bit: NaN equals itself, -0.0 differs from 0.0.
bool Same(const Value& a, const Value& b) {
  if (a.type() == Value::Type::Real && b.type() == Value::Type::Real)
    return std::bit_cast<std::uint64_t>(a.asReal()) == std::bit_cast<std::uint64_t>(b.asReal());
  return a == b;
}

std::vector<Value> EveryKind() {
  ora::Bytes blob;
  for (int i = 0; i < 600; ++i) blob.push_back(static_cast<unsigned char>(i % 256));
  return {
      Value(),
      Value::text(""),  // not NULL
      Value::text("ação"),
      Value::text(std::string(70000, 'x') + "ç"),
      Value::blob({}),
      Value::blob(blob),  // zero bytes inside
      Value::integer(0),
      Value::integer(-1),
      Value::integer(127),
      Value::integer(128),
      Value::integer(-128),
      Value::integer(-129),
      Value::integer((std::int64_t{1} << 53) + 1),
      Value::integer(-(std::int64_t{1} << 53) - 1),
      Value::integer(std::numeric_limits<std::int64_t>::max()),
      Value::integer(std::numeric_limits<std::int64_t>::min()),
      Value::real(45000.75),  // a date with its time
      Value::real(0.1),
      Value::real(-0.0),
      Value::real(std::numeric_limits<double>::quiet_NaN()),
      Value::real(std::numeric_limits<double>::infinity()),
      Value::real(1.0),  // stays a real, not the integer 1
  };
}

TEST(PackedRow, EveryValueComesBackExactly) {
  const std::vector<Value> all = EveryKind();
  const bde::PackedRow row(all);
  ASSERT_EQ(row.Count(), static_cast<int>(all.size()));
  const std::vector<Value> back = row.Unpack();
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Same(back[i], all[i]));
    EXPECT_TRUE(Same(row.Cell(static_cast<int>(i)).toValue(), all[i]));
    EXPECT_TRUE(Same(ora::ValueView::of(all[i]).toValue(), all[i]));
    // Alone in a row as well, where the offsets take one byte.
    EXPECT_TRUE(Same(bde::PackedRow({all[i]}).Value(0), all[i]));
  }
  EXPECT_TRUE(row.Cell(0).isNull());
  EXPECT_FALSE(row.Cell(1).isNull());
  EXPECT_EQ(row.Cell(1).type, Value::Type::Text);
}

// A text of `n` bytes between two integers puts the row's size on each side of the limits where
// the offsets widen.
TEST(PackedRow, RowsOnEachSideOfTheOffsetWidths) {
  const Value first = Value::integer(-300), last = Value::real(2.5);
  const std::size_t fixed = 3 + 2 + 8;  // type bytes and payloads of the other two cells
  for (std::size_t total : {254u, 255u, 256u, 65535u, 65536u, 65537u}) {
    SCOPED_TRACE(total);
    const Value text = Value::text(std::string(total - fixed, 'a'));
    const bde::PackedRow row({first, text, last});
    EXPECT_EQ(row.Value(0), first);
    EXPECT_EQ(row.Value(1), text);
    EXPECT_EQ(row.Value(2), last);
  }
}

TEST(PackedRow, EmptyAndZeroColumns) {
  EXPECT_TRUE(bde::PackedRow().Empty());
  const bde::PackedRow none(std::vector<Value>{});
  EXPECT_FALSE(none.Empty());
  EXPECT_EQ(none.Count(), 0);
  EXPECT_TRUE(none.Unpack().empty());
}

}  // namespace
