// HabilitaControles over a form holding every kind its rules name, off and then on again, with
// the edge cases of the rules: containers entered or not, exact classes for the per-control
// switch, memos keeping their tab stop, and a button held by the read-only lock.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ScreenFixture.h"
#include "U_RotinasGeraisControles.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxEdits.h"

namespace frame::test {
namespace {

// An edit of the system's own: rule 2 reaches it, the per-control switch does not know it.
class TEditProprio : public vcl::TEdit {
  RTL_CLASS(TEditProprio, vcl::TEdit)
 public:
  using vcl::TEdit::TEdit;
};

class HabilitaControlesTest : public vorna::test::ScreenFixture<> {};

TEST_F(HabilitaControlesTest, SwitchesEachKindByItsRuleOffAndOn) {
  vcl::TForm* form = NewForm("F_Chaves", 600, 400);
  auto* painel = Add<vcl::TPanel>(form, "Painel");
  auto* edit = Add<vcl::TEdit>(painel, "Edit");
  auto* dbEdit = Add<vcl::TDBEdit>(painel, "DBEdit");
  auto* memo = Add<vcl::TDBMemo>(painel, "Memo");
  auto* cxMemo = Add<vcl::TcxDBMemo>(painel, "CxMemo");
  auto* data = Add<vcl::TcxDBDateEdit>(painel, "Data");
  auto* lista = Add<vcl::TDBLookupComboBox>(painel, "Lista");
  auto* mascara = Add<vcl::TMaskEdit>(painel, "Mascara");
  auto* proprio = Add<TEditProprio>(painel, "Proprio");
  auto* botao = Add<vcl::TButton>(painel, "Botao");
  auto* caixa = Add<vcl::TDBCheckBox>(painel, "Caixa");
  auto* cxGrupo = Add<vcl::TcxDBRadioGroup>(painel, "CxGrupo");
  cxGrupo->Items().Add("Um");
  // A group of two items is entered like a panel: its item buttons are no kind of the rules.
  auto* grupo = Add<vcl::TRadioGroup>(painel, "Grupo");
  grupo->Items().Add("Sim");
  grupo->Items().Add("Não");
  // The same for the DevExpress groups, plain and on a field; one item button of each is
  // disabled beforehand, and stays so. A cx group of one item is reached by rule 3.
  auto* cxDois = Add<vcl::TcxRadioGroup>(painel, "CxDois");
  auto* cxDbDois = Add<vcl::TcxDBRadioGroup>(painel, "CxDbDois");
  for (rtl::TStringList* itens : {&cxDois->Items(), &cxDbDois->Items()}) {
    itens->Add("Sim");
    itens->Add("Não");
  }
  cxDois->Buttons(1)->SetEnabled(false);
  cxDbDois->Buttons(1)->SetEnabled(false);
  auto* cxUm = Add<vcl::TcxRadioGroup>(painel, "CxUm");
  cxUm->Items().Add("Só");
  // Each group holds its item buttons as its own children, which rule 1 walks.
  const auto entraNosItens = [&](int valor) {
    for (vcl::TWinControl* g : std::initializer_list<vcl::TWinControl*>{grupo, cxDois, cxDbDois}) {
      SCOPED_TRACE(g->Name() + " at " + std::to_string(valor));
      ASSERT_EQ(g->ControlCount(), 2);
      EXPECT_TRUE(g->Enabled());
      EXPECT_FALSE(g->ReadOnly());
      EXPECT_TRUE(g->Controls(0)->InheritsFrom("TGroupButton"));
      EXPECT_TRUE(g->Controls(0)->Enabled());
      EXPECT_EQ(g->Controls(1)->Enabled(), g == grupo);
    }
    EXPECT_EQ(cxUm->Enabled(), valor == 1);
  };
  // A panel around one tool button is not entered; one around two is.
  auto* umBotao = Add<vcl::TPanel>(painel, "UmBotao");
  auto* sozinho = Add<vcl::TSpeedButton>(umBotao, "Sozinho");
  auto* doisBotoes = Add<vcl::TPanel>(painel, "DoisBotoes");
  auto* primeiro = Add<vcl::TSpeedButton>(doisBotoes, "Primeiro");
  auto* segundo = Add<vcl::TSpeedButton>(doisBotoes, "Segundo");
  // A button that the read-only lock of a detail screen holds.
  auto* travado = Add<vcl::TSpeedButton>(doisBotoes, "Travado");
  travado->SetEnabled(false);
  travado->SetEnabledLocked(true);

  HabilitaControles(painel, 0);
  for (vcl::TWinControl* e : std::initializer_list<vcl::TWinControl*>{edit, dbEdit, lista}) {
    SCOPED_TRACE(e->Name());
    EXPECT_TRUE(e->ReadOnly());
    EXPECT_FALSE(e->TabStop());
    EXPECT_EQ(e->Color(), vcl::clMenu);
    EXPECT_TRUE(e->Enabled()) << "off is read-only, not disabled";
  }
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_TRUE(memo->TabStop()) << "a memo is still reached by Tab";
  EXPECT_EQ(memo->Color(), vcl::clMenu);
  EXPECT_TRUE(cxMemo->Properties().ReadOnly());
  EXPECT_EQ(cxMemo->Style().Color(), vcl::clMenu);
  EXPECT_TRUE(data->Properties().ReadOnly());
  EXPECT_EQ(data->Style().Color(), vcl::clMenu);
  EXPECT_FALSE(data->InnerControl()->TabStop());
  for (vcl::TWinControl* e : std::initializer_list<vcl::TWinControl*>{mascara, proprio}) {
    SCOPED_TRACE(e->Name());
    EXPECT_FALSE(e->ReadOnly()) << "not one of the exact classes";
    EXPECT_TRUE(e->TabStop());
  }
  EXPECT_FALSE(botao->Enabled());
  EXPECT_FALSE(caixa->Enabled());
  EXPECT_TRUE(cxGrupo->Properties().ReadOnly());
  EXPECT_TRUE(cxGrupo->Enabled()) << "a data-aware cx group is only made read-only";
  EXPECT_TRUE(grupo->Enabled());
  EXPECT_TRUE(grupo->Buttons(0)->Enabled());
  EXPECT_TRUE(sozinho->Enabled()) << "a panel with one child is not entered";
  EXPECT_FALSE(primeiro->Enabled());
  EXPECT_FALSE(segundo->Enabled());
  entraNosItens(0);

  HabilitaControles(painel, 1);
  for (vcl::TWinControl* e : std::initializer_list<vcl::TWinControl*>{edit, dbEdit, lista, memo}) {
    SCOPED_TRACE(e->Name());
    EXPECT_FALSE(e->ReadOnly());
    EXPECT_TRUE(e->TabStop());
    EXPECT_EQ(e->Color(), vcl::clWhite);
  }
  EXPECT_FALSE(cxMemo->Properties().ReadOnly());
  EXPECT_FALSE(data->Properties().ReadOnly());
  EXPECT_TRUE(data->InnerControl()->TabStop());
  EXPECT_TRUE(botao->Enabled());
  EXPECT_TRUE(caixa->Enabled());
  EXPECT_FALSE(cxGrupo->Properties().ReadOnly());
  EXPECT_TRUE(primeiro->Enabled());
  entraNosItens(1);
  EXPECT_FALSE(travado->Enabled()) << "the lock wins";
  travado->SetEnabledLocked(false);
  HabilitaControles(painel, 1);
  EXPECT_TRUE(travado->Enabled()) << "given back, it follows the switch again";

  // Any value but 1 disables the buttons; any value but 0 switches the edits on.
  HabilitaControles(painel, 2);
  EXPECT_FALSE(botao->Enabled());
  EXPECT_FALSE(edit->ReadOnly());
}

}  // namespace
}  // namespace frame::test
