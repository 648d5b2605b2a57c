// The filter builder: the statements it builds, its placeholders over several rounds, and the
// builder driven headless from a list screen's "&Filtro" and from AplicaFiltro.
#include <gtest/gtest.h>

#include <functional>

#include "C_FiltroGlobal.h"
#include "ItemScreens.h"
#include "db/Fields.h"

namespace frame::test {
namespace {

TEST(FiltroGlobalStatementTest, WrapsTheInitialStatementWithConditionAndOrdering) {
  struct Case {
    const char* name;
    const char* criterio;
    const char* extra;
    const char* ordem;
    const char* teste;
    const char* resultado;
  } cases[] = {
      {"nothing", "", "  ", "", "SELECT * FROM ( SELECT A FROM T) X where 1 = 0",
       "SELECT * FROM ( SELECT A FROM T) X"},
      {"criterion", " \"A\" = :FILTRO_1", "", "",
       "SELECT * FROM ( SELECT A FROM T) X where ( \"A\" = :FILTRO_1) and 1 = 0",
       "SELECT * FROM ( SELECT A FROM T) X where ( \"A\" = :FILTRO_1)"},
      {"extra only", " ", "A > 1", "", "SELECT * FROM ( SELECT A FROM T) X where (A > 1) and 1 = 0",
       "SELECT * FROM ( SELECT A FROM T) X where (A > 1)"},
      {"both", "A = 1 OR A = 2", "A < 5", "",
       "SELECT * FROM ( SELECT A FROM T) X where (A = 1 OR A = 2) AND (A < 5) and 1 = 0",
       "SELECT * FROM ( SELECT A FROM T) X where (A = 1 OR A = 2) AND (A < 5)"},
      {"ordering", "", "", "A,\"B\" desc",
       "SELECT * FROM ( SELECT A FROM T) X where 1 = 0/* Clausula ORDER BY */ order by A,\"B\" "
       "desc",
       "SELECT * FROM ( SELECT A FROM T) X/* Clausula ORDER BY */ order by A,\"B\" desc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TComandosFiltro cmd = MontaComandos("SELECT A FROM T", c.criterio, c.extra, c.ordem);
    EXPECT_EQ(cmd.Teste, c.teste);
    EXPECT_EQ(cmd.Sonda,
              std::string(c.resultado).find(" where ") == std::string::npos
                  ? ""
                  : "SELECT 1 FROM DUAL WHERE EXISTS (" +
                        std::string(c.resultado).substr(0, std::string(c.resultado).find("/*")) +
                        ")");
    EXPECT_EQ(cmd.Resultado, c.resultado);
  }
}

TEST(FiltroGlobalStatementTest, OrderingQuotesWhatWouldFoldAndLeavesOutWhatIsNoField) {
  const std::vector<std::string> campos = {"A", "B", "Nome", "C D", "E\"F"};
  struct Case {
    std::vector<std::string> entradas;
    const char* texto;
  } cases[] = {
      {{}, ""},
      {{"A", "B desc"}, "A,\"B\" desc"},
      {{"Nome", "C D", "E\"F desc"}, "\"Nome\",\"C D\",\"E\"\"F\" desc"},
      {{"X", "A", "Y desc"}, "A"},
      {{"SENHA desc"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextoDaOrdenacao(c.entradas, campos), c.texto);
}

TEST(FiltroGlobalStatementTest, PlaceholdersNumberAboveEveryOneInUseAndSkipTheListsNames) {
  struct Case {
    const char* criterio;
    std::vector<std::string> valores;
    std::vector<std::string> lista;
    const char* proximo;
  } cases[] = {
      {"", {}, {}, "FILTRO_1"},
      {"\"A\" = :FILTRO_2", {"FILTRO_2"}, {}, "FILTRO_3"},
      {"", {"FILTRO_7"}, {}, "FILTRO_8"},  // a value whose placeholder was deleted
      {"\"A\" = :filtro_4 AND 'x :FILTRO_9'", {}, {}, "FILTRO_5"},
      {"", {}, {"FILTRO_1", "filtro_2"}, "FILTRO_3"},
      {"\"A\" = :FILTRO_99999999999", {}, {}, "FILTRO_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterio);
    std::vector<TValorFiltro> valores;
    for (const auto& v : c.valores) valores.push_back({v, rtl::Variant("x"), bde::ftString});
    EXPECT_EQ(ProximoMarcador(c.criterio, valores, c.lista), c.proximo);
  }
}

class FiltroGlobalTest : public ItemScreensTest {
 protected:
  void SetUp() override {
    ItemScreensTest::SetUp();
    CollectErrors();
  }
  // "&Filtro" with `inside` acting in the builder; a builder still open afterwards is cancelled.
  void Filtra(const std::function<void(TF_FiltroGlobal&)>& inside) {
    bool shown = false;
    script->ExpectModal("F_FiltroGlobal", [&](vcl::TForm& f) {
      shown = true;
      inside(static_cast<TF_FiltroGlobal&>(f));
    });
    script->Click(list->B_Filtro);
    EXPECT_TRUE(shown);
  }
  static void Campo(vcl::TListBox* l, const std::string& nome) {
    const int i = l->Items().IndexOf(nome);
    ASSERT_GE(i, 0) << nome;
    l->UserSelect(i);
  }
  // An operator button answered with `valor` in its prompt (nullopt: the prompt is cancelled).
  void Operador(vcl::TSpeedButton* b, std::optional<std::string> valor) {
    script->ExpectInput(std::move(valor));
    script->Click(b);
  }
  static std::vector<std::string> Itens(vcl::TListBox* l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->Items().Count(); ++i) out.push_back(l->Items().Strings(i));
    return out;
  }
};

TEST_F(FiltroGlobalTest, ComparisonsAndOrderingFilterTheListAndComeBackNextTime) {
  ShowList();
  Filtra([&](TF_FiltroGlobal& f) {
    EXPECT_EQ(f.Caption(), "Filtro");
    EXPECT_EQ(Itens(f.ListFieldWhere), (std::vector<std::string>{"ID", "NOME", "PRECO"}));
    Campo(f.ListFieldWhere, "NOME");
    Operador(f.SpeedButton3, "dois");
    script->Click(f.SpeedButton8);
    Operador(f.SpeedButton3, "x' OR '1'='1");
    script->Click(f.SpeedButton8);
    Operador(f.SpeedButton3, "tres");
    EXPECT_EQ(f.MemoWhere->Text(),
              " \"NOME\" = :FILTRO_1 OR  \"NOME\" = :FILTRO_2 OR  \"NOME\" = :FILTRO_3");
    script->SelectPage(f.PageControl1, f.TabSheet2);
    Campo(f.ListFieldOrder, "PRECO");
    script->Tick(f.ckDesc, true);
    script->Click(f.B_adiciona);
    EXPECT_EQ(Itens(f.ListFieldOrder), (std::vector<std::string>{"ID", "NOME"}));
    EXPECT_EQ(Itens(f.ListFieldOrderSelect), (std::vector<std::string>{"PRECO desc"}));
    script->Click(f.B_OK);
  });
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"tres", "dois"}));
  EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "\"PRECO desc\"");
  ASSERT_EQ(list->ULTIMOS_VALORES_Filtro.size(), 3u);
  EXPECT_EQ(list->ULTIMOS_VALORES_Filtro[1].Valor.ToString(), "x' OR '1'='1");

  // The next opening starts from this filter; the chosen field is not offered again, and
  // removing it puts the bare name back.
  Filtra([&](TF_FiltroGlobal& f) {
    EXPECT_EQ(f.MemoWhere->Text(), list->ULTIMO_CRITERIO_Filtro);
    script->SelectPage(f.PageControl1, f.TabSheet2);
    EXPECT_EQ(Itens(f.ListFieldOrder), (std::vector<std::string>{"ID", "NOME"}));
    Campo(f.ListFieldOrderSelect, "PRECO desc");
    script->Click(f.B_Remove);
    EXPECT_EQ(Itens(f.ListFieldOrder), (std::vector<std::string>{"ID", "NOME", "PRECO"}));
    script->Click(f.B_Cancela);
  });
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"tres", "dois"}));
  EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "\"PRECO desc\"");
}

TEST_F(FiltroGlobalTest, ASecondFilterReplacesTheFirstOnAStatementWithParameters) {
  list = app->CreateForm<TF_ItemList>();
  // The list's own statement uses a name the builder would choose first.
  list->Q_Item->SQL().SetText(
      "SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM WHERE ID <= :MAXID AND ID <> :FILTRO_1");
  list->Q_Item->ParamByName("MAXID")->SetAsInteger(3);
  list->Q_Item->ParamByName("FILTRO_1")->SetAsInteger(0);
  list->Show();
  Filtra([&](TF_FiltroGlobal& f) {
    EXPECT_EQ(f.ParametersCount, 2);
    Campo(f.ListFieldWhere, "PRECO");
    Operador(f.SpeedButton16, "2");
    script->Click(f.B_OK);
  });
  EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, " \"PRECO\" > :FILTRO_2");
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"dois", "tres"}));
  // MAXID changes on the statement in force: the kept value comes from it, by name.
  list->Q_Item->ParamByName("MAXID")->SetAsInteger(2);
  Filtra([&](TF_FiltroGlobal& f) {
    script->Click(f.SpeedButton1);
    EXPECT_EQ(f.MemoWhere->Text(), "");
    Campo(f.ListFieldWhere, "ID");
    Operador(f.SpeedButton13, "2");
    EXPECT_EQ(f.MemoWhere->Text(), " \"ID\" <= :FILTRO_2");
    script->Click(f.B_OK);
  });
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "dois"}));
  ASSERT_EQ(list->ULTIMOS_VALORES_Filtro.size(), 1u);
  EXPECT_EQ(list->ULTIMOS_VALORES_Filtro[0].Valor.ToString(), "2");
}

TEST_F(FiltroGlobalTest, AHandEditedCriterionIsCheckedAndItsValuesFollowTheText) {
  ShowList();
  Filtra([&](TF_FiltroGlobal& f) {
    Campo(f.ListFieldWhere, "ID");
    Operador(f.SpeedButton3, "1");
    Operador(f.SpeedButton3, "9");  // a value whose placeholder is then deleted by hand
    f.MemoWhere->SetText("\"ID\" = :FILTRO_1 OR NOME = 'tres'");
    script->Click(f.B_OK);
  });
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "tres"}));
  ASSERT_EQ(list->ULTIMOS_VALORES_Filtro.size(), 1u);
  EXPECT_EQ(list->ULTIMOS_VALORES_Filtro[0].Nome, "FILTRO_1");

  struct Case {
    const char* criterio;
    const char* recusa;
  } cases[] = {
      {"\"ID\" = 1) UNION SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM WHERE (1 = 1",
       "Termo não permitido: UNION"},
      {"ID IN (SELECT 1 FROM DUAL)", "Termo não permitido: SELECT"},
      {"ID = VORNA.PKG_VORNA.GET_EMPRESA", "Termo não permitido: VORNA.PKG_VORNA"},
      {"ID = 1 -- resto", "Termo não permitido: -- resto"},
      {"\"ID\" = :FILTRO_5", "Marcador sem valor: :FILTRO_5"},
      {"PRECO = 'abc'", "ORA-01722"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterio);
    Filtra([&](TF_FiltroGlobal& f) {
      f.MemoWhere->SetText(c.criterio);
      script->ExpectBox(
          vcl::mtError,
          std::string("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui "
                      "erros.\n") +
              c.recusa,
          vcl::mrOk);
      script->Click(f.B_OK);
      EXPECT_TRUE(f.Visible());  // the dialog stays for a correction
    });
    EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "tres"}));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(FiltroGlobalTest, PromptsWithoutAFieldOrAValueAppendNothing) {
  ShowList();
  Filtra([&](TF_FiltroGlobal& f) {
    // The prompt comes first, then the complaint.
    script->ExpectInput("1");
    script->ExpectBox(vcl::mtError, "Selecione um campo disponível!", vcl::mrOk);
    script->Click(f.SpeedButton3);
    script->ExpectBox(vcl::mtError, "Selecione um campo disponível!", vcl::mrOk);
    script->Click(f.SpeedButton12);
    script->Click(f.SpeedButton11);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Nenhum campo foi selecionado !");
    Campo(f.ListFieldWhere, "NOME");
    Operador(f.SpeedButton3, std::nullopt);
    Operador(f.SpeedButton7, "");
    EXPECT_EQ(f.MemoWhere->Text(), "");
    EXPECT_TRUE(f.ValoresCriterio.empty());
    // A pattern keeps the user's wildcards; a number field's pattern is a text.
    Operador(f.SpeedButton7, " d_i ");
    Campo(f.ListFieldWhere, "PRECO");
    script->Click(f.SpeedButton8);
    Operador(f.SpeedButton10, ",5");
    EXPECT_EQ(f.MemoWhere->Text(), " \"NOME\" like :FILTRO_1 OR  \"PRECO\" like :FILTRO_2");
    EXPECT_EQ(f.ValoresCriterio[0].Valor.ToString(), "d_i%");
    EXPECT_EQ(f.ValoresCriterio[1].Tipo, bde::ftString);
    script->Click(f.B_OK);
  });
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"um", "dois", "tres"}));
}

TEST_F(FiltroGlobalTest, DatesAreReadAsDatesAndAnEmptyRangeMatchesNothing) {
  ShowList(
      "SELECT ID, NOME, TO_DATE('01/02/2024', 'DD/MM/YYYY') + ID AS DATA FROM "
      "VORNA_FIS.TSTEG_ITEM");
  ASSERT_TRUE(list->Q_Item->FieldByName("DATA")->InheritsFrom("TDateTimeField"));
  Filtra([&](TF_FiltroGlobal& f) {
    Campo(f.ListFieldWhere, "DATA");
    script->ExpectInput("31/02/2024");
    script->ExpectBox(vcl::mtError, "Data Inválida!\nEstilo válido : DD/MM/AAAA", vcl::mrOk);
    script->Click(f.SpeedButton15);
    // A range stops at its bad date and keeps neither value.
    script->ExpectInput("03/02/2024");
    script->ExpectInput("");
    script->ExpectBox(vcl::mtError, "Data Inválida!", vcl::mrOk);
    script->Click(f.SpeedButton12);
    EXPECT_EQ(f.MemoWhere->Text(), "");
    EXPECT_TRUE(f.ValoresCriterio.empty());
    script->ExpectInput("03/02/2024");
    script->ExpectInput("03/02/2024");
    script->Click(f.SpeedButton12);
    EXPECT_EQ(f.MemoWhere->Text(), " \"DATA\" BETWEEN :FILTRO_1 AND :FILTRO_2");
    EXPECT_EQ(f.ValoresCriterio[0].Tipo, bde::ftDateTime);
    script->Click(f.B_OK);
  });
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"dois"}));
  // On a text field an empty range is bound as it is, and an empty text is NULL: no row.
  Filtra([&](TF_FiltroGlobal& f) {
    script->Click(f.SpeedButton1);
    Campo(f.ListFieldWhere, "NOME");
    script->ExpectInput("");
    script->ExpectInput(std::nullopt);
    script->Click(f.SpeedButton12);
    script->Click(f.B_OK);
  });
  EXPECT_TRUE(NomesNaLista().empty());
}

// An ANSI date literal typed into the criterion reads as Oracle reads it; one in another form
// is the database's complaint, and the dialog stays for a correction.
TEST_F(FiltroGlobalTest, AnAnsiDateLiteralIsAValidCriterion) {
  ShowList(
      "SELECT ID, NOME, TO_DATE('01/02/2024', 'DD/MM/YYYY') + ID AS DATA FROM "
      "VORNA_FIS.TSTEG_ITEM");
  Filtra([&](TF_FiltroGlobal& f) {
    f.MemoWhere->SetText("\"DATA\" >= DATE '2024-02-03'");
    script->Click(f.B_OK);
  });
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"dois", "tres"}));
  Filtra([&](TF_FiltroGlobal& f) {
    f.MemoWhere->SetText("\"DATA\" >= DATE '03/02/2024'");
    script->ExpectBox(vcl::mtError,
                      "Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n"
                      "ORA-01861",
                      vcl::mrOk);
    script->Click(f.B_OK);
    EXPECT_TRUE(f.Visible());
  });
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"dois", "tres"}));
}

TEST_F(FiltroGlobalTest, CancelChangesNothingAndPasswordsAreNoFields) {
  ShowList();
  list->Q_Item->FieldByName("PRECO")->SetSecret(true);
  Filtra([&](TF_FiltroGlobal& f) {
    EXPECT_EQ(Itens(f.ListFieldWhere), (std::vector<std::string>{"ID", "NOME"}));
    EXPECT_EQ(Itens(f.ListFieldOrder), (std::vector<std::string>{"ID", "NOME"}));
    Campo(f.ListFieldWhere, "ID");
    Operador(f.SpeedButton3, "1");
    script->Click(f.B_Cancela);
  });
  EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, "");
  EXPECT_TRUE(list->ULTIMOS_VALORES_Filtro.empty());
  EXPECT_EQ(list->Q_Item->Text(), "SELECT ID, NOME, PRECO FROM VORNA_FIS.TSTEG_ITEM");
  Filtra([&](TF_FiltroGlobal& f) {
    f.MemoWhere->SetText("PRECO > 0");
    script->ExpectBox(vcl::mtError, "Termo não permitido: PRECO", vcl::mrOk);
    script->Click(f.B_OK);
  });
}

TEST_F(FiltroGlobalTest, ATitleClickKeepsTheFilterAndAplicaFiltroAddsItsCondition) {
  ShowList();
  Filtra([&](TF_FiltroGlobal& f) {
    Campo(f.ListFieldWhere, "ID");
    Operador(f.SpeedButton16, "1");
    script->Click(f.B_OK);
  });
  list->DBGrid1->ClickTitle(list->DBGrid1->ColumnOfField("NOME"));
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"dois", "tres"}));
  Filtra([&](TF_FiltroGlobal& f) {
    EXPECT_EQ(Itens(f.ListFieldOrderSelect), (std::vector<std::string>{"NOME"}));
    script->Click(f.B_Cancela);
  });
  list->AplicaFiltro("NOME <> 'dois'");
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"tres"}));
  EXPECT_EQ(list->ULTIMA_CONDICAO_EXTRA, "NOME <> 'dois'");
  // The next filter of the screen keeps the code's condition.
  Filtra([&](TF_FiltroGlobal& f) {
    script->Click(f.SpeedButton1);
    script->Click(f.B_OK);
  });
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"tres", "um"}));
  // A condition that fails its test: the box, and the list as it was.
  script->ExpectBox(vcl::mtError, "Erro no filtro!", vcl::mrOk);
  EXPECT_THROW(list->AplicaFiltro("NAO_EXISTE = 1"), rtl::EAbort);
  EXPECT_EQ(NomesNaLista(), (std::vector<std::string>{"tres", "um"}));
  EXPECT_EQ(list->ULTIMA_CONDICAO_EXTRA, "NOME <> 'dois'");
}

}  // namespace
}  // namespace frame::test
