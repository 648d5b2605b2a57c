// Data-aware controls driven as a user would: typing, leaving, clicking, scrolling the dataset.
#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QPixmap>

#include "Buttons.h"
#include "DBCtrls.h"
#include "DbScreenTest.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "cxEdits.h"

namespace vcltest {
namespace {

class DBCtrlsTest : public DbScreenTest {
 protected:
  void SetUp() override {
    DbScreenTest::SetUp();
    form = NewForm("F_Item");
    other = Add<vcl::TEdit>(form, "E_Other");
    other->SetTop(150);
  }
  template <class T>
  T* AddDb(const std::string& name, const std::string& field) {
    auto* c = Add<T>(form, name);
    c->SetDataSource(source.get());
    c->SetDataField(field);
    return c;
  }
  std::string Field(const char* name) { return items->FieldByName(name)->AsString(); }

  vcl::TForm* form = nullptr;
  vcl::TEdit* other = nullptr;
};

TEST_F(DBCtrlsTest, AnEditHandsItsTextToTheFieldBeforeOnExit) {
  auto* edit = AddDb<vcl::TDBEdit>("E_Name", "NAME");
  std::string fieldAtExit;
  edit->OnExit = [&](rtl::TObject*) { fieldAtExit = Field("NAME"); };
  items->Open();
  form->Show();
  EXPECT_EQ(edit->Text(), "one");
  EXPECT_EQ(edit->MaxLength(), 10) << "from the field's size";

  script->Type(edit, "uno");
  EXPECT_EQ(items->State(), bde::dsEdit) << "typing puts the dataset into edit";
  EXPECT_EQ(Field("NAME"), "one") << "the field gets the text only when the edit is left";
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(fieldAtExit, "uno");
  EXPECT_EQ(Field("NAME"), "uno");

  items->Post();
  items->Next();
  EXPECT_EQ(edit->Text(), "two") << "scrolling shows the next row";
  items->Prior();
  EXPECT_EQ(edit->Text(), "uno");
}

TEST_F(DBCtrlsTest, ARefusedExitOrARefusedTextKeepsTheFocus) {
  struct Case {
    const char* field;
    const char* typed;
    bool exitRaises;
    const char* fieldAfter;  // the field's text once the move was refused
  };
  const Case cases[] = {
      {"NAME", "uno", true, "uno"},    // OnExit raises after the field got the text
      {"PRICE", "abc", false, "1,5"},  // the field refuses the text: OnExit never runs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto* edit = AddDb<vcl::TDBEdit>(std::string("E_") + c.field, c.field);
    bool exitRan = false;
    edit->OnExit = [&](rtl::TObject*) {
      exitRan = true;
      if (c.exitRaises) throw rtl::Exception("Informe outro nome.");
    };
    items->Open();
    form->Show();
    errors.clear();
    // Pasted: typed, the number field would not take the letters at all.
    script->Paste(edit, c.typed);
    EXPECT_FALSE(script->Focus(other));
    EXPECT_EQ(form->ActiveControl(), edit);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(exitRan, c.exitRaises);
    EXPECT_EQ(items->FieldByName(c.field)->Text(), c.fieldAfter);
    EXPECT_EQ(edit->Text(), c.typed) << "the typed text stays for the user to correct";
    items->Close();
    delete edit;
  }
}

// Typed into an edit on a number field, only digits, a sign and the decimal comma arrive; an
// edit on a text field takes every character.
TEST_F(DBCtrlsTest, AnEditOnANumberFieldTakesOnlyDigitsSignAndTheDecimalComma) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"PRICE", "12,75", "12,75"}, {"PRICE", "-3", "-3"},        {"PRICE", "+8", "+8"},
      {"PRICE", "1a2Bz3", "123"},  {"PRICE", "1.000", "1000"},   {"PRICE", "4 5/6%", "456"},
      {"ID", "7x", "7"},           {"NAME", "Ab1,-.", "Ab1,-."},
  };
  items->Open();
  form->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + "\"");
    auto* edit = AddDb<vcl::TDBEdit>(std::string("E_") + c.field, c.field);
    script->Type(edit, c.typed);
    EXPECT_EQ(edit->Text(), c.shown);
    items->Cancel();
    delete edit;
  }
}

// A text a number or date column cannot take is refused on leaving, in the user's words: the
// focus stays in the edit with the text as typed, and the column keeps its value.
TEST_F(DBCtrlsTest, ANumberOrDateTheColumnCannotTakeIsRefusedInWords) {
  auto dated =
      Query("SELECT ID, PRICE, TO_DATE('15/03/2026', 'DD/MM/YYYY') AS MADE FROM TSTV.ITEM");
  auto datedSource = Source(dated.get());
  struct Case {
    const char* name;
    const char* field;
    std::function<vcl::TWinControl*(vcl::TForm*)> make;  // the control that takes the text
    const char* pasted;
    const char* message;
  };
  bde::TDataSource* src = datedSource.get();
  const auto plain = [src](auto* c, const char* field) {
    c->SetDataSource(src);
    c->SetDataField(field);
    return c;
  };
  const auto cx = [src](auto* c, const char* field) -> vcl::TWinControl* {
    c->DataBinding().SetDataSource(src);
    c->DataBinding().SetDataField(field);
    return c->InnerControl();
  };
  const Case cases[] = {
      {"number edit", "PRICE",
       [&](vcl::TForm* f) {
         return plain(vcl::Make<vcl::TDBEdit>(f, f, "E_Price").Get(), "PRICE");
       },
       "12a", "“12a” não é um número válido."},
      {"calc edit", "PRICE",
       [&](vcl::TForm* f) {
         return cx(vcl::Make<vcl::TcxDBCalcEdit>(f, f, "CE_Price").Get(), "PRICE");
       },
       "1,2,3", "“1,2,3” não é um número válido."},
      {"date edit", "MADE",
       [&](vcl::TForm* f) {
         return plain(vcl::Make<vcl::TDBDateEdit>(f, f, "DE_Made").Get(), "MADE");
       },
       "31/02/2024", "“31/02/2024” não é uma data válida."},
      {"cx date edit", "MADE",
       [&](vcl::TForm* f) {
         return cx(vcl::Make<vcl::TcxDBDateEdit>(f, f, "CD_Made").Get(), "MADE");
       },
       "29/02/2023", "“29/02/2023” não é uma data válida."},
  };
  dated->Open();
  form->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TWinControl* edit = c.make(form);
    const std::string before = dated->FieldByName(c.field)->Text();
    errors.clear();
    script->Paste(edit, c.pasted);
    EXPECT_FALSE(script->Focus(other));
    EXPECT_TRUE(edit->Focused()) << "the field that refused the text keeps the focus";
    EXPECT_EQ(errors, std::vector<std::string>{c.message});
    EXPECT_EQ(dated->FieldByName(c.field)->Text(), before);
    EXPECT_EQ(static_cast<vcl::TCustomEdit*>(edit)->Text(), c.pasted);
    dated->Cancel();
    vcl::TWinControl* made = edit->Parent() == form ? edit : edit->Parent();
    delete made;
  }
}

TEST_F(DBCtrlsTest, TypingWhereNoRowCanBeEditedShowsTheFieldAgain) {
  auto empty = Query("SELECT ID, NAME FROM TSTV.ITEM WHERE ID < 0");
  auto emptySource = Source(empty.get());
  auto* edit = Add<vcl::TDBEdit>(form, "E_Name");
  edit->SetDataSource(emptySource.get());
  edit->SetDataField("NAME");
  empty->Open();
  form->Show();
  script->Type(edit, "a");
  EXPECT_EQ(edit->Text(), "") << "no row to take the text";
  EXPECT_EQ(empty->State(), bde::dsBrowse);
  EXPECT_TRUE(script->Focus(other)) << "nothing pending: leaving is fine";
}

TEST_F(DBCtrlsTest, AnImageStoresItsPictureInTheBlob) {
  auto* image = AddDb<vcl::TDBImage>("I_Pic", "PIC");
  items->Open();
  EXPECT_TRUE(image->Picture().Empty());
  QPixmap pixmap(8, 5);
  pixmap.fill(Qt::red);
  image->Picture().Assign(pixmap);
  EXPECT_EQ(items->State(), bde::dsEdit);
  items->Post();
  items->Next();
  EXPECT_TRUE(image->Picture().Empty());
  items->Prior();
  EXPECT_EQ(image->Picture().Width(), 8) << "the stored picture comes back with the row";
  EXPECT_EQ(image->Picture().Height(), 5);
}

TEST_F(DBCtrlsTest, PasswordCharAndTheFieldsMaskReachTheEdit) {
  items->Open();
  items->FieldByName("ID")->SetEditMask("99999;0;_");
  auto* edit = AddDb<vcl::TDBEdit>("E_Id", "ID");
  edit->SetPasswordChar(u'*');
  EXPECT_EQ(edit->EditMask(), "99999;0;_");
  EXPECT_EQ(edit->Text(), "1");
  EXPECT_EQ(static_cast<QLineEdit*>(edit->Widget())->echoMode(), QLineEdit::Password);
}

TEST_F(DBCtrlsTest, LoadingOrScrollingNeverRunsAClickHandlerButAUsersClickDoes) {
  auto* box = AddDb<vcl::TDBCheckBox>("CB_Active", "ACTIVE");
  box->SetValueChecked("S");
  box->SetValueUnchecked("N");
  auto* kind = AddDb<vcl::TDBRadioGroup>("RG_Kind", "KIND");
  kind->Items().Add("Alpha");
  kind->Items().Add("Beta");
  kind->Values().Add("A");
  kind->Values().Add("B");
  int boxClicks = 0, kindClicks = 0;
  std::string activeInHandler;
  box->OnClick = [&](rtl::TObject*) {
    ++boxClicks;
    activeInHandler = Field("ACTIVE");
  };
  kind->OnClick = [&](rtl::TObject*) { ++kindClicks; };
  items->Open();
  form->Show();
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(kind->ItemIndex(), 0);
  items->Next();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(kind->ItemIndex(), 1);
  items->Last();
  EXPECT_EQ(boxClicks, 0);
  EXPECT_EQ(kindClicks, 0);

  script->Tick(box, false);
  EXPECT_EQ(boxClicks, 1);
  EXPECT_EQ(activeInHandler, "N") << "the handler sees the field already switched";
  EXPECT_EQ(items->State(), bde::dsEdit);
  script->Click(kind->Buttons(1));
  EXPECT_EQ(kindClicks, 1);
  EXPECT_EQ(Field("KIND"), "B");
  EXPECT_EQ(kind->Value(), "B");
  items->Post();
  items->First();
  EXPECT_EQ(boxClicks, 1);
  EXPECT_EQ(kindClicks, 1);
}

TEST_F(DBCtrlsTest, AReadOnlyCheckBoxIgnoresTheClick) {
  auto* box = AddDb<vcl::TDBCheckBox>("CB_Active", "ACTIVE");
  box->SetValueChecked("S");
  box->SetValueUnchecked("N");
  box->SetReadOnly(true);
  int clicks = 0;
  box->OnClick = [&](rtl::TObject*) { ++clicks; };
  items->Open();
  form->Show();
  script->Click(box);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(items->State(), bde::dsBrowse);
}

// Read-only goes through the field link for every data-aware control: the user's typing, choice
// or click leaves the row alone and runs no change or click handler.
TEST_F(DBCtrlsTest, EveryReadOnlyControlLeavesTheRowAlone) {
  auto list = Query("SELECT ID, NAME FROM TSTV.ITEM ORDER BY NAME");
  auto listSource = Source(list.get());
  list->Open();
  struct Case {
    const char* name;
    const char* field;
    std::function<vcl::TWinControl*()> make;
    std::function<void(vcl::TWinControl*)> act;
  };
  int handlers = 0;
  auto count = [&](rtl::TObject*) { ++handlers; };
  const Case cases[] = {
      {"edit", "NAME",
       [&] {
         auto* e = AddDb<vcl::TDBEdit>("E_RO", "NAME");
         e->OnChange = count;
         return e;
       },
       [&](vcl::TWinControl* c) { script->Type(c, "x"); }},
      {"memo", "NAME",
       [&] {
         auto* m = AddDb<vcl::TDBMemo>("M_RO", "NAME");
         m->OnChange = count;
         return m;
       },
       [&](vcl::TWinControl* c) { script->Type(c, "x"); }},
      {"combo", "KIND",
       [&] {
         auto* b = AddDb<vcl::TDBComboBox>("CB_RO", "KIND");
         b->Items().SetCommaText("A,B");
         b->OnChange = count;
         return b;
       },
       [&](vcl::TWinControl* c) { script->Choose(static_cast<vcl::TComboBox*>(c), "B"); }},
      {"radio group", "KIND",
       [&] {
         auto* g = AddDb<vcl::TDBRadioGroup>("RG_RO", "KIND");
         g->Items().SetCommaText("A,B");
         g->OnClick = count;
         return g;
       },
       [&](vcl::TWinControl* c) {
         script->Click(static_cast<vcl::TDBRadioGroup*>(c)->Buttons(1));
       }},
      {"lookup", "PARENT",
       [&] {
         auto* l = AddDb<vcl::TDBLookupComboBox>("LC_RO", "PARENT");
         l->SetListSource(listSource.get());
         l->SetKeyField("ID");
         l->SetListField("NAME");
         l->OnChange = count;
         return l;
       },
       [&](vcl::TWinControl* c) { script->Choose(static_cast<vcl::TComboBox*>(c), "three"); }},
  };
  items->Open();
  form->Show();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    handlers = 0;
    const std::string before = Field(k.field);
    vcl::TWinControl* c = k.make();
    c->SetReadOnly(true);
    EXPECT_TRUE(c->ReadOnly());
    k.act(c);
    script->Focus(other);
    EXPECT_EQ(Field(k.field), before);
    EXPECT_EQ(items->State(), bde::dsBrowse);
    EXPECT_EQ(handlers, 0);
  }
}

TEST_F(DBCtrlsTest, ALookupShowsTheListTextAndStoresTheKey) {
  auto list = Query("SELECT ID, NAME FROM TSTV.ITEM ORDER BY NAME");
  auto listSource = Source(list.get());
  int scrolls = 0;
  list->AfterScroll = [&](bde::TDataSet*) { ++scrolls; };
  list->Open();
  scrolls = 0;
  auto* lookup = AddDb<vcl::TDBLookupComboBox>("LC_Parent", "PARENT");
  lookup->SetListSource(listSource.get());
  lookup->SetKeyField("ID");
  lookup->SetListField("NAME");
  items->Open();
  form->Show();
  EXPECT_EQ(scrolls, 0) << "filling the list runs no scroll handler";
  ASSERT_EQ(lookup->Items().Count(), 3);
  EXPECT_EQ(lookup->Text(), "two");
  script->Choose(lookup, "three");
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(Field("PARENT"), "3");
  items->Last();
  EXPECT_EQ(lookup->ItemIndex(), -1) << "a null key shows nothing";
}

TEST_F(DBCtrlsTest, TheComboMemoAndDateEditRoundTrip) {
  items->Open();
  auto* combo = AddDb<vcl::TDBComboBox>("CB_Kind", "KIND");
  combo->Items().Add("A");
  combo->Items().Add("B");
  auto* memo = AddDb<vcl::TDBMemo>("M_Name", "NAME");
  form->Show();
  EXPECT_EQ(combo->Text(), "A");
  EXPECT_EQ(memo->Text(), "one");
  script->Choose(combo, "B");
  script->Type(memo, "x");
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(Field("KIND"), "B");
  EXPECT_EQ(Field("NAME"), "xone") << "a memo keeps its text: the caret starts at the top";

  auto dates = Query("SELECT SYSDATE AS MADE FROM DUAL");
  auto dateSource = Source(dates.get());
  auto* made = Add<vcl::TDBDateEdit>(form, "DE_Made");
  made->SetDataSource(dateSource.get());
  made->SetDataField("MADE");
  dates->Open();
  made->SetText("25/12/2026");
  ASSERT_TRUE(script->Focus(made));
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(rtl::DateToStr(dates->FieldByName("MADE")->AsDateTime()), "25/12/2026");
  EXPECT_EQ(made->Date(), rtl::EncodeDate(2026, 12, 25));
}

TEST_F(DBCtrlsTest, TheNavigatorShowsItsChosenButtonsAndMoves) {
  auto* nav = Add<vcl::TDBNavigator>(form, "Nav");
  nav->SetDataSource(source.get());
  nav->SetVisibleButtons(vcl::NavButton(vcl::nbPrior) | vcl::NavButton(vcl::nbNext) |
                         vcl::NavButton(vcl::nbPost));
  items->Open();
  form->Show();
  EXPECT_FALSE(nav->Button(vcl::nbFirst)->Visible());
  EXPECT_TRUE(nav->Button(vcl::nbNext)->Visible());
  EXPECT_EQ(nav->Button(vcl::nbNext)->Left(), 25) << "shown buttons sit side by side";
  EXPECT_FALSE(nav->Button(vcl::nbPost)->Enabled()) << "nothing to post while browsing";
  script->Click(nav->Button(vcl::nbNext));
  EXPECT_EQ(items->RecNo(), 2);
  items->Edit();
  EXPECT_TRUE(nav->Button(vcl::nbPost)->Enabled());
  EXPECT_FALSE(nav->Button(vcl::nbNext)->Enabled());
}

// A script reaches each button by the navigator's name and the button's kind. Insert and Delete
// work on a row being filled in, as a person adding rows one after another expects: Insert
// posts it and starts the next, Delete drops a row not yet posted.
TEST_F(DBCtrlsTest, TheNavigatorsButtonsAreNamedAndAddRowsOneAfterAnother) {
  auto* nav = Add<vcl::TDBNavigator>(form, "Nav");
  nav->SetDataSource(source.get());
  nav->SetVisibleButtons(vcl::NavButton(vcl::nbInsert) | vcl::NavButton(vcl::nbDelete));
  nav->ConfirmDelete = false;
  auto* name = AddDb<vcl::TDBEdit>("E_Name", "NAME");
  int id = 10;
  items->OnNewRecord = [&](bde::TDataSet* d) { d->FieldByName("ID")->SetAsInteger(id++); };
  items->Open();
  form->Show();
  const char* kinds[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                         "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};
  for (int b = vcl::nbFirst; b <= vcl::nbRefresh; ++b)
    EXPECT_EQ(script->Find(std::string("F_Item.Nav.") + kinds[b]),
              nav->Button(static_cast<vcl::TNavigateBtn>(b)))
        << kinds[b];
  auto* insert = script->Get<vcl::TSpeedButton>("F_Item.Nav.nbInsert");
  auto* del = script->Get<vcl::TSpeedButton>("F_Item.Nav.nbDelete");
  script->Click(insert);
  script->Type(name, "quatro");
  EXPECT_TRUE(insert->Enabled()) << "a row being filled in does not stop the next";
  EXPECT_TRUE(del->Enabled());
  script->Click(insert);
  EXPECT_EQ(items->RecordCount(), 4) << "the row typed was posted";
  script->Type(name, "cinco");
  script->Click(del);
  EXPECT_EQ(items->State(), bde::dsBrowse);
  EXPECT_EQ(items->RecordCount(), 4) << "the row not yet posted is dropped";
  items->Locate("ID", {rtl::Variant(10)});
  EXPECT_EQ(Field("NAME"), "quatro");
}

}  // namespace
}  // namespace vcltest
