// Colours, fonts and pictures as the forms describe them.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

// $00BBGGRR, or a system colour with the high byte set.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clNavy = 0x800000, clRed = 0x0000FF,
                        clSilver = 0xC0C0C0, clGray = 0x808080, clBlue = 0xFF0000,
                        clMaroon = 0x000080, clGreen = 0x008000, clYellow = 0x00FFFF,
                        clCream = 0xF0FBFF;
inline constexpr TColor clSystem = static_cast<TColor>(0xFF000000);
inline constexpr TColor clMenu = clSystem | 4, clWindow = clSystem | 5, clWindowText = clSystem | 8,
                        clHighlight = clSystem | 13, clBtnFace = clSystem | 15,
                        clBtnText = clSystem | 18, clInfoBk = clSystem | 24;
constexpr TColor RGB(int r, int g, int b) {
  return (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF);
}
QColor ColorToQColor(TColor c);

// fsBold and friends as bits.
using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

// The font a control draws its text with. Windows font names are kept as the forms give them;
// Qt substitutes an installed face (see TApplication).
class TFont {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string n) {
    name_ = std::move(n);
    Changed();
  }
  int Size() const { return size_; }
  void SetSize(int s) {
    size_ = s;
    Changed();
  }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles s) {
    style_ = s;
    Changed();
  }
  TColor Color() const { return color_; }
  void SetColor(TColor c) {
    color_ = c;
    Changed();
  }
  void Assign(const TFont& f);

  QFont ToQFont() const;
  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string name_ = "MS Sans Serif";
  int size_ = 8;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
};

// A picture: a bitmap loaded from bytes or a file (BMP, PNG, JPEG).
class TPicture {
 public:
  bool Empty() const { return pixmap_.isNull(); }
  int Width() const { return pixmap_.width(); }
  int Height() const { return pixmap_.height(); }
  // Both raise rtl::Exception with a readable text when the data is not a picture.
  void LoadFromFile(const std::string& path);
  void LoadFromBytes(const std::vector<unsigned char>& bytes);
  std::vector<unsigned char> SaveToBytes() const;  // as BMP, the format the register stores
  void Assign(const QPixmap& p);
  void Clear();
  const QPixmap& Pixmap() const { return pixmap_; }
  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  QPixmap pixmap_;
};

}  // namespace vcl
