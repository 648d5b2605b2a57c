// Speed buttons: flat tool-bar buttons that never take the focus.
#pragma once

#include "ButtonIcons.h"
#include "Controls.h"

class QToolButton;

namespace vcl {

// Paints a tool button that shows its picture above its caption, both fitted into its height
// (a 26-pixel tool-bar button takes a smaller picture rather than clip the caption).
void PaintGlyphAbove(QToolButton& button);

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Click() runs OnClick even while the button is disabled: the screens' menu items rely on it.
class TSpeedButton : public TGraphicControl {
  RTL_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(rtl::TComponent* AOwner);
  bool Flat() const { return flat_; }
  void SetFlat(bool f);
  TPicture& Glyph() { return glyph_; }
  // The glyph becomes the picture of what the button does.
  void SetRole(TButtonRole role) { glyph_.Assign(ButtonGlyph(role)); }
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout l);
  bool DialogChar(Word key) override;

 protected:
  void CreateWidget() override;
  void ApplyCaption() override;
  void ApplyColor() override;

 private:
  void ApplyLook();
  bool flat_ = false;
  TButtonLayout layout_ = blGlyphLeft;
  TPicture glyph_;
};

}  // namespace vcl
