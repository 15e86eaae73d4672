// PNG pictures in and out (libpng's simplified interface).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cdtools {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, row after row, always filled
  bool indexed = false;       // the file held palette indices: index and palette are filled
  std::vector<uint8_t> index;
  std::vector<Rgb> palette;
  Rgb at(int x, int y) const {
    const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * w + x)];
    return {p[0], p[1], p[2]};
  }
  uint8_t alpha(int x, int y) const { return rgba[4 * (static_cast<size_t>(y) * w + x) + 3]; }
};

Image read_png(const std::string& path);
void write_png_rgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
// An 8-bit palette picture; the indices are kept as given.
void write_png_indexed(const std::string& path, int w, int h, const std::vector<uint8_t>& index,
                       const std::vector<Rgb>& palette);

}  // namespace cdtools
