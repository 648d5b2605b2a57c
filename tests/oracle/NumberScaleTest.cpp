// What a NUMBER column keeps of a value written into it, by every road a value is written:
// rounded to the column's scale, refused with more integer digits than p - s (ORA-01438).
#include "OraTestDb.h"
#include "ValueText.h"

namespace oratest {
namespace {

using ora::Value;

struct Case {
  const char* name;
  const char* column;
  Value value;
  const char* stored;  // nullptr when `code` is set
  int code = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

Value R(double v) {
  return Value::real(v);
}

const Case kCases[] = {
    {"text_rounds_half_up", "N6", T("7,5"), "8"},
    {"text_rounds_down", "N6", T("7,4"), "7"},
    {"negative_rounds_away_from_zero", "N6", R(-7.5), "-8"},
    {"real_rounds_to_scale", "N74", T("1,234567"), "1.2346"},
    {"decimal_half_rounds_up", "N152", R(1.005), "1.01"},
    {"negative_decimal_half", "N152", R(-0.125), "-0.13"},
    {"tiny_rounds_to_zero", "N152", R(0.004), "0"},
    {"carry_into_new_digit", "N74", T("9,99996"), "10"},
    {"fits_exactly", "N74", T("999,9999"), "999.9999"},
    {"rounding_adds_an_integer_digit", "N74", T("999,99995"), nullptr, 1438},
    {"integer_digits_over_precision", "N74", I(1000), nullptr, 1438},
    {"largest_whole", "N6", I(999999), "999999"},
    {"fraction_rounding_past_precision", "N6", T("999999,5"), nullptr, 1438},
    {"whole_over_precision", "N6", I(1000000), nullptr, 1438},
    {"negative_over_precision", "N6", I(-1000000), nullptr, 1438},
    {"number_keeps_every_digit", "N", R(1.234567), "1.234567"},
    {"integer_is_number_38", "I", R(2.5), "3"},
    {"float_keeps_fraction", "F", R(1.25), "1.25"},
    {"scale_without_precision", "NS", R(12345.678), "12345.68"},
    {"negative_scale_rounds_hundreds", "NNEG", I(12345), "12300"},
    {"negative_scale_half", "NNEG", I(-250), "-300"},
    {"negative_scale_largest", "NNEG", I(9999949), "9999900"},
    {"negative_scale_over_precision", "NNEG", I(9999950), nullptr, 1438},
    {"null_stays_null", "N6", Value(), "NULL"},
    {"not_a_number", "N6", T("7x"), nullptr, 1722},
};

class NumberScaleCase : public OraTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    OraTest::SetUp();
    db->state().set("NLS_NUMERIC_CHARACTERS", Value::text(",."));
    db->execute(
        "CREATE TABLE T1.NUM (ID NUMBER(10) PRIMARY KEY, N6 NUMBER(6), N74 NUMBER(7,4), "
        "N152 NUMBER(15,2), N NUMBER, I INTEGER, F FLOAT(10), NS NUMBER(*,2), "
        "NNEG NUMBER(5,-2))");
  }
  std::string Stored(const std::string& column, int id) {
    auto st = db->prepare("SELECT " + column + " FROM T1.NUM WHERE ID = :1");
    st->bind(0, I(id));
    st->execute();
    return vorna::test::RowsText(*st);
  }
};

TEST_P(NumberScaleCase, IsKeptAsOracleKeepsIt) {
  const Case& c = GetParam();
  const std::string col = c.column;
  std::vector<Value> v = {c.value};
  std::vector<Value> idAndV = {I(3), c.value};
  db->execute("INSERT INTO T1.NUM (ID) VALUES (2)");
  struct Road {
    const char* name;
    std::string sql;
    std::span<const Value> params;
    int id;
  } roads[] = {
      {"insert values", "INSERT INTO T1.NUM (ID, " + col + ") VALUES (1, :v)", v, 1},
      {"update set", "UPDATE T1.NUM SET " + col + " = :v WHERE ID = 2", v, 2},
      {"insert select", "INSERT INTO T1.NUM (ID, " + col + ") SELECT :id, :v X FROM DUAL", idAndV,
       3},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    if (!c.stored) {
      expectOraCode(*db, r.sql, c.code, r.params);
      continue;
    }
    try {
      db->execute(r.sql, r.params);
    } catch (const ora::OraError& e) {
      FAIL() << e.what() << " [" << e.detail() << "]";
    }
    EXPECT_EQ(Stored(col, r.id), c.stored) << db->lastTranslation();
  }
}

INSTANTIATE_TEST_SUITE_P(Oracle, NumberScaleCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class NumberScaleTest : public OraTest {};

// Expressions and literals round alike; the refusal names the column and not the value.
TEST_F(NumberScaleTest, ExpressionsRoundAndTheRefusalNamesTheColumn) {
  db->execute("INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (1, 'Ana', 1.005)");
  db->execute("INSERT INTO T1.EMP (ID, NOME, SALARIO) VALUES (2.5, 'Bia', 10 / 3)");
  db->execute("UPDATE T1.EMP SET SALARIO = SALARIO * 1.001, NOME = 'Ana' WHERE ID = 1");
  auto st = db->prepare("SELECT ID, SALARIO FROM T1.EMP ORDER BY ID");
  st->execute();
  EXPECT_EQ(vorna::test::RowsText(*st), "1|1.01;3|3.33");
  // Values of one statement each keep their own digits, whatever was rounded before them.
  db->execute("CREATE TABLE T1.TAXA (ID NUMBER(1), A NUMBER(7,4), B NUMBER(7,4), C NUMBER(7,4))");
  db->execute("INSERT INTO T1.TAXA (ID) VALUES (1)");
  db->execute("UPDATE T1.TAXA SET A = 2.66, B = 0.99, C = 0.825 WHERE ID = 1");
  st = db->prepare("SELECT A, B, C FROM T1.TAXA");
  st->execute();
  EXPECT_EQ(vorna::test::RowsText(*st), "2.66|0.99|0.825");
  try {
    db->execute("UPDATE T1.EMP SET SALARIO = 987654321.5 WHERE ID = 1");
    FAIL() << "no error";
  } catch (const ora::OraError& e) {
    EXPECT_EQ(e.code(), 1438);
    EXPECT_EQ(std::string(e.what()),
              "ORA-01438: value larger than specified precision allowed for this column "
              "\"T1\".\"EMP\".\"SALARIO\"");
  }
}

}  // namespace
}  // namespace oratest
