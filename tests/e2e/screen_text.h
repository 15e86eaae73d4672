// The characters a text-mode screenshot (640 x 400, 80 x 25 cells of 8 x 16) shows, read back
// through the text mode's font, as code page 850 bytes, one string a row, trailing blanks cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_read.h"

namespace pc {
extern const uint8_t kVgaFont8x16[256 * 16];  // the font the text mode draws with
}

namespace e2e {

inline std::vector<std::string> screen_text(const Screenshot& s) {
  std::vector<std::string> rows;
  if (s.width != 640 || s.height != 400) return rows;
  for (int cy = 0; cy < 25; ++cy) {
    std::string row;
    for (int cx = 0; cx < 80; ++cx) {
      const int x0 = cx * 8, y0 = cy * 16;
      // The cell's background is the colour of its top left corner, blank in every letter.
      const uint8_t bg = s.at(x0, y0);
      uint8_t bits[16];
      for (int y = 0; y < 16; ++y) {
        bits[y] = 0;
        for (int x = 0; x < 8; ++x)
          if (s.at(x0 + x, y0 + y) != bg) bits[y] = static_cast<uint8_t>(bits[y] | (0x80 >> x));
      }
      char found = '?';
      for (int c = 32; c < 256; ++c) {
        bool same = true;
        for (int y = 0; y < 16 && same; ++y) same = pc::kVgaFont8x16[c * 16 + y] == bits[y];
        if (same) {
          found = static_cast<char>(c);
          break;
        }
      }
      row += found;
    }
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace e2e
