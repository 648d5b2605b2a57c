#include "Buttons.h"

#include <QIcon>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>

namespace vcl {

namespace {

class SpeedButtonWidget : public QToolButton {
 protected:
  void paintEvent(QPaintEvent* e) override {
    if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
      PaintGlyphAbove(*this);
    else
      QToolButton::paintEvent(e);
  }
};

}  // namespace

void PaintGlyphAbove(QToolButton& button) {
  QStylePainter p(&button);
  QStyleOptionToolButton opt;
  opt.initFrom(&button);
  opt.subControls = QStyle::SC_ToolButton;
  opt.features = QStyleOptionToolButton::None;
  opt.toolButtonStyle = Qt::ToolButtonTextOnly;
  if (button.autoRaise()) opt.state |= QStyle::State_AutoRaise;
  if (button.isDown()) opt.state |= QStyle::State_Sunken;
  if (!button.autoRaise() || (button.underMouse() && button.isEnabled()) || button.isDown())
    opt.state |= QStyle::State_Raised;
  if (button.isDown()) opt.activeSubControls = QStyle::SC_ToolButton;
  p.drawComplexControl(QStyle::CC_ToolButton, opt);  // the face alone

  const QFontMetrics fm(button.font());
  const int textHeight = fm.height();
  // The room above the capitals of the caption's line may hold the picture's foot.
  const int overlap = std::clamp(fm.ascent() - fm.capHeight() - 1, 0, 3);
  // The picture takes what the caption's line leaves of the height, within its own size.
  const int side =
      std::clamp(button.height() - textHeight + overlap, 8, button.iconSize().height());
  const int top = std::max(0, (button.height() - side - textHeight + overlap) / 2);
  const int shift = button.isDown() ? 1 : 0;
  const QRect picture((button.width() - side) / 2 + shift, top + shift, side, side);
  button.icon().paint(&p, picture, Qt::AlignCenter,
                      button.isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QRect caption(2 + shift, top + side - overlap + shift, button.width() - 4, textHeight);
  p.drawItemText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, opt.palette,
                 button.isEnabled(), button.text(), QPalette::ButtonText);
}

TSpeedButton::TSpeedButton(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 23, 22);
  glyph_.OnChange = [this] { ApplyLook(); };
}

void TSpeedButton::CreateWidget() {
  auto* b = new SpeedButtonWidget;
  b->setFocusPolicy(Qt::NoFocus);
  SetWidget(b);  // the caption step applies the look
  QObject::connect(b, &QToolButton::clicked, b, [this] { Barrier(this, [this] { Click(); }); });
}

bool TSpeedButton::DialogChar(Word key) {
  if (!IsAccel(key, Caption())) return false;
  Click();
  return true;
}

void TSpeedButton::SetFlat(bool f) {
  flat_ = f;
  ApplyLook();
}

void TSpeedButton::SetLayout(TButtonLayout l) {
  layout_ = l;
  ApplyLook();
}

void TSpeedButton::ApplyCaption() {
  if (auto* b = static_cast<QToolButton*>(MadeWidget()))
    b->setText(QString::fromStdString(Caption()));
  ApplyLook();
}

void TSpeedButton::ApplyColor() {
  // The button shows its parent's colour through; only a raised one paints its face.
  TGraphicControl::ApplyColor();
}

void TSpeedButton::ApplyLook() {
  auto* b = static_cast<QToolButton*>(MadeWidget());
  if (!b) return;
  b->setAutoRaise(flat_);
  if (glyph_.Empty()) {
    b->setIcon(QIcon());
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return;
  }
  b->setIcon(QIcon(glyph_.Pixmap()));
  b->setIconSize(glyph_.Pixmap().size());
  const bool onlyGlyph = Caption().empty();
  b->setToolButtonStyle(onlyGlyph ? Qt::ToolButtonIconOnly
                        : layout_ == blGlyphTop || layout_ == blGlyphBottom
                            ? Qt::ToolButtonTextUnderIcon
                            : Qt::ToolButtonTextBesideIcon);
}

}  // namespace vcl
