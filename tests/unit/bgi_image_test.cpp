// getimage/putimage: the 4-byte header and one byte per pixel, the put operations on palette
// indices, clipping at the screen's edges.
#include <vector>

#include "bgi_fixture.h"

namespace {

using testing_support::BgiTest;

// The value rises by 7 per column and 13 per row, kept to a byte, so a copy shifted by one pixel
// shows: (200, 212) gives 4156 & 0xFF = 60, (201, 212) gives 67.
void paint_gradient(int l, int t, int r, int b) {
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) putpixel(x, y, (x * 7 + y * 13) & 0xFF);
}

TEST_F(BgiTest, ImageBufferIsHeaderThenOneBytePerPixel) {
  // Both corners count: 241 x 56 pixels plus 4 bytes make 13500. The next call gives its corners
  // in reverse order and still gets 23 x 23 + 4 = 533.
  EXPECT_EQ(imagesize(200, 212, 440, 267), 13500u);
  EXPECT_EQ(imagesize(22, 22, 0, 0), 533u);
  EXPECT_EQ(imagesize(0, 0, 639, 479), 307204u);
  paint_gradient(300, 100, 301, 102);
  std::vector<uint8_t> buf(imagesize(300, 100, 301, 102));
  getimage(300, 100, 301, 102, buf.data());
  // The header holds width - 1 and height - 1, here 1 and 2 for 2 x 3 pixels. The rows follow
  // without padding, so buf[6] starts the second one.
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 0);
  EXPECT_EQ(buf[2], 2);
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[4], px(300, 100));
  EXPECT_EQ(buf[5], px(301, 100));
  EXPECT_EQ(buf[6], px(300, 101));
  std::vector<uint8_t> wide(imagesize(0, 0, 639, 0));
  getimage(0, 0, 639, 0, wide.data());
  EXPECT_EQ(wide[0] | (wide[1] << 8), 639) << "16-bit little-endian width - 1";
}

TEST_F(BgiTest, GetimagePutimageRoundTrip) {
  paint_gradient(200, 212, 440, 267);
  std::vector<uint8_t> saved(imagesize(200, 212, 440, 267));
  getimage(200, 212, 440, 267, saved.data());
  auto before = pixels_of(91, 200, 212, 440, 267);
  setfillstyle(SOLID_FILL, 251);
  bar(200, 212, 440, 267);
  putimage(200, 212, saved.data(), COPY_PUT);
  EXPECT_EQ(pixels_of(91, 200, 212, 440, 267), before);
  for (int y = 212; y <= 267; y += 11)
    for (int x = 200; x <= 440; x += 17) EXPECT_EQ(px(x, y), (x * 7 + y * 13) & 0xFF);
  // Put elsewhere, the image lands with its top-left corner at the point given.
  putimage(10, 20, saved.data(), COPY_PUT);
  // (440, 267) lies 240 columns and 55 rows from the saved corner, so it lands at (250, 75);
  // column 251 has to stay untouched.
  EXPECT_EQ(px(10, 20), (200 * 7 + 212 * 13) & 0xFF);
  EXPECT_EQ(px(250, 75), (440 * 7 + 267 * 13) & 0xFF);
  EXPECT_EQ(px(251, 75), 0);
}

TEST_F(BgiTest, PutOperationsCombinePaletteIndices) {
  struct Case {
    int op;
    uint8_t expected;
  } cases[] = {{COPY_PUT, 0x5A},
               {XOR_PUT, 0x5A ^ 0x0F},
               {OR_PUT, 0x5A | 0x0F},
               {AND_PUT, 0x5A & 0x0F},
               {NOT_PUT, static_cast<uint8_t>(~0x5A)}};
  putpixel(0, 0, 0x5A);
  uint8_t img[5];
  getimage(0, 0, 0, 0, img);
  for (const Case& c : cases) {
    // The put changes this pixel, so 0x0F is set again for each operation. NOT_PUT gives 0xA5
    // whatever lies there.
    putpixel(50, 50, 0x0F);
    putimage(50, 50, img, c.op);
    EXPECT_EQ(px(50, 50), c.expected) << "op " << c.op;
  }
}

TEST_F(BgiTest, ImagesAreClippedAtTheEdges) {
  std::vector<uint8_t> img(imagesize(0, 0, 9, 9));
  setfillstyle(SOLID_FILL, 9);
  bar(0, 0, 9, 9);
  getimage(0, 0, 9, 9, img.data());
  cleardevice();
  // Only the image's first 5 columns and rows fit here, and only its last 5 at (-5, -5). With 640
  // bytes to a row, an unclipped x = 640 on row 475 would land at (0, 476), and x = -1 on row 5 at
  // (639, 4).
  putimage(635, 475, img.data(), COPY_PUT);
  putimage(-5, -5, img.data(), COPY_PUT);
  EXPECT_EQ(pixels_of(9).size(), 25u + 25u);
  EXPECT_EQ(px(0, 476), 0) << "no wrap past the right edge";
  EXPECT_EQ(px(639, 4), 0) << "no wrap past the left edge";
  // Off-screen parts read back as 0.
  getimage(635, 475, 644, 484, img.data());
  EXPECT_EQ(img[4], 9);
  EXPECT_EQ(img[4 + 5], 0);
  EXPECT_EQ(img[4 + 99], 0);
}

}  // namespace
