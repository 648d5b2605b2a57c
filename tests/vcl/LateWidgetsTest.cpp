// A form's Qt widgets are made when it is first shown or first needs one: until then the
// controls keep every property themselves, and the widgets made late look exactly like those of a
// form whose properties were set after it was shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <sstream>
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

namespace {

// What a person sees of a widget that every control shares, and what its kind adds.
std::string Look(const TControl& c) {
  const QWidget* w = c.MadeWidget();
  if (!w) return "no widget";
  std::ostringstream o;
  const QRect g = w->geometry();
  o << g.x() << "," << g.y() << " " << g.width() << "x" << g.height()
    << " enabled=" << w->isEnabled() << " shown=" << w->isVisibleTo(w->window())
    << " tip=" << w->toolTip().toStdString() << " bold=" << w->font().bold()
    << " inParent=" << (c.Parent() && w->parentWidget() == c.Parent()->MadeWidget());
  if (auto* e = qobject_cast<const QLineEdit*>(w))
    o << " text=" << e->text().toStdString() << " shown=" << e->displayText().toStdString()
      << " mask=" << e->inputMask().toStdString() << " ro=" << e->isReadOnly()
      << " max=" << e->maxLength() << " echo=" << e->echoMode() << " frame=" << e->hasFrame()
      << " base=" << e->palette().color(QPalette::Base).name().toStdString();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
    o << " text=" << m->toPlainText().toStdString() << " wrap=" << m->lineWrapMode()
      << " vbar=" << m->verticalScrollBarPolicy() << " ro=" << m->isReadOnly();
  if (auto* b = qobject_cast<const QPushButton*>(w))
    o << " caption=" << b->text().toStdString() << " default=" << b->isDefault();
  if (auto* b = qobject_cast<const QCheckBox*>(w))
    o << " caption=" << b->text().toStdString() << " state=" << b->checkState()
      << " tristate=" << b->isTristate();
  if (auto* b = qobject_cast<const QRadioButton*>(w)) o << " checked=" << b->isChecked();
  if (auto* b = qobject_cast<const QToolButton*>(w))
    o << " caption=" << b->text().toStdString() << " flat=" << b->autoRaise();
  if (auto* l = qobject_cast<const QLabel*>(w))
    o << " caption=" << l->text().toStdString() << " align=" << l->alignment()
      << " wrap=" << l->wordWrap();
  if (auto* g2 = qobject_cast<const QGroupBox*>(w)) o << " title=" << g2->title().toStdString();
  if (auto* cb = qobject_cast<const QComboBox*>(w))
    o << " items=" << cb->count() << " index=" << cb->currentIndex()
      << " text=" << cb->currentText().toStdString() << " editable=" << cb->isEditable();
  if (auto* l = qobject_cast<const QListWidget*>(w))
    o << " items=" << l->count() << " row=" << l->currentRow();
  if (auto* p = qobject_cast<const QProgressBar*>(w))
    o << " range=" << p->minimum() << "-" << p->maximum() << " value=" << p->value();
  return o.str();
}

}  // namespace

class LateWidgetsTest : public ScreenTest {
 public:
  template <class T>
  T* Put(TWinControl* parent, const std::string& name) {
    return Add<T>(parent, name);
  }
};

TEST_F(LateWidgetsTest, PropertiesSetBeforeTheWidgetsShowAsIfSetOnAShownForm) {
  using Make = std::function<TControl*(LateWidgetsTest&, TWinControl*)>;
  const std::vector<std::pair<const char*, Make>> cases = {
      {"edit",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* e = t.Put<TEdit>(p, "E");
         e->SetMaxLength(4);
         e->SetText("abcdef");
         e->SetReadOnly(true);
         e->SetPasswordChar(u'*');
         e->SetBorderStyle(bsNone);
         e->SetColor(clYellow);
         e->SetBounds(5, 6, 70, 22);
         return e;
       }},
      {"masked edit",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* e = t.Put<TMaskEdit>(p, "M");
         e->SetEditMask("!99/99/9999;1;_");
         e->SetText("01/02/2020");
         return e;
       }},
      {"half-filled masked edit",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* e = t.Put<TMaskEdit>(p, "M");
         e->SetEditMask("!99/99/9999;1;_");
         e->SetText("01/0");
         return e;
       }},
      {"memo",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* m = t.Put<TMemo>(p, "Memo");
         m->Lines().Add("one");
         m->Lines().Add("two");
         m->SetWordWrap(false);
         m->SetScrollBars(ssVertical);
         m->SetReadOnly(true);
         return m;
       }},
      {"button",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* b = t.Put<TButton>(p, "B");
         b->SetCaption("&Gravar");
         b->SetDefault(true);
         b->SetEnabled(false);
         b->SetHint("Grava o registro");
         b->SetShowHint(true);
         return b;
       }},
      {"check box",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* c = t.Put<TCheckBox>(p, "C");
         c->SetCaption("Ativo");
         c->SetAllowGrayed(true);
         c->SetState(cbGrayed);
         return c;
       }},
      {"radio button",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* r = t.Put<TRadioButton>(p, "R");
         r->SetChecked(true);
         return r;
       }},
      {"combo box",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* c = t.Put<TComboBox>(p, "Combo");
         c->Items().Add("SP");
         c->Items().Add("MG");
         c->SetStyle(csDropDownList);
         c->SetItemIndex(1);
         return c;
       }},
      {"list box",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* l = t.Put<TListBox>(p, "List");
         l->Items().Add("a");
         l->Items().Add("b");
         l->SetItemIndex(0);
         return l;
       }},
      {"label",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* l = t.Put<TLabel>(p, "L");
         l->SetCaption("C&ódigo");
         l->SetAlignment(taRightJustify);
         l->Font().SetStyle(fsBold);
         return l;
       }},
      {"hidden panel",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* panel = t.Put<TPanel>(p, "P");
         panel->SetCaption("Dados");
         panel->SetAlign(alBottom);
         panel->SetVisible(false);
         return panel;
       }},
      {"group box",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* g = t.Put<TGroupBox>(p, "G");
         g->SetCaption("Endereço");
         return g;
       }},
      {"speed button",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* b = t.Put<TSpeedButton>(p, "S");
         b->SetCaption("...");
         b->SetFlat(true);
         return b;
       }},
      {"progress bar",
       [](LateWidgetsTest& t, TWinControl* p) {
         auto* b = t.Put<TProgressBar>(p, "Bar");
         b->SetMax(50);
         b->SetPosition(20);
         return b;
       }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    TForm* early = NewForm("F_Early");
    TControl* before = make(*this, early);
    EXPECT_EQ(before->MadeWidget(), nullptr) << "made before the form was shown";
    early->Show();
    TForm* late = NewForm("F_Late");
    late->Show();
    TControl* after = make(*this, late);
    EXPECT_EQ(Look(*before), Look(*after));
    delete early;
    delete late;
  }
}

TEST_F(LateWidgetsTest, AFormNeverShownMakesNoWidgetAtAll) {
  const auto widgets = QApplication::allWidgets().size();
  TForm* f = NewForm("F_Hidden");
  auto* panel = Add<TPanel>(f, "Panel");
  panel->SetAlign(alClient);
  auto* edit = Add<TEdit>(panel, "Edit");
  edit->SetText("x");
  edit->SetFocus();
  Add<TComboBox>(panel, "Combo")->Items().Add("a");
  Add<TLabel>(panel, "Label")->SetCaption("Nome");
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
  delete f;  // freeing makes none either
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

TEST_F(LateWidgetsTest, AskingForOneWidgetMakesTheWholeForm) {
  TForm* f = NewForm("F_Asked");
  auto* panel = Add<TPanel>(f, "Panel");
  auto* edit = Add<TEdit>(panel, "Edit");
  auto* other = Add<TButton>(f, "Other");
  ASSERT_NE(edit->Widget(), nullptr);
  EXPECT_NE(f->MadeWidget(), nullptr);
  EXPECT_NE(other->MadeWidget(), nullptr);
  EXPECT_EQ(edit->MadeWidget()->parentWidget(), panel->MadeWidget());
  EXPECT_FALSE(f->MadeWidget()->isVisible());  // made, not shown
  // A control put on a form whose widgets are made gets its own at once, in its parent's.
  auto* newcomer = Add<TEdit>(panel, "Newcomer");
  ASSERT_NE(newcomer->MadeWidget(), nullptr);
  EXPECT_EQ(newcomer->MadeWidget()->parentWidget(), panel->MadeWidget());
}

TEST_F(LateWidgetsTest, FocusMovedBeforeTheWidgetsFollowsToQt) {
  TForm* f = NewForm("F_Focus");
  Add<TEdit>(f, "First");
  auto* second = Add<TEdit>(f, "Second");
  second->SetTop(30);
  second->SetFocus();
  f->Show();
  EXPECT_EQ(f->ActiveControl(), second);
  EXPECT_EQ(f->MadeWidget()->focusWidget(), second->MadeWidget());
}

TEST_F(LateWidgetsTest, SizesReadBeforeTheFormIsShownStayWhenItIs) {
  TForm* f = NewForm("F_Sizes", 400, 300);
  // A label sized by its caption, then given a width of its own that it keeps.
  auto* fitted = Add<TLabel>(f, "Fitted");
  fitted->SetCaption("Razão social");
  const QRect fit(fitted->Left(), fitted->Top(), fitted->Width(), fitted->Height());
  auto* wide = Add<TLabel>(f, "Wide");
  wide->SetCaption("CNPJ");
  wide->SetWidth(200);
  // The pages of a page control take the size its tab bar leaves them.
  auto* pages = Add<TPageControl>(f, "Pages");
  pages->SetBounds(0, 40, 300, 200);
  auto* sheet = Add<TTabSheet>(pages, "Sheet");
  sheet->SetCaption("Geral");
  auto* client = Add<TPanel>(sheet, "Client");
  client->SetAlign(alClient);
  const QRect sheetBefore(0, 0, sheet->Width(), sheet->Height());
  const int clientHeight = client->Height();
  f->Show();
  EXPECT_EQ(QRect(fitted->Left(), fitted->Top(), fitted->Width(), fitted->Height()), fit);
  EXPECT_EQ(fitted->MadeWidget()->size(), fit.size());
  EXPECT_EQ(wide->Width(), 200);
  EXPECT_EQ(wide->MadeWidget()->width(), 200);
  EXPECT_EQ(QRect(0, 0, sheet->Width(), sheet->Height()), sheetBefore);
  EXPECT_EQ(client->Height(), clientHeight);
}

TEST_F(LateWidgetsTest, AControlMovedOntoAFormNotYetMadeLeavesTheShownOne) {
  TForm* shown = NewForm("F_Shown");
  shown->Show();
  auto* edit = Add<TEdit>(shown, "Edit");
  edit->SetText("movido");
  ASSERT_NE(edit->MadeWidget(), nullptr);
  TForm* later = NewForm("F_Later");
  edit->SetParent(later);
  EXPECT_FALSE(shown->MadeWidget()->isAncestorOf(edit->MadeWidget()));
  EXPECT_FALSE(edit->MadeWidget()->isVisible());
  later->Show();
  EXPECT_EQ(edit->MadeWidget()->parentWidget(), later->MadeWidget());
  EXPECT_TRUE(edit->MadeWidget()->isVisible());
  EXPECT_EQ(static_cast<QLineEdit*>(edit->MadeWidget())->text(), "movido");
}
