#include "StdCtrls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Forms.h"
#include "Scoped.h"

namespace vcl {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

// ---- TLabel ----

TLabel::TLabel(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 65, 13);
}

void TLabel::CreateWidget() {
  SetWidget(new QLabel);
}

bool TLabel::DialogChar(Word key) {
  if (!FocusControl || !IsAccel(key, Caption()) || !FocusControl->CanFocus()) return false;
  FocusControl->SetFocus();
  return true;
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  ApplyCaption();
}

void TLabel::SetAutoSize(bool a) {
  autoSize_ = a;
  FitSize();
}

void TLabel::SetWordWrap(bool w) {
  wordWrap_ = w;
  ApplyCaption();
}

void TLabel::ApplyCaption() {
  auto* l = static_cast<QLabel*>(MadeWidget());
  if (!l) {
    FitSize();
    return;
  }
  l->setText(Q(StripAccelerators(Caption())));
  l->setWordWrap(wordWrap_);
  const Qt::Alignment h = alignment_ == taCenter         ? Qt::AlignHCenter
                          : alignment_ == taRightJustify ? Qt::AlignRight
                                                         : Qt::AlignLeft;
  l->setAlignment(h | Qt::AlignTop);
  FitSize();
}

void TLabel::ApplyFont() {
  TGraphicControl::ApplyFont();
  FitSize();
}

void TLabel::FitSize() {
  // The size follows the caption and the font as they change; making the widget changes neither.
  if (!autoSize_ || wordWrap_ || detail::MakingWidgets()) return;
  const QFontMetrics fm(Font().ToQFont());
  const QString text = Q(StripAccelerators(Caption()));
  const int w = text.isEmpty() ? Width() : fm.horizontalAdvance(text) + 1;
  SetBounds(Left(), Top(), w, fm.height());
}

// ---- TCustomEdit ----

TCustomEdit::TCustomEdit(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

void TCustomEdit::CreateWidget() {
  auto* e = new QLineEdit;
  SetWidget(e);
  QObject::connect(e, &QLineEdit::textEdited, e,
                   [this](const QString& t) { UserChanged(t.toStdString()); });
  ApplyEditor();
}

void TCustomEdit::ApplyEditor() {
  // The length first: Qt cuts the text to it, as it did when the text came before.
  if (QLineEdit* e = LineEdit(); e && maxLength_ > 0) e->setMaxLength(maxLength_);
  if (borderStyle_ != bsSingle) SetBorderStyle(borderStyle_);
  ApplyReadOnly();
  ApplyText();
}

QLineEdit* TCustomEdit::LineEdit() const {
  return qobject_cast<QLineEdit*>(MadeWidget());
}

void TCustomEdit::SetText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  ApplyText();
  Change();
}

void TCustomEdit::ApplyText() {
  if (QLineEdit* e = LineEdit()) {
    detail::ScopedFlag u(updating_);
    e->setText(Q(text_));
    if (!Focused()) e->setCursorPosition(0);  // a long text shows its start, as on the platform
  }
}

void TCustomEdit::UserChanged(const std::string& typed) {
  if (updating_) return;
  std::string now = typed;
  // A mask sets the case of its own positions.
  QLineEdit* e = LineEdit();
  if (charCase_ != ecNormal && e && e->inputMask().isEmpty()) {
    const QString q = Q(typed);
    const QString cased = charCase_ == ecUpperCase ? q.toUpper() : q.toLower();
    if (cased != q) {
      now = cased.toStdString();
      detail::ScopedFlag u(updating_);
      const int at = e->cursorPosition();
      e->setText(cased);
      e->setCursorPosition(at);
    }
  }
  if (now == text_) return;
  text_ = now;
  Barrier(this, [this] { Change(); });
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::SetReadOnly(bool r) {
  readOnly_ = r;
  ApplyReadOnly();
}

void TCustomEdit::ApplyReadOnly() {
  if (QLineEdit* e = LineEdit()) e->setReadOnly(readOnly_);
}

void TCustomEdit::SetMaxLength(int m) {
  if (m == maxLength_) return;  // Qt sets the text again, the caret to its end
  maxLength_ = m;
  if (QLineEdit* e = LineEdit()) {
    e->setMaxLength(m > 0 ? m : 32767);
    if (!Focused()) e->setCursorPosition(0);
  }
}

void TCustomEdit::SelectAll() {
  if (QLineEdit* e = LineEdit()) e->selectAll();
}

void TCustomEdit::SetBorderStyle(TBorderStyle b) {
  borderStyle_ = b;
  if (QLineEdit* e = LineEdit())
    e->setFrame(b != bsNone);
  else if (auto* f = qobject_cast<QFrame*>(MadeWidget()))
    f->setFrameShape(b == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TCustomEdit::DoEnter() {
  if (AutoSelect) SelectAll();
  TWinControl::DoEnter();
}

void TCustomEdit::ApplyColor() {
  QWidget* w = MadeWidget();
  if (!w) return;
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, ColorToQColor(Color()));
  w->setPalette(pal);
}

std::string TEdit::DisplayText() const {
  if (!passwordChar_) return Text();
  return QString(Q(Text()).size(), QChar(passwordChar_)).toStdString();
}

void TEdit::SetPasswordChar(char16_t c) {
  passwordChar_ = c;
  if (QLineEdit* e = LineEdit()) e->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::ApplyEditor() {
  if (passwordChar_) SetPasswordChar(passwordChar_);
  TCustomEdit::ApplyEditor();
}

// ---- TCustomMemo ----

TCustomMemo::TCustomMemo(rtl::TComponent* AOwner) : TCustomEdit(AOwner) {
  SetBounds(0, 0, 185, 89);
  lines_.OnChange = [this](rtl::TObject*) {
    if (updating_) return;
    text_ = Text();
    ApplyText();
    Change();
  };
}

void TCustomMemo::CreateWidget() {
  auto* e = new QPlainTextEdit;
  SetWidget(e);
  HookChild(e->viewport());  // right clicks and double clicks land on the viewport
  QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
    if (updating_) return;
    detail::ScopedFlag u(updating_);
    // One item per line the user sees, an empty last line included, as the memo counted.
    lines_.Clear();
    for (const QString& line : Editor()->toPlainText().split('\n')) lines_.Add(line.toStdString());
    text_ = Text();
    Barrier(this, [this] { Change(); });
  });
  if (BorderStyle() != bsSingle) SetBorderStyle(BorderStyle());
  if (!wordWrap_) SetWordWrap(wordWrap_);
  if (scrollBarsSet_) SetScrollBars(scrollBars_);
  ApplyReadOnly();
  ApplyText();
}

QPlainTextEdit* TCustomMemo::Editor() const {
  return qobject_cast<QPlainTextEdit*>(MadeWidget());
}

std::string TCustomMemo::Text() const {
  std::string out;
  for (int i = 0; i < lines_.Count(); ++i) {
    if (i) out += "\r\n";
    out += lines_.Strings(i);
  }
  return out;
}

void TCustomMemo::SetText(const std::string& t) {
  {
    detail::ScopedFlag u(updating_);
    lines_.SetText(t);
  }
  text_ = Text();
  ApplyText();
  Change();
}

void TCustomMemo::ApplyText() {
  QPlainTextEdit* e = Editor();
  if (!e) return;
  QStringList lines;
  for (int i = 0; i < lines_.Count(); ++i) lines << Q(lines_.Strings(i));
  detail::ScopedFlag u(updating_);
  e->setPlainText(lines.join('\n'));
}

void TCustomMemo::ApplyReadOnly() {
  if (QPlainTextEdit* e = Editor()) e->setReadOnly(ReadOnly());
}

void TCustomMemo::SetWordWrap(bool w) {
  wordWrap_ = w;
  if (QPlainTextEdit* e = Editor())
    e->setLineWrapMode(w ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetScrollBars(TScrollStyle s) {
  scrollBars_ = s;
  scrollBarsSet_ = true;
  QPlainTextEdit* e = Editor();
  if (!e) return;
  e->setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
  e->setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
}

bool TCustomMemo::WantsKey(Word key, TShiftState) const {
  return (key == VK_RETURN && wantReturns_) || (key == VK_TAB && wantTabs_);
}

// ---- TButton ----

TButton::TButton(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateWidget() {
  auto* b = new QPushButton;
  SetWidget(b);
  if (default_) b->setDefault(true);
  QObject::connect(b, &QPushButton::clicked, b, [this] {
    // A click whose focus move was refused (an exit check failed) does not happen.
    if (CanFocus() && !Focused()) {
      TForm* f = ParentForm();
      if (!f || !f->FocusControl(this)) return;
    }
    Barrier(this, [this] { Click(); });
  });
}

void TButton::ApplyCaption() {
  if (auto* b = static_cast<QPushButton*>(MadeWidget())) b->setText(Q(Caption()));
}

void TButton::Click() {
  if (TForm* f = ParentForm()) f->SetModalResult(modalResult_);
  TWinControl::Click();
}

void TButton::SetDefault(bool d) {
  default_ = d;
  if (auto* b = static_cast<QPushButton*>(MadeWidget())) b->setDefault(d);  // the default's frame
}

bool TButton::DialogChar(Word key) {
  if (!IsAccel(key, Caption())) return false;
  if (CanFocus()) SetFocus();  // the focused field's exit check comes first
  Click();
  return true;
}

bool TButton::DialogKey(Word key, TShiftState) {
  if ((key == VK_RETURN && default_) || (key == VK_ESCAPE && cancel_)) {
    Click();
    return true;
  }
  return false;
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetParentColor(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::CreateWidget() {
  auto* b = new QCheckBox;
  SetWidget(b);
  ApplyState();
  QObject::connect(b, &QCheckBox::clicked, b, [this] {
    // Qt toggled the box already; ours decides, so read-only keeps its state.
    ApplyState();
    if (CanFocus() && !Focused()) {
      TForm* f = ParentForm();
      if (!f || !f->FocusControl(this)) return;
    }
    Barrier(this, [this] { Toggle(); });
  });
}

bool TCheckBox::DialogChar(Word key) {
  if (!IsAccel(key, Caption()) || !CanFocus()) return false;
  SetFocus();
  Toggle();
  return true;
}

void TCheckBox::Toggle() {
  if (readOnly_) return;
  if (state_ == cbUnchecked)
    SetState(cbChecked);
  else if (state_ == cbChecked)
    SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
  else
    SetState(cbUnchecked);
}

void TCheckBox::SetState(TCheckBoxState s) {
  if (s == state_) return;
  SetCheckedQuietly(s);
  Click();
}

void TCheckBox::SetCheckedQuietly(TCheckBoxState s) {
  state_ = s;
  ApplyState();
}

void TCheckBox::ApplyState() {
  auto* b = static_cast<QCheckBox*>(MadeWidget());
  if (!b) return;
  const QSignalBlocker block(b);
  b->setTristate(allowGrayed_);
  b->setCheckState(state_ == cbChecked  ? Qt::Checked
                   : state_ == cbGrayed ? Qt::PartiallyChecked
                                        : Qt::Unchecked);
}

void TCheckBox::SetAllowGrayed(bool a) {
  allowGrayed_ = a;
  ApplyState();
}

void TCheckBox::ApplyCaption() {
  if (auto* b = static_cast<QCheckBox*>(MadeWidget())) b->setText(Q(Caption()));
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetParentColor(true);
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::CreateWidget() {
  auto* b = new QRadioButton;
  b->setAutoExclusive(false);  // our siblings rule decides, not Qt's
  SetWidget(b);
  ApplyChecked();
  QObject::connect(b, &QRadioButton::clicked, b, [this] {
    ApplyChecked();
    if (CanFocus() && !Focused()) {
      TForm* f = ParentForm();
      if (!f || !f->FocusControl(this)) return;
    }
    Barrier(this, [this] { SetChecked(true); });
  });
}

void TRadioButton::SetChecked(bool c) {
  if (c == checked_) return;
  SetCheckedQuietly(c);
  if (c) Click();
}

void TRadioButton::SetCheckedQuietly(bool c) {
  checked_ = c;
  ApplyChecked();
  if (!c || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
    if (sibling && sibling != this && sibling->checked_) {
      sibling->checked_ = false;
      sibling->ApplyChecked();
    }
  }
}

void TRadioButton::ApplyChecked() {
  auto* b = static_cast<QRadioButton*>(MadeWidget());
  if (!b) return;
  const QSignalBlocker block(b);
  b->setChecked(checked_);
}

void TRadioButton::ApplyCaption() {
  if (auto* b = static_cast<QRadioButton*>(MadeWidget())) b->setText(Q(Caption()));
}

// ---- TCustomGroupBox ----

TCustomGroupBox::TCustomGroupBox(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::CreateWidget() {
  SetWidget(new QGroupBox);
}

QRect TCustomGroupBox::AlignRect() const {
  return QRect(2, 15, std::max(0, ClientWidth() - 4), std::max(0, ClientHeight() - 17));
}

void TCustomGroupBox::ApplyCaption() {
  if (auto* g = static_cast<QGroupBox*>(MadeWidget())) g->setTitle(Q(Caption()));
}

}  // namespace vcl
