// Splitting scripts into statements, as erp-sql and the schema scripts need it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SqlScript.h"

namespace erpdb {
namespace {

// One script with the statement texts SplitStatements must give for it under its default split.
// The name labels the case both in the test's name and in failure output.
struct SplitCase {
  const char* name;
  const char* script;
  std::vector<std::string> statements;
};

// gtest calls this to print a parameter, so a failing case shows its name rather than a dump of
// its fields.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitStatementsTest : public ::testing::TestWithParam<SplitCase> {};

// Only each statement's text is compared, in order; where a statement starts is checked apart,
// further down.
TEST_P(SplitStatementsTest, GivesTheStatements) {
  std::vector<std::string> got;
  for (const auto& s : SplitStatements(GetParam().script)) got.push_back(s.text);
  EXPECT_EQ(got, GetParam().statements);
}

// Under the default split, a ';' ends a statement only at a line's end, and so does a '/' alone on
// its line. A block keeps its closing END;, while literals, quoted names and comments hide any ';'
// inside them. The last argument turns each name into the test's name, so names must stay unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitStatementsTest,
    ::testing::Values(
        SplitCase{"SemicolonAtLineEnd",
                  "select 1 from dual;\nselect 2\n  from dual;\n",
                  {"select 1 from dual", "select 2\n  from dual"}},
        SplitCase{"SlashLine",
                  "select 1 from dual\n/\n  /  \nselect 2 from dual\n/",
                  {"select 1 from dual", "select 2 from dual"}},
        SplitCase{"LastStatementWithoutEnd", "select 1 from dual", {"select 1 from dual"}},
        SplitCase{"SemicolonInsideLineDoesNotSplit",
                  "select ';' a from dual; select 2\nfrom dual;",
                  {"select ';' a from dual; select 2\nfrom dual"}},
        SplitCase{"QuotesAndComments",
                  "-- leading comment;\nselect 'a;\nb' x, \"q;\" -- c;\nfrom dual /* ;\n */;\n",
                  {"select 'a;\nb' x, \"q;\" -- c;\nfrom dual /* ;\n */"}},
        SplitCase{"BlockKeepsItsEnd",
                  "BEGIN\n  VORNA.PKG_VORNA.SET_EMPRESA(1);\n  IF x THEN y; END IF;\nEND;\n"
                  "select 1 from dual;",
                  {"BEGIN\n  VORNA.PKG_VORNA.SET_EMPRESA(1);\n  IF x THEN y; END IF;\nEND;",
                   "select 1 from dual"}},
        SplitCase{"OneLineBlock",
                  "BEGIN VORNA.SET_NLS_PARAMETERS; END;\n",
                  {"BEGIN VORNA.SET_NLS_PARAMETERS; END;"}},
        SplitCase{"CaseExpression",
                  "select case when 1 = 1 then 'a' end x from dual;\nselect 2;",
                  {"select case when 1 = 1 then 'a' end x from dual", "select 2"}},
        SplitCase{"BlockEndedBySlash",
                  "begin\n  null;\nend;\n/\ncommit;",
                  {"begin\n  null;\nend;", "commit"}},
        SplitCase{"OnlyComments", "-- nothing\n/* here */\n\n", {}},
        SplitCase{"CrLfLines",
                  "select 1 from dual;\r\nselect 2 from dual;\r\n",
                  {"select 1 from dual", "select 2 from dual"}}),
    [](const auto& info) { return std::string(info.param.name); });

// As erp-sql reads its input: any ';' outside a block, a literal or a comment ends a statement.
TEST(SplitStatements, AtEverySemicolonSplitsWithinALine) {
  // When every ';' ends a statement, empty statements such as those between ';;' are dropped. A
  // '--' comment runs to its line's end, so the ';' in "-- c; d" splits nothing.
  struct {
    const char* script;
    std::vector<std::string> statements;
  } cases[] = {
      {"select 1 from dual; select 2 from dual", {"select 1 from dual", "select 2 from dual"}},
      {"insert into t values (';');delete t where x = 'a;b' -- c; d\n;",
       {"insert into t values (';')", "delete t where x = 'a;b' -- c; d\n"}},
      {"BEGIN VORNA.SET_NLS_PARAMETERS; END; select 1 from dual;",
       {"BEGIN VORNA.SET_NLS_PARAMETERS; END;", "select 1 from dual"}},
      {"begin\n  null;\nend;\n/\nselect 2 from dual; ;;",
       {"begin\n  null;\nend;", "select 2 from dual"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& s : SplitStatements(c.script, SplitAt::EverySemicolon)) got.push_back(s.text);
    EXPECT_EQ(got, c.statements) << c.script;
  }
}

TEST(SplitStatements, RemembersWhereEachStatementStarts) {
  auto s = SplitStatements("-- head\n\nselect 1\nfrom dual;\n\nselect 2 from dual;\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[1].line, 6);
}

}  // namespace
}  // namespace erpdb
