// Characters reach every editor as a person typed them, from the events a keyboard gives: a
// sign or a Latin-1 letter has no key code of ours (Qt numbers it by its character, or leaves it
// Key_unknown), and a letter composed from a dead key comes as the input method's commit. The
// key-press steps (key preview, a number field's filter) see each character on the way.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "DBCtrls.h"
#include "DBGrids.h"
#include "DbScreenTest.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "cxEdits.h"

namespace vcltest {
namespace {

enum class Way { KeyCode, UnknownKey, Composed };

const char* WayName(Way w) {
  return w == Way::KeyCode ? "its key code" : w == Way::UnknownKey ? "Key_unknown" : "composed";
}

// One character as it reaches the widget from a keyboard (US layout: the shifted signs and the
// capitals come with Shift) or from the input method.
void Send(QWidget* w, QChar c, Way way) {
  if (way == Way::Composed) {
    QInputMethodEvent ev;
    ev.setCommitString(QString(c));
    QCoreApplication::sendEvent(w, &ev);
    return;
  }
  const bool shifted = c.isUpper() || QStringLiteral("~!@#$%^&*()_+{}|:\"<>?").contains(c);
  const int key = way == Way::UnknownKey ? int(Qt::Key_unknown) : int(c.toUpper().unicode());
  QKeyEvent ev(QEvent::KeyPress, key, shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
  QCoreApplication::sendEvent(w, &ev);
}

void SendText(QWidget* w, const QString& text, Way way) {
  for (QChar c : text) Send(w, c, c.isLetterOrNumber() && c.unicode() < 128 ? Way::KeyCode : way);
}

class TypingTest : public DbScreenTest {
 protected:
  void SetUp() override {
    DbScreenTest::SetUp();
    form = NewForm("F_Digita", 500, 300);
    edit = Add<vcl::TEdit>(form, "Edit1");
    dbEdit = Add<vcl::TDBEdit>(form, "DBEdit1");
    dbEdit->SetTop(30);
    dbEdit->SetDataSource(source.get());
    dbEdit->SetDataField("NAME");
    cx = Add<vcl::TcxDBMaskEdit>(form, "cxDBMaskEdit1");
    cx->SetTop(60);
    cx->DataBinding().SetDataSource(source.get());
    cx->DataBinding().SetDataField("NAME");
    price = Add<vcl::TDBEdit>(form, "DBEdit2");
    price->SetTop(90);
    price->SetDataSource(source.get());
    price->SetDataField("PRICE");
    grid = Add<vcl::TDBGrid>(form, "DBGrid1");
    grid->SetBounds(0, 120, 400, 150);
    grid->SetDataSource(source.get());
    grid->Columns().Add()->SetFieldName("NAME");
    form->SetKeyPreview(true);
    form->OnKeyPress = [this](rtl::TObject*, char16_t& ch) { seen += QChar(ch); };
    items->Open();
    form->Show();
  }
  // What the editor holds after "C", the character and "1" were typed into it.
  QString TypedInto(vcl::TWinControl* c, QChar ch, Way way) {
    EXPECT_TRUE(script->Focus(c));
    QWidget* w = c->FocusWidget();
    seen.clear();
    if (c == grid) {
      SendText(w, QString("C") + ch + "1", way);
      const QString cell = QString::fromStdString(grid->CellText(0, 0));
      const QString kept = seen;
      script->Press(vcl::VK_ESCAPE);  // the next character starts a cell edit of its own
      seen = kept;
      return cell;
    }
    auto* line = qobject_cast<QLineEdit*>(w);
    if (!line) return "not a line edit";
    line->clear();
    SendText(w, QString("C") + ch + "1", way);
    return line->text();
  }
  vcl::TForm* form = nullptr;
  vcl::TEdit* edit = nullptr;
  vcl::TDBEdit* dbEdit = nullptr;
  vcl::TcxDBMaskEdit* cx = nullptr;
  vcl::TDBEdit* price = nullptr;
  vcl::TDBGrid* grid = nullptr;
  QString seen;  // the characters the form's key preview saw
};

TEST_F(TypingTest, SignsAndLatin1LettersReachEveryEditorAsTyped) {
  const QString signs = QString::fromUtf8(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
  const QString latin1 = QString::fromUtf8("áàâãäçéêèíîóôõöúüñÁÀÂÃÇÉÊÍÓÔÕÚÜÑºª°§");
  const QString composed = QString::fromUtf8("áãâêôõÁÃÊÔüÜ");
  struct Target {
    const char* name;
    vcl::TWinControl* control;
  } targets[] = {
      {"edit", edit}, {"data-aware edit", dbEdit}, {"DevExpress editor", cx}, {"grid cell", grid}};
  for (const Target& t : targets) {
    for (Way way : {Way::KeyCode, Way::UnknownKey, Way::Composed}) {
      for (QChar ch : way == Way::Composed ? composed : signs + latin1) {
        SCOPED_TRACE(testing::Message()
                     << t.name << ", " << QString(ch).toStdString() << " as " << WayName(way));
        EXPECT_EQ(TypedInto(t.control, ch, way).toStdString(),
                  (QString("C") + ch + "1").toStdString());
        EXPECT_EQ(seen.toStdString(), (QString("C") + ch + "1").toStdString())
            << "the key preview sees every character";
      }
    }
  }
}

// A number field's filter keeps the same characters out whichever way they come.
TEST_F(TypingTest, ANumberFieldsFilterSeesTheSignsOfARealKeyboard) {
  const struct {
    QChar ch;
    const char* kept;
  } cases[] = {{'-', "1-1"}, {',', "1,1"}, {'+', "1+1"}, {'%', "11"}, {'/', "11"}, {'\'', "11"}};
  for (const auto& c : cases) {
    for (Way way : {Way::KeyCode, Way::UnknownKey, Way::Composed}) {
      SCOPED_TRACE(testing::Message() << QString(c.ch).toStdString() << " as " << WayName(way));
      ASSERT_TRUE(script->Focus(price));
      auto* line = qobject_cast<QLineEdit*>(price->FocusWidget());
      ASSERT_NE(line, nullptr);
      line->clear();
      SendText(line, QString("1") + c.ch + "1", way);
      EXPECT_EQ(line->text().toStdString(), c.kept);
    }
  }
}

}  // namespace
}  // namespace vcltest
