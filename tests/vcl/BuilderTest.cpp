// Forms written as data: a control table builds what the same controls written out one by one
// build, binds its data-aware rows to the data, and says which row is wrong; Bind calls the
// form's own handler.
#include <gtest/gtest.h>

#include "Builder.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "DbScreenTest.h"
#include "ExtCtrls.h"
#include "FormLayout.h"
#include "StdCtrls.h"
#include "StdLists.h"
#include "cxEdits.h"

namespace vcltest {
namespace {

using namespace vcl;

// A page of a small company screen, with one control of every kind a table describes.
struct Screen {
  TPanel* Panel_Cabecalho = nullptr;
  TLabel* Label_Nome = nullptr;
  TDBEdit* DBEdit_Nome = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TDBCheckBox* DBCheck_Ativo = nullptr;
  TDBRadioGroup* DBRadio_Tipo = nullptr;
  TComboBox* Combo_Perfil = nullptr;
  TcxDBMaskEdit* cxDBMask_Preco = nullptr;
  TSpeedButton* B_Busca = nullptr;
};

void ByHand(TForm* f, bde::TDataSource* ds, Screen& s) {
  s.Panel_Cabecalho = new TPanel(f);
  s.Panel_Cabecalho->SetName("Panel_Cabecalho");
  s.Panel_Cabecalho->SetParent(f);
  s.Panel_Cabecalho->SetHeight(40);
  s.Panel_Cabecalho->SetAlign(alTop);
  s.Label_Nome = new TLabel(f);
  s.Label_Nome->SetName("Label_Nome");
  s.Label_Nome->SetParent(s.Panel_Cabecalho);
  s.Label_Nome->SetBounds(8, 4, 60, 13);
  s.Label_Nome->SetCaption("Nome");
  s.DBEdit_Nome = new TDBEdit(f);
  s.DBEdit_Nome->SetName("DBEdit_Nome");
  s.DBEdit_Nome->SetParent(s.Panel_Cabecalho);
  s.DBEdit_Nome->SetBounds(8, 18, 200, 21);
  s.DBEdit_Nome->SetDataSource(ds);
  s.DBEdit_Nome->SetDataField("NAME");
  s.PageControl1 = new TPageControl(f);
  s.PageControl1->SetName("PageControl1");
  s.PageControl1->SetParent(f);
  s.PageControl1->SetAlign(alClient);
  s.TabSheet1 = new TTabSheet(f);
  s.TabSheet1->SetName("TabSheet1");
  s.TabSheet1->SetParent(s.PageControl1);
  s.TabSheet1->SetCaption("Dados");
  s.TabSheet2 = new TTabSheet(f);
  s.TabSheet2->SetName("TabSheet2");
  s.TabSheet2->SetParent(s.PageControl1);
  s.TabSheet2->SetCaption("Fiscal");
  s.GroupBox1 = new TGroupBox(f);
  s.GroupBox1->SetName("GroupBox1");
  s.GroupBox1->SetParent(s.TabSheet1);
  s.GroupBox1->SetBounds(4, 4, 300, 120);
  s.GroupBox1->SetCaption("Opções");
  s.DBCheck_Ativo = new TDBCheckBox(f);
  s.DBCheck_Ativo->SetName("DBCheck_Ativo");
  s.DBCheck_Ativo->SetParent(s.GroupBox1);
  s.DBCheck_Ativo->SetBounds(8, 16, 120, 17);
  s.DBCheck_Ativo->SetCaption("Ativo");
  s.DBCheck_Ativo->SetDataSource(ds);
  s.DBCheck_Ativo->SetDataField("ACTIVE");
  s.DBCheck_Ativo->SetValueChecked("S");
  s.DBCheck_Ativo->SetValueUnchecked("N");
  s.DBRadio_Tipo = new TDBRadioGroup(f);
  s.DBRadio_Tipo->SetName("DBRadio_Tipo");
  s.DBRadio_Tipo->SetParent(s.GroupBox1);
  s.DBRadio_Tipo->SetBounds(8, 40, 180, 60);
  s.DBRadio_Tipo->SetCaption("Tipo");
  s.DBRadio_Tipo->SetDataSource(ds);
  s.DBRadio_Tipo->SetDataField("KIND");
  s.DBRadio_Tipo->Items().Add("Física");
  s.DBRadio_Tipo->Items().Add("Jurídica");
  s.DBRadio_Tipo->Values().Add("A");
  s.DBRadio_Tipo->Values().Add("B");
  s.Combo_Perfil = new TComboBox(f);
  s.Combo_Perfil->SetName("Combo_Perfil");
  s.Combo_Perfil->SetParent(s.TabSheet2);
  s.Combo_Perfil->SetBounds(8, 8, 60, 21);
  s.Combo_Perfil->Items().Add("A");
  s.Combo_Perfil->Items().Add("B");
  s.Combo_Perfil->Items().Add("C");
  s.cxDBMask_Preco = new TcxDBMaskEdit(f);
  s.cxDBMask_Preco->SetName("cxDBMask_Preco");
  s.cxDBMask_Preco->SetParent(s.TabSheet2);
  s.cxDBMask_Preco->SetBounds(8, 40, 100, 21);
  s.cxDBMask_Preco->DataBinding().SetDataSource(ds);
  s.cxDBMask_Preco->DataBinding().SetDataField("PRICE");
  s.B_Busca = new TSpeedButton(f);
  s.B_Busca->SetName("B_Busca");
  s.B_Busca->SetParent(s.TabSheet2);
  s.B_Busca->SetBounds(112, 40, 21, 21);
  s.B_Busca->SetCaption("...");
}

void ByTable(TForm* f, bde::TDataSource* ds, Screen& s) {
  BuildControls(
      *f, ds,
      {
          {s.Panel_Cabecalho, "Panel_Cabecalho", "", Aligned(alTop, 40)},
          {s.Label_Nome, "Label_Nome", "Panel_Cabecalho", {8, 4, 60, 13}, "Nome"},
          {s.DBEdit_Nome, "DBEdit_Nome", "Panel_Cabecalho", {8, 18, 200, 21}, "", "NAME"},
          {s.PageControl1, "PageControl1", "", Aligned(alClient)},
          {s.TabSheet1, "TabSheet1", "PageControl1", {}, "Dados"},
          {s.TabSheet2, "TabSheet2", "PageControl1", {}, "Fiscal"},
          {s.GroupBox1, "GroupBox1", "TabSheet1", {4, 4, 300, 120}, "Opções"},
          {s.DBCheck_Ativo,
           "DBCheck_Ativo",
           "GroupBox1",
           {8, 16, 120, 17},
           "Ativo",
           "ACTIVE",
           "",
           "S|N"},
          {s.DBRadio_Tipo,
           "DBRadio_Tipo",
           "GroupBox1",
           {8, 40, 180, 60},
           "Tipo",
           "KIND",
           "Física|Jurídica",
           "A|B"},
          {s.Combo_Perfil, "Combo_Perfil", "TabSheet2", {8, 8, 60, 21}, "", "", "A|B|C"},
          {s.cxDBMask_Preco, "cxDBMask_Preco", "TabSheet2", {8, 40, 100, 21}, "", "PRICE"},
          {s.B_Busca, "B_Busca", "TabSheet2", {112, 40, 21, 21}, "..."},
      });
}

class BuilderTest : public DbScreenTest {};

TEST_F(BuilderTest, ATableBuildsWhatTheSameControlsWrittenOutBuild) {
  TForm* hand = NewForm("F_Tela", 420, 260);
  Screen a, b;
  ByHand(hand, source.get(), a);
  const std::string byHand = vorna::test::FormRecord(*script, *hand);
  delete hand;  // the record names the form: the table's takes the same name
  TForm* table = NewForm("F_Tela", 420, 260);
  ByTable(table, source.get(), b);
  EXPECT_EQ(vorna::test::FormRecord(*script, *table), byHand);

  // Every member holds its control, and the data-aware rows show the row.
  EXPECT_EQ(b.DBEdit_Nome, table->FindComponent("DBEdit_Nome"));
  EXPECT_EQ(b.PageControl1->PageCount(), 2);
  EXPECT_EQ(b.PageControl1->Pages(1), b.TabSheet2);
  items->Open();
  table->Show();
  EXPECT_EQ(b.DBEdit_Nome->Text(), "one");
  EXPECT_EQ(b.cxDBMask_Preco->Text(), items->FieldByName("PRICE")->Text());
  EXPECT_TRUE(b.DBCheck_Ativo->Checked()) << "ACTIVE is S";
  EXPECT_EQ(b.DBRadio_Tipo->ItemIndex(), 0) << "KIND is A";
  EXPECT_EQ(b.Combo_Perfil->Items().Count(), 3);

  // A tick and a choice store the table's values.
  script->Tick(b.DBCheck_Ativo, false);
  b.DBRadio_Tipo->SetItemIndex(1);
  EXPECT_EQ(items->FieldByName("ACTIVE")->AsString(), "N");
  EXPECT_EQ(items->FieldByName("KIND")->AsString(), "B");
}

TEST_F(BuilderTest, ParentsComeFromTheTableOrTheFormAndTabOrdersApplyAtTheEnd) {
  TForm* f = NewForm("F_Tela");
  auto* bar = Make<TPanel>(f, f, "Panel_Barra").Align(alTop).Height(30).Get();
  TEdit *a = nullptr, *b = nullptr, *c = nullptr;
  BuildControls(*f,
                {
                    {Kind<TPanel>(), "Panel_Dados", "", Aligned(alClient)},
                    {a, "Edit_A", "Panel_Dados", {8, 8, 80, 21}, "", "", "", "", 2},
                    {b, "Edit_B", "Panel_Dados", {8, 38, 80, 21}, "", "", "", "", 0},
                    {c, "Edit_C", "Panel_Barra", {8, 4, 80, 21}},
                    {Kind<TEdit>(), "Edit_D", "Panel_Dados", {8, 68, 80, 21}, "", "", "", "", 1},
                });
  EXPECT_EQ(c->Parent(), bar) << "a parent already on the form";
  auto* dados = dynamic_cast<TWinControl*>(f->FindComponent("Panel_Dados"));
  ASSERT_NE(dados, nullptr);
  EXPECT_EQ(a->Parent(), dados);
  std::vector<TWinControl*> order;
  dados->GetTabOrderList(order);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], b);
  EXPECT_EQ(order[1], f->FindComponent("Edit_D"));
  EXPECT_EQ(order[2], a);
}

TEST_F(BuilderTest, AMadeLookupShowsItsListAndAMadeGridItsRows) {
  auto list = Query("SELECT ID, NAME FROM TSTV.ITEM ORDER BY NAME");
  auto listSource = Source(list.get());
  list->Open();
  TForm* f = NewForm("F_Tela");
  TDBLookupComboBox* parent = Make<TDBLookupComboBox>(f, f, "LC_Parent")
                                  .Bounds(8, 8, 120, 21)
                                  .Field(source.get(), "PARENT")
                                  .Lookup(listSource.get(), "ID", "NAME");
  TDBGrid* grid = Make<TDBGrid>(f, f, "DBGrid1").Bounds(8, 40, 280, 120).Source(source.get());
  items->Open();
  f->Show();
  EXPECT_EQ(parent->Text(), "two") << "row 1's parent is 2";
  EXPECT_EQ(script->GridRows(grid).size(), 3u);
}

struct Mistake {
  const char* what;
  ControlRow row;
  const char* message;
  bool withoutSource = false;
};

TEST_F(BuilderTest, AWrongRowNamesTheControlAndWhatIsWrong) {
  TForm* f = NewForm("F_Tela");
  Make<TLabel>(f, f, "Label_Existente");
  TEdit* edit = nullptr;
  TLabel* label = nullptr;
  TDBCheckBox* check = nullptr;
  const Mistake cases[] = {
      {"unknown parent",
       {edit, "Edit1", "Panel_Nenhum"},
       "\"Edit1\" names a parent \"Panel_Nenhum\""},
      {"parent holds nothing",
       {edit, "Edit2", "Label_Existente"},
       "\"Edit2\" names \"Label_Existente\""},
      {"field on a label", {label, "Label1", "", {}, "", "NAME"}, "\"Label1\" shows no field"},
      {"field without a data source",
       {edit, "Edit5", "", {}, "", "NAME"},
       "\"Edit5\" shows \"NAME\" of a table without",
       true},
      {"items on an edit", {edit, "Edit3", "", {}, "", "", "a|b"}, "\"Edit3\" has no items"},
      {"values on an edit",
       {edit, "Edit4", "", {}, "", "", "", "1|0"},
       "\"Edit4\" stores no values"},
      {"three values on a check box",
       {check, "Check1", "", {}, "", "", "", "1|0|2"},
       "\"Check1\" needs"},
      {"tab order on a label",
       {label, "Label2", "", {}, "", "", "", "", 0},
       "\"Label2\" takes no focus"},
  };
  for (const Mistake& m : cases) {
    SCOPED_TRACE(m.what);
    try {
      BuildControls(*f, m.withoutSource ? nullptr : source.get(), {m.row});
      ADD_FAILURE() << "built";
    } catch (const rtl::Exception& e) {
      EXPECT_NE(e.Message().find(m.message), std::string::npos) << e.Message();
    }
  }
}

class BindForm : public TForm {
 public:
  explicit BindForm(rtl::TComponent* owner) : TForm(owner) {
    B_OK = Make<TButton>(this, this, "B_OK").Caption("OK");
    Bind(B_OK->OnClick, this, &BindForm::B_OKClick);
    Bind(OnKeyPress, this, &BindForm::FormKeyPress);
  }
  virtual void B_OKClick(rtl::TObject* Sender) { clicked.push_back(Sender); }
  void FormKeyPress(rtl::TObject*, char16_t& Key) {
    if (Key == u'a') Key = u'A';
  }
  TButton* B_OK = nullptr;
  std::vector<rtl::TObject*> clicked;
};

class DerivedBindForm : public BindForm {
 public:
  using BindForm::BindForm;
  void B_OKClick(rtl::TObject* Sender) override {
    ++derived;
    BindForm::B_OKClick(Sender);
  }
  int derived = 0;
};

TEST_F(BuilderTest, BindCallsTheFormsOwnHandlerWithTheEventsArguments) {
  auto* f = app->CreateForm<DerivedBindForm>();
  script->Click(f->B_OK);
  EXPECT_EQ(f->derived, 1) << "the override of a virtual handler";
  ASSERT_EQ(f->clicked.size(), 1u);
  EXPECT_EQ(f->clicked[0], f->B_OK);
  char16_t key = u'a';
  f->OnKeyPress(f, key);
  EXPECT_EQ(key, u'A') << "a handler's reference argument reaches the caller";
}

}  // namespace
}  // namespace vcltest
