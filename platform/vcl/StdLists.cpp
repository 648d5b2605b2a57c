#include "StdLists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "Scoped.h"

namespace vcl {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

TComboBox::TComboBox(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
  SetStyle(csDropDown);
  items_.OnChange = [this](rtl::TObject*) { Rebuild(); };
}

void TComboBox::CreateWidget() {
  auto* c = new QComboBox;
  SetWidget(c);
  SetStyle(style_);
  Rebuild();
  QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this](int i) {
    if (!updating_) UserSelect(i);
  });
  QObject::connect(c, &QComboBox::editTextChanged, c, [this](const QString& t) {
    if (updating_ || style_ == csDropDownList || t.toStdString() == text_) return;
    text_ = t.toStdString();
    itemIndex_ = items_.IndexOf(text_);
    Barrier(this, [this] { Change(); });
  });
}

void TComboBox::SetStyle(TComboBoxStyle s) {
  style_ = s;
  auto* c = static_cast<QComboBox*>(MadeWidget());
  if (!c) return;
  detail::ScopedFlag u(updating_);
  c->setEditable(s != csDropDownList);
  if (QLineEdit* e = c->lineEdit()) HookChild(e);
  c->setCurrentIndex(itemIndex_);
  if (c->isEditable()) c->setEditText(Q(text_));
}

void TComboBox::Rebuild() {
  auto* c = static_cast<QComboBox*>(MadeWidget());
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  if (!c) return;
  detail::ScopedFlag u(updating_);
  c->clear();
  QStringList list;
  for (int i = 0; i < items_.Count(); ++i) list << Q(items_.Strings(i));
  c->addItems(list);
  c->setMaxVisibleItems(DropDownCount);
  c->setCurrentIndex(itemIndex_);
  if (c->isEditable()) c->setEditText(Q(text_));
}

void TComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= items_.Count()) i = -1;
  itemIndex_ = i;
  if (i >= 0)
    text_ = items_.Strings(i);
  else if (style_ == csDropDownList)
    text_.clear();
  if (auto* c = static_cast<QComboBox*>(MadeWidget())) {
    detail::ScopedFlag u(updating_);
    c->setCurrentIndex(i);
    if (c->isEditable()) c->setEditText(Q(text_));
  }
}

void TComboBox::SetText(const std::string& t) {
  const int i = items_.IndexOf(t);
  if (style_ == csDropDownList) {
    SetItemIndex(i);  // a list shows only its items
    return;
  }
  text_ = t;
  itemIndex_ = i;
  if (auto* c = static_cast<QComboBox*>(MadeWidget())) {
    detail::ScopedFlag u(updating_);
    c->setCurrentIndex(i);
    c->setEditText(Q(t));
  }
}

void TComboBox::UserSelect(int i) {
  SetItemIndex(i);
  Barrier(this, [this] {
    Change();
    Click();
  });
}

TListBox::TListBox(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 97);
  items_.OnChange = [this](rtl::TObject*) { Rebuild(); };
}

void TListBox::CreateWidget() {
  auto* l = new QListWidget;
  SetWidget(l);
  HookChild(l->viewport());  // right clicks and double clicks land on the viewport
  Rebuild();
  QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int row) {
    if (!updating_) UserSelect(row);
  });
}

void TListBox::Rebuild() {
  auto* l = static_cast<QListWidget*>(MadeWidget());
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  if (!l) return;
  detail::ScopedFlag u(updating_);
  l->clear();
  QStringList list;
  for (int i = 0; i < items_.Count(); ++i) list << Q(items_.Strings(i));
  l->addItems(list);
  l->setCurrentRow(itemIndex_);
}

void TListBox::SetItemIndex(int i) {
  if (i < -1 || i >= items_.Count()) i = -1;
  itemIndex_ = i;
  if (auto* l = static_cast<QListWidget*>(MadeWidget())) {
    detail::ScopedFlag u(updating_);
    l->setCurrentRow(i);
  }
}

void TListBox::UserSelect(int i) {
  SetItemIndex(i);
  Barrier(this, [this] { Click(); });
}

std::string TListBox::DisplayText() const {
  return itemIndex_ >= 0 ? items_.Strings(itemIndex_) : std::string();
}

void TListBox::ApplyColor() {
  QWidget* w = MadeWidget();
  if (!w) return;
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, ColorToQColor(Color()));
  w->setPalette(pal);
}

}  // namespace vcl
