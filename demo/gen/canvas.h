// A small indexed drawing surface for the demo's pictures and icons.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  Canvas(int w_, int h_, uint8_t fill = 0) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}

  uint8_t get(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
  void fill_rect(int x1, int y1, int x2, int y2, uint8_t c);
  void rect(int x1, int y1, int x2, int y2, uint8_t c);
  void line(int x1, int y1, int x2, int y2, uint8_t c, int thick = 1);
  void disc(int cx, int cy, int r, uint8_t c);
  void circle(int cx, int cy, int r, uint8_t c);
  void ellipse(int cx, int cy, int rx, int ry, uint8_t c);               // filled
  void polygon(const std::vector<std::pair<int, int>>& pts, uint8_t c);  // filled
  // Text in the 5 x 7 font (upper case, digits, a few signs and accented capitals), UTF-8.
  void text(int x, int y, const std::string& s, uint8_t c, int scale = 1);
  static int text_width(const std::string& s, int scale = 1);
};

}  // namespace demo
