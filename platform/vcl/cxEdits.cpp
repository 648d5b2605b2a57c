#include "cxEdits.h"

#include <QWidget>

#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "rtl/SysUtils.h"

namespace vcl {

namespace {

TDBFieldBinding* BindingOf(TWinControl* inner) {
  return dynamic_cast<TDBFieldBinding*>(inner);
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
  if (edit_.InnerControl()) edit_.InnerControl()->SetColor(c);
}

bde::TDataSource* TcxDBEditDataBinding::DataSource() const {
  TDBFieldBinding* b = BindingOf(edit_.inner_);
  return b ? b->DataSource() : nullptr;
}

void TcxDBEditDataBinding::SetDataSource(bde::TDataSource* s) {
  if (TDBFieldBinding* b = BindingOf(edit_.inner_)) b->SetDataSource(s);
}

const std::string& TcxDBEditDataBinding::DataField() const {
  static const std::string none;
  TDBFieldBinding* b = BindingOf(edit_.inner_);
  return b ? b->DataField() : none;
}

void TcxDBEditDataBinding::SetDataField(std::string f) {
  if (TDBFieldBinding* b = BindingOf(edit_.inner_)) b->SetDataField(std::move(f));
}

bde::TField* TcxDBEditDataBinding::Field() const {
  TDBFieldBinding* b = BindingOf(edit_.inner_);
  return b ? b->Field() : nullptr;
}

// ---- the container ----

TcxCustomEdit::TcxCustomEdit(rtl::TComponent* AOwner)
    : TWinControl(AOwner), properties_(*this), style_(*this) {
  SetWidget(new QWidget);
  SetTabStop(false);  // the inner editor takes the focus
  SetBounds(0, 0, 121, 21);
}

TcxCustomEdit::~TcxCustomEdit() = default;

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

TcxDBMemo::TcxDBMemo(rtl::TComponent* AOwner) : TcxCustomDBTextEdit(AOwner) {
  SetInner(Wire(new TDBMemo(this), [this](bool l) { InnerChanged(l); }));
  SetBounds(0, 0, 185, 89);
}

// ---- radio groups ----

TcxRadioGroup::TcxRadioGroup(rtl::TComponent* AOwner) : TcxCustomEdit(AOwner) {
  auto* g = new TRadioGroup(this);
  g->OnClick = [this](rtl::TObject*) { Click(); };
  SetInner(g);
  SetColor(clBtnFace);
  g->SetColor(clBtnFace);
  SetBounds(0, 0, 185, 105);
}

rtl::TStringList& TcxRadioGroup::Items() {
  return static_cast<TRadioGroup*>(InnerControl())->Items();
}

int TcxRadioGroup::ItemIndex() const {
  return static_cast<TRadioGroup*>(InnerControl())->ItemIndex();
}

void TcxRadioGroup::SetItemIndex(int i) {
  static_cast<TRadioGroup*>(InnerControl())->SetItemIndex(i);
}

int TcxRadioGroup::ButtonCount() const {
  return static_cast<TRadioGroup*>(InnerControl())->ButtonCount();
}

TWinControl* TcxRadioGroup::Buttons(int i) const {
  return static_cast<TRadioGroup*>(InnerControl())->Buttons(i);
}

void TcxRadioGroup::SetCaption(const std::string& c) {
  InnerControl()->SetCaption(c);
}

TcxDBRadioGroup::TcxDBRadioGroup(rtl::TComponent* AOwner) : TcxCustomEdit(AOwner), binding_(*this) {
  // The inner group runs its OnClick only for a choice, never for a record shown.
  auto* g = new TDBRadioGroup(this);
  g->OnClick = [this](rtl::TObject*) { Click(); };
  SetInner(g);
  SetColor(clBtnFace);
  g->SetColor(clBtnFace);
  SetBounds(0, 0, 185, 105);
}

rtl::TStringList& TcxDBRadioGroup::Items() {
  return static_cast<TDBRadioGroup*>(InnerControl())->Items();
}

rtl::TStringList& TcxDBRadioGroup::Values() {
  return static_cast<TDBRadioGroup*>(InnerControl())->Values();
}

int TcxDBRadioGroup::ItemIndex() const {
  return static_cast<TDBRadioGroup*>(InnerControl())->ItemIndex();
}

void TcxDBRadioGroup::SetItemIndex(int i) {
  static_cast<TDBRadioGroup*>(InnerControl())->SetItemIndex(i);
}

int TcxDBRadioGroup::ButtonCount() const {
  return static_cast<TDBRadioGroup*>(InnerControl())->ButtonCount();
}

TWinControl* TcxDBRadioGroup::Buttons(int i) const {
  return static_cast<TDBRadioGroup*>(InnerControl())->Buttons(i);
}

void TcxDBRadioGroup::SetCaption(const std::string& c) {
  InnerControl()->SetCaption(c);
}

}  // namespace vcl
