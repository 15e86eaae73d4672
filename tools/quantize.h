// From a PNG's pixels to palette indices, with at most a given number of colours.
#pragma once

#include <vector>

#include "tools/png_io.h"

namespace cdtools {

struct Indexed {
  int w = 0, h = 0;
  std::vector<uint8_t> px;   // one palette index a pixel
  std::vector<Rgb> palette;  // at most max_colors entries
};

// A palette picture whose indices are all below max_colors keeps its indices and palette.
// Otherwise a picture with at most max_colors distinct colours gets exactly those (in order of
// first appearance), and any other is reduced by median cut.
Indexed to_indexed(const Image& img, int max_colors);

}  // namespace cdtools
