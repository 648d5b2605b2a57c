// The DevExpress-shaped editors, the localizer and the style repository.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <filesystem>
#include <fstream>

#include "DBCtrls.h"
#include "DbScreenTest.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "cxEdits.h"
#include "cxLocalizer.h"
#include "cxStyles.h"
#include "rtl/SysUtils.h"

namespace vcltest {
namespace {

class CxEditsTest : public DbScreenTest {
 protected:
  void SetUp() override {
    DbScreenTest::SetUp();
    form = NewForm("F_Item");
    other = Add<vcl::TEdit>(form, "E_Other");
    other->SetTop(200);
  }
  template <class T>
  T* AddDb(const std::string& name, const std::string& field) {
    auto* c = Add<T>(form, name);
    c->DataBinding().SetDataSource(source.get());
    c->DataBinding().SetDataField(field);
    return c;
  }
  std::string Field(const char* name) { return items->FieldByName(name)->AsString(); }
  vcl::TForm* form = nullptr;
  vcl::TEdit* other = nullptr;
};

TEST_F(CxEditsTest, TextEditorsShowTheRowQuietlyAndHandTheTypedTextToTheField) {
  auto* name = AddDb<vcl::TcxDBMaskEdit>("E_Name", "NAME");
  auto* price = AddDb<vcl::TcxDBCalcEdit>("E_Price", "PRICE");
  auto* memo = AddDb<vcl::TcxDBMemo>("M_Kind", "KIND");
  price->SetTop(30);
  memo->SetTop(60);
  int changes = 0;
  for (vcl::TcxCustomEdit* e : std::initializer_list<vcl::TcxCustomEdit*>{name, price, memo})
    e->OnChange = [&](rtl::TObject*) { ++changes; };
  items->Open();
  form->Show();
  items->Next();
  items->First();
  EXPECT_EQ(name->Text(), "one");
  EXPECT_EQ(price->Value(), 1.5);
  EXPECT_EQ(script->Text("F_Item.M_Kind"), "A");
  EXPECT_EQ(changes, 0) << "showing a record runs no change handler";

  script->Type(static_cast<vcl::TWinControl*>(name->InnerControl()), "uno");
  EXPECT_GT(changes, 0);
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(Field("NAME"), "uno");

  // One windowed control around one editor, whose state its properties and style set.
  EXPECT_TRUE(name->InheritsFrom("TWinControl"));
  EXPECT_FALSE(name->InheritsFrom("TDBEdit"));
  EXPECT_EQ(name->InnerControl()->Parent(), name);
  name->Properties().SetReadOnly(true);
  EXPECT_TRUE(script->ReadOnly("F_Item.E_Name"));
  EXPECT_TRUE(name->InnerControl()->ReadOnly());
  name->Style().SetColor(vcl::clSilver);
  EXPECT_EQ(name->InnerControl()->Color(), vcl::clSilver);
  EXPECT_EQ(name->DataBinding().Field(), items->FieldByName("NAME"));
  const std::string before = Field("NAME");
  script->Type(static_cast<vcl::TWinControl*>(name->InnerControl()), "zz");
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(Field("NAME"), before) << "a read-only editor takes no typing";
}

TEST_F(CxEditsTest, DateEditorsReadAndWriteDates) {
  auto* plain = Add<vcl::TcxDateEdit>(form, "DE_Plain");
  EXPECT_EQ(plain->Date(), 0) << "empty";
  plain->SetDate(rtl::EncodeDate(2026, 3, 15));
  EXPECT_EQ(plain->Text(), "15/03/2026");
  plain->SetText("31/02/2026");
  EXPECT_THROW(plain->Date(), rtl::EConvertError);

  auto dates = Query("SELECT SYSDATE AS MADE FROM DUAL");
  auto dateSource = Source(dates.get());
  auto* made = Add<vcl::TcxDBDateEdit>(form, "DE_Made");
  made->SetTop(30);
  made->DataBinding().SetDataSource(dateSource.get());
  made->DataBinding().SetDataField("MADE");
  dates->Open();
  form->Show();
  made->SetDate(rtl::EncodeDate(2026, 12, 25));
  ASSERT_TRUE(script->Focus(made->InnerControl()));
  ASSERT_TRUE(script->Focus(other));
  EXPECT_EQ(rtl::DateToStr(dates->FieldByName("MADE")->AsDateTime()), "25/12/2026");
}

// The editor is focused as a whole, however the person reached its inner edit: a click there
// (Qt's focus moving in), a Tab into it, the code focusing the inner edit. Leaving it by Tab,
// by Enter as the screens move on, or by a click elsewhere runs the editor's exit, after the
// inner edit handed its text to the field; an exit that gives the focus back keeps it there.
TEST_F(CxEditsTest, LeavingTheInnerEditRunsTheEditorsExitHoweverItWasReached) {
  auto* name = AddDb<vcl::TcxDBMaskEdit>("E_Name", "NAME");
  name->SetTop(30);
  auto* after = Add<vcl::TEdit>(form, "E_After");
  after->SetTop(60);
  std::vector<std::string> log;
  bool giveBack = false;
  name->OnEnter = [&](rtl::TObject*) { log.push_back("enter"); };
  name->OnExit = [&](rtl::TObject*) {
    log.push_back("exit " + Field("NAME"));
    if (giveBack) name->SetFocus();
  };
  // The single-record screens' Enter: the next field, as Tab.
  form->SetKeyPreview(true);
  form->OnKeyPress = [&](rtl::TObject*, char16_t& ch) {
    if (ch != 13) return;
    ch = 0;
    form->SelectNext();
  };
  items->Open();
  form->Show();
  script->FollowQtFocus(true);
  QWidget* inner = name->InnerControl()->Widget();
  ASSERT_EQ(name->FocusWidget(), inner) << "the inner edit takes Qt's keyboard focus";
  auto focusIn = [](QWidget* w) {
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(w, &in);
  };
  const struct {
    const char* name;
    std::function<void()> arrive;
  } arrivals[] = {
      {"a click on the inner edit", [&] { focusIn(inner); }},
      {"Tab from the field before",
       [&] {
         ASSERT_TRUE(script->Focus(other));
         script->Press(vcl::VK_TAB);
       }},
      {"the code focusing the inner edit", [&] { name->InnerControl()->SetFocus(); }},
  };
  const struct {
    const char* name;
    std::function<void()> leave;
  } leavings[] = {
      {"Tab", [&] { script->Press(vcl::VK_TAB); }},
      {"Enter", [&] { script->Press(vcl::VK_RETURN); }},
      {"a click elsewhere", [&] { focusIn(after->Widget()); }},
  };
  int n = 0;
  for (const auto& a : arrivals) {
    for (const auto& l : leavings) {
      SCOPED_TRACE(testing::Message() << a.name << ", left by " << l.name);
      ASSERT_TRUE(script->Focus(after));
      log.clear();
      a.arrive();
      EXPECT_EQ(form->ActiveControl(), name) << "the editor, not its inner edit, has the focus";
      EXPECT_TRUE(name->InnerControl()->Focused());
      const std::string typed = "v" + std::to_string(++n);
      name->SetText("");
      script->Type(name, typed);
      l.leave();
      EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit " + typed}));
      EXPECT_NE(form->ActiveControl(), name);
    }
  }
  // An exit that advises gives the focus back to the editor, and the next move leaves it again.
  giveBack = true;
  ASSERT_TRUE(script->Focus(after));
  focusIn(inner);
  log.clear();
  script->Press(vcl::VK_TAB);
  EXPECT_EQ(form->ActiveControl(), name);
  giveBack = false;
  script->Press(vcl::VK_TAB);
  EXPECT_EQ(form->ActiveControl(), after);
  EXPECT_EQ(log.size(), 2u);
  // A memo editor keeps its Enter, which the screens know by its class.
  EXPECT_TRUE(AddDb<vcl::TcxDBMemo>("M_Kind", "KIND")->InheritsFrom("TcxCustomMemo"));
}

TEST_F(CxEditsTest, RadioGroupsHaveOneButtonPerItemAndLoadWithoutClicks) {
  auto* kind = AddDb<vcl::TcxDBRadioGroup>("RG_Kind", "KIND");
  kind->Items().Add("Alpha");
  kind->Items().Add("Beta");
  kind->Values().Add("A");
  kind->Values().Add("B");
  auto* plain = Add<vcl::TcxRadioGroup>(form, "RG_Plain");
  plain->SetTop(110);
  plain->Items().Add("Um");
  plain->Items().Add("Dois");
  int kindClicks = 0, plainClicks = 0;
  kind->OnClick = [&](rtl::TObject*) { ++kindClicks; };
  plain->OnClick = [&](rtl::TObject*) { ++plainClicks; };
  items->Open();
  form->Show();
  ASSERT_EQ(kind->ButtonCount(), 2);
  // A DevExpress editor, not a plain radio group, whose buttons are its own children.
  EXPECT_TRUE(kind->InheritsFrom("TcxCustomEdit"));
  EXPECT_FALSE(kind->InheritsFrom("TCustomRadioGroup"));
  EXPECT_EQ(kind->Buttons(1)->Parent(), kind);
  EXPECT_EQ(kind->DataBinding().Field(), items->FieldByName("KIND"));
  EXPECT_EQ(kind->ItemIndex(), 0);
  items->Next();
  EXPECT_EQ(kind->ItemIndex(), 1);
  items->Last();
  EXPECT_EQ(kindClicks, 0) << "records shown, nothing chosen";

  script->Click(kind->Buttons(1));
  EXPECT_EQ(kindClicks, 1);
  EXPECT_EQ(items->State(), bde::dsEdit);
  EXPECT_EQ(Field("KIND"), "B");

  kind->Properties().SetReadOnly(true);
  items->Post();
  script->Click(kind->Buttons(0));
  EXPECT_EQ(Field("KIND"), "B") << "read-only";

  ASSERT_EQ(plain->ButtonCount(), 2);
  script->Click(plain->Buttons(1));
  EXPECT_EQ(plain->ItemIndex(), 1);
  EXPECT_EQ(plainClicks, 1);
  plain->Style().SetColor(vcl::clWhite);
  EXPECT_EQ(plain->Color(), vcl::clWhite) << "the group itself, whose buttons follow it";
}

TEST_F(CxEditsTest, TheLocalizerReadsItsLanguagesAndClampsTheIndex) {
  const std::string path = dir + "/traducao.ini";
  struct Case {
    const char* name;
    const char* text;
    int wanted, index;
    std::vector<std::string> languages;
  };
  const Case cases[] = {
      {"two languages",
       "[1046]\nsGridDelete=Excluir\n[1033]\nsGridDelete=Delete\n",
       1,
       1,
       {"1046", "1033"}},
      {"one language", "[1046]\nsGridDelete=Excluir\n", 1, 0, {"1046"}},
      {"below the list", "[1046]\n[1033]\n", -4, 0, {"1046", "1033"}},
      {"no language", "", 1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::trunc) << c.text;
    vcl::TcxLocalizer loc(nullptr);
    loc.LoadFromFile(path);
    loc.SetLanguageIndex(c.wanted);
    EXPECT_EQ(loc.LanguageIndex(), c.index);
    std::vector<std::string> got;
    for (int i = 0; i < loc.LanguageCount(); ++i) got.push_back(loc.Languages(i));
    EXPECT_EQ(got, c.languages);
  }

  std::ofstream(path, std::ios::trunc)
      << "[1046]\nsGridDelete=Excluir\n[1033]\nsGridDelete=Delete\n";
  vcl::TcxLocalizer loc(nullptr);
  loc.LoadFromFile(path);
  loc.SetLanguageIndex(0);
  EXPECT_EQ(loc.Translate("sGridDelete", "Delete?"), "Delete?") << "inactive: built-in texts";
  loc.SetActive(true);
  EXPECT_EQ(loc.Translate("sGridDelete", "Delete?"), "Excluir");
  EXPECT_EQ(loc.Translate("sOther", "Other"), "Other");

  // A file that exists but cannot be read raises, and the localizer keeps what it had.
  const std::string folder = dir + "/not-a-file.ini";
  std::filesystem::create_directory(folder);
  EXPECT_THROW(loc.LoadFromFile(folder), rtl::Exception);
  EXPECT_EQ(loc.LanguageCount(), 2);
  EXPECT_EQ(loc.FileName(), path);
}

TEST(CxStyleRepositoryTest, HoldsNamedStylesAndSheets) {
  vcl::TcxStyleRepository repo(nullptr);
  vcl::TcxStyle* s = repo.CreateStyle("cxStyle1");
  s->Color = vcl::clNavy;
  s->Font.SetStyle(vcl::fsBold);
  repo.CreateStyle("cxStyle2");
  EXPECT_EQ(repo.StyleCount(), 2);
  EXPECT_EQ(repo.FindStyle("CXSTYLE1"), s);
  EXPECT_EQ(repo.FindStyle("cxStyle3"), nullptr);
  EXPECT_EQ(s->Owner(), &repo);
  EXPECT_THROW(repo.CreateStyle("cxStyle2"), rtl::Exception);
  repo.AddStyleSheet("Default2", "Windows Standard", true);
  ASSERT_EQ(repo.StyleSheetCount(), 1);
  EXPECT_TRUE(repo.StyleSheets(0).Banded);
}

}  // namespace
}  // namespace vcltest
