// The rules of a company record on a fresh demo database: a new company's defaults, the checks
// and stored ids of the save in their order, and the two enciphered mail passwords across a
// stopped check, a failed apply and the retry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FrameDbTest.h"
#include "Pastrel.h"
#include "SenhaCifrada.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_RotinasGerais.h"
#include "ValueText.h"
#include "db/Fields.h"
#include "vcl/Script.h"

namespace company::test {
namespace {

using Campos = std::vector<std::pair<const char*, std::string>>;

// Fixture for the save rules. Each test starts with a cipher key in the environment, errors
// gathered into `errors` instead of shown, SET_DIREITOS called with all three arguments zero, and
// the company list created and shown. The helpers then follow the same order each time: open a
// company in the modal detail screen, type into the shared query, press "&Grava" and read the
// table back.
class EmpresaRegrasTest : public frame::test::FrameScreenTest {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    // The key must be in the environment before any password is enciphered or deciphered. Without
    // it, the cipher calls fail with a reason naming cipher_key, as the cipher test checks after
    // unsetting it.
    setenv("VORNA_CIPHER_KEY", "chave das regras", 1);
    // Collected errors land in `errors`. Aceita requires the list to stay empty, and the species
    // and failed-apply tests read and clear it.
    CollectErrors();
    // The screen tests also pass zero for all three arguments before saving and deleting. They
    // show that a nonzero second argument turns the detail screen into a read-only view.
    host_->execute("BEGIN VORNA.PKG_VORNA.SET_DIREITOS(0, 0, 0); END;");
    app->CreateForm(&F_Empresa);
    F_Empresa->Show();
  }
  void TearDown() override {
    // Tests replace the cipher functions through Pastrel(). Putting the library's Encrypt and
    // Decrypt back here keeps a replacement from reaching the next test, even when a test stops
    // early on a failed assertion.
    Pastrel() = {&::Encrypt, &::Decrypt};
    unsetenv("VORNA_CIPHER_KEY");
    FrameScreenTest::TearDown();
  }

  // The list's query is the record the detail screen edits, so field values and State() read here
  // show what the detail screen holds.
  bde::TQuery* Q() { return F_Empresa->Q_Empresa; }
  // Each pair is set as text, in the order given, so a later pair for the same column overwrites
  // an earlier one.
  void Define(const Campos& campos) {
    for (const auto& [coluna, valor] : campos) Q()->FieldByName(coluna)->SetAsString(valor);
  }
  // Reads straight from the table through the host session, so it shows only what a save wrote,
  // never the edited record. `coluna` is pasted into the SELECT, which lets callers pass
  // expressions such as TO_CHAR or a concatenation. A null column reads as "NULL", which is what
  // the expectations compare against.
  std::string Gravado(int empresa, const std::string& coluna) {
    return vorna::test::ValueText(
        host_->scalar("SELECT " + coluna +
                      " FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(empresa)));
  }
  // The company opened for change; `dentro` runs on the detail screen, which is then left
  // without saving when it is still open.
  void Altera(int empresa, const std::function<void()>& dentro) {
    // A failed ASSERT here returns only from Altera. No modal is expected then, so the test
    // carries on without the screen having opened.
    ASSERT_TRUE(Q()->Locate("CODIGO_EMPRESA", {rtl::Variant(empresa)}));
    // Registered before the click because the detail screen is modal: the callback runs while the
    // screen is shown, and the click returns only after it closes.
    script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
      dentro();
      // A save that went through closes the detail screen, so there is nothing left to leave.
      if (!F_EmpresaDetalhe->Visible()) return;
      // Leaving with a change asks "Dados alterados", whether the change is still pending or only
      // in the current record. Answering No leaves without writing, which is why refused cases
      // leave the table as it was.
      if (Q()->UpdatesPending() || frame::RegistroAlterado(Q()))
        script->ExpectBox(vcl::mtConfirmation, "Dados alterados", vcl::mrNo);
      script->Click(F_EmpresaDetalhe->B_Sair);
    });
    script->Click(F_Empresa->B_Altera);
    // Proves the detail screen opened and every box expected inside the callback appeared.
    EXPECT_TRUE(script->AllMet());
  }
  // "&Grava" refused with exactly this error box; the screen stays on the record.
  void Recusada(const std::string& mensagem) {
    // Counting before and after proves the refusal showed exactly one box, and that this box was
    // the expected one.
    const std::size_t antes = script->Boxes().size();
    script->ExpectBox(vcl::mtError, mensagem, vcl::mrOk, vcl::mbOK);
    script->Click(F_EmpresaDetalhe->B_Grava);
    ASSERT_EQ(script->Boxes().size(), antes + 1);
    EXPECT_EQ(script->Boxes().back().Text, mensagem);
    EXPECT_TRUE(F_EmpresaDetalhe->Visible());
    // A refusal keeps the record in dsEdit with what was typed, so it can be corrected. It must
    // leave no transaction open behind it.
    EXPECT_EQ(Q()->State(), bde::dsEdit);
    EXPECT_FALSE(database_->InTransaction());
  }
  void Aceita() {
    const std::size_t antes = script->Boxes().size();
    script->Click(F_EmpresaDetalhe->B_Grava);
    // A successful save shows no box at all. The streamed text names the box that did appear.
    EXPECT_EQ(script->Boxes().size(), antes) << script->Boxes().back().Text;
    // Any error collected during the save counts as a failure, even if the screen closed.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The detail screen closes itself after a save.
    EXPECT_FALSE(F_EmpresaDetalhe->Visible());
  }
};

// A new record starts in dsInsert with the fixed defaults below and the configuration's
// DATA_VIGENCIA_BLOCO_K. With the date 01/07/2019, the field and the stored row both show
// "01/07/2019"; with NULL, the field is empty and the column is null. Each pass saves company 7,
// checks the stored row, deletes it and reopens the query, so the next pass can insert code 7
// again.
TEST_F(EmpresaRegrasTest, ANewCompanyGetsEveryDefaultAndTheConfiguredDate) {
  struct Caso {
    const char* data;  // the configuration's date, as SQL
    const char* esperada;
  } casos[] = {{"TO_DATE('01/07/2019', 'DD/MM/YYYY')", "01/07/2019"}, {"NULL", ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.data);
    // Changed before "&Novo" is clicked, so the new record is created with this value.
    host_->execute(std::string("UPDATE VORNA.CONFIG_VORNA SET DATA_VIGENCIA_BLOCO_K = ") + c.data);
    script->ExpectModal("F_EmpresaDetalhe", [&](vcl::TForm&) {
      ASSERT_EQ(Q()->State(), bde::dsInsert);
      const Campos esperados = {
          {"TIPO_PESSOA", "F"},
          {"GRAVAR_SENHA_PDV", "0"},
          {"GRAVAR_SENHA_AUTENTICACAO", "1"},
          {"GRAVAR_SENHA_FINANC", "1"},
          {"GRAVAR_SENHA_FATURAMENTO", "1"},
          {"GERA_REGISTRO_E116_DIFAL", "1"},
          {"INCIDENCIA_TRIB_PIS_COFINS", "1"},
          {"PUBLICACAO_CONCILIA_SERASA", "2"},
          {"DIAS_CONCILIA_SERASA", "10"},
          {"NATUREZA_OPERACAO_PEFIN", "NF"},
          {"OUTROS_CREDITOS_DIFAL", "D"},
          {"TIPO_INSPECAO", "SIF"},
          {"UTILIZA_PROXY", "1"},
          {"INSS", "0"},
          {"MOV_RECEBER_1601", "0"},
          {"CODIGO_EMPRESA", ""},
          {"UF", ""},
          {"DATA_VIGENCIA_BLOCO_K", c.esperada},
      };
      // CODIGO_EMPRESA and UF start empty, so Define must supply them, along with a name and a
      // country, before the save can pass its checks.
      for (const auto& [coluna, valor] : esperados)
        EXPECT_EQ(Q()->FieldByName(coluna)->AsString(), valor) << coluna;
      Define({{"CODIGO_EMPRESA", "7"},
              {"RAZAO_SOCIAL", "Empresa Sete Ltda"},
              {"UF", "MS"},
              {"CODIGO_PAIS", "1058"}});
      Aceita();
    });
    script->Click(F_Empresa->B_Novo);
    EXPECT_TRUE(script->AllMet());
    // The zeros of INSS, PIS and IRRF are empty numbers to the save: no account, null.
    for (const char* coluna : {"INSS", "PIS", "IRRF", "CODIGO_MULTA"})
      EXPECT_EQ(Gravado(7, coluna), "NULL") << coluna;
    // The typed country code 1058 is stored as its id, which is 1 on this database, not as the
    // code.
    EXPECT_EQ(Gravado(7, "ID_PAIS"), "1");
    EXPECT_EQ(Gravado(7, "TIPO_INSPECAO"), "SIF");
    EXPECT_EQ(Gravado(7, "GERA_REGISTRO_E116_DIFAL"), "1");
    // An empty expected date is compared with "NULL", since that is how Gravado shows a null
    // column.
    EXPECT_EQ(Gravado(7, "TO_CHAR(DATA_VIGENCIA_BLOCO_K, 'DD/MM/YYYY')"),
              *c.esperada ? c.esperada : "NULL");
    host_->execute("DELETE FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 7");
    // Reopening drops the deleted row from the query, so the next pass starts from what the table
    // holds.
    Q()->Close();
    Q()->Open();
  }
}

// One case per check: its exact message, or what the save stores.
TEST_F(EmpresaRegrasTest, EachCheckRefusesWithItsMessageOrStoresItsIds) {
  // An active account 990001 belonging only to company 4, for the cases that type a number owned
  // by another company.
  host_->execute(
      "INSERT INTO VORNA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
      "DESCRICAO, ATIVA, CODIGO_CONTA_PAI, CLASSIFICACAO) VALUES (900, 4, 990001, 'OUTRA', 1, "
      "NULL, '9')");
  // Each case opens `empresa`, sets the two list flags and types `campos`. It then either expects
  // a refusal with `mensagem` or a save after which each `gravados` column holds its value.
  struct Caso {
    const char* nome;
    int empresa;
    int unificado, fundersul;
    Campos campos;
    const char* mensagem;  // nullptr: the save goes through
    Campos gravados;
  };
  // The cases run in this order against one database with no reset between them, so a case that
  // saves leaves its row changed for the cases after it. For example, company 3 typing fine
  // account 3103 stores CODIGO_MULTA 25, while a discount account of 0 stores NULL.
  const Caso casos[] = {
      {"fine account with children",
       1,
       0,
       0,
       {{"NUMERO_CONTA_MULTA", "31"}},
       "A conta contábil multa (aba Parametros Financeiros) não é do último nível !",
       {}},
      {"interest account inactive",
       1,
       0,
       0,
       {{"NUMERO_CONTA_MORA", "110103"}},
       "ATENÇÃO: A conta contábil Mora Diária (aba Parametros Financeiros) não está ativa. Por "
       "Favor, selecione outra.",
       {}},
      {"expense account of an unrelated company",
       1,
       0,
       0,
       {{"NUMERO_CONTA_DESPESA", "990001"}},
       "ATENÇÃO: A conta contábil despesa (aba Parametros Financeiros) não está ativa. Por Favor, "
       "selecione outra.",
       {}},
      {"financial accounts: the head office's, the branch's own, zero",
       3,
       0,
       0,
       {{"NUMERO_CONTA_MULTA", "3103"}, {"NUMERO_CONTA_DESCONTO", "0"}},
       nullptr,
       {{"CODIGO_MULTA", "25"}, {"CODIGO_DESCONTO", "NULL"}}},
      {"branch with a chart of its own takes its own account",
       2,
       0,
       0,
       {{"NUMERO_CONTA_MORA", "3101"}},
       nullptr,
       {{"CODIGO_MORA_DIARIA", "118"}}},
      {"cumulative regime without its adjustment code",
       1,
       0,
       0,
       {{"INCIDENCIA_TRIB_PIS_COFINS", "2"}, {"CODIGO_AJUSTE_PIS_COFINS", ""}},
       "A Incidencia Tributaria é Comulativa por isso é necessario informar o Código Ajuste na aba "
       "Parâmetros Contábeis - Fiscais - PIS/COFINS! Por favor verifique ",
       {}},
      {"tax accounts of the head office and empty",
       3,
       0,
       0,
       {{"CONTA_INSS", "210104"}, {"CONTA_IRRF", ""}, {"CONTA_FUNRURAL", "0"}},
       nullptr,
       {{"INSS", "13"}, {"IRRF", "NULL"}, {"FUNRURAL", "NULL"}}},
      {"tax account of the branch's own chart",
       2,
       0,
       0,
       {{"CONTA_PIS", "210102"}},
       nullptr,
       {{"PIS", "111"}}},
      {"tax account of an unrelated company",
       1,
       0,
       0,
       {{"CONTA_CONFINS", "990001"}},
       "ATENÇÃO: A conta contábil COFINS (aba Parâmetros Contábeis/Fiscais) não está ativa ou não "
       "é do último nível. Por Favor, selecione outra.",
       {}},
      {"tax account with children",
       1,
       0,
       0,
       {{"CONTA_ICMS", "2101"}},
       "ATENÇÃO: A conta contábil ICMS (aba Parâmetros Contábeis/Fiscais) não está ativa ou não "
       "é do último nível. Por Favor, selecione outra.",
       {}},
      {"unknown state",
       1,
       0,
       0,
       {{"UF", "XX"}},
       "ATENÇÃO: A UF informada (aba Dados) não está cadastrada. Por favor verifique!",
       {}},
      {"unknown country",
       1,
       0,
       0,
       {{"CODIGO_PAIS", "9999"}},
       "ATENÇÃO: O País informado (aba Dados) não está cadastrado. Por favor verifique!",
       {}},
      {"country and species stored by their codes",
       4,
       0,
       0,
       {{"CODIGO_PAIS", "639"}, {"CODIGO_ESPECIE", "DP"}},
       nullptr,
       {{"ID_PAIS", "2"}, {"ESPECIE_FUNDERSUL", "1"}}},
      {"commitment that is no leaf account",
       1,
       1,
       0,
       {{"EMPENHO_FATURA", "1001"}},
       "Conta Contábil Título Faturamento inválida  ou não pertence ao Módulo Financeiro! É "
       "necessário configurá-la no cadastro de Plano de Contas! ",
       {}},
      {"commitment that is a leaf account",
       1,
       1,
       0,
       {{"EMPENHO_FATURA", "110102"}},
       nullptr,
       {{"EMPENHO_FATURA", "110102"}}},
      {"Fundersul account with one cost object",
       1,
       1,
       1,
       {{"CONTA_FUNDERSUL", "4201"}, {"OBJETO_CUSTO_FUNDERSUL", ""}},
       nullptr,
       {{"CONTA_CONTABIL_FUNDERSUL", "32"}, {"OBJETO_CUSTO_FUNDERSUL", "5"}}},
      {"Fundersul account with several cost objects and none chosen",
       2,
       1,
       1,
       {{"EMPENHO_FATURA", ""}, {"CONTA_FUNDERSUL", "4201"}, {"OBJETO_CUSTO_FUNDERSUL", ""}},
       "É necessário informar o Objeto de Custo na Aba Fundersul! ",
       {}},
      {"cost object not linked to the account",
       2,
       1,
       1,
       {{"EMPENHO_FATURA", ""}, {"CONTA_FUNDERSUL", "4201"}, {"OBJETO_CUSTO_FUNDERSUL", "2"}},
       "Objeto de Custo Fundersul não permitido para esta Conta Contábil! Verificar Tabela de "
       "Rateio! ",
       {}},
      {"Fundersul account outside the financial module",
       1,
       1,
       1,
       {{"CONTA_FUNDERSUL", "210101"}},
       "Conta Contábil Fundersul inválida, não pertencente á empresa ou não visível no Módulo "
       "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ",
       {}},
      {"payable title without its rate",
       1,
       0,
       1,
       {{"ALIQUOTA_FUNDERSUL", "0"}},
       "Quando marcar o campo \"Gerar Título a Pagar\" na aba Fundersul, é necessário informar os "
       "campos: Alíquota Fundersul, Empresa Local, Espécie, Fornecedor e Conta Contábil! ",
       {}},
      {"presumed credit without a rate",
       1,
       0,
       0,
       {{"METODO_AJUS_ALIQUOTA_COFINS_B", ""}},
       "ATENÇÃO: É necessário informar a Alíquota COFINS do Método B. Por favor verifique!",
       {}},
      {"automatic adjustment with a blank reason",
       1,
       0,
       0,
       {{"METODO_AJUS_MOTIVO_EX", "   "}},
       "ATENÇÃO: É necessário informar o Motivo do Ajuste EX do ajuste automático. Por favor "
       "verifique!",
       {}},
      {"E110 adjustment without a target",
       1,
       0,
       0,
       {{"GERA_AJUSTE_DIFAL_E110", "1"}},
       "ATENÇÃO: Quando marcar o campo \"Gera ajuste automático E110\" na aba Diferencial de "
       "Alíquota, é necessário marcar em quais campos devemos gerar valor no \"Registro E110\"!",
       {}},
      {"CAT 66 without its first code",
       1,
       0,
       0,
       {{"GERA_REGISTRO_D197_PCAT66", "1"}},
       "ATENÇÃO: É necessário informar o campo \"Código Ajuste Isentas/Não tributadas e "
       "Outras\".!",
       {}},
      {"CAT 66 without its second code",
       1,
       0,
       0,
       {{"GERA_REGISTRO_C197_PCAT66", "1"}, {"COD_AJUSTE_ISENTAS_OUT_PCAT66", "SP10090721"}},
       "ATENÇÃO: É necessário informar o campo \"Código Ajuste ICMS ST na Condição de "
       "Substituído\".!",
       {}},
      {"register 1601 takes the receivables",
       2,
       0,
       0,
       {{"GERAR_REGISTRO_1601", "1"}, {"MOV_RECEBER_1601", "0"}},
       nullptr,
       {{"MOV_RECEBER_1601", "1"}}},
      {"an emptied species and account clear their ids",
       1,
       0,
       0,
       {{"CODIGO_ESPECIE", ""}, {"CONTA_FUNDERSUL", ""}, {"GERAR_TITULO_PAGAR_FUNDERSUL", "0"}},
       nullptr,
       {{"ESPECIE_FUNDERSUL", "NULL"}, {"CONTA_CONTABIL_FUNDERSUL", "NULL"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A few columns joined into one text, read before the save so that a refused case can prove
    // afterwards that none of them was written.
    const std::string antes = Gravado(c.empresa,
                                      "RAZAO_SOCIAL || '|' || CODIGO_MULTA || '|' || "
                                      "INSS || '|' || ID_PAIS || '|' || UF");
    Altera(c.empresa, [&] {
      // The save's checks follow these two flags of the list form, as the commitment and Fundersul
      // cases show. They are therefore set per case inside the screen, not taken from the
      // configuration.
      F_Empresa->plano_contas_unificado = c.unificado;
      F_Empresa->utiliza_fundersul = c.fundersul;
      Define(c.campos);
      if (c.mensagem)
        Recusada(c.mensagem);
      else
        Aceita();
    });
    // Only refused cases compare the snapshot; a saved case is checked through `gravados` instead.
    if (c.mensagem) {
      EXPECT_EQ(Gravado(c.empresa,
                        "RAZAO_SOCIAL || '|' || CODIGO_MULTA || '|' || INSS || '|' || "
                        "ID_PAIS || '|' || UF"),
                antes);
    }
    for (const auto& [coluna, valor] : c.gravados)
      EXPECT_EQ(Gravado(c.empresa, coluna), valor) << coluna;
  }
}

// The checks stop at the first failure, but the checks before it have already turned typed numbers
// into ids on the edited record. Here fine account 31 fails first. Once it becomes 3101, the
// unknown UF stops the save, and by then the record reads CODIGO_MULTA 18 and INSS 14 (from
// account 210105). The table still holds INSS 13 and UF MS, because the screen is left without
// saving.
TEST_F(EmpresaRegrasTest, TheFirstFailingCheckWinsAndLeavesTheEarlierIdsChanged) {
  Altera(1, [&] {
    Define({{"NUMERO_CONTA_MULTA", "31"}, {"UF", "XX"}, {"CONTA_INSS", "210105"}});
    Recusada("A conta contábil multa (aba Parametros Financeiros) não é do último nível !");
    // Corrected, the next check in the order stops it; the tax id of step 4 is already set.
    Define({{"NUMERO_CONTA_MULTA", "3101"}});
    Recusada("ATENÇÃO: A UF informada (aba Dados) não está cadastrada. Por favor verifique!");
    EXPECT_EQ(Q()->FieldByName("CODIGO_MULTA")->AsString(), "18");
    EXPECT_EQ(Q()->FieldByName("INSS")->AsString(), "14");
    EXPECT_EQ(Q()->FieldByName("UF")->AsString(), "XX");
  });
  EXPECT_EQ(Gravado(1, "INSS"), "13");
  EXPECT_EQ(Gravado(1, "UF"), "MS");
}

TEST_F(EmpresaRegrasTest, AnUnknownSpeciesGoesToTheErrorWindowAndNothingIsWritten) {
  Altera(1, [&] {
    Define({{"CODIGO_ESPECIE", "ZZ"}});
    script->Click(F_EmpresaDetalhe->B_Grava);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "A espécie \"ZZ\" (aba Fundersul) não está cadastrada.");
    // Cleared once checked, so the expected error does not stay in `errors`.
    errors.clear();
  });
  // The stored species id is still 3: the unknown species stopped the save before anything was
  // written.
  EXPECT_EQ(Gravado(1, "ESPECIE_FUNDERSUL"), "3");
}

// The mail passwords at the call sites of the cipher library, without a screen.
TEST(SenhaCifradaTest, PasswordsGoThroughTheCipherInTheAnsiCodePage) {
  // This test has no fixture, so it sets the key itself and removes it further down.
  setenv("VORNA_CIPHER_KEY", "chave das regras", 1);
  ResultadoSenha c = CifraSenha("Sênha1");
  ASSERT_TRUE(c.ok) << c.motivo;
  // The cipher must differ from the password. Deciphering it gives back the text with its accented
  // letter intact.
  EXPECT_NE(c.texto, "Sênha1");
  ResultadoSenha d = DecifraSenha(c.texto);
  ASSERT_TRUE(d.ok) << d.motivo;
  EXPECT_EQ(d.texto, "Sênha1");
  EXPECT_EQ(DecifraSenha(CifraSenha("€ “x”").texto).texto, "€ “x”");  // bytes 0x80-0x9F

  // `cifra` chooses which call is made, and `motivo` is the exact reason expected. 256 characters
  // fail the 255 limit. 200 characters pass that limit but produce a cipher that is too long, so
  // the two reasons are distinct.
  struct Recusa {
    const char* nome;
    bool cifra;
    std::string texto;
    const char* motivo;
  } recusas[] = {
      {"outside the code page", true, "senha 日本",
       "ela contém um caractere que não pode ser cifrado"},
      {"longer than 255", true, std::string(256, 'a'), "ela tem mais de 255 caracteres"},
      {"cipher too long", true, std::string(200, 'a'), "o texto é longo demais para ser cifrado"},
      {"not a cipher", false, "senha antiga", "o texto não é uma senha cifrada válida"},
  };
  for (const Recusa& r : recusas) {
    SCOPED_TRACE(r.nome);
    ResultadoSenha x = r.cifra ? CifraSenha(r.texto) : DecifraSenha(r.texto);
    EXPECT_FALSE(x.ok);
    EXPECT_EQ(x.motivo, r.motivo);
  }
  unsetenv("VORNA_CIPHER_KEY");
  // Without the key both directions fail: enciphering names cipher_key in its reason, and a cipher
  // made earlier with the key no longer deciphers.
  EXPECT_NE(CifraSenha("x").motivo.find("cipher_key"), std::string::npos);
  EXPECT_FALSE(DecifraSenha(c.texto).ok);

  // An empty password never reaches the library.
  static int chamadas;
  chamadas = 0;
  // Unary plus turns the captureless lambda into the function pointer type that the Pastrel() pair
  // holds.
  auto conta = +[](const char*, char*, std::size_t) {
    ++chamadas;
    return 0;
  };
  // Both slots count every call. Zero calls therefore proves that an empty password, in either
  // direction, comes back empty and ok without reaching the library.
  Pastrel() = {conta, conta};
  EXPECT_TRUE(CifraSenha("").ok);
  EXPECT_TRUE(DecifraSenha("").ok);
  EXPECT_EQ(CifraSenha("").texto, "");
  EXPECT_EQ(chamadas, 0);
  Pastrel() = {&::Encrypt, &::Decrypt};
}

// Typed passwords survive a stopped check and a failed apply, and are stored enciphered once.
TEST_F(EmpresaRegrasTest, PasswordsAreEncipheredOnceAcrossAStoppedCheckAFailedApplyAndTheRetry) {
  // The typed passwords stay plain in the record through a refused check and a failed apply. They
  // are enciphered only on the save that goes through.
  Altera(1, [&] {
    Define({{"SENHA_AUTENTICACAO", "Sênha1"},
            {"SENHA_FINANC", "fin-2"},
            {"SENHA_PDV", "pdv-3"},
            {"UF", "XX"}});
    Recusada("ATENÇÃO: A UF informada (aba Dados) não está cadastrada. Por favor verifique!");
    // Still the typed text after the refusal: the check stopped the save before any cipher was
    // left in the field.
    EXPECT_EQ(Q()->FieldByName("SENHA_AUTENTICACAO")->AsString(), "Sênha1");
    Define({{"UF", "MS"}, {"SIGLA", "LONGA DEMAIS"}});
    script->Click(F_EmpresaDetalhe->B_Grava);  // the apply fails: the column is too short
    // A failed apply reaches the error list, not a box, so Recusada cannot be used. The record
    // stays in dsEdit with the plain passwords.
    ASSERT_EQ(errors.size(), 1u);
    errors.clear();
    EXPECT_EQ(Q()->State(), bde::dsEdit);
    EXPECT_EQ(Q()->FieldByName("SENHA_AUTENTICACAO")->AsString(), "Sênha1");
    EXPECT_EQ(Q()->FieldByName("SENHA_FINANC")->AsString(), "fin-2");
    Define({{"SIGLA", "CVC"}});
    Aceita();
  });
  const std::string cifra = Gravado(1, "SENHA_AUTENTICACAO");
  // A single decipher gives back the typed text only if the save enciphered it exactly once.
  // Enciphering it again on a retry would make the decipher return a cipher instead.
  EXPECT_EQ(DecifraSenha(cifra).texto, "Sênha1");
  EXPECT_EQ(DecifraSenha(Gravado(1, "SENHA_FINANC")).texto, "fin-2");
  // SENHA_PDV is stored as typed, not enciphered.
  EXPECT_EQ(Gravado(1, "SENHA_PDV"), "pdv-3");
  // Opening the company again shows the deciphered passwords in the fields.
  Altera(1, [&] {
    EXPECT_EQ(Q()->FieldByName("SENHA_AUTENTICACAO")->AsString(), "Sênha1");
    EXPECT_EQ(Q()->FieldByName("SENHA_FINANC")->AsString(), "fin-2");
  });
}

// A stored text that does not decipher is warned about once and kept as it is. It is written back
// unchanged beside a newly enciphered password, even across a failed apply.
TEST_F(EmpresaRegrasTest, AStoredTextThatIsNoCipherIsWarnedOnceKeptAndWrittenBack) {
  host_->execute("UPDATE VORNA_FIS.EMPRESA SET SENHA_FINANC = 'antiga' WHERE CODIGO_EMPRESA = 1");
  Q()->Close();
  Q()->Open();
  const std::string aviso =
      "A senha do E-Mail Setor Financeiro não pôde ser decifrada e será mantida como está.";
  // Expected before the company is opened, since the warning comes while the record is read for
  // editing.
  script->ExpectBox(vcl::mtWarning, aviso, vcl::mrOk);
  Altera(1, [&] {
    EXPECT_EQ(Q()->FieldByName("SENHA_FINANC")->AsString(), "antiga");
    Define({{"SENHA_AUTENTICACAO", "nova"}, {"SIGLA", "LONGA DEMAIS"}});
    script->Click(F_EmpresaDetalhe->B_Grava);  // a failed apply re-enters editing: no new warning
    errors.clear();
    Define({{"SIGLA", "CVC"}});
    Aceita();
  });
  // Exactly one warning across opening, the failed apply and the final save.
  EXPECT_EQ(std::count_if(script->Boxes().begin(), script->Boxes().end(),
                          [&](const auto& b) { return b.Text == aviso; }),
            1);
  EXPECT_EQ(Gravado(1, "SENHA_FINANC"), "antiga");
  EXPECT_EQ(DecifraSenha(Gravado(1, "SENHA_AUTENTICACAO")).texto, "nova");
}

TEST_F(EmpresaRegrasTest, ARefusedPasswordStopsTheSaveAndLeavesBothAsTyped) {
  // The second password's enciphering fails: the first must not be enciphered either.
  Pastrel().Encrypt = +[](const char* in, char* out, std::size_t n) {
    // Refuses only "segunda" with PASTREL_NO_CIPHER and passes every other text to the library, so
    // the first password enciphers normally and the second fails.
    return std::strcmp(in, "segunda") == 0 ? static_cast<int>(PASTREL_NO_CIPHER)
                                           : ::Encrypt(in, out, n);
  };
  Altera(1, [&] {
    Define({{"SENHA_AUTENTICACAO", "primeira"}, {"SENHA_FINANC", "segunda"}});
    // The refusal names the second password and its reason, and both passwords stay as typed in
    // the record.
    Recusada(
        "ATENÇÃO: A senha do E-Mail Setor Financeiro não pode ser gravada: a biblioteca de "
        "cifragem não pôde ser iniciada. Por favor verifique!");
    EXPECT_EQ(Q()->FieldByName("SENHA_AUTENTICACAO")->AsString(), "primeira");
    // A 200-character password fails with the length reason, matching the cipher test.
    Define({{"SENHA_FINANC", std::string(200, 'x')}});
    Recusada(
        "ATENÇÃO: A senha do E-Mail Setor Financeiro não pode ser gravada: o texto é longo "
        "demais para ser cifrado. Por favor verifique!");
  });
  // Neither the first password nor its cipher reached the table: after both refusals and leaving
  // without saving, the column reads NULL.
  EXPECT_EQ(Gravado(1, "SENHA_AUTENTICACAO"), "NULL");
}

}  // namespace
}  // namespace company::test
