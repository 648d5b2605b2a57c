/*
 * Converts the platform's colours, fonts and pictures into their Qt forms. A colour turns into a
 * QColor and a font's fields into a QFont. A picture goes through QImage for loading and is
 * written out as BMP. Every change to a font or picture ends in Changed, which calls OnChange when
 * one is set.
 */
#include "Graphics.h"

#include <QBuffer>
#include <QImage>

#include "rtl/SysUtils.h"

namespace vcl {

QColor ColorToQColor(TColor c) {
  // A colour whose high byte is all ones is a system colour. Its low byte picks the entry, the
  // same numbers as clMenu, clWindow, clHighlight, clBtnFace and clInfoBk; any other number comes
  // out black.
  if ((c & clSystem) == clSystem) {
    switch (c & 0xFF) {
      case 4:   // menu
      case 15:  // button face
        return QColor(240, 240, 240);
      case 5:  // window
        return QColor(255, 255, 255);
      case 13:
        return QColor(0, 120, 215);
      case 24:
        return QColor(255, 255, 225);
      default:  // texts
        return QColor(0, 0, 0);
    }
  }
  // TColor keeps red in the low byte, so clRed (0x0000FF) gives QColor(255, 0, 0).
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void TFont::Assign(const TFont& f) {
  name_ = f.name_;
  size_ = f.size_;
  style_ = f.style_;
  color_ = f.color_;
  Changed();
}

QFont TFont::ToQFont() const {
  QFont f(QString::fromStdString(name_));
  // A size of zero or below falls back to 8 points.
  f.setPointSize(size_ > 0 ? size_ : 8);
  f.setBold(style_ & fsBold);
  f.setItalic(style_ & fsItalic);
  f.setUnderline(style_ & fsUnderline);
  f.setStrikeOut(style_ & fsStrikeOut);
  return f;
}

void TPicture::LoadFromFile(const std::string& path) {
  QImage img;
  if (!img.load(QString::fromStdString(path)))
    throw rtl::Exception("The file \"" + path + "\" could not be read as a picture.");
  pixmap_ = QPixmap::fromImage(img);
  Changed();
}

void TPicture::LoadFromBytes(const std::vector<unsigned char>& bytes) {
  // No bytes clears the picture instead of raising, so the empty vector SaveToBytes gives back for
  // an empty picture loads as an empty picture again.
  if (bytes.empty()) {
    Clear();
    return;
  }
  QImage img;
  if (!img.loadFromData(bytes.data(), static_cast<int>(bytes.size())))
    throw rtl::Exception("The stored data is not a picture that can be shown.");
  pixmap_ = QPixmap::fromImage(img);
  Changed();
}

std::vector<unsigned char> TPicture::SaveToBytes() const {
  if (pixmap_.isNull()) return {};
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  pixmap_.save(&buf, "BMP");
  return {data.begin(), data.end()};
}

void TPicture::Assign(const QPixmap& p) {
  pixmap_ = p;
  Changed();
}

void TPicture::Clear() {
  pixmap_ = QPixmap();
  Changed();
}

}  // namespace vcl
