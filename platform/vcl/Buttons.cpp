#include "Buttons.h"

#include <QIcon>
#include <QToolButton>

namespace vcl {

TSpeedButton::TSpeedButton(rtl::TComponent* AOwner) : TGraphicControl(AOwner) {
  SetParentColor(true);
  auto* b = new QToolButton;
  b->setFocusPolicy(Qt::NoFocus);
  SetWidget(b);
  SetBounds(0, 0, 23, 22);
  glyph_.OnChange = [this] { ApplyLook(); };
  QObject::connect(b, &QToolButton::clicked, b, [this] { Barrier(this, [this] { Click(); }); });
  ApplyLook();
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
  if (auto* b = static_cast<QToolButton*>(Widget())) b->setText(QString::fromStdString(Caption()));
  ApplyLook();
}

void TSpeedButton::ApplyColor() {
  // The button shows its parent's colour through; only a raised one paints its face.
  TGraphicControl::ApplyColor();
}

void TSpeedButton::ApplyLook() {
  auto* b = static_cast<QToolButton*>(Widget());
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
