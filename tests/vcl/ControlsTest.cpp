// Layout and the behaviour of the individual controls.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <set>
#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "ScreenTest.h"
#include "StdCtrls.h"
#include "StdLists.h"

using namespace vcl;
using vcltest::ScreenTest;
using Log = std::vector<std::string>;

namespace {
QRect Bounds(const TControl* c) {
  return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}
}  // namespace

TEST_F(ScreenTest, AlignedControlsShareTheClientAreaAndFollowResizes) {
  TForm* f = NewForm("F_Layout", 400, 300);
  auto* top = Add<TPanel>(f, "Top");
  top->SetHeight(37);
  top->SetAlign(alTop);
  auto* bottom = Add<TPanel>(f, "Bottom");
  bottom->SetHeight(20);
  bottom->SetAlign(alBottom);
  auto* left = Add<TPanel>(f, "Left");
  left->SetWidth(50);
  left->SetAlign(alLeft);
  auto* client = Add<TPanel>(f, "Client");
  client->SetAlign(alClient);
  auto* inner = Add<TPanel>(top, "Inner");
  inner->SetHeight(5);
  inner->SetAlign(alTop);
  EXPECT_EQ(Bounds(top), QRect(0, 0, 400, 37));
  EXPECT_EQ(Bounds(bottom), QRect(0, 280, 400, 20));
  EXPECT_EQ(Bounds(left), QRect(0, 37, 50, 243));
  EXPECT_EQ(Bounds(client), QRect(50, 37, 350, 243));
  EXPECT_EQ(Bounds(inner), QRect(0, 0, 400, 5));
  f->SetClientWidth(500);
  EXPECT_EQ(Bounds(client), QRect(50, 37, 450, 243));
  EXPECT_EQ(Bounds(inner).width(), 500);
  bottom->SetVisible(false);
  EXPECT_EQ(Bounds(client), QRect(50, 37, 450, 263));
  EXPECT_EQ(f->Width() - f->ClientWidth(), 16) << "a bordered window has a frame";
}

TEST_F(ScreenTest, AToolBarLinesUpButtonsAndSeparatorsInOrder) {
  TForm* f = NewForm("F_Barra");
  auto* bar = Add<TToolBar>(f, "ToolBar1");
  bar->SetHeight(30);
  bar->SetButtonWidth(70);
  bar->SetButtonHeight(26);
  auto* spacer = Add<TPanel>(bar, "Panel_Separator_1");
  spacer->SetWidth(1);
  auto* novo = Add<TSpeedButton>(bar, "B_Novo");
  auto* sep = Add<TToolButton>(bar, "ToolButton1");
  sep->SetStyle(tbsDivider);
  auto* sair = Add<TSpeedButton>(bar, "B_Sair");
  EXPECT_EQ(Bounds(novo), QRect(1, 2, 70, 26));
  EXPECT_EQ(Bounds(sep), QRect(71, 2, 8, 26));
  EXPECT_EQ(Bounds(sair), QRect(79, 2, 70, 26));
  novo->SetVisible(false);
  bar->Realign();
  EXPECT_EQ(sep->Left(), 1);
}

TEST_F(ScreenTest, ARadioGroupOwnsOneButtonPerItem) {
  TForm* f = NewForm("F_Radio");
  auto* group = Add<TRadioGroup>(f, "RadioGroup1");
  int clicks = 0;
  group->OnClick = [&](rtl::TObject*) { ++clicks; };
  group->Items().SetCommaText("Física,Jurídica,Estrangeira");
  ASSERT_EQ(group->ControlCount(), 3);
  EXPECT_STREQ(group->Controls(1)->ClassName(), "TGroupButton");
  EXPECT_EQ(group->Controls(1)->Owner(), group);
  EXPECT_EQ(group->ItemIndex(), -1);
  f->Show();
  script->Click(group->Buttons(1));
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  // From code, as on the platform, the click runs too; quietly only for data-aware loading.
  group->SetItemIndex(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(group->Buttons(2)->Checked());
  EXPECT_FALSE(group->Buttons(1)->Checked());
  group->SetReadOnly(true);
  script->Click(group->Buttons(0));
  EXPECT_EQ(group->ItemIndex(), 2) << "read-only keeps the choice";
  group->Items().Delete(2);
  EXPECT_EQ(group->ControlCount(), 2);
  EXPECT_EQ(group->ItemIndex(), -1);
}

TEST_F(ScreenTest, ComboAndListBoxesRunOnChangeOnlyForTheUser) {
  TForm* f = NewForm("F_Listas");
  auto* combo = Add<TComboBox>(f, "ComboBox1");
  combo->SetStyle(csDropDownList);
  combo->Items().SetCommaText("AC,MS,SP");
  int changes = 0;
  combo->OnChange = [&](rtl::TObject*) { ++changes; };
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "MS");
  EXPECT_EQ(changes, 0);
  f->Show();
  script->Choose(combo, "SP");
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  combo->SetText("XX");
  EXPECT_EQ(combo->ItemIndex(), -1) << "a drop-down list holds only its items";

  auto* list = Add<TListBox>(f, "ListBox1");
  list->SetSorted(true);
  list->Items().Add("Soja");
  list->Items().Add("Boi");
  list->Items().Add("Milho");
  EXPECT_EQ(list->Items().Strings(0), "Boi");
  EXPECT_EQ(list->Items().IndexOf("Soja"), 2);
}

TEST_F(ScreenTest, PageControlRunsOnChangeOnlyWhenTheUserTurnsThePage) {
  TForm* f = NewForm("F_Paginas");
  auto* pages = Add<TPageControl>(f, "PageControl1");
  auto* one = Add<TTabSheet>(pages, "TabSheet1");
  one->SetCaption("&Geral");
  auto* two = Add<TTabSheet>(pages, "TabSheet2");
  auto* edit = Add<TEdit>(two, "Edit1");
  int changes = 0;
  pages->OnChange = [&](rtl::TObject*) { ++changes; };
  EXPECT_EQ(pages->ActivePage(), one);
  EXPECT_FALSE(edit->CanFocus()) << "a field on a hidden page cannot take the focus";
  pages->SetActivePage(two);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(edit->CanFocus());
  f->Show();
  script->SelectPage(pages, one);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(script->Text("F_Paginas.PageControl1"), "Geral");
}

TEST_F(ScreenTest, CheckBoxesToggleByClickAndReadOnlyKeepsThem) {
  TForm* f = NewForm("F_Marcas");
  auto* box = Add<TCheckBox>(f, "CheckBox1");
  int clicks = 0;
  box->OnClick = [&](rtl::TObject*) { ++clicks; };
  f->Show();
  script->Tick(box, true);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 1);
  box->SetChecked(false);
  EXPECT_EQ(clicks, 2) << "setting Checked from code clicks, as on the platform";
  box->SetReadOnly(true);
  script->Click(box);
  EXPECT_FALSE(box->Checked());
}

TEST_F(ScreenTest, ADoubleClickReachesOnlyAShownEnabledControl) {
  TForm* f = NewForm("F_Duplo");
  auto* panel = Add<TPanel>(f, "Panel1");
  int doubles = 0;
  panel->OnDblClick = [&](rtl::TObject*) { ++doubles; };
  f->Show();
  script->DoubleClick(panel);
  EXPECT_EQ(doubles, 1);

  vcltest::FailureLog log;
  Script strict(*app, log.Handler());
  panel->SetEnabled(false);
  strict.DoubleClick(panel);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(log.messages,
            std::vector<std::string>{"\"Panel1\" cannot be double-clicked: it is disabled"});
}

TEST_F(ScreenTest, MemoLinesAndTextStayInStep) {
  TForm* f = NewForm("F_Memo");
  auto* memo = Add<TMemo>(f, "Memo1");
  memo->Lines().Add("linha 1");
  memo->Lines().Add("linha 2");
  EXPECT_EQ(memo->Text(), "linha 1\r\nlinha 2");
  EXPECT_EQ(memo->Lines().Text(), "linha 1\r\nlinha 2\r\n");
  f->Show();
  script->Type(memo, "X");
  EXPECT_EQ(memo->Lines().Count(), 2);
  memo->SetText("a\r\nb\r\nc");
  EXPECT_EQ(memo->Lines().Count(), 3);
}

TEST_F(ScreenTest, AMaskEditFormatsAndRefusesAnIncompleteValueOnExit) {
  TForm* f = NewForm("F_Mascara");
  auto* cep = Add<TMaskEdit>(f, "Cep");
  auto* next = Add<TEdit>(f, "Proximo");
  cep->SetEditMask("00000\\-000;1;_");
  cep->SetText("79002000");
  EXPECT_EQ(cep->Text(), "79002-000");
  EXPECT_EQ(cep->EditText(), "79002-000");
  cep->SetText("");
  EXPECT_EQ(cep->Text(), "");
  f->Show();
  script->Type(cep, "7900");
  EXPECT_EQ(cep->EditText(), "7900_-___");
  script->ExpectBox(mtError, "preencha", mrOk);
  EXPECT_FALSE(script->Focus(next));
  EXPECT_EQ(f->ActiveControl(), cep);
  script->Type(cep, "2000");
  EXPECT_TRUE(script->Focus(next));
  EXPECT_EQ(cep->Text(), "79002-000");
}

TEST_F(ScreenTest, AnImageLoadsAPictureFromBytesAndRefusesOtherData) {
  TForm* f = NewForm("F_Imagem");
  auto* image = Add<TImage>(f, "Image1");
  QImage source(12, 8, QImage::Format_RGB32);
  source.fill(Qt::red);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  source.save(&buf, "PNG");
  image->Picture().LoadFromBytes({png.begin(), png.end()});
  EXPECT_EQ(image->Picture().Width(), 12);
  const auto bmp = image->Picture().SaveToBytes();
  ASSERT_GE(bmp.size(), 2u);
  EXPECT_EQ(std::string(bmp.begin(), bmp.begin() + 2), "BM");
  EXPECT_THROW(image->Picture().LoadFromBytes({'n', 'o'}), rtl::Exception);
  EXPECT_EQ(image->Picture().Width(), 12) << "a failed load keeps the picture";
}

TEST_F(ScreenTest, TheHourglassCursorIsSetAndRestored) {
  Screen().SetCursor(crHourGlass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Captions, AcceleratorsAndShortcutTexts) {
  const std::pair<const char*, const char*> captions[] = {
      {"&Sair", "Sair"}, {"E&xit", "Exit"}, {"P&&D", "P&D"}, {"Sem", "Sem"}, {"fim&", "fim"}};
  for (const auto& [in, out] : captions) EXPECT_EQ(StripAccelerators(in), out) << in;
  const std::pair<const char*, TShortCut> shortcuts[] = {
      {"Ins", VK_INSERT},
      {"Alt+Enter", scAlt | VK_RETURN},
      {"Ctrl+Del", scCtrl | VK_DELETE},
      {"Ctrl+F", scCtrl | 'F'},
      {"Ctrl+P", scCtrl | 'P'},
      {"Ctrl+S", scCtrl | 'S'},
      {"Esc", VK_ESCAPE},
      {"Alt+F4", scAlt | VK_F4},
      {"F3", VK_F3},
      {"Enter", VK_RETURN},
      {"Delete", VK_DELETE},
      {"Tab", VK_TAB},
  };
  for (const auto& [text, sc] : shortcuts) {
    EXPECT_EQ(TextToShortCut(text), sc) << text;
    EXPECT_EQ(TextToShortCut(ShortCutToText(sc)), sc) << text;
  }
  EXPECT_EQ(TextToShortCut("Hyper+X"), scNone);
}

TEST_F(ScreenTest, RealMouseClicksReachTheSameHandlers) {
  TForm* f = NewForm("F_Mouse");
  auto* label = Add<TLabel>(f, "Label1");
  label->SetCaption("Clique aqui");
  auto* button = Add<TButton>(f, "Button1");
  button->SetLeft(100);
  Log log;
  label->OnClick = [&](rtl::TObject*) { log.push_back("label"); };
  label->OnDblClick = [&](rtl::TObject*) { log.push_back("label twice"); };
  button->OnClick = [&](rtl::TObject*) { log.push_back("button"); };
  f->Show();
  const QPointF at(3, 3);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(label->Widget(), &release);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(label->Widget(), &twice);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(button->Widget(), &press);
  QCoreApplication::sendEvent(button->Widget(), &release);
  EXPECT_EQ(log, (Log{"label", "label twice", "button"}));
}

// A tab sheet's OnShow runs whenever the sheet comes into view, and only then. The form holds
// the pages A and B; B holds an inner page control with B1 (active) and B2.
TEST_F(ScreenTest, ATabSheetsOnShowRunsWhenItComesIntoView) {
  struct Pages {
    TForm* form;
    TPageControl *outer, *inner;
    TTabSheet *a, *b, *b1, *b2;
  };
  struct Case {
    const char* name;
    std::function<void(Pages&, Script&, Log&)> act;  // runs with the form hidden
    Log shown;
  };
  const Case cases[] = {
      {"shown with the form, and with its parent page",
       [](Pages& p, Script&, Log&) { p.form->Show(); },
       {"A"}},
      {"made active by code while its page control shows",
       [](Pages& p, Script&, Log& log) {
         p.form->Show();
         log.push_back("|");
         p.outer->SetActivePage(p.b);
       },
       {"A", "|", "B", "B1"}},
      {"made active by a click on its tab",
       [](Pages& p, Script& s, Log& log) {
         p.form->Show();
         log.push_back("|");
         s.SelectPage(p.outer, p.b);
         s.SelectPage(p.inner, p.b2);
       },
       {"A", "|", "B", "B1", "B2"}},
      {"made active again, or active already: nothing more",
       [](Pages& p, Script& s, Log& log) {
         p.form->Show();
         p.outer->SetActivePage(p.a);
         s.SelectPage(p.outer, p.a);
         log.push_back("|");
         p.outer->SetActivePage(p.b);
         p.outer->SetActivePage(p.a);
       },
       {"A", "|", "B", "B1", "A"}},
      {"not while the form is hidden, but once it shows",
       [](Pages& p, Script&, Log& log) {
         p.outer->SetActivePage(p.b);
         p.inner->SetActivePage(p.b2);
         log.push_back("|");
         p.form->Show();
       },
       {"|", "B", "B2"}},
      {"not while its page control is hidden, but once it shows",
       [](Pages& p, Script&, Log& log) {
         p.form->Show();
         p.outer->SetVisible(false);
         p.outer->SetActivePage(p.b);
         log.push_back("|");
         p.outer->SetVisible(true);
       },
       {"A", "|", "B", "B1"}},
      {"an inner page turned on a hidden parent page shows with it",
       [](Pages& p, Script&, Log& log) {
         p.form->Show();
         p.inner->SetActivePage(p.b2);
         log.push_back("|");
         p.outer->SetActivePage(p.b);
       },
       {"A", "|", "B", "B2"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pages p{};
    p.form = NewForm("F_Abas" + std::to_string(++n), 400, 300);
    p.outer = Add<TPageControl>(p.form, "Externo");
    p.outer->SetAlign(alClient);
    p.a = Add<TTabSheet>(p.outer, "A");
    p.b = Add<TTabSheet>(p.outer, "B");
    p.inner = Add<TPageControl>(p.b, "Interno");
    p.inner->SetAlign(alClient);
    p.b1 = Add<TTabSheet>(p.inner, "B1");
    p.b2 = Add<TTabSheet>(p.inner, "B2");
    Log log;
    for (TTabSheet* s : {p.a, p.b, p.b1, p.b2})
      s->OnShow = [&log, s](rtl::TObject* sender) {
        EXPECT_EQ(sender, s);
        log.push_back(s->Name());
      };
    c.act(p, *script, log);
    EXPECT_EQ(log, c.shown);
    p.form->Hide();
  }
}

// On several rows every tab stays in view inside the page control, and a click on any of them
// turns the page as on one row.
TEST_F(ScreenTest, AMultiLinePageControlShowsEveryTabAndTurnsThePageOnAClick) {
  TForm* f = NewForm("F_Linhas", 360, 240);
  auto* pages = Add<TPageControl>(f, "PageControl1");
  pages->SetAlign(alClient);
  const char* captions[] = {"Dados",
                            "Parâmetros Financeiros",
                            "Parâmetros Agrícolas",
                            "Vendas",
                            "Parâmetros Materiais",
                            "Contábeis/Fiscais",
                            "Substituto",
                            "Internet"};
  std::vector<TTabSheet*> sheets;
  for (const char* caption : captions) {
    sheets.push_back(Add<TTabSheet>(pages, "Tab" + std::to_string(sheets.size())));
    sheets.back()->SetCaption(caption);
  }
  sheets[3]->SetTabVisible(false);
  int changes = 0;
  pages->OnChange = [&](rtl::TObject*) { ++changes; };
  f->Show();
  const int oneRow = sheets[0]->Height();
  const QRect lastOnOneRow = pages->TabRect(7);
  EXPECT_TRUE(lastOnOneRow.isEmpty() || lastOnOneRow.right() >= pages->Width())
      << "one row: the last tab lies beyond the width";

  pages->SetMultiLine(true);
  std::set<int> tops;
  for (int i = 0; i < pages->PageCount(); ++i) {
    SCOPED_TRACE(captions[i]);
    const QRect r = pages->TabRect(i);
    if (i == 3) {
      EXPECT_TRUE(r.isEmpty()) << "a hidden tab takes no room";
      continue;
    }
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GE(r.left(), 0);
    EXPECT_LE(r.right(), pages->Width());
    for (int k = 0; k < i; ++k)
      EXPECT_FALSE(r.intersects(pages->TabRect(k))) << "overlaps " << captions[k];
    tops.insert(r.top());
  }
  EXPECT_GT(tops.size(), 1u);
  EXPECT_LT(sheets[0]->Height(), oneRow) << "the rows take their room from the pages";
  EXPECT_GT(pages->TabRect(0).top(), *tops.begin()) << "the active page's row lies lowest";

  // A user's click on the last tab, through the tab bar's own mouse events.
  auto* bar = static_cast<QTabWidget*>(pages->Widget())->tabBar();
  const QPointF at = QPointF(pages->TabRect(7).center() - bar->pos());
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &press);
  QCoreApplication::sendEvent(bar, &release);
  EXPECT_EQ(pages->ActivePage(), sheets[7]);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pages->TabRect(7).top(), *tops.rbegin()) << "its row moved next to the pages";
  script->SelectPage(pages, sheets[1]);
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  EXPECT_EQ(changes, 2);
}

// An edit shows the start of a text set from code, also once its length limit changes, and a
// disabled control greys its text whatever its font's colour.
TEST_F(ScreenTest, AnEditShowsTheStartOfItsTextAndADisabledControlGreysIt) {
  TForm* f = NewForm("F_Texto");
  auto* focused = Add<TEdit>(f, "Edit0");
  auto* edit = Add<TEdit>(f, "Edit1");
  edit->SetBounds(0, 30, 40, 21);
  f->Show();
  ASSERT_TRUE(script->Focus(focused));
  auto* line = static_cast<QLineEdit*>(edit->Widget());
  edit->SetText("Crédito outorgado nas saídas de produtos industrializados");
  EXPECT_EQ(line->cursorPosition(), 0);
  edit->SetMaxLength(80);
  EXPECT_EQ(line->cursorPosition(), 0) << "Qt sets the text again for a new limit";

  edit->Font().SetColor(clNavy);
  const QPalette pal = edit->Widget()->palette();
  EXPECT_EQ(pal.color(QPalette::Active, QPalette::Text), ColorToQColor(clNavy));
  EXPECT_NE(pal.color(QPalette::Disabled, QPalette::Text), ColorToQColor(clNavy));
}
