// The grid lookup dialog driven headless on the demo database: its own operator list, the
// hidden ROWID, the first ordering, and a search that picks its one row or stops on several.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "C_PesquisaGlobal5.h"
#include "LookupFixture.h"

namespace frame::test {
namespace {

// The postcodes with the row id first, as a caller that wants it back lists them.
const char* const kCepsComRowId =
    "SELECT c.ROWID, c.CEP \"CEP\", c.LOGRADOURO \"Logradouro\" FROM VORNA_FIN.CEP c "
    "WHERE c.CODIGO_CIDADE = 9999001";

class PesquisaGlobal5Test : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    form = app->CreateForm<TF_PesquisaGlobal5>();
  }
  // Open with the callers' usual arguments (code, description, "Contendo", search panel).
  rtl::Variant Run(const std::function<void(TF_PesquisaGlobal5&)>& inside, int result,
                   const std::string& sql = kCeps, int resultField = 1, int defaultField = 2,
                   pgStyle style = pgWordSearch, const std::string& orderField = "") {
    script->ExpectModal(
        "F_PesquisaGlobal5", [&](vcl::TForm&) { inside(*form); }, result);
    return form->Open(sql, resultField, defaultField, 3, style, orderField);
  }
  void TypeWord(const std::string& word) {
    form->Word_Search->SetText("");
    script->Type(form->Word_Search, word);
  }
  std::string Shown() const { return LookupTest::Shown(form->DBGrid1); }

 public:
  TF_PesquisaGlobal5* form = nullptr;
};

TEST_F(PesquisaGlobal5Test, ListsItsOwnOperatorsWithContendoThird) {
  Run(
      [&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(Items(*f.ComboBox2),
                  (std::vector<std::string>{"Iniciado", "Finalizado", "Contendo", "=", "<",
                                            "<=", ">", ">=", "<>"}));
        EXPECT_EQ(f.ComboBox2->Text(), "Contendo");
        EXPECT_EQ(f.ComboBox1->Text(), "Logradouro");
        EXPECT_EQ(f.Tag(), 1);
        EXPECT_EQ(script->Caption("F_PesquisaGlobal5"), "Pesquisa ");
        EXPECT_EQ(script->Text("F_PesquisaGlobal5.B_Localiza"), "Localizar");
        EXPECT_EQ(f.B_Localiza->Hint(), "Localiza um registro");
        EXPECT_FALSE(script->Visible("F_PesquisaGlobal5.B_Tabela"));
      },
      vcl::mrCancel);
}

struct DefaultRow {
  int defaultField;
  const char* selected;  // "" for none
};

class PesquisaGlobal5RowId : public PesquisaGlobal5Test,
                             public ::testing::WithParamInterface<DefaultRow> {};

TEST_P(PesquisaGlobal5RowId, IsNeitherShownNorSearchableButCountsForTheDefault) {
  Run(
      [&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(script->GridColumns(f.DBGrid1), (std::vector<std::string>{"CEP", "Logradouro"}));
        EXPECT_EQ(Items(*f.ComboBox1), (std::vector<std::string>{"CEP", "Logradouro"}));
        EXPECT_EQ(f.ComboBox1->Text(), GetParam().selected);
      },
      vcl::mrCancel, kCepsComRowId, 1, GetParam().defaultField);
}

INSTANTIATE_TEST_SUITE_P(Defaults, PesquisaGlobal5RowId,
                         ::testing::Values(DefaultRow{1, ""}, DefaultRow{2, "CEP"},
                                           DefaultRow{3, "Logradouro"}, DefaultRow{4, ""}));

TEST_F(PesquisaGlobal5Test, RowIdIsReturnedAndStaysHiddenAfterASearch) {
  const ora::Value expected =
      host_->scalar("SELECT ROWID FROM VORNA_FIN.CEP WHERE CEP = '79999-003'");
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal5& f) {
        TypeWord("brasil");
        script->Choose(f.ComboBox1, "Logradouro");
        f.Word_Search->SetFocus();
        TypeWord("avenida");
        script->Press(vcl::VK_F3);  // one row: picked at once
      },
      vcl::mrNone, kCepsComRowId, 1, 3);
  ASSERT_FALSE(v.IsNull());
  EXPECT_EQ(v.ToString(), expected.type() == ora::Value::Type::Text
                              ? expected.asText()
                              : std::to_string(expected.asInteger()));
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// A search from the word: how many rows it finds decides what follows.
struct SearchRow {
  const char* name;
  const char* word;
  vcl::Word key;
  const char* shown;     // rows left in the list while the dialog stays open
  const char* focus;     // the focused control while it stays open
  const char* returned;  // what Open gives ("" for Null)
};

class PesquisaGlobal5Searches : public PesquisaGlobal5Test,
                                public ::testing::WithParamInterface<SearchRow> {};

TEST_P(PesquisaGlobal5Searches, PickOneStopOnSeveralOrShowNone) {
  const SearchRow& c = GetParam();
  bool stayedOpen = false;
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal5& f) {
        TypeWord(c.word);
        script->Press(c.key);
        if (f.ModalResult() != vcl::mrNone) return;
        stayedOpen = true;
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(f.ActiveControl()->Name(), c.focus);
        EXPECT_EQ(f.Query->RecNo(), f.Query->IsEmpty() ? 0 : 1);
        script->Click(f.B_OK);
      },
      vcl::mrNone);
  EXPECT_EQ(stayedOpen, *c.shown || std::string(c.focus) == "DBGrid1");
  EXPECT_EQ(v.ToString(), c.returned);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PesquisaGlobal5Searches,
    ::testing::Values(SearchRow{"OneRowByEnter", "brasil", vcl::VK_RETURN, "", "", "79999-003"},
                      SearchRow{"OneRowByF3", "são", vcl::VK_F3, "", "", "79999-001"},
                      SearchRow{"SeveralByEnterKeepTheWord", "a", vcl::VK_RETURN,
                                "79999-001,79999-002,79999-003", "Word_Search", "79999-001"},
                      SearchRow{"SeveralByF3", "A", vcl::VK_F3, "79999-001,79999-002,79999-003",
                                "Word_Search", "79999-001"},
                      SearchRow{"NoneByEnterGoesToTheList", "nenhuma", vcl::VK_RETURN, "",
                                "DBGrid1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5Test, SearchButtonNeedsAWordButF3DoesNot) {
  Run(
      [&](TF_PesquisaGlobal5& f) {
        f.Word_Search->SetText("");
        EXPECT_FALSE(script->Enabled("F_PesquisaGlobal5.B_Localiza"));
        script->Type(f.Word_Search, "x");
        EXPECT_TRUE(script->Enabled("F_PesquisaGlobal5.B_Localiza"));
        script->Press(vcl::VK_BACK);
        EXPECT_EQ(f.Word_Search->Text(), "");
        EXPECT_FALSE(script->Enabled("F_PesquisaGlobal5.B_Localiza"));
        // An empty word with "Contendo": every row with a street.
        script->Press(vcl::VK_F3);
        EXPECT_EQ(Shown(), "79999-001,79999-002,79999-003");
        EXPECT_EQ(f.Query->SQL().Strings(4), "WHERE UPPER(\"Logradouro\") LIKE :Pesquisa");
      },
      vcl::mrCancel);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(PesquisaGlobal5Test, OrderFieldOrdersFromTheStartUntilATitleClick) {
  Run(
      [&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(Lines(*f.Query).back(), "ORDER BY \"Logradouro\"");
        // Oracle's order: the Null street last.
        EXPECT_EQ(Shown(), "79999-003,79999-001,79999-002,79999-004");
        f.DBGrid1->ClickTitle(2);
        EXPECT_EQ(
            Lines(*f.Query),
            (std::vector<std::string>{"SELECT * FROM (", kCeps, ")", "/* Clausula WHERE */",
                                      "/* Clausula ORDER BY */", "ORDER BY \"Bairro \"\"B\"\"\""}));
        EXPECT_EQ(Shown(), "79999-001,79999-003,79999-004,79999-002");
        // A search keeps the title's ordering.
        TypeWord("a");
        script->Press(vcl::VK_F3);
        EXPECT_EQ(Shown(), "79999-001,79999-003,79999-002");
      },
      vcl::mrCancel, kCeps, 1, 2, pgWordSearch, "  Logradouro ");
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// Keys and clicks that end the dialog, from the second row.
struct EndRow {
  const char* name;
  std::function<void(PesquisaGlobal5Test&, TF_PesquisaGlobal5&)> end;
  const char* result;  // "" for Null
};

class PesquisaGlobal5Ends : public PesquisaGlobal5Test,
                            public ::testing::WithParamInterface<EndRow> {};

TEST_P(PesquisaGlobal5Ends, GivesTheCurrentRowOrNull) {
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
        ASSERT_TRUE(script->FocusRow(f.DBGrid1, 1));
        GetParam().end(*this, f);
      },
      vcl::mrNone);
  EXPECT_EQ(v.ToString(), GetParam().result);
  EXPECT_TRUE(script->AllMet());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PesquisaGlobal5Ends,
    ::testing::Values(
        EndRow{"EnterInTheGrid", [](auto& t, auto&) { t.script->Press(vcl::VK_RETURN); },
               "79999-002"},
        EndRow{"EnterOnTheOperatorBox",
               [](auto& t, auto& f) { t.script->PressOn(f.ComboBox2, vcl::VK_RETURN); },
               "79999-002"},
        EndRow{"EnterOnTheColumnBox",
               [](auto& t, auto& f) { t.script->PressOn(f.ComboBox1, vcl::VK_RETURN); },
               "79999-002"},
        EndRow{"EnterOnACaseOption",
               [](auto& t, auto& f) { t.script->PressOn(f.RadioIdentico, vcl::VK_RETURN); },
               "79999-002"},
        EndRow{"DoubleClick",
               [](auto&, auto& f) { vcl::Barrier(f.DBGrid1, [&] { f.DBGrid1->DblClick(); }); },
               "79999-002"},
        EndRow{"Esc", [](auto& t, auto&) { t.script->Press(vcl::VK_ESCAPE); }, ""},
        EndRow{"EscInTheWord",
               [](auto& t, auto& f) { t.script->PressOn(f.Word_Search, vcl::VK_ESCAPE); }, ""},
        EndRow{"CloseBox", [](auto& t, auto& f) { t.script->CloseWindow(&f); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5Test, SingleStyleShowsTheListAlone) {
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.Tag(), 0);
        EXPECT_FALSE(script->Visible("F_PesquisaGlobal5.Panel1"));
        EXPECT_FALSE(script->Visible("F_PesquisaGlobal5.B_Localiza"));
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
        f.Word_Search->SetText("brasil");
        script->Press(vcl::VK_F3);  // nothing: the menu item is disabled
        EXPECT_EQ(Shown(), "79999-001,79999-002,79999-003,79999-004");
        ASSERT_TRUE(script->FocusRow(f.DBGrid1, 3));
        script->Press(vcl::VK_RETURN);
      },
      vcl::mrNone, kCeps, 1, 2, pgSingle);
  EXPECT_EQ(v.ToString(), "79999-004");
}

TEST_F(PesquisaGlobal5Test, FailedSearchLeavesTheListClosedAndOkGivesNull) {
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal5& f) {
        script->Click(f.RadioIdentico);
        script->Choose(f.ComboBox1, "Cidade");
        script->Choose(f.ComboBox2, "=");
        TypeWord("abc");
        script->Press(vcl::VK_RETURN);
        EXPECT_FALSE(f.Query->Active());
        EXPECT_EQ(vcl::Screen().Cursor(), vcl::crDefault);
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
        script->Click(f.B_OK);
      },
      vcl::mrNone);
  EXPECT_TRUE(v.IsNull());
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(form->Query->Active());
}

TEST_F(PesquisaGlobal5Test, BadStatementOrOrderingFailsBeforeTheDialogShows) {
  EXPECT_ANY_THROW(form->Open("SELECT * FROM VORNA_FIN.NAO_EXISTE", 1, 2, 3, pgWordSearch, ""));
  EXPECT_ANY_THROW(form->Open(kCeps, 1, 2, 3, pgWordSearch, "Nenhuma"));
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Query->Active());
}

TEST_F(PesquisaGlobal5Test, KeepsTheWordSelectedForTheNextCall) {
  Run(
      [&](TF_PesquisaGlobal5&) {
        TypeWord("a");
        script->Press(vcl::VK_F3);
      },
      vcl::mrCancel);
  Run(
      [&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.Word_Search->Text(), "a");
        EXPECT_TRUE(script->Enabled("F_PesquisaGlobal5.B_Localiza"));
        EXPECT_EQ(Shown(), "79999-001,79999-002,79999-003,79999-004");
        // The word is selected: typing replaces it.
        script->Type(f.Word_Search, "brasil");
        EXPECT_EQ(f.Word_Search->Text(), "brasil");
      },
      vcl::mrCancel);
}

}  // namespace
}  // namespace frame::test
