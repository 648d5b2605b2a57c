#include "DemoLogo.h"

#include <cstdint>

namespace erpdb {

namespace {

void Put32(ora::Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(ora::Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}

struct Rgb {
  unsigned char r, g, b;
};

// The picture, from the top row down.
Rgb Pixel(int x, int y) {
  constexpr Rgb sky{250, 246, 232}, sun{240, 178, 40}, field{46, 125, 50}, furrow{102, 170, 80};
  const int dx = x - 26, dy = y - 24;
  if (y >= 24) return ((y - 24) / 3 + x / 12) % 2 ? furrow : field;  // rows of the field
  if (dx * dx + dy * dy <= 14 * 14) return sun;
  return sky;
}

}  // namespace

ora::Bytes DemoLogo() {
  constexpr int w = 120, h = 40;
  constexpr int stride = (w * 3 + 3) / 4 * 4;
  ora::Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + stride * h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);  // BITMAPINFOHEADER
  Put32(b, w);
  Put32(b, h);  // bottom-up
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, stride * h);
  Put32(b, 3780);
  Put32(b, 3780);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgb p = Pixel(x, y);
      b.push_back(p.b);
      b.push_back(p.g);
      b.push_back(p.r);
    }
    for (int pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

}  // namespace erpdb
