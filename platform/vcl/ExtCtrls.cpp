/*
 * Paints panels and bevels with small QWidget subclasses, shows an image's picture in a QLabel and
 * lays out the buttons of radio groups. Each control keeps its settings in its own fields and
 * copies them to its widget only when MadeWidget returns one, so a setter called before the widget
 * exists just stores the value. TRadioItems keeps one TGroupButton per string, rebuilt on every
 * change to the list. A button's click goes through the group's choose callback to SetItemIndex,
 * which fires Click only when the chosen item really changes.
 */
#include "ExtCtrls.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QPainter>

#include "Scoped.h"

namespace vcl {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A raised edge is white on top and left and grey on bottom and right; a lowered edge swaps the
// two colours.
void DrawEdge(QPainter& p, QRect r, bool raised) {
  const QColor light(255, 255, 255), dark(160, 160, 160);
  p.setPen(raised ? light : dark);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(raised ? dark : light);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// A panel paints its bevels and its caption, as the platform's did.
class PanelWidget : public QWidget {
 public:
  TPanelBevel outer = bvRaised, inner = bvNone;
  QString caption;
  Qt::Alignment align = Qt::AlignCenter;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    // Each bevel that draws shrinks the rectangle by one pixel per side, so the inner bevel sits
    // inside the outer one; bvNone and bvSpace draw nothing and take no room.
    for (TPanelBevel b : {outer, inner}) {
      if (b == bvLowered || b == bvRaised) {
        DrawEdge(p, r, b == bvRaised);
        r.adjust(1, 1, -1, -1);
      }
    }
    if (!caption.isEmpty()) {
      p.setPen(palette().color(QPalette::WindowText));
      p.setFont(font());
      // The caption sits 2 pixels in from the edges left by the bevels, always centred vertically,
      // with only the horizontal alignment taken from `align`.
      p.drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(align | Qt::AlignVCenter), caption);
    }
  }
};

class BevelWidget : public QWidget {
 public:
  TBevelShape shape = bsBox;
  TBevelStyle style = bsLowered;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor dark(160, 160, 160), light(255, 255, 255);
    // Two adjacent lines of opposite colour make a groove when lowered (dark first) or a ridge
    // when raised (light first).
    const QColor first = style == bsLowered ? dark : light;
    const QColor second = style == bsLowered ? light : dark;
    const QRect r = rect();  // bottom() and right() are the last row and column
    switch (shape) {
      case bsBox:
      // Box and frame draw the same single edge here.
      case bsFrame:
        DrawEdge(p, r, style == bsRaised);
        break;
      case bsTopLine:
        p.setPen(first), p.drawLine(r.topLeft(), r.topRight());
        p.setPen(second), p.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
        break;
      case bsBottomLine:
        p.setPen(first), p.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        p.setPen(second), p.drawLine(r.bottomLeft(), r.bottomRight());
        break;
      case bsLeftLine:
        p.setPen(first), p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(second), p.drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom());
        break;
      case bsRightLine:
        p.setPen(first), p.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
        p.setPen(second), p.drawLine(r.topRight(), r.bottomRight());
        break;
      case bsSpacer:
        break;
    }
  }
};

}  // namespace

// ---- TPanel ----

TPanel::TPanel(rtl::TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
}

void TPanel::CreateWidget() {
  SetWidget(new PanelWidget);  // the caption step paints the bevels and the caption
}

void TPanel::SetBevelOuter(TPanelBevel b) {
  bevelOuter_ = b;
  Repaint();
}

void TPanel::SetBevelInner(TPanelBevel b) {
  bevelInner_ = b;
  Repaint();
}

void TPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Repaint();
}

void TPanel::ApplyCaption() {
  Repaint();
}

void TPanel::Repaint() {
  auto* w = static_cast<PanelWidget*>(MadeWidget());
  // With no widget yet the fields keep the settings; the caption step copies them once the widget
  // exists.
  if (!w) return;
  w->outer = bevelOuter_;
  w->inner = bevelInner_;
  w->caption = Q(StripAccelerators(Caption()));
  // taRightJustify maps to right, taCenter to centre, and any other value to left.
  w->align = alignment_ == taCenter         ? Qt::AlignHCenter
             : alignment_ == taRightJustify ? Qt::AlignRight
                                            : Qt::AlignLeft;
  w->update();
}

// ---- TBevel ----

TBevel::TBevel(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 50, 50);
}

void TBevel::CreateWidget() {
  auto* w = new BevelWidget;
  w->shape = shape_;
  w->style = style_;
  SetWidget(w);
}

void TBevel::SetShape(TBevelShape s) {
  shape_ = s;
  // Without a widget only the field changes; CreateWidget copies it when the widget is made.
  if (auto* w = static_cast<BevelWidget*>(MadeWidget())) w->shape = s, w->update();
}

void TBevel::SetStyle(TBevelStyle s) {
  style_ = s;
  if (auto* w = static_cast<BevelWidget*>(MadeWidget())) w->style = s, w->update();
}

// ---- TImage ----

TImage::TImage(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 105, 105);
  // Any change of the picture shows it again, so loading a file needs no extra call.
  picture_.OnChange = [this] { ShowPicture(); };
}

void TImage::CreateWidget() {
  SetWidget(new QLabel);  // the geometry step shows the picture
}

void TImage::SetStretch(bool s) {
  stretch_ = s;
  ShowPicture();
}
void TImage::SetCenter(bool c) {
  center_ = c;
  ShowPicture();
}
void TImage::SetProportional(bool p) {
  proportional_ = p;
  ShowPicture();
}

void TImage::ApplyGeometry() {
  TGraphicControl::ApplyGeometry();
  ShowPicture();
}

void TImage::ShowPicture() {
  auto* l = static_cast<QLabel*>(MadeWidget());
  if (!l) return;
  l->setAlignment(center_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  if (picture_.Empty()) {
    l->clear();
    return;
  }
  // Scaling needs a positive size: with Stretch, a 0-wide image shows the picture at its own size.
  // Proportional keeps the aspect ratio inside Width by Height; otherwise the picture is distorted
  // to fill it.
  if (stretch_ && Width() > 0 && Height() > 0)
    l->setPixmap(picture_.Pixmap().scaled(
        Width(), Height(), proportional_ ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
        Qt::SmoothTransformation));
  else
    l->setPixmap(picture_.Pixmap());
}

// ---- radio items ----

void TGroupButton::Click() {
  // The items learn of the click before the button's own click handling runs.
  items_.ButtonClicked(this);
  TRadioButton::Click();
}

TRadioItems::TRadioItems(TWinControl& group, std::function<QRect()> area,
                         std::function<void(int)> choose)
    : group_(group), area_(std::move(area)), choose_(std::move(choose)) {
  // Any edit of the strings rebuilds the buttons, so adding an item is enough to show it.
  items_.OnChange = [this](rtl::TObject*) { Rebuild(); };
}

void TRadioItems::Rebuild() {
  // Extra buttons are deleted from the end; new ones are children of the group and take its
  // current enabled state.
  while (static_cast<int>(buttons_.size()) > items_.Count()) {
    delete buttons_.back();
    buttons_.pop_back();
  }
  while (static_cast<int>(buttons_.size()) < items_.Count()) {
    auto* b = new TGroupButton(&group_, *this);
    b->SetParent(&group_);
    b->SetEnabled(group_.Enabled());
    buttons_.push_back(b);
  }
  for (int i = 0; i < items_.Count(); ++i) buttons_[i]->SetCaption(items_.Strings(i));
  // A chosen index past the new count is dropped: index 3 becomes -1 once the list shrinks to 3
  // items.
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  for (int i = 0; i < ButtonCount(); ++i) buttons_[i]->CheckQuietly(i == itemIndex_);
  Arrange();
}

void TRadioItems::Arrange() {
  const int n = ButtonCount();
  if (n == 0) return;
  const int cols = std::max(1, columns_);
  // Buttons fill each column top to bottom. Example: 5 buttons in 2 columns give 3 rows, buttons
  // 0–2 in column 0 and 3–4 in column 1. Each button is 17 high and centred in a row at least 17
  // high.
  const int rows = (n + cols - 1) / cols;
  const QRect r = area_();
  const int colWidth = (r.width() - 8) / cols;
  const int rowHeight = std::max(17, r.height() / rows);
  for (int i = 0; i < n; ++i) {
    const int col = i / rows, row = i % rows;
    buttons_[i]->SetBounds(r.left() + 6 + col * colWidth,
                           r.top() + row * rowHeight + (rowHeight - 17) / 2, colWidth, 17);
  }
}

void TRadioItems::SetColumns(int c) {
  columns_ = std::max(1, c);
  Arrange();
}

bool TRadioItems::Choose(int i) {
  // Any index outside -1 up to ButtonCount()-1 becomes -1, so clearing the choice and an invalid
  // index act the same.
  if (i < -1 || i >= ButtonCount()) i = -1;
  if (i == itemIndex_) return false;
  ChooseQuietly(i);
  return true;
}

void TRadioItems::ChooseQuietly(int i) {
  if (i < -1 || i >= ButtonCount()) i = -1;
  itemIndex_ = i;
  for (int k = 0; k < ButtonCount(); ++k) buttons_[k]->CheckQuietly(k == i);
}

void TRadioItems::ButtonClicked(TGroupButton* b) {
  // While choose_ runs, a click it causes, such as checking a button, is ignored, so the choice is
  // not made twice.
  if (updating_) return;
  const auto it = std::find(buttons_.begin(), buttons_.end(), b);
  if (it == buttons_.end()) return;
  if (readOnly_) {
    ChooseQuietly(itemIndex_);  // the user's click does not change a read-only group
    return;
  }
  detail::ScopedFlag u(updating_);
  // A button's position in buttons_ is its item index.
  choose_(static_cast<int>(it - buttons_.begin()));
}

std::string TRadioItems::DisplayText() const {
  return itemIndex_ >= 0 ? StripAccelerators(items_.Strings(itemIndex_)) : std::string();
}

void TRadioItems::SetEnabled(bool e) {
  for (TGroupButton* b : buttons_) b->SetEnabled(e);
}

// ---- TCustomRadioGroup ----

TCustomRadioGroup::TCustomRadioGroup(rtl::TComponent* AOwner)
    : TCustomGroupBox(AOwner),
      items_(
          *this, [this] { return AlignRect(); }, [this](int i) { SetItemIndex(i); }) {
  SetTabStop(true);
}

void TCustomRadioGroup::SetBounds(int l, int t, int w, int h) {
  TCustomGroupBox::SetBounds(l, t, w, h);
  // The buttons are laid out again after every change of size, since their area comes from the
  // group's client rectangle.
  items_.Arrange();
}

void TCustomRadioGroup::SetItemIndex(int i) {
  // OnClick runs only when the choice really changed.
  if (items_.Choose(i)) Click();
}

void TCustomRadioGroup::ApplyEnabled() {
  TCustomGroupBox::ApplyEnabled();
  // The buttons follow the group's enabled state, except while the widgets are being made.
  if (!detail::MakingWidgets()) items_.SetEnabled(Enabled());
}

}  // namespace vcl
