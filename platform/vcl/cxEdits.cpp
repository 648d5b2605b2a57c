#include "cxEdits.h"

#include <QGroupBox>
#include <QWidget>

#include <algorithm>

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "Scoped.h"
#include "rtl/SysUtils.h"

namespace vcl {

namespace {

// A text editor's field is its inner editor's; a radio group holds its own.
TDBFieldBinding* BindingOf(TcxCustomEdit& edit) {
  if (auto* own = dynamic_cast<TDBFieldBinding*>(&edit)) return own;
  return dynamic_cast<TDBFieldBinding*>(edit.InnerControl());
}

// The inner data-aware editor's change, and whether it was a record being shown.
template <class Inner>
Inner* Wire(Inner* inner, const std::function<void(bool)>& changed) {
  inner->OnChange = [inner, changed](rtl::TObject*) { changed(inner->Loading()); };
  return inner;
}

}  // namespace

// ---- properties, style, binding ----

bool TcxEditProperties::ReadOnly() const {
  return edit_.ReadOnly();
}

void TcxEditProperties::SetReadOnly(bool r) {
  edit_.SetReadOnly(r);
}

TColor TcxEditStyle::Color() const {
  return edit_.InnerControl() ? edit_.InnerControl()->Color() : edit_.Color();
}

void TcxEditStyle::SetColor(TColor c) {
  if (edit_.InnerControl())
    edit_.InnerControl()->SetColor(c);
  else
    edit_.SetColor(c);
}

bde::TDataSource* TcxDBEditDataBinding::DataSource() const {
  TDBFieldBinding* b = BindingOf(edit_);
  return b ? b->DataSource() : nullptr;
}

void TcxDBEditDataBinding::SetDataSource(bde::TDataSource* s) {
  if (TDBFieldBinding* b = BindingOf(edit_)) b->SetDataSource(s);
}

const std::string& TcxDBEditDataBinding::DataField() const {
  static const std::string none;
  TDBFieldBinding* b = BindingOf(edit_);
  return b ? b->DataField() : none;
}

void TcxDBEditDataBinding::SetDataField(std::string f) {
  if (TDBFieldBinding* b = BindingOf(edit_)) b->SetDataField(std::move(f));
}

bde::TField* TcxDBEditDataBinding::Field() const {
  TDBFieldBinding* b = BindingOf(edit_);
  return b ? b->Field() : nullptr;
}

// ---- the container ----

TcxCustomEdit::TcxCustomEdit(rtl::TComponent* AOwner)
    : TWinControl(AOwner), properties_(*this), style_(*this) {
  SetTabStop(false);  // the inner editor, or a radio group's buttons, take the focus
  SetBounds(0, 0, 121, 21);
}

TcxCustomEdit::~TcxCustomEdit() = default;

void TcxCustomEdit::CreateWidget() {
  SetWidget(new QWidget);
}

void TcxCustomEdit::SetInner(TWinControl* inner) {
  inner_ = inner;
  inner->SetParent(this);
  inner->SetAlign(alClient);
  inner->SetColor(clWindow);
}

bool TcxCustomEdit::ReadOnly() const {
  return inner_ && inner_->ReadOnly();
}

void TcxCustomEdit::SetReadOnly(bool r) {
  if (inner_) inner_->SetReadOnly(r);
}

std::string TcxCustomEdit::DisplayText() const {
  return inner_ ? inner_->DisplayText() : std::string();
}

QWidget* TcxCustomEdit::FocusWidget() const {
  return inner_ ? inner_->FocusWidget() : TWinControl::FocusWidget();
}

bool TcxCustomEdit::WantsKey(Word key, TShiftState shift) const {
  return inner_ ? inner_->WantsKey(key, shift) : TWinControl::WantsKey(key, shift);
}

void TcxCustomEdit::KeyPress(char16_t& key) {
  if (inner_) inner_->KeyPress(key);
}

void TcxCustomEdit::DoEnter() {
  TWinControl::DoEnter();
  if (inner_) inner_->DoEnter();
}

void TcxCustomEdit::DoExit() {
  if (inner_) inner_->DoExit();  // a refused text raises here and keeps the focus
  TWinControl::DoExit();
}

void TcxCustomEdit::PostPending() {
  if (inner_) inner_->PostPending();
}

void TcxCustomEdit::InnerChanged(bool loading) {
  if (!loading && OnChange) OnChange(this);
}

std::string TcxCustomTextEdit::Text() const {
  auto* e = dynamic_cast<TCustomEdit*>(InnerControl());
  return e ? e->Text() : std::string();
}

void TcxCustomTextEdit::SetText(const std::string& t) {
  if (auto* e = dynamic_cast<TCustomEdit*>(InnerControl())) e->SetText(t);
}

// ---- the editors ----

TcxDateEdit::TcxDateEdit(rtl::TComponent* AOwner) : TcxCustomTextEdit(AOwner) {
  auto* e = new TMaskEdit(this);
  e->SetEditMask("!99/99/9999;1;_");
  e->OnChange = [this](rtl::TObject*) { InnerChanged(false); };
  SetInner(e);
}

rtl::TDateTime TcxDateEdit::Date() const {
  const std::string t = Text();
  return t.find_first_not_of("/ _") == std::string::npos ? rtl::TDateTime(0) : rtl::StrToDate(t);
}

void TcxDateEdit::SetDate(rtl::TDateTime d) {
  SetText(d == 0 ? std::string() : rtl::DateToStr(d));
}

TcxCustomDBTextEdit::TcxCustomDBTextEdit(rtl::TComponent* AOwner)
    : TcxCustomTextEdit(AOwner), binding_(*this) {}

TcxDBDateEdit::TcxDBDateEdit(rtl::TComponent* AOwner) : TcxCustomDBTextEdit(AOwner) {
  SetInner(Wire(new TDBDateEdit(this), [this](bool l) { InnerChanged(l); }));
}

rtl::TDateTime TcxDBDateEdit::Date() const {
  return static_cast<TDBDateEdit*>(InnerControl())->Date();
}

void TcxDBDateEdit::SetDate(rtl::TDateTime d) {
  static_cast<TDBDateEdit*>(InnerControl())->SetDate(d);
}

TcxDBCalcEdit::TcxDBCalcEdit(rtl::TComponent* AOwner) : TcxCustomDBTextEdit(AOwner) {
  SetInner(Wire(new TDBEdit(this), [this](bool l) { InnerChanged(l); }));
}

double TcxDBCalcEdit::Value() const {
  const std::string t = rtl::Trim(Text());
  return t.empty() ? 0.0 : rtl::StrToFloat(t);
}

TcxDBMaskEdit::TcxDBMaskEdit(rtl::TComponent* AOwner) : TcxCustomDBTextEdit(AOwner) {
  SetInner(Wire(new TDBEdit(this), [this](bool l) { InnerChanged(l); }));
}

std::string TcxDBMaskEdit::EditMask() const {
  return static_cast<TDBEdit*>(InnerControl())->EditMask();
}

void TcxDBMaskEdit::SetEditMask(std::string m) {
  static_cast<TDBEdit*>(InnerControl())->SetEditMask(std::move(m));
}

TcxDBMemo::TcxDBMemo(rtl::TComponent* AOwner) : TcxCustomMemo(AOwner) {
  SetInner(Wire(new TDBMemo(this), [this](bool l) { InnerChanged(l); }));
  SetBounds(0, 0, 185, 89);
}

// ---- radio groups ----

TcxCustomRadioGroup::TcxCustomRadioGroup(rtl::TComponent* AOwner)
    : TcxCustomEdit(AOwner),
      items_(
          *this, [this] { return AlignRect(); }, [this](int i) { SetItemIndex(i); }) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 105);
  ApplyCaption();
}

void TcxCustomRadioGroup::CreateWidget() {
  SetWidget(new QGroupBox);  // a frame with its title, drawn by the caption step
}

void TcxCustomRadioGroup::SetItemIndex(int i) {
  if (items_.Choose(i)) Click();
}

void TcxCustomRadioGroup::SetBounds(int l, int t, int w, int h) {
  TcxCustomEdit::SetBounds(l, t, w, h);
  items_.Arrange();
}

// Without a caption the frame has no title line: the buttons use that room.
QRect TcxCustomRadioGroup::AlignRect() const {
  const int top = Caption().empty() ? 2 : 15;
  return QRect(2, top, std::max(0, ClientWidth() - 4), std::max(0, ClientHeight() - top - 2));
}

void TcxCustomRadioGroup::ApplyCaption() {
  if (auto* g = static_cast<QGroupBox*>(MadeWidget()))
    g->setTitle(QString::fromStdString(Caption()));
  if (!detail::MakingWidgets()) items_.Arrange();
}

void TcxCustomRadioGroup::ApplyEnabled() {
  TcxCustomEdit::ApplyEnabled();
  if (!detail::MakingWidgets()) items_.SetEnabled(Enabled());
}

TcxDBRadioGroup::TcxDBRadioGroup(rtl::TComponent* AOwner) : DBRadioGroup(AOwner), binding_(*this) {}

}  // namespace vcl
