/*
 * An edit control whose text follows an edit mask. The mask is handed both to rtl::TEditMask,
 * which formats, strips and checks values, and to the QLineEdit as a Qt input mask. text_ holds
 * the formatted text, which fills the widget once it exists. Text gives the value without the
 * mask, and EditText gives the text as shown. Leaving the control checks that a started entry is
 * complete.
 */
#include "Mask.h"

#include <QLineEdit>

#include "Scoped.h"

namespace vcl {

namespace {

// Our mask letters in Qt's input-mask spelling, so typing fills the positions as it did.
QString QtInputMask(const std::string& editMask) {
  const QString m = QString::fromStdString(editMask);
  // The mask proper ends at the first unescaped ';'.
  QString body, blank = "_";
  int i = 0;
  for (; i < m.size(); ++i) {
    // A backslash keeps the next character with it, so an escaped ';' stays part of the mask.
    if (m[i] == '\\' && i + 1 < m.size()) {
      body += m[i];
      body += m[++i];
      continue;
    }
    if (m[i] == ';') break;
    body += m[i];
  }
  // The text after the mask is split into fields, and the second field's first character is the
  // blank: "000;1;*" blanks with '*'. "_" stands when that field is missing or empty.
  const QStringList rest = m.mid(i + 1).split(';');
  if (rest.size() >= 2 && !rest[1].isEmpty()) blank = rest[1].left(1);
  QString out;
  for (int k = 0; k < body.size(); ++k) {
    const QChar c = body[k];
    // Each letter becomes the Qt letter of the same role. For example "!(999)000-0000;1;_" gives
    // "\(000\)999\-9999;_": '!' is dropped, '0' and '9' swap, and literals are escaped.
    switch (c.unicode()) {
      case '0':
        out += '9';
        break;
      case '9':
        out += '0';
        break;
      case 'L':
        out += 'A';
        break;
      case 'l':
        out += 'a';
        break;
      case 'A':
        out += 'N';
        break;
      case 'a':
        out += 'n';
        break;
      case 'C':
        out += 'X';
        break;
      case 'c':
        out += 'x';
        break;
      case '#':
        out += '#';
        break;
      case '>':
        // '>' directly followed by '<' becomes Qt's '!', which turns case conversion off.
        if (k + 1 < body.size() && body[k + 1] == '<') {
          out += '!';
          ++k;
        } else {
          out += '>';
        }
        break;
      case '<':
        out += '<';
        break;
      case '!':
        break;
      case '\\':
        if (k + 1 < body.size()) out += QString("\\") + body[++k];
        break;
      default:
        out += QString("\\") + c;  // every literal escaped: Qt reads more letters as specials
        break;
    }
  }
  // Qt reads the character after ';' as the blank shown in unfilled positions.
  return out + ";" + blank;
}

}  // namespace

TCustomMaskEdit::TCustomMaskEdit(rtl::TComponent* AOwner) : TCustomEdit(AOwner) {}

TCustomMaskEdit::~TCustomMaskEdit() = default;

void TCustomMaskEdit::SetEditMask(const std::string& mask) {
  // The value is read before the mask changes, so it is taken under the old mask.
  const std::string value = Text();
  editMask_ = mask;
  mask_ = mask.empty() ? nullptr : std::make_unique<rtl::TEditMask>(mask);
  if (QLineEdit* e = LineEdit()) {
    detail::ScopedFlag u(updating_);
    e->setInputMask(mask.empty() ? QString() : QtInputMask(mask));
  }
  // Dropping the text formatted under the old mask makes SetText format the value again under the
  // new one.
  text_.clear();
  SetText(value);
}

void TCustomMaskEdit::ApplyEditor() {
  QLineEdit* e = LineEdit();
  if (!mask_ || !e) {
    TCustomEdit::ApplyEditor();
    return;
  }
  // The mask first, then the value into its positions, as SetText hands it to the widget.
  {
    detail::ScopedFlag u(updating_);
    e->setInputMask(QtInputMask(editMask_));
  }
  const std::string shown = text_;
  // text_ is emptied around the base call, so the formatted text is never written into the widget
  // unmasked.
  text_.clear();
  TCustomEdit::ApplyEditor();  // the length, the frame and read-only; the text is put next
  text_ = shown;
  detail::ScopedFlag u(updating_);
  e->setText(QString::fromStdString(mask_->Value(text_)));
  // An unfocused field is put back to its first position.
  if (!Focused()) e->setCursorPosition(0);
}

std::string TCustomMaskEdit::EditText() const {
  // displayText includes the blank characters of unfilled positions, which text() leaves out.
  if (QLineEdit* e = LineEdit()) return e->displayText().toStdString();
  return mask_ ? mask_->Format(text_) : text_;
}

std::string TCustomMaskEdit::Text() const {
  if (!mask_) return TCustomEdit::Text();
  QLineEdit* e = LineEdit();
  return mask_->Value(e ? e->text().toStdString() : text_);
}

void TCustomMaskEdit::SetText(const std::string& t) {
  if (!mask_) {
    TCustomEdit::SetText(t);
    return;
  }
  const std::string shown = mask_->Format(t);
  // When the formatted text already shows, nothing is written and Change does not fire.
  if (shown == EditText()) return;
  text_ = shown;
  if (QLineEdit* e = LineEdit()) {
    detail::ScopedFlag u(updating_);
    e->setText(QString::fromStdString(mask_->Value(t)));
    if (!Focused()) e->setCursorPosition(0);
  }
  // Change fires even before the widget exists, once per real change of the shown text.
  Change();
}

void TCustomMaskEdit::ValidateEdit() const {
  if (!mask_) return;
  const std::string typed = Text();
  // An empty value passes, so a field may be left blank; a partly filled one must be complete.
  if (typed.empty() || mask_->IsComplete(EditText())) return;
  throw rtl::Exception("Valor inválido para o campo: preencha \"" + EditText() +
                       "\" por completo.");
}

void TCustomMaskEdit::DoExit() {
  // Checking first means an incomplete value throws before TCustomEdit::DoExit runs.
  ValidateEdit();
  TCustomEdit::DoExit();
}

}  // namespace vcl
