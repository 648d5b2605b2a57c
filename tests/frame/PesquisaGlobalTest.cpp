// The word-search lookup and OrdenaPorColuna: the statement split at its top level over shapes
// of statements, then the dialog driven headless over the lookup tests' postcodes.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "C_PesquisaGlobal.h"
#include "LookupFixture.h"

namespace frame::test {
namespace {

TEST(OrdenaComandoTest, SplitsAtTheTopLevelAndTogglesTheDirection) {
  const std::string asc = "\r\n order by \"A\" ASC /* ORDER ASC */";
  const std::string desc = "\r\n order by \"A\" DESC /* ORDER DESC */";
  struct Case {
    const char* name;
    std::string sql;
    std::string ordenado;
  } cases[] = {
      {"neither", "SELECT A FROM T", "SELECT A FROM T" + asc},
      {"where and order by", "SELECT A FROM T\r\nWHERE A > 1\r\nORDER BY B DESC\r\n",
       "SELECT A FROM T\r\n where A > 1" + asc},
      {"ordered ascending", "SELECT A FROM T\r\n where A > 1" + asc,
       "SELECT A FROM T\r\n where A > 1" + desc},
      {"ordered descending", "SELECT A FROM T" + desc, "SELECT A FROM T" + asc},
      {"old ordering the bare name", "SELECT A FROM T order by \"A\"", "SELECT A FROM T" + asc},
      {"a sub-select with where", "SELECT A FROM (SELECT A FROM T WHERE A > 1) X",
       "SELECT A FROM (SELECT A FROM T WHERE A > 1) X" + asc},
      {"an analytic order by before where",
       "SELECT A, ROW_NUMBER() OVER (ORDER BY A) N FROM T WHERE A > 1",
       "SELECT A, ROW_NUMBER() OVER (ORDER BY A) N FROM T\r\n where A > 1" + asc},
      {"names and texts holding where", "SELECT SOMEWHERE, \"where\", 'where' FROM T -- where\n",
       "SELECT SOMEWHERE, \"where\", 'where' FROM T -- where" + asc},
      {"a line comment ending the filter", "SELECT A FROM T WHERE A = :WordSearch -- fim",
       "SELECT A FROM T\r\n where A = :WordSearch -- fim" + asc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OrdenaComando(c.sql, "A"), c.ordenado);
  }
  EXPECT_EQ(OrdenaComando("SELECT 1 \"B\"\"C\" FROM T", "B\"C"),
            "SELECT 1 \"B\"\"C\" FROM T\r\n order by \"B\"\"C\" ASC /* ORDER ASC */");
}

TEST(OrdenaComandoTest, RefusesAStatementWhoseSplitIsNotPlain) {
  for (const char* sql :
       {"SELECT A FROM T ORDER BY A WHERE A > 1", "SELECT A FROM T UNION SELECT B FROM U",
        "SELECT A FROM T WHERE A > 1 MINUS SELECT B FROM U"}) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(OrdenaComando(sql, "A"), rtl::Exception);
  }
}

class PesquisaGlobalTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    CollectErrors();
    lookup = app->CreateForm<TF_PesquisaGlobal>();
    lookup->Query->SQL().SetText(std::string(kCeps) + " AND UPPER(c.LOGRADOURO) LIKE :WordSearch");
    lookup->ResultField = 1;
    lookup->WordSearch = true;
  }
  // Open with `inside` acting in the dialog.
  rtl::Variant Open(const std::function<void(TF_PesquisaGlobal&)>& inside) {
    script->ExpectModal("F_PesquisaGlobal", [&](vcl::TForm&) { inside(*lookup); });
    return lookup->Open();
  }
  TF_PesquisaGlobal* lookup = nullptr;
};

TEST_F(PesquisaGlobalTest, SearchesOrdersAndGivesBackTheRowPicked) {
  EXPECT_TRUE(lookup->GetResults(1).IsNull());  // no OK yet
  const rtl::Variant v = Open([&](TF_PesquisaGlobal& d) {
    EXPECT_EQ(d.Caption(), "Pesquisa ");
    EXPECT_TRUE(d.Panel1->Visible());
    EXPECT_EQ(d.ActiveControl(), d.Word_Search);
    EXPECT_EQ(Shown(d.DBGrid1), "79999-001,79999-002,79999-003");  // every street not Null
    script->Click(d.RadioButton2);
    script->Type(d.Word_Search, " av ");
    script->Click(d.B_Pesquisa);
    EXPECT_EQ(Shown(d.DBGrid1), "79999-003");
    script->Click(d.RadioButton1);
    script->Type(d.Word_Search, "a");
    script->PressOn(d.Word_Search, vcl::VK_RETURN);  // searches, then the list has the focus
    EXPECT_EQ(d.ActiveControl(), d.DBGrid1);
    EXPECT_EQ(Shown(d.DBGrid1), "79999-001,79999-002,79999-003");
    // Title clicks toggle; the parameter keeps its value through them.
    script->ClickTitle(d.DBGrid1, "Logradouro");
    EXPECT_EQ(Shown(d.DBGrid1), "79999-003,79999-001,79999-002");
    script->ClickTitle(d.DBGrid1, "Logradouro");
    EXPECT_EQ(Shown(d.DBGrid1), "79999-002,79999-001,79999-003");
    script->ClickTitle(d.DBGrid1, "CEP");
    EXPECT_EQ(Shown(d.DBGrid1), "79999-001,79999-002,79999-003");
    d.Query->SetRecNo(2);
    script->Click(d.B_OK);
  });
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(v.ToString(), "79999-002");
  EXPECT_EQ(lookup->GetResults(2).ToString(), "xABy");
  EXPECT_TRUE(lookup->GetResults(5).IsNull());
  EXPECT_TRUE(lookup->GetResults(0).IsNull());
  EXPECT_FALSE(lookup->Query->Active());

  // Cancel gives Null and keeps the row of the last OK; the word starts empty at every show.
  const rtl::Variant cancelado = Open([&](TF_PesquisaGlobal& d) {
    EXPECT_EQ(d.Word_Search->Text(), "");
    EXPECT_TRUE(d.RadioButton1->Checked());
    script->PressOn(d.DBGrid1, vcl::VK_ESCAPE);
  });
  EXPECT_TRUE(cancelado.IsNull());
  EXPECT_EQ(lookup->GetResults(1).ToString(), "79999-002");
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchThereIsNoPanelAndF3DoesNothing) {
  lookup->Query->SQL().SetText(kCeps);
  lookup->WordSearch = false;
  lookup->ResultField = 2;
  const rtl::Variant v = Open([&](TF_PesquisaGlobal& d) {
    EXPECT_FALSE(d.Panel1->Visible());
    EXPECT_FALSE(d.Pesquisar1->Enabled());
    script->PressOn(d.DBGrid1, vcl::VK_F3);
    EXPECT_EQ(Shown(d.DBGrid1), "79999-001,79999-002,79999-003,79999-004");
    script->PressOn(d.DBGrid1, vcl::VK_RETURN);
  });
  EXPECT_EQ(v.ToString(), "SÃO PAULO");
}

TEST_F(PesquisaGlobalTest, AStatementThatCannotBeOrderedIsPutBack) {
  lookup->Query->SQL().SetText(std::string(kCeps) +
                               " AND UPPER(c.LOGRADOURO) LIKE :WordSearch UNION "
                               "SELECT CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE FROM VORNA_FIN.CEP "
                               "WHERE 1 = 0");
  const std::string antes = lookup->Query->SQL().Text();
  Open([&](TF_PesquisaGlobal& d) {
    script->ExpectBox(vcl::mtError, "Erro no filtro!", vcl::mrOk);
    script->ClickTitle(d.DBGrid1, "Logradouro");
    EXPECT_EQ(d.Query->SQL().Text(), antes);
    EXPECT_EQ(Shown(d.DBGrid1), "79999-001,79999-002,79999-003");
  });
  EXPECT_TRUE(errors.empty());
}

// The search panel reads left to right: the label's colon, then each option whole, all inside
// the dialog.
TEST_F(PesquisaGlobalTest, TheModeLabelEndsBeforeTheFirstOptionAndEveryOptionFits) {
  lookup->Query->SQL().SetText(kCeps);
  lookup->WordSearch = true;
  lookup->ResultField = 1;
  Open([&](TF_PesquisaGlobal& d) {
    const QFontMetrics label(d.Label1->Widget()->font());
    EXPECT_LT(
        d.Label1->Left() + label.horizontalAdvance(QString::fromStdString(d.Label1->Caption())),
        d.RadioButton1->Left());
    EXPECT_GE(d.Label1->Width(),
              label.horizontalAdvance(QString::fromStdString(d.Label1->Caption())));
    int right = d.RadioButton1->Left();
    for (vcl::TRadioButton* r : {d.RadioButton1, d.RadioButton2, d.RadioButton3}) {
      SCOPED_TRACE(r->Caption());
      EXPECT_GE(r->Left(), right) << "after the option before it";
      EXPECT_GE(r->Width(), r->Widget()->sizeHint().width()) << "its text whole";
      right = r->Left() + r->Width();
    }
    EXPECT_LE(right, d.Panel1->Width());
    script->PressOn(d.DBGrid1, vcl::VK_ESCAPE);
  });
}

}  // namespace
}  // namespace frame::test
