// The multi-select lookup: how a statement's columns meet the grid, then the dialog driven
// headless over the lookup tests' postcodes with a tick and an active flag (79999-003 inactive).
#include <gtest/gtest.h>

#include "C_PesquisaGlobal5Report.h"
#include "LookupFixture.h"

namespace frame::test {
namespace {

std::string Juntos(const std::vector<int>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out;
}

std::string Visiveis(const TColunasPesquisa& c) {
  std::vector<int> out;
  for (std::size_t i = 0; i < c.Visivel.size(); ++i)
    if (c.Visivel[i]) out.push_back(static_cast<int>(i));
  return Juntos(out);
}

std::vector<std::string> Nomes(const char* sel, int n, bool ativo) {
  std::vector<std::string> out;
  if (*sel) out.push_back(sel);
  for (int i = 0; i < n; ++i) out.push_back(std::string(1, static_cast<char>('A' + i)));
  if (ativo) out.push_back("ATIVO");
  return out;
}

TEST(CalculaColunasTest, BindsHidesAndStretchesByTheStatementsShape) {
  struct Case {
    const char* name;
    std::vector<std::string> campos;
    bool multipla;
    const char* ativo;
    int resultField;
    const char* campo;  // the field of each grid column
    const char* visiveis;
    const char* pesquisaveis;
    int resultado, campoAtivo;
    bool estica;
  } cases[] = {
      {"multi, 2", Nomes("SEL", 1, false), true, "", 1, "0,1,-1,-1,-1,-1,-1,-1,-1,-1,-1", "0,1",
       "A", 1, -1, true},
      {"multi, flag, 4", Nomes("SEL", 2, true), true, "", 2, "0,1,2,3,-1,-1,-1,-1,-1,-1,3", "0,1,2",
       "A|B", 2, 3, true},
      {"multi, flag, 5", Nomes("SEL", 3, true), true, "ativo", 1, "0,1,2,3,4,-1,-1,-1,-1,-1,4",
       "0,1,2,3", "A|B|C", 1, 4, false},
      {"multi, 10", Nomes("SEL", 9, false), true, "", 9, "0,1,2,3,4,5,6,7,8,9,-1",
       "0,1,2,3,4,5,6,7,8,9", "A|B|C|D|E|F|G|H|I", 9, -1, false},
      {"single, 2", Nomes("", 2, false), false, "", 2, "-1,0,1,-1,-1,-1,-1,-1,-1,-1,-1", "1,2",
       "A|B", 1, -1, true},
      {"single, flag, 4", Nomes("", 3, true), false, "", 1, "-1,0,1,2,3,-1,-1,-1,-1,-1,3", "1,2,3",
       "A|B|C", 0, 3, true},
      {"single, flag, 5", Nomes("", 4, true), false, "", 4, "-1,0,1,2,3,4,-1,-1,-1,-1,4", "1,2,3,4",
       "A|B|C|D", 3, 4, false},
      {"single, 9", Nomes("", 9, false), false, "", 1, "-1,0,1,2,3,4,5,6,7,8,-1",
       "1,2,3,4,5,6,7,8,9", "A|B|C|D|E|F|G|H|I", 0, -1, false},
      {"a name holding ATIVO is no flag",
       {"SEL", "INATIVO", "B"},
       true,
       "",
       1,
       "0,1,2,-1,-1,-1,-1,-1,-1,-1,-1",
       "0,1,2",
       "INATIVO|B",
       1,
       -1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TColunasPesquisa r = CalculaColunas(c.campos, c.multipla, c.ativo, c.resultField);
    EXPECT_EQ(Juntos(r.Campo), c.campo);
    EXPECT_EQ(Visiveis(r), c.visiveis);
    std::string p;
    for (const auto& n : r.Pesquisaveis) p += (p.empty() ? "" : "|") + n;
    EXPECT_EQ(p, c.pesquisaveis);
    EXPECT_EQ(r.CampoResultado, c.resultado);
    EXPECT_EQ(r.CampoAtivo, c.campoAtivo);
    EXPECT_EQ(r.Estica, c.estica);
  }
}

TEST(CalculaColunasTest, RefusesWhatTheGridCannotShow) {
  struct Case {
    const char* name;
    std::vector<std::string> campos;
    bool multipla;
    const char* ativo;
    int resultField;
  } cases[] = {
      {"multi, 11", Nomes("SEL", 10, false), true, "", 1},
      {"single, 10", Nomes("", 10, false), false, "", 1},
      {"multi without SEL first", {"A", "SEL"}, true, "", 1},
      {"a flag that is no field", Nomes("SEL", 2, false), true, "SITUACAO", 1},
      {"SEL as the result", Nomes("SEL", 2, false), true, "", 0},
      {"a result past the columns", Nomes("", 2, false), false, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(CalculaColunas(c.campos, c.multipla, c.ativo, c.resultField), rtl::Exception);
  }
}

const char* const kCepsComSituacao =
    "SELECT 0 SEL, c.CEP \"CEP\", c.BAIRRO \"Bairro\", c.LOGRADOURO \"Logradouro\", "
    "CASE WHEN c.CEP = '79999-003' THEN 0 ELSE 1 END ATIVO FROM VORNA_FIN.CEP c "
    "WHERE c.CODIGO_CIDADE = 9999001";

class PesquisaGlobal5ReportTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    CollectErrors();
    lookup = app->CreateForm<TF_PesquisaGlobal5Report>();
  }
  std::unique_ptr<rtl::TStringList> Open(
      const std::function<void(TF_PesquisaGlobal5Report&)>& inside, bool multipla = true) {
    lookup->parametrosPesquisa.Sql = kCepsComSituacao;
    lookup->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
    script->ExpectModal("F_PesquisaGlobal5Report", [&](vcl::TForm&) { inside(*lookup); });
    return lookup->Open();
  }
  static std::string Lista(const std::unique_ptr<rtl::TStringList>& l) {
    if (!l) return "(none)";
    std::string out;
    for (int i = 0; i < l->Count(); ++i) out += (i ? "|" : "") + l->Strings(i);
    return out;
  }
  vcl::TColor Fonte(int row) {
    vcl::TcxViewInfo info;
    info.RecordIndex = row;
    bool done = false;
    lookup->cxGrid1DBTableView1->OnCustomDrawCell(lookup->cxGrid1DBTableView1, info, done);
    return info.FontColor;
  }
  TF_PesquisaGlobal5Report* lookup = nullptr;
};

TEST_F(PesquisaGlobal5ReportTest, TicksGiveTheChosenKeysInListOrder) {
  auto l = Open([&](TF_PesquisaGlobal5Report& d) {
    EXPECT_TRUE(d.pnlAtivo->Visible());
    EXPECT_TRUE(d.pnlMultiplasSelecao->Visible());
    EXPECT_EQ(script->GridColumns(d.cxGrid1),
              (std::vector<std::string>{" ", "CEP", "Bairro", "Logradouro"}));
    EXPECT_EQ(Items(*d.ComboBox1), (std::vector<std::string>{"CEP", "Bairro", "Logradouro"}));
    EXPECT_EQ(d.ComboBox1->Text(), "Bairro");
    EXPECT_EQ(d.ComboBox2->Text(), "Contendo");
    EXPECT_EQ(Shown(d.cxGrid1), "0,0,0");  // the ticks column first: every row active, unticked
    EXPECT_EQ(d.Query->RecordCount(), 3);
    script->Click(d.b_SelecionarTodos);
    script->TickCell(d.cxGrid1, 1, "SEL", false);
    EXPECT_EQ(d.Query->RecNo(), 2);
    script->Click(d.B_OK);
  });
  EXPECT_EQ(Lista(l), "79999-001|79999-004");
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(lookup->parametrosPesquisa.Sql, "");  // reset for the next caller
}

TEST_F(PesquisaGlobal5ReportTest, SearchesClearTicksAndTheActiveFlagFiltersAndColours) {
  auto l = Open([&](TF_PesquisaGlobal5Report& d) {
    script->Click(d.b_SelecionarTodos);
    script->Click(d.b_InverterSelecao);
    EXPECT_EQ(d.Query->FieldByName("SEL")->AsInteger(), 0);
    script->Click(d.b_InverterSelecao);
    script->Click(d.Localizar1);  // reopened: the ticks are gone
    EXPECT_EQ(d.Query->FieldByName("SEL")->AsInteger(), 0);
    script->Tick(d.chkInativos, true);
    EXPECT_EQ(d.Query->RecordCount(), 4);
    EXPECT_EQ(Fonte(1), vcl::clBlack);
    EXPECT_EQ(Fonte(2), vcl::clRed);  // 79999-003
    // Only the inactive one left: it is picked at once.
    script->Tick(d.chkAtivos, false);
  });
  EXPECT_EQ(Lista(l), "79999-003");

  // The last use ended with "Inativos" alone: the next starts from the defaults, unasked.
  l = Open([&](TF_PesquisaGlobal5Report& d) {
    EXPECT_TRUE(d.chkAtivos->Checked());
    EXPECT_FALSE(d.chkInativos->Checked());
    EXPECT_EQ(d.Query->RecordCount(), 3);
    const char* situacao = "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";
    script->ExpectBox(vcl::mtInformation, situacao, vcl::mrOk);
    script->Tick(d.chkAtivos, false);
    script->Tick(d.chkInativos, false);  // was off already: nothing happens
    script->ExpectBox(vcl::mtInformation, situacao, vcl::mrOk);
    script->Click(d.Localizar1);
    EXPECT_EQ(d.Query->RecordCount(), 3);  // the list keeps what it showed
    script->Click(d.B_Cancela);
  });
  EXPECT_EQ(Lista(l), "(none)");
  EXPECT_EQ(lookup->parametrosPesquisa.ResultField, 1);
  EXPECT_FALSE(lookup->parametrosPesquisa.utilizaMultiplasSelecao);
}

TEST_F(PesquisaGlobal5ReportTest, SingleSelectionGivesTheCurrentRowANullAsEmpty) {
  lookup->parametrosPesquisa.ResultField = 4;  // Logradouro
  lookup->parametrosPesquisa.DefaultField = 1;
  lookup->parametrosPesquisa.DefaultOperator = 1;
  auto l = Open(
      [&](TF_PesquisaGlobal5Report& d) {
        EXPECT_FALSE(d.pnlMultiplasSelecao->Visible());
        EXPECT_EQ(script->GridColumns(d.cxGrid1),
                  (std::vector<std::string>{"SEL", "CEP", "Bairro", "Logradouro"}));
        d.Query->Last();
        script->Click(d.B_OK);
      },
      false);
  EXPECT_EQ(Lista(l), "");
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Count(), 1);
}

TEST_F(PesquisaGlobal5ReportTest, AStatementTheGridCannotShowIsRefusedBeforeTheDialog) {
  lookup->parametrosPesquisa.Sql =
      "SELECT CEP, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I FROM VORNA_FIN.CEP";
  lookup->parametrosPesquisa.utilizaMultiplasSelecao = true;
  EXPECT_EQ(lookup->Open(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SEL"), std::string::npos);
  EXPECT_EQ(lookup->parametrosPesquisa.Sql, "");
}

}  // namespace
}  // namespace frame::test
