// The lookup dialog with its search panel, driven headless on the demo database: the statement
// it builds, the case options, the keys and what Open gives back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "C_PesquisaGlobal2.h"
#include "LookupFixture.h"
#include "U_Erro.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace frame::test {

namespace {

class PesquisaGlobal2Test : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    form = app->CreateForm<TF_PesquisaGlobal2>();
  }
  // Open on the postcodes with the callers' usual arguments; `inside` acts in the dialog, which
  // then ends with `result` unless it ended itself.
  rtl::Variant Run(const std::function<void(TF_PesquisaGlobal2&)>& inside, int result,
                   int resultField = 1, int defaultField = 2, pgStyle style = pgWordSearch) {
    script->ExpectModal(
        "F_PesquisaGlobal2", [&](vcl::TForm&) { inside(*form); }, result);
    return form->Open(kCeps, resultField, defaultField, 1, style);
  }
  void Search(const std::string& word) {
    form->Word_Search->SetText("");
    script->Type(form->Word_Search, word);
    script->Press(vcl::VK_F3);
  }
  std::string Shown() const { return LookupTest::Shown(form->DBGrid1); }
  TF_PesquisaGlobal2* form = nullptr;
};

TEST_F(PesquisaGlobal2Test, SearchesAndTitleClicksEachReplaceOnlyTheirOwnLine) {
  Run(
      [&](TF_PesquisaGlobal2& f) {
        EXPECT_EQ(Lines(*f.Query),
                  (std::vector<std::string>{"SELECT * FROM (", kCeps, ")", "/* Clausula WHERE */",
                                            "/* Clausula ORDER BY */"}));
        EXPECT_EQ(Shown(), "79999-001,79999-002,79999-003,79999-004");
        Search("a");
        Search("i");
        EXPECT_EQ(Lines(*f.Query),
                  (std::vector<std::string>{"SELECT * FROM (", kCeps, ")", "/* Clausula WHERE */",
                                            "WHERE UPPER(\"Logradouro\") LIKE :Pesquisa",
                                            "/* Clausula ORDER BY */"}));
        EXPECT_EQ(f.Query->ParamByName("Pesquisa")->AsString(), "%I%");
        EXPECT_EQ(Shown(), "79999-003");
        // The district's title (its name holds a double quote): the filter stays.
        Search("");
        f.DBGrid1->ClickTitle(2);
        f.DBGrid1->ClickTitle(2);
        EXPECT_EQ(Lines(*f.Query).back(), "ORDER BY \"Bairro \"\"B\"\"\"");
        EXPECT_EQ(Lines(*f.Query).size(), 7u);
        EXPECT_EQ(Shown(), "79999-001,79999-003,79999-002");  // Centro, Centro, Vila Nova
        // Another title replaces the ordering; a search after it keeps it.
        f.DBGrid1->ClickTitle(1);
        Search("a");
        EXPECT_EQ(Lines(*f.Query),
                  (std::vector<std::string>{"SELECT * FROM (", kCeps, ")", "/* Clausula WHERE */",
                                            "WHERE UPPER(\"Logradouro\") LIKE :Pesquisa",
                                            "/* Clausula ORDER BY */", "ORDER BY \"Logradouro\""}));
        EXPECT_EQ(Shown(), "79999-003,79999-001,79999-002");  // Avenida, SÃO, xABy
      },
      vcl::mrCancel);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(form->Query->Active());
}

struct CaseRow {
  const char* name;
  const char* option;  // the radio button
  const char* operador;
  const char* word;
  const char* shown;
};

class PesquisaGlobal2Cases : public PesquisaGlobal2Test,
                             public ::testing::WithParamInterface<CaseRow> {};

TEST_P(PesquisaGlobal2Cases, FindsTheRowsOfTheStreetColumn) {
  const CaseRow& c = GetParam();
  Run(
      [&](TF_PesquisaGlobal2& f) {
        script->Click(script->Get<vcl::TRadioButton>(std::string("F_PesquisaGlobal2.") + c.option));
        script->Choose(f.ComboBox2, c.operador);
        Search(c.word);
        EXPECT_EQ(Shown(), c.shown);
      },
      vcl::mrCancel);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PesquisaGlobal2Cases,
    ::testing::Values(
        CaseRow{"UpperFindsAccented", "RadioMaiuscula", "Contendo", "são", "79999-001"},
        CaseRow{"LowerFindsAccented", "RadioMinuscula", "Contendo", "SÃO", "79999-001"},
        CaseRow{"IdenticalKeepsTheCase", "RadioIdentico", "Contendo", "são", ""},
        CaseRow{"UpperMatchesMixedCase", "RadioMaiuscula", "Contendo", "ab", "79999-002"},
        CaseRow{"IdenticalRefusesMixedCase", "RadioIdentico", "Contendo", "ab", ""},
        CaseRow{"IdenticalAsStored", "RadioIdentico", "Contendo", "AB", "79999-002"},
        CaseRow{"BeginsWith", "RadioMaiuscula", "Iniciado", "av", "79999-003"},
        CaseRow{"EndsWith", "RadioMinuscula", "Finalizado", "LO", "79999-001"},
        CaseRow{"Equal", "RadioMaiuscula", "=", "xaby", "79999-002"},
        CaseRow{"Less", "RadioMaiuscula", "<", "B", "79999-003"},
        CaseRow{"NotEqualSkipsNull", "RadioMaiuscula", "<>", "XABY", "79999-001,79999-003"},
        CaseRow{"BlanksAroundAreIgnored", "RadioMaiuscula", "Contendo", "  ab  ", "79999-002"},
        CaseRow{"BlankWordMatchesEveryStreet", "RadioMaiuscula", "Contendo", "   ",
                "79999-001,79999-002,79999-003"},
        CaseRow{"TypedWildcardKeepsItsMeaning", "RadioMaiuscula", "Contendo", "s%o", "79999-001"}),
    [](const auto& info) { return std::string(info.param.name); });

// A date column searched with a case option matches the text the list shows for it.
TEST_F(PesquisaGlobal2Test, ACaseOptionSearchesADateColumnAsItsText) {
  const std::string datas =
      "SELECT c.CEP \"CEP\", TO_DATE(SUBSTR(c.CEP, 9, 1) || '/08/2024', 'DD/MM/YYYY') \"Data\" "
      "FROM VORNA_FIN.CEP c WHERE c.CODIGO_CIDADE = 9999001";
  for (const char* option : {"RadioMaiuscula", "RadioMinuscula"}) {
    SCOPED_TRACE(option);
    script->ExpectModal(
        "F_PesquisaGlobal2",
        [&](vcl::TForm&) {
          script->Click(script->Get<vcl::TRadioButton>(std::string("F_PesquisaGlobal2.") + option));
          Search("02/08/2024");
          EXPECT_EQ(Shown(), "79999-002");
        },
        vcl::mrCancel);
    form->Open(datas, 1, 2, 1, pgWordSearch);
  }
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(PesquisaGlobal2Test, ListsTheOperatorsAndPreselectsTheDefaults) {
  script->ExpectModal(
      "F_PesquisaGlobal2",
      [&](vcl::TForm&) {
        EXPECT_EQ(Items(*form->ComboBox2),
                  (std::vector<std::string>{"Contendo", "Iniciado", "Finalizado", "=", "<",
                                            "<=", ">", ">=", "<>"}));
        EXPECT_EQ(Items(*form->ComboBox1),
                  (std::vector<std::string>{"CEP", "Logradouro", "Bairro \"B\"", "Cidade"}));
        EXPECT_EQ(form->ComboBox1->Text(), "Cidade");
        EXPECT_EQ(form->ComboBox2->Text(), "<>");
        EXPECT_EQ(script->Caption("F_PesquisaGlobal2"), "Pesquisa ");
        EXPECT_EQ(script->GridColumns(form->DBGrid1),
                  (std::vector<std::string>{"CEP", "Logradouro", "Bairro \"B\"", "Cidade"}));
      },
      vcl::mrCancel);
  form->Open(kCeps, 1, 4, 9, pgWordSearch);
  // Outside either list: no selection, and a search says what is missing.
  script->ExpectModal(
      "F_PesquisaGlobal2",
      [&](vcl::TForm&) {
        EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
        EXPECT_EQ(form->ComboBox2->ItemIndex(), -1);
        script->Press(vcl::VK_F3);
      },
      vcl::mrCancel);
  form->Open(kCeps, 1, 5, 0, pgWordSearch);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Escolha a coluna em que pesquisar.");
}

TEST_F(PesquisaGlobal2Test, PredicadoBindsTheTrimmedWord) {
  const TPredicado p = form->Predicado("Finalizado", " 100% ");
  EXPECT_EQ(p.Comparacao, "LIKE :Pesquisa");
  EXPECT_EQ(p.Valor, "%100%");
  EXPECT_EQ(form->Predicado(">=", "x'y").Comparacao, ">= :Pesquisa");
  EXPECT_THROW(form->Predicado("Entre", "a"), rtl::Exception);
}

// How the dialog ends, from the third row, and what Open gives back.
struct EndRow {
  const char* name;
  std::function<void(PesquisaGlobal2Test&, TF_PesquisaGlobal2&)> end;
  const char* result;  // "" for Null
};

class PesquisaGlobal2Ends : public PesquisaGlobal2Test,
                            public ::testing::WithParamInterface<EndRow> {};

TEST_P(PesquisaGlobal2Ends, GivesTheRowOrNull) {
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal2& f) {
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
        ASSERT_TRUE(script->FocusRow(f.DBGrid1, 2));
        GetParam().end(*this, f);
      },
      vcl::mrNone);
  if (*GetParam().result)
    EXPECT_EQ(v.ToString(), GetParam().result);
  else
    EXPECT_TRUE(v.IsNull());
  EXPECT_TRUE(script->AllMet());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PesquisaGlobal2Ends,
    ::testing::Values(
        EndRow{"EnterInTheGrid", [](auto& t, auto&) { t.script->Press(vcl::VK_RETURN); },
               "79999-003"},
        EndRow{"DoubleClick",
               [](auto&, auto& f) { vcl::Barrier(f.DBGrid1, [&] { f.DBGrid1->DblClick(); }); },
               "79999-003"},
        EndRow{"OkButton", [](auto& t, auto& f) { t.script->Click(f.B_OK); }, "79999-003"},
        EndRow{"OkMenuItem", [](auto& t, auto& f) { t.script->Click(f.OK1); }, "79999-003"},
        EndRow{"Esc", [](auto& t, auto&) { t.script->Press(vcl::VK_ESCAPE); }, ""},
        EndRow{"EscInTheWord",
               [](auto& t, auto& f) { t.script->PressOn(f.Word_Search, vcl::VK_ESCAPE); }, ""},
        EndRow{"CancelButton", [](auto& t, auto& f) { t.script->Click(f.B_Cancela); }, ""},
        EndRow{"CloseBox", [](auto& t, auto& f) { t.script->CloseWindow(&f); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal2Test, EnterInThePanelSearchesAndMovesToTheList) {
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal2& f) {
        f.Word_Search->SetText("");
        script->Type(f.Word_Search, "brasil");
        script->Press(vcl::VK_RETURN);
        EXPECT_EQ(Shown(), "79999-003");
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
        // From a case option too; then Enter in the list picks the row.
        f.Word_Search->SetText("centro");
        script->Choose(f.ComboBox1, "Bairro \"B\"");
        script->PressOn(f.RadioMinuscula, vcl::VK_RETURN);
        EXPECT_EQ(Shown(), "79999-001,79999-003");
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
        // F3 searches from the list as well, and the focus stays there.
        f.Word_Search->SetText("vila");
        script->Press(vcl::VK_F3);
        EXPECT_EQ(Shown(), "79999-002");
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
        f.Word_Search->SetText("centro");
        script->Press(vcl::VK_F3);
        script->Press(vcl::VK_DOWN);
        script->Press(vcl::VK_RETURN);
      },
      vcl::mrNone);
  EXPECT_EQ(v.ToString(), "79999-003");
}

TEST_F(PesquisaGlobal2Test, GivesTheColumnAsItHoldsIt) {
  const rtl::Variant number = Run(
      [&](TF_PesquisaGlobal2& f) {
        ASSERT_TRUE(script->FocusRow(f.DBGrid1, 0));
        script->Press(vcl::VK_RETURN);
      },
      vcl::mrNone, 4);
  EXPECT_EQ(number, rtl::Variant(9999001));  // a number, not its text
  // The street of the last row is Null.
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal2& f) {
        ASSERT_TRUE(script->FocusRow(f.DBGrid1, 3));
        script->Press(vcl::VK_RETURN);
      },
      vcl::mrNone, 2);
  EXPECT_TRUE(v.IsNull());
}

TEST_F(PesquisaGlobal2Test, SingleStyleHasNoSearchAndStartsInTheList) {
  const rtl::Variant v = Run(
      [&](TF_PesquisaGlobal2& f) {
        EXPECT_FALSE(script->Visible("F_PesquisaGlobal2.Panel1"));
        EXPECT_FALSE(script->Visible("F_PesquisaGlobal2.B_Pesquisa"));
        EXPECT_FALSE(f.Pesquisar1->Enabled());
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
        f.Word_Search->SetText("brasil");
        script->Press(vcl::VK_F3);
        EXPECT_EQ(Shown(), "79999-001,79999-002,79999-003,79999-004");
        script->Press(vcl::VK_DOWN);
        script->Press(vcl::VK_RETURN);
      },
      vcl::mrNone, 1, 2, pgSingle);
  EXPECT_EQ(v.ToString(), "79999-002");
  EXPECT_TRUE(errors.empty());
}

TEST_F(PesquisaGlobal2Test, EmptyListAndClosedListGiveNull) {
  const rtl::Variant empty = Run(
      [&](auto&) {
        Search("nenhuma");
        EXPECT_EQ(Shown(), "");
        script->Press(vcl::VK_RETURN);
      },
      vcl::mrNone);
  EXPECT_TRUE(empty.IsNull());
  // The number column compared as stored with a word that is no number: the database refuses
  // it, the list stays closed and the dialog open, and OK gives Null.
  const rtl::Variant closed = Run(
      [&](TF_PesquisaGlobal2& f) {
        script->Click(f.RadioIdentico);
        script->Choose(f.ComboBox1, "Cidade");
        script->Choose(f.ComboBox2, "=");
        Search("abc");
        EXPECT_FALSE(f.Query->Active());
        EXPECT_EQ(vcl::Screen().Cursor(), vcl::crDefault);
        EXPECT_EQ(f.Query->SQL().Strings(4), "WHERE \"Cidade\" = :Pesquisa");
        script->Click(f.B_OK);
      },
      vcl::mrNone);
  EXPECT_TRUE(closed.IsNull());
  ASSERT_EQ(errors.size(), 1u);
}

// A search word pasted in at the length of Oracle's longest text, in accented letters, is past
// the engine's LIKE limit: the error window says so in Portuguese, and the dialog goes on.
TEST_F(PesquisaGlobal2Test, ASearchWordPastTheLimitIsSaidInTheErrorWindow) {
  UseErrorWindow();
  std::string word;
  for (int i = 0; i < 32767; ++i) word += "é";
  std::string shown;
  Run(
      [&](TF_PesquisaGlobal2& f) {
        script->ExpectModal("F_Erro", [&](vcl::TForm&) { shown = F_Erro->Memo1->Text(); });
        f.Word_Search->SetText(word);
        script->Press(vcl::VK_F3);
        EXPECT_FALSE(f.Query->Active());
        Search("a");
        EXPECT_EQ(Shown(), "79999-001,79999-002,79999-003");
      },
      vcl::mrCancel);
  EXPECT_EQ(shown, "O texto informado é longo demais para a pesquisa (máximo: 50000 bytes).");
  EXPECT_TRUE(script->AllMet());
}

TEST_F(PesquisaGlobal2Test, ASearchNamesOnlyAColumnOfThisCall) {
  Run([](auto&) {}, vcl::mrCancel);
  // The list alone keeps the column list of the call before; a search from code may not use it.
  script->ExpectModal(
      "F_PesquisaGlobal2",
      [&](vcl::TForm&) {
        EXPECT_EQ(form->ComboBox1->Text(), "Logradouro");
        vcl::Barrier(form->B_Pesquisa, [&] { form->B_Pesquisa->Click(); });
        EXPECT_EQ(Shown(), "MS");
      },
      vcl::mrCancel);
  form->Open("SELECT UF \"UF\", NOME \"Nome\" FROM VORNA_MAT.ESTADO WHERE UF = 'MS'", 1, 2, 1,
             pgSingle);
  EXPECT_EQ(errors,
            (std::vector<std::string>{"A coluna \"Logradouro\" não faz parte desta pesquisa."}));
}

TEST_F(PesquisaGlobal2Test, BadStatementFailsBeforeTheDialogShows) {
  EXPECT_ANY_THROW(form->Open("SELECT * FROM VORNA_FIN.NAO_EXISTE", 1, 1, 1, pgWordSearch));
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Query->Active());
}

TEST_F(PesquisaGlobal2Test, KeepsTheControlsButNotTheFilterBetweenCalls) {
  Run(
      [&](TF_PesquisaGlobal2& f) {
        script->Click(f.RadioIdentico);
        Search("AB");
        f.DBGrid1->ClickTitle(0);
        EXPECT_EQ(Shown(), "79999-002");
      },
      vcl::mrCancel);
  Run(
      [&](TF_PesquisaGlobal2& f) {
        EXPECT_EQ(f.Word_Search->Text(), "AB");
        EXPECT_TRUE(f.RadioIdentico->Checked());
        EXPECT_EQ(Shown(), "79999-001,79999-002,79999-003,79999-004");
        EXPECT_EQ(f.Query->SQL().Count(), 5);
      },
      vcl::mrCancel);
}

}  // namespace
}  // namespace frame::test
