// A small CD tree for end-to-end runs: the first DOS catalog (three programs), a sound bank
// directory, the demo's icon sheet (made by our own tools), and backgrounds zumbel00.PCX ..
// zumbel09.PCX of one colour each (10 + n).
#pragma once

#include <algorithm>
#include <string>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"

namespace e2e {

// A 640 x 480 (or other) PCX picture of one colour; palette entry i is (i, 255 - i, i / 2).
inline std::string pcx(uint8_t colour, int width = 640, int height = 480, uint8_t bits = 8,
                       uint8_t first = 0x0A) {
  std::string h(128, '\0');
  h[0] = static_cast<char>(first);
  h[1] = 5;
  h[2] = 1;
  h[3] = static_cast<char>(bits);
  h[8] = static_cast<char>((width - 1) & 0xFF);
  h[9] = static_cast<char>((width - 1) >> 8);
  h[10] = static_cast<char>((height - 1) & 0xFF);
  h[11] = static_cast<char>((height - 1) >> 8);
  h[65] = 1;
  std::string data;
  for (int y = 0; y < height; ++y)
    for (int left = width; left > 0; left -= 63) {
      int n = std::min(left, 63);
      data += static_cast<char>(0xC0 | n);
      data += static_cast<char>(colour);
    }
  std::string pal = "\x0C";
  for (int i = 0; i < 256; ++i) {
    pal += static_cast<char>(i);
    pal += static_cast<char>(255 - i);
    pal += static_cast<char>(i / 2);
  }
  return h + data + pal;
}

inline void make_cd_tree(const std::string& cd) {
  using testing_support::write_file;
  write_file(cd + "/DATOS/CD_D01.dat", testing_support::catalog(testing_support::numbered(3)));
  write_file(cd + "/ZUMBEL.SND", std::string(147 + 19 * 22, '\0'));
  write_file(cd + "/ZUMBEL2.IMG",
             testing_support::read_file(std::string(ZUMBEL_BUILD_DIR) + "/demo-cd/ZUMBEL2.IMG"));
  for (int i = 0; i <= 9; ++i)
    write_file(cd + "/zumbel0" + std::to_string(i) + ".PCX", pcx(static_cast<uint8_t>(10 + i)));
}

}  // namespace e2e
