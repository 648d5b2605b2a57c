// The script language's one parser, as both the plug-in and the host read a script, and the
// documentation of its command table.
#include "ScriptLanguage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using hostscript::TMatch;

struct ParseCase {
  const char* name;
  const char* line;
  std::vector<std::string> args;
  TMatch lastMatch = TMatch::Exact;
};

class ParsesTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsesTest, GivesTheArguments) {
  const ParseCase& c = GetParam();
  const hostscript::TLine line = hostscript::ParseLine(7, c.line);
  std::vector<std::string> got;
  for (const auto& a : line.Args.Items) got.push_back(a.Text);
  EXPECT_EQ(got, c.args);
  ASSERT_FALSE(line.Args.Items.empty());
  EXPECT_EQ(line.Args.Items.back().Match, c.lastMatch);
  EXPECT_EQ(line.Number, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesTest,
    ::testing::Values(
        ParseCase{
            "PlainText", "type F.Edit Campo Verde Agro Ltda", {"F.Edit", "Campo Verde Agro Ltda"}},
        ParseCase{"QuotedTrailingBlanks", "type F.Edit \"abc  \"", {"F.Edit", "abc  "}},
        ParseCase{"QuotedEmpty", "type F.Edit \"\"", {"F.Edit", ""}},
        ParseCase{"QuotedFieldWithBlanks",
                  "expect-field F.Q \"Nome do Banco\" Banco do Brasil",
                  {"F.Q", "Nome do Banco", "Banco do Brasil"}},
        ParseCase{
            "QuotedEscapes", "expect-text F.Memo \"a \\\"b\\\"\\r\\n\"", {"F.Memo", "a \"b\"\r\n"}},
        ParseCase{"UnquotedEscapes", "expect-clipboard a\\r\\nb\\\\", {"a\r\nb\\"}},
        ParseCase{"ValueHoldingEquals", "expect-param \"A=B\" = \"x = y\"", {"A=B", "x = y"}},
        ParseCase{
            "ParameterWithBlanks", "expect-param DEFAULT COMPANY = 2", {"DEFAULT COMPANY", "2"}},
        ParseCase{"EmptyValueAtTheEnd", "expect-param NET PROTOCOL =", {"NET PROTOCOL", ""}},
        ParseCase{"StatementHoldingEquals",
                  "expect-sql SELECT 1 FROM DUAL WHERE 1 = 1 = 1",
                  {"SELECT 1 FROM DUAL WHERE 1 = 1", "1"}},
        ParseCase{"QuotedValueHoldingTheSeparator",
                  "expect-sql SELECT 'a = b' FROM DUAL = \"a = b\"",
                  {"SELECT 'a = b' FROM DUAL", "a = b"}},
        ParseCase{"StatementKeptAsWritten",
                  "sql UPDATE \"T\" SET A = '\\n\"'",
                  {"UPDATE \"T\" SET A = '\\n\"'"}},
        ParseCase{
            "BoxWithAnswer", "expect-box warning Data/hora -> OK", {"warning", "Data/hora", "OK"}},
        ParseCase{"Contains",
                  "expect-text F.Edit contains \"Verde \"",
                  {"F.Edit", "Verde "},
                  TMatch::Contains},
        ParseCase{"DoesNotContain",
                  "expect-caption F.Label does not contain Erro",
                  {"F.Label", "Erro"},
                  TMatch::Lacks},
        ParseCase{"ContainsAfterTheSeparator",
                  "expect-sql SELECT X FROM DUAL = contains \"a = b\"",
                  {"SELECT X FROM DUAL", "a = b"},
                  TMatch::Contains},
        ParseCase{
            "QuotedKeywordIsText", "expect-text F.Edit \"contains x\"", {"F.Edit", "contains x"}},
        ParseCase{"FooterUnderTitleWithBlanks",
                  "expect-footer F.Grade Valor Total = 1.234,50",
                  {"F.Grade", "Valor Total", "1.234,50"}},
        ParseCase{"LookupWithEmptyOrder",
                  "open-lookup5 1 2 0 word-search \"\" SELECT A, B FROM T WHERE B = 'x'",
                  {"1", "2", "0", "word-search", "", "SELECT A, B FROM T WHERE B = 'x'"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  const char* line;
  const char* message;
};

class RefusesTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RefusesTest, NamesWhatIsWrong) {
  try {
    hostscript::ParseLine(3, GetParam().line);
    FAIL() << "parsed";
  } catch (const hostscript::TSyntaxError& e) {
    EXPECT_EQ(e.Line(), 3);
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusesTest,
    ::testing::Values(ErrorCase{"UnknownCommand", "clik F.B", "unknown command \"clik\""},
                      ErrorCase{"MissingPath", "click", "click PATH: PATH is missing"},
                      ErrorCase{"TooMany", "click F.B F.C", "too many arguments"},
                      ErrorCase{"UnclosedQuote", "type F.Edit \"abc", "not closed"},
                      ErrorCase{"TextAfterQuote", "type F.Edit \"abc\" d", "nothing may follow"},
                      ErrorCase{"MissingSeparator", "expect-sql SELECT 1 FROM DUAL",
                                "the separator \"=\" is missing"},
                      ErrorCase{"NotABool", "expect-enabled F.B maybe", "neither true nor false"},
                      ErrorCase{"NotANumber", "expect-rows F.Q many", "whole number"},
                      ErrorCase{"NoWordBeforeSeparator", "expect-call = true",
                                "QUESTION is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptFile, SplitsAtUnloadAndKeepsPlugInCommandsOutOfTheHost) {
  std::istringstream ok(
      "# a comment\n\nat export\necho one\nat unload\nexpect-sql SELECT 1 FROM DUAL = 1\n");
  const hostscript::TScript s = hostscript::ParseScript(ok);
  ASSERT_EQ(s.Plugin.size(), 2u);
  EXPECT_TRUE(s.Plugin[0].Is("at"));
  ASSERT_EQ(s.Host.size(), 1u);
  EXPECT_EQ(s.Host[0].Number, 6);

  std::istringstream bad("at unload\nclick F.B\n");
  try {
    hostscript::ParseScript(bad);
    FAIL() << "parsed";
  } catch (const hostscript::TSyntaxError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_STREQ(e.what(), "after \"at unload\" only sql, expect-sql, echo run (in the host)");
  }
  std::istringstream point("at lunch\n");
  EXPECT_THROW(hostscript::ParseScript(point), hostscript::TSyntaxError);
}

// The stand-in's log lives in the host: its commands stand only after "at unload".
TEST(ScriptFile, HostCommandsOnlyAfterUnload) {
  std::istringstream ok("at unload\nexpect-ws-count 1\nexpect-ws-request 1 contains \"ok\"\n");
  const hostscript::TScript s = hostscript::ParseScript(ok);
  ASSERT_EQ(s.Host.size(), 2u);
  EXPECT_EQ(s.Host[1].Args[0], "1");
  EXPECT_EQ(s.Host[1].Args.Arg(1).Match, TMatch::Contains);
  std::istringstream early("at export\nexpect-ws-count 1\n");
  try {
    hostscript::ParseScript(early);
    FAIL() << "parsed";
  } catch (const hostscript::TSyntaxError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_STREQ(e.what(), "expect-ws-count runs only after \"at unload\" (in the host)");
  }
}

TEST(ScriptMatch, ExactContainsAndLacks) {
  const hostscript::TArg exact{"abc", TMatch::Exact}, has{"b", TMatch::Contains},
      lacks{"b", TMatch::Lacks};
  EXPECT_TRUE(exact.Matches("abc"));
  EXPECT_FALSE(exact.Matches("abc "));
  EXPECT_TRUE(has.Matches("abc"));
  EXPECT_FALSE(has.Matches("ac"));
  EXPECT_TRUE(lacks.Matches("ac"));
  EXPECT_FALSE(lacks.Matches("abc"));
  EXPECT_TRUE((hostscript::TArg{"", TMatch::Contains}.Matches("")));
}

// A box's text is looked for in the box; "=" asks for the whole text, trailing blank included.
TEST(ScriptMatch, BoxTextIsContainedUnlessEqualsAsksForTheWhole) {
  struct Caso {
    const char* line;
    const char* texto;
    TMatch match;
  } casos[] = {
      {"expect-box error Cep -> OK", "Cep", TMatch::Contains},
      {"expect-box error = \"Verifique \" -> OK", "Verifique ", TMatch::Exact},
      {"expect-box custom = CNPJ Inválido ! -> OK", "CNPJ Inválido !", TMatch::Exact},
      {"expect-box error \"= x\" -> OK", "= x", TMatch::Contains},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.line);
    const hostscript::TLine line = hostscript::ParseLine(1, c.line);
    EXPECT_EQ(line.Args.Arg(1).Text, c.texto);
    EXPECT_EQ(line.Args.Arg(1).Match, c.match);
    EXPECT_EQ(line.Args[2], "OK");
  }
  const hostscript::TArg inteiro = hostscript::ParseLine(1, casos[1].line).Args.Arg(1);
  EXPECT_TRUE(inteiro.Matches("Verifique "));
  EXPECT_FALSE(inteiro.Matches("Verifique"));
  EXPECT_FALSE(inteiro.Matches("Por favor Verifique "));
}

// Every command of the table is documented with its syntax as the parser reads it, and the
// documentation lists no command the table lacks.
TEST(ScriptDocumentation, ListsEveryCommandOfTheTable) {
  std::ifstream in(SCRIPT_DOC);
  ASSERT_TRUE(in) << SCRIPT_DOC;
  const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const hostscript::TCommand& c : hostscript::Commands()) {
    std::string form = "`" + std::string(c.Name);
    if (!c.Syntax.empty()) form += " " + std::string(c.Syntax);
    form += "`";
    EXPECT_NE(doc.find("| " + form), std::string::npos) << form << " is not a row of the table";
    EXPECT_FALSE(c.Help.empty()) << c.Name;
  }
  std::istringstream lines(doc);
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("| `", 0) != 0) continue;
    const std::string name = l.substr(3, l.find_first_of(" `", 3) - 3);
    EXPECT_NE(hostscript::FindCommand(name), nullptr) << "documented but not a command: " << name;
  }
}

}  // namespace
