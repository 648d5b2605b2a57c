#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Classes.h"

namespace {

using rtl::TStringList;

std::vector<std::string> Items(const TStringList& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l.Strings(i));
  return v;
}

TEST(TStringList, AddInsertDeleteAndObjects) {
  TStringList l;
  rtl::TObject tag;
  EXPECT_EQ(l.Add("b"), 0);
  EXPECT_EQ(l.AddObject("c", &tag), 1);
  l.Insert(0, "a");
  EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(l.Objects(2), &tag);
  EXPECT_EQ(l.Objects(0), nullptr);
  EXPECT_EQ(l.IndexOf("B"), 1);
  EXPECT_EQ(l.IndexOf("x"), -1);
  l.Delete(1);
  EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "c"}));
  EXPECT_THROW(l.Strings(2), rtl::EStringListError);
  EXPECT_THROW(l.Delete(-1), rtl::EStringListError);
  EXPECT_THROW(l.Insert(3, "x"), rtl::EStringListError);
  l.Insert(2, "end");
  EXPECT_EQ(l.Strings(2), "end");
  TStringList copy;
  copy.Assign(l);
  EXPECT_EQ(Items(copy), Items(l));
  EXPECT_EQ(copy.Objects(1), &tag);
}

TEST(TStringList, NamesAndValuesIgnoreCase) {
  TStringList l;
  l.SetText("DATABASE NAME=erp\r\nUSER NAME=vorna\r\nsem valor\r\nPATH=a=b\r\n");
  EXPECT_EQ(l.Values("user name"), "vorna");
  EXPECT_EQ(l.Values("PATH"), "a=b");
  EXPECT_EQ(l.Values("missing"), "");
  EXPECT_EQ(l.Names(0), "DATABASE NAME");
  EXPECT_EQ(l.Names(2), "");
  EXPECT_EQ(l.ValueFromIndex(2), "");
  EXPECT_EQ(l.IndexOfName("database name"), 0);
  l.SetValues("User Name", "outro");
  EXPECT_EQ(l.Strings(1), "User Name=outro");
  l.SetValues("LANGDRIVER", "x");
  EXPECT_EQ(l.Strings(l.Count() - 1), "LANGDRIVER=x");
  l.SetValues("database name", "");
  EXPECT_EQ(l.IndexOfName("DATABASE NAME"), -1);
  EXPECT_EQ(l.Count(), 4);
}

TEST(TStringList, TextJoinsWithCrLfAndSplitsOnAnyLineBreak) {
  TStringList l;
  l.SetText("um\r\ndois\ntrês\rquatro\r\n\r\nseis");
  EXPECT_EQ(Items(l), (std::vector<std::string>{"um", "dois", "três", "quatro", "", "seis"}));
  EXPECT_EQ(l.Text(), "um\r\ndois\r\ntrês\r\nquatro\r\n\r\nseis\r\n");
  l.SetText("");
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Text(), "");
  l.SetText("\n");
  EXPECT_EQ(Items(l), (std::vector<std::string>{""}));
}

TEST(TStringList, CommaTextQuoting) {
  const struct {
    std::vector<std::string> items;
    const char* text;
  } cases[] = {{{"a", "b"}, "a,b"},
               {{"a b", "c,d"}, "\"a b\",\"c,d\""},
               {{"diz \"oi\""}, "\"diz \"\"oi\"\"\""},
               {{"a", "", "b"}, "a,,b"},
               {{""}, "\"\""},
               {{}, ""},
               {{"ação"}, "ação"}};
  for (const auto& c : cases) {
    TStringList l;
    for (const auto& s : c.items) l.Add(s);
    EXPECT_EQ(l.CommaText(), c.text);
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_EQ(Items(back), c.items) << c.text;
  }
  TStringList l;
  l.SetCommaText(" a  b,c, \"d e\"x,");  // blanks separate too; a trailing comma adds ""
  EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b", "c", "d e", "x", ""}));
}

TEST(TStringList, SortedListsAndDuplicates) {
  TStringList l;
  l.SetCommaText("pera,Banana,abacaxi,banana");
  l.SetSorted(true);
  EXPECT_EQ(Items(l), (std::vector<std::string>{"abacaxi", "Banana", "banana", "pera"}));
  EXPECT_EQ(l.Add("BANANA"), 1);  // dupIgnore: the existing one
  EXPECT_EQ(l.Count(), 4);
  EXPECT_EQ(l.Add("caju"), 3);
  EXPECT_EQ(l.IndexOf("PERA"), 4);
  EXPECT_EQ(l.IndexOf("uva"), -1);
  EXPECT_THROW(l.Insert(0, "x"), rtl::EStringListError);
  EXPECT_THROW(l.SetStrings(0, "x"), rtl::EStringListError);
  l.SetDuplicates(TStringList::TDuplicates::dupError);
  EXPECT_THROW(l.Add("Caju"), rtl::EStringListError);
  l.SetDuplicates(TStringList::TDuplicates::dupAccept);
  EXPECT_EQ(l.Add("Caju"), 4);
  l.SetValues("k", "1");
  l.SetValues("K", "2");  // replaced, kept in order
  EXPECT_EQ(l.Values("k"), "2");
  EXPECT_EQ(l.Strings(l.IndexOfName("k")), "K=2");
}

TEST(TStringList, OnChangeOncePerChange) {
  TStringList l;
  int changes = 0;
  l.OnChange = [&](rtl::TObject* sender) {
    EXPECT_EQ(sender, &l);
    ++changes;
  };
  l.Add("a");
  l.Delete(0);
  EXPECT_EQ(changes, 2);
  l.SetText("a\nb\nc");  // a whole text is one change
  EXPECT_EQ(changes, 3);
  l.SetCommaText("x,y");
  EXPECT_EQ(changes, 4);
  l.Clear();
  l.Clear();  // nothing left to clear
  EXPECT_EQ(changes, 5);
}

}  // namespace
