/*
 * Tests how parameter names are parsed from SQL text, how parameter lists look up and type their
 * values, and how a query keeps parameter values when its SQL changes. The parsing cases are a
 * table: each gives a label, used as the test name, and the expected names in order of first use.
 * Repeats are dropped without regard to case. Colons inside literals, quoted names, comments, `:=`
 * assignments and a lone trailing colon yield no name. The query tests run against the three
 * seeded ITEM rows.
 */
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/Params.h"
#include "rtl/SysUtils.h"

namespace {

using bde::ParseParamNames;
using Names = std::vector<std::string>;

struct ParseCase {
  const char* label;
  const char* sql;
  Names names;
};

// Found by gtest through argument lookup, so a failing case prints its label instead of the
// struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.label;
}

class ParamParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParamParsing, GivesTheParametersInOrderOfFirstUse) {
  EXPECT_EQ(ParseParamNames(GetParam().sql), GetParam().names);
}

// For a repeat that differs only in case, the first spelling is kept, so ":COD" adds nothing after
// ":cod".
INSTANTIATE_TEST_SUITE_P(
    Texts, ParamParsing,
    ::testing::Values(
        ParseCase{"plain", "SELECT * FROM T WHERE A = :a AND B = :B_2", {"a", "B_2"}},
        ParseCase{"numbered", "SELECT C FROM T WHERE K = :1", {"1"}},
        ParseCase{"repeated", "WHERE X = :cod OR Y = :COD OR Z = :other", {"cod", "other"}},
        ParseCase{"string_literal", "WHERE A = ':no' AND B = 'it''s :no' AND C = :yes", {"yes"}},
        ParseCase{"quoted_name", "SELECT \"A:B\" FROM T WHERE \"x\"\"y:z\" = :v", {"v"}},
        ParseCase{"line_comment", "SELECT 1 -- :no here\r\nFROM DUAL WHERE :yes = 1", {"yes"}},
        ParseCase{"block_comment", "SELECT /* :no \n :none */ :yes FROM DUAL", {"yes"}},
        ParseCase{"assignment", "BEGIN x := :val; END;", {"val"}},
        ParseCase{"time_in_literal", "WHERE D = TO_DATE('12:30', 'HH24:MI')", {}},
        ParseCase{"old_values",
                  "UPDATE T SET A = :A WHERE K = :OLD_K AND J = :old_j",
                  {"A", "OLD_K", "old_j"}},
        ParseCase{"unterminated_comment", "SELECT :a /* :b", {"a"}},
        ParseCase{"lone_colon", "SELECT ': ' || :x FROM DUAL WHERE 1 = 1 :", {"x"}}),
    [](const auto& info) { return info.param.label; });

TEST(Params, ByNameWithoutRegardToCase) {
  bde::TParams ps;
  ps.CreateParam("Empresa");
  // Lookup ignores case and returns the same object as Items(0).
  EXPECT_EQ(ps.ParamByName("EMPRESA"), ps.Items(0));
  try {
    ps.ParamByName("other");
    FAIL() << "no error";
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Parameter 'other' not found");
  }
}

TEST(Params, TypedSettersGiveTheEngineValue) {
  bde::TParam p("x");
  // Each typed setter sets DataType and the kind of engine value: 12.5 gives a real, "12" gives
  // text, and 7 gives an integer.
  p.SetAsFloat(12.5);
  EXPECT_EQ(p.DataType(), bde::ftFloat);
  EXPECT_EQ(p.ToEngine(), ora::Value::real(12.5));
  p.SetAsString("12");
  EXPECT_EQ(p.ToEngine(), ora::Value::text("12"));
  p.SetAsInteger(7);
  EXPECT_EQ(p.ToEngine(), ora::Value::integer(7));
  // Clear nulls the value but keeps the last type, ftInteger.
  p.Clear();
  EXPECT_TRUE(p.IsNull());
  EXPECT_EQ(p.DataType(), bde::ftInteger);
  EXPECT_TRUE(p.ToEngine().isNull());
}

TEST(Params, RebuildKeepsTypeAndValueOfNamesThatStay) {
  bde::TParams ps;
  ps.Rebuild({"a", "b"});
  ps.ParamByName("a")->SetAsFloat(1);
  ps.ParamByName("b")->SetAsString("x");
  // "B" matches the old "b" without regard to case. It takes the new spelling but keeps ftString
  // and "x"; "a" is dropped and "c" starts unbound.
  ps.Rebuild({"B", "c"});
  ASSERT_EQ(ps.Count(), 2);
  EXPECT_EQ(ps[0]->Name(), "B");
  EXPECT_EQ(ps[0]->DataType(), bde::ftString);
  EXPECT_EQ(ps[0]->AsString(), "x");
  EXPECT_FALSE(ps[1]->Bound());
}

class QueryParams : public dbtest::DbTest {};

TEST_F(QueryParams, ChangingTheSqlClosesAndKeepsValuesByName) {
  auto q = Query("SELECT ID, NAME FROM TSTA.ITEM WHERE ID = :id");
  q->ParamByName("id")->SetAsFloat(2);
  q->Open();
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "two");
  // Wrapping as the title ordering does.
  std::string text = q->Text();
  q->SQL().Clear();
  q->SQL().Add("SELECT * FROM (" + text + ") X");
  q->SQL().Add("/* Clausula ORDER BY */");
  q->SQL().Add("ORDER BY \"NAME\" ASC");
  // Changing the SQL closes the query and rebuilds its params by name. ID therefore keeps the
  // value 2 set earlier as "id".
  EXPECT_FALSE(q->Active());
  ASSERT_EQ(q->ParamCount(), 1);
  EXPECT_EQ(q->ParamByName("ID")->AsFloat(), 2);
  q->Open();
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "two");
}

TEST_F(QueryParams, ItemWithLineBreaksAndNumberedParam) {
  auto q = Query("SELECT NAME FROM TSTA.ITEM\r\nWHERE ID = :1");
  ASSERT_EQ(q->ParamCount(), 1);
  // The text "3" is bound against the numeric ID, and the CRLF inside the SQL does not break
  // parsing.
  q->ParamByName("1")->SetAsString("3");
  q->Open();
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "three");
}

TEST_F(QueryParams, ExecSqlCountsRowsAndRunsBlocks) {
  auto q = Query("UPDATE TSTA.ITEM SET PRICE = PRICE + :d WHERE ID >= :from_id");
  q->ParamByName("d")->SetAsFloat(1);
  q->ParamByName("from_id")->SetAsFloat(2);
  q->ExecSQL();
  // IDs 2 and 3 are updated, so item 3's price goes from 3.5 to 4.5.
  EXPECT_EQ(q->RowsAffected(), 2);
  EXPECT_EQ(Scalar("SELECT PRICE FROM TSTA.ITEM WHERE ID = 3").asReal(), 4.5);
}

TEST_F(QueryParams, OpeningAStatementWithoutRowsIsRefused) {
  auto q = Query("DELETE FROM TSTB.LOG");
  // Open refuses a statement that returns no rows, and the query stays inactive.
  EXPECT_THROW(q->Open(), rtl::EDatabaseError);
  EXPECT_FALSE(q->Active());
}

}  // namespace
