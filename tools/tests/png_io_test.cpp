// PNG pictures the tools read, where the file says more than it holds: a pixel naming a
// palette entry the file does not give, and sizes far past any picture, refused before anything
// is allocated for them.
#include "tools/png_io.h"

#include <gtest/gtest.h>

#include "tools/atomic_file.h"
#include "tools/tests/tool_fixture.h"

using namespace cdtools;

namespace {

uint32_t crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void put_be32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

TEST(PngRead, APixelPastThePaletteIsRefused) {
  cdtest::Scratch tmp;
  // Five colours are stored four bits a pixel, room for an index of 15.
  const std::vector<Rgb> five = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}, {7, 7, 7}};
  write_png_indexed(tmp / "p.png", 3, 1, {0, 4, 15}, five);
  try {
    read_png(tmp / "p.png");
    FAIL() << "read";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("palette index 15 past the 5 colours"), std::string::npos)
        << e.what();
  }
  // Every index inside the palette reads.
  write_png_indexed(tmp / "q.png", 3, 1, {0, 4, 1}, five);
  Image ok = read_png(tmp / "q.png");
  EXPECT_EQ(ok.index, (std::vector<uint8_t>{0, 4, 1}));
}

// A one-pixel picture whose header then names another size (the data stays one pixel).
TEST(PngRead, SizesPastAnyPictureAreRefusedBeforeTheirPixelsAreRead) {
  cdtest::Scratch tmp;
  write_png_rgba(tmp / "one.png", 1, 1, {1, 2, 3, 255});
  const std::string one = cdtest::slurp(tmp / "one.png");
  ASSERT_EQ(one.substr(12, 4), "IHDR");
  struct Case {
    uint32_t w, h;
    bool refused;
  } cases[] = {{100000, 100000, true}, {8193, 1, true}, {1, 8193, true}, {640, 480, false}};
  for (const Case& c : cases) {
    std::string f = one;
    put_be32(f, 16, c.w);
    put_be32(f, 20, c.h);
    put_be32(f, 29, crc32(f.substr(12, 17)));
    cdtest::write(tmp / "big.png", f);
    try {
      read_png(tmp / "big.png");
      ADD_FAILURE() << c.w << " x " << c.h << " read from one pixel of data";
    } catch (const Error& e) {
      const bool size_refused = std::string(e.what()).find("on a side") != std::string::npos;
      EXPECT_EQ(size_refused, c.refused) << c.w << " x " << c.h << ": " << e.what();
    }
  }
}

}  // namespace
