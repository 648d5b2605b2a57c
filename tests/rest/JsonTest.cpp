#include "rest/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rest::ParseJSON;
using rest::TJSONKind;

struct TextForm {
  const char* json;
  TJSONKind kind;
  const char* text;
};

// Every scalar keeps the text the caller stores: numbers as written, the words for the rest.
TEST(JsonReader, ScalarsKeepTheirTextForms) {
  const TextForm cases[] = {
      {"\"1.50\"", TJSONKind::String, "1.50"},
      {"1.50", TJSONKind::Number, "1.50"},
      {"1e2", TJSONKind::Number, "1e2"},
      {"-0", TJSONKind::Number, "-0"},
      {"-0.0E-7", TJSONKind::Number, "-0.0E-7"},
      {"20", TJSONKind::Number, "20"},
      {"123456789012345678901234567890", TJSONKind::Number, "123456789012345678901234567890"},
      {"true", TJSONKind::True, "true"},
      {"false", TJSONKind::False, "false"},
      {"null", TJSONKind::Null, "null"},
      {"\"\\u00e9\"", TJSONKind::String, "\xC3\xA9"},
      {"\"\\ud83d\\ude00\"", TJSONKind::String, "\xF0\x9F\x98\x80"},
      {"\"\xC3\xA9\"", TJSONKind::String, "\xC3\xA9"},
      {"\"a\\\"b\\\\c\\/d\\n\\t\"", TJSONKind::String, "a\"b\\c/d\n\t"},
      {" \r\n\t\"x\" ", TJSONKind::String, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const rest::TJSONValue v = ParseJSON(c.json);
    EXPECT_EQ(v.Kind(), c.kind);
    EXPECT_EQ(v.Value(), c.text);
  }
}

TEST(JsonReader, ObjectsAndArraysKeepOrderAndRepeatedNames) {
  const auto v = ParseJSON(R"({"result":[[{"b":1,"a":2,"b":3}],[]],"x":null})");
  ASSERT_TRUE(v.IsObject());
  ASSERT_EQ(v.Members().size(), 2u);
  EXPECT_EQ(v.Members()[0].first, "result");
  const rest::TJSONValue* result = v.Find("result");
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->Items().size(), 2u);
  const rest::TJSONValue& obj = result->Items()[0].Items()[0];
  ASSERT_EQ(obj.Members().size(), 3u);
  EXPECT_EQ(obj.Find("b")->Value(), "1");  // the first of a repeated name
  EXPECT_EQ(obj.Count("b"), 2u);
  EXPECT_EQ(obj.Count("c"), 0u);
  EXPECT_TRUE(result->Items()[1].Items().empty());
  EXPECT_EQ(v.Find("nothing"), nullptr);
}

TEST(JsonReader, MalformedInputIsRefused) {
  const char* cases[] = {
      "",
      "   ",
      "{",
      "[1,]",
      "[1 2]",
      "{\"a\" 1}",
      "{\"a\":1,}",
      "{a:1}",
      "'x'",
      "01",
      "1.",
      ".5",
      "+1",
      "1e",
      "-",
      "0x10",
      "NaN",
      "tru",
      "nul",
      "\"abc",
      "\"a\nb\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\ud83d\"",
      "\"\\ude00\"",
      "\"\\ud83d\\u0041\"",
      "\"\xC3\"",
      "\"\xFF\"",
      "{} {}",
      "[] x",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_THROW(ParseJSON(c), rest::EJSONException);
  }
}

TEST(JsonReader, DepthIsCappedAtSixtyFourLevels) {
  const std::string ok = std::string(64, '[') + std::string(64, ']');
  EXPECT_NO_THROW(ParseJSON(ok));
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  EXPECT_THROW(ParseJSON(deep), rest::EJSONException);
  // A hostile depth is refused without exhausting the stack.
  EXPECT_THROW(ParseJSON(std::string(1000000, '[')), rest::EJSONException);
  std::string objects;
  for (int i = 0; i < 65; ++i) objects += "{\"a\":";
  objects += "1" + std::string(65, '}');
  EXPECT_THROW(ParseJSON(objects), rest::EJSONException);
}

TEST(JsonReader, ErrorNamesTheOffset) {
  try {
    ParseJSON("[1,2,x]");
    FAIL();
  } catch (const rest::EJSONException& e) {
    EXPECT_NE(std::string(e.what()).find("offset 5"), std::string::npos) << e.what();
  }
}

}  // namespace
