// Speed buttons: flat tool-bar buttons that never take the focus.
#pragma once

#include "Controls.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Click() runs OnClick even while the button is disabled: the screens' menu items rely on it.
class TSpeedButton : public TGraphicControl {
  RTL_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(rtl::TComponent* AOwner);
  bool Flat() const { return flat_; }
  void SetFlat(bool f);
  TPicture& Glyph() { return glyph_; }
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout l);
  bool DialogChar(Word key) override;

 protected:
  void ApplyCaption() override;
  void ApplyColor() override;

 private:
  void ApplyLook();
  bool flat_ = false;
  TButtonLayout layout_ = blGlyphLeft;
  TPicture glyph_;
};

}  // namespace vcl
