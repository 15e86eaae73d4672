// Bars, rectangles, lines and polygons: fill patterns anchored to the screen, corners, line
// styles, the coverage of the toolkit's bevel polygons, clipping at the screen's edges.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bgi_fixture.h"
#include "platform/bgi/private/kernel.h"

namespace {

using testing_support::BgiTest;

TEST_F(BgiTest, FillPatternsAreAnchoredToTheScreen) {
  struct Case {
    int pattern, x, y, expected;
  } cases[] = {
      // Interleaving lines: rows alternate CCh and 33h.
      {INTERLEAVE_FILL, 0, 0, 9},
      {INTERLEAVE_FILL, 1, 0, 9},
      {INTERLEAVE_FILL, 2, 0, 0},
      {INTERLEAVE_FILL, 2, 1, 9},
      {INTERLEAVE_FILL, 0, 1, 0},
      {INTERLEAVE_FILL, 12, 8, 9},
      {INTERLEAVE_FILL, 13, 9, 0},
      {INTERLEAVE_FILL, 14, 9, 9},
      {SOLID_FILL, 3, 3, 9},
      {EMPTY_FILL, 3, 3, 0},
      // Lines: two rows on, two off.
      {LINE_FILL, 5, 0, 9},
      {LINE_FILL, 5, 1, 9},
      {LINE_FILL, 5, 2, 0},
      {LINE_FILL, 5, 7, 0},
      {LTSLASH_FILL, 7, 0, 9},
      {LTSLASH_FILL, 6, 1, 9},
      {LTSLASH_FILL, 7, 1, 0},
      {HATCH_FILL, 3, 0, 9},
      {HATCH_FILL, 0, 2, 9},
      {HATCH_FILL, 1, 2, 0},
      {XHATCH_FILL, 0, 0, 9},
      {XHATCH_FILL, 7, 0, 9},
      {XHATCH_FILL, 3, 3, 9},
      {XHATCH_FILL, 1, 0, 0},
      {WIDE_DOT_FILL, 0, 0, 9},
      {WIDE_DOT_FILL, 4, 2, 9},
      {WIDE_DOT_FILL, 1, 0, 0},
      {CLOSE_DOT_FILL, 4, 0, 9},
      {CLOSE_DOT_FILL, 2, 2, 9},
      {CLOSE_DOT_FILL, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // The same screen pixel comes out the same whichever bar covers it.
    for (int origin : {0, 3}) {
      setfillstyle(SOLID_FILL, 77);
      bar(0, 0, 40, 40);
      setfillstyle(c.pattern, 9);
      bar(origin + 16, origin + 16, 39, 39);
      EXPECT_EQ(px(c.x + 24, c.y + 24), c.expected)
          << "pattern " << c.pattern << " at " << c.x << "," << c.y;
    }
  }
}

TEST_F(BgiTest, BarFillsCornersWithoutOutline) {
  setcolor(5);
  setfillstyle(SOLID_FILL, 9);
  bar(30, 20, 10, 40);  // corners in either order
  EXPECT_EQ(pixels_of(9).size(), 21u * 21u);
  EXPECT_EQ(px(10, 20), 9);
  EXPECT_EQ(px(30, 40), 9);
  EXPECT_TRUE(pixels_of(5).empty());
}

TEST_F(BgiTest, RectangleIsAOnePixelOutline) {
  setcolor(5);
  rectangle(10, 20, 30, 40);
  auto outline = pixels_of(5);
  EXPECT_EQ(outline.size(), 2u * 21 + 2u * 19);
  EXPECT_TRUE(outline.count({10, 20}) && outline.count({30, 40}) && outline.count({10, 40}));
  EXPECT_EQ(px(11, 21), 0);
}

TEST_F(BgiTest, LineStylesAndWidths) {
  setcolor(5);
  setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
  line(0, 10, 15, 10);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(px(x, 10), (x % 4 < 2) ? 5 : 0) << x;
  setlinestyle(USERBIT_LINE, 0x8001, NORM_WIDTH);
  line(0, 20, 15, 20);
  EXPECT_EQ(pixels_of(5, 0, 20, 639, 20), (std::set<std::pair<int, int>>{{0, 20}, {15, 20}}));
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  line(10, 40, 30, 40);
  EXPECT_EQ(pixels_of(5, 0, 38, 639, 42).size(), 3u * 21);
  line(50, 40, 50, 60);
  EXPECT_EQ(pixels_of(5, 48, 38, 52, 62).size(), 3u * 21);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  moveto(100, 100);
  lineto(110, 105);
  EXPECT_EQ(getx(), 110);
  EXPECT_EQ(px(100, 100), 5);
  EXPECT_EQ(px(110, 105), 5);
}

TEST_F(BgiTest, XorLinesUndoThemselves) {
  setfillstyle(SOLID_FILL, 0x0F);
  bar(0, 0, 20, 20);
  setwritemode(XOR_PUT);
  setcolor(0x3C);
  line(0, 5, 20, 5);
  EXPECT_EQ(px(7, 5), 0x0F ^ 0x3C);
  line(0, 5, 20, 5);
  EXPECT_EQ(px(7, 5), 0x0F);
}

// A solid line along a row or a column, thin or thick, either way round, a single point, cut by
// an edge: the same pixels as the walk stores point by point (here in XOR mode onto black,
// where every pixel of such a line is met once).
TEST_F(BgiTest, RowAndColumnLinesStoreWhatThePixelWalkStores) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 40, 30, 40},     {30, 41, 10, 41}, {50, 40, 50, 60},     {51, 60, 51, 40},
               {-20, 0, 700, 0},     {5, 479, 9, 479}, {0, -30, 0, 500},     {639, 10, 639, 12},
               {200, 200, 200, 200}, {-5, -5, -5, 40}, {700, 300, 650, 300}, {3, 480, 3, 600}};
  std::vector<uint8_t> copied(640 * 480);
  for (const int width : {NORM_WIDTH, THICK_WIDTH})
    for (const Case& k : cases) {
      setlinestyle(SOLID_LINE, 0, width);
      setcolor(0x5A);
      cleardevice();
      setwritemode(COPY_PUT);
      line(k.x1, k.y1, k.x2, k.y2);
      std::memcpy(copied.data(), pc::vga_framebuffer(), copied.size());
      cleardevice();
      setwritemode(XOR_PUT);
      line(k.x1, k.y1, k.x2, k.y2);
      setwritemode(COPY_PUT);
      EXPECT_EQ(std::memcmp(copied.data(), pc::vga_framebuffer(), copied.size()), 0)
          << k.x1 << "," << k.y1 << " to " << k.x2 << "," << k.y2 << " width " << width;
    }
}

// The whole-number fill against the real-number one, pixel for pixel: random polygons, concave
// and crossing themselves, thin slivers, off the screen, up to the 16-bit limit; beyond it the
// whole-number fill declines and draws nothing.
TEST_F(BgiTest, TheWholeNumberPolygonFillIsTheRealNumberOne) {
  uint32_t seed = 2024;
  auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  std::vector<uint8_t> real(640 * 480);
  for (int round = 0; round < 1500; ++round) {
    const int n = next(2, 9);
    const int spread = round % 3 == 0 ? 32767 : round % 3 == 1 ? 900 : 60;
    const int cx = next(0, 639), cy = next(0, 479);
    std::vector<int> pts;
    for (int i = 0; i < n; ++i) {
      pts.push_back(std::clamp(cx + next(-spread, spread), -32767, 32767));
      pts.push_back(std::clamp(cy + next(-spread, spread), -32767, 32767));
    }
    if (round % 7 == 0) pts[1] = pts[3];  // a flat edge
    setfillstyle(round % 2 ? SOLID_FILL : HATCH_FILL, 1 + round % 200);
    cleardevice();
    const std::vector<double> xy(pts.begin(), pts.end());
    bgi::fill_polygon(xy.data(), n);
    std::memcpy(real.data(), pc::vga_framebuffer(), real.size());
    cleardevice();
    ASSERT_TRUE(bgi::fill_polygon_whole(pts.data(), n));
    ASSERT_EQ(std::memcmp(real.data(), pc::vga_framebuffer(), real.size()), 0)
        << "round " << round << ": " << ::testing::PrintToString(pts);
  }
  const int beyond[] = {0, 0, 40000, 10, 5, 300};
  cleardevice();
  EXPECT_FALSE(bgi::fill_polygon_whole(beyond, 3));
  EXPECT_TRUE(pixels_of(1).empty());
}

TEST_F(BgiTest, DrawpolyLeavesThePolygonOpen) {
  setcolor(5);
  int pts[] = {10, 10, 20, 10, 20, 20};
  drawpoly(3, pts);
  EXPECT_EQ(px(20, 15), 5);
  EXPECT_EQ(px(15, 15), 0) << "no closing edge from (20,20) back to (10,10)";
}

// The toolkit draws a button's bevel as two 7-point polygons, each filled and outlined in one
// colour; together they must cover the ring between the edge and the face exactly.
TEST_F(BgiTest, BevelPolygonsCoverTheirStripsExactly) {
  struct Button {
    int l, u, r, d, a;
  } buttons[] = {{508, 8, 562, 62, 3},
                 {13, 235, 198, 255, 2},
                 {396, 149, 411, 165, 1},
                 {100, 100, 140, 120, 0}};
  for (const Button& b : buttons) {
    std::memset(pc::vga_framebuffer(), 0, 640 * 480);
    int L = b.l, U = b.u, R = b.r, D = b.d, a = b.a;
    int tl[] = {L, U, R, U, R - a, U + a, L + a, U + a, L + a, D - a, L, D, L, U};
    int br[] = {R, U, R, D, L, D, L + a, D - a, R - a, D - a, R - a, U + a, R, U};
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
    setcolor(255);
    setfillstyle(SOLID_FILL, 255);
    fillpoly(7, tl);
    setcolor(254);
    setfillstyle(SOLID_FILL, 254);
    fillpoly(7, br);
    for (int y = U - 1; y <= D + 1; ++y)
      for (int x = L - 1; x <= R + 1; ++x) {
        bool outside = x < L || x > R || y < U || y > D;
        bool face = x > L + a && x < R - a && y > U + a && y < D - a;
        uint8_t c = px(x, y);
        if (outside || face) {
          EXPECT_EQ(c, 0) << x << "," << y << " of " << L << "," << U;
        } else {
          EXPECT_TRUE(c == 255 || c == 254) << x << "," << y << " of " << L << "," << U;
        }
      }
    // The lit strips are top and left, the shaded ones bottom and right.
    EXPECT_EQ(px(L, (U + D) / 2), 255);
    EXPECT_EQ(px(R, (U + D) / 2), 254);
  }
}

TEST_F(BgiTest, FillpolyFillsInsideAndOutlinesInTheDrawingColour) {
  setcolor(5);
  setfillstyle(SOLID_FILL, 9);
  int tri[] = {100, 100, 140, 100, 100, 140, 100, 100};
  fillpoly(4, tri);
  EXPECT_EQ(px(110, 110), 9);
  EXPECT_EQ(px(100, 120), 5) << "left edge";
  EXPECT_EQ(px(120, 100), 5) << "top edge";
  EXPECT_EQ(px(120, 120), 5) << "the diagonal edge";
  EXPECT_EQ(px(125, 125), 0);
  EXPECT_EQ(px(121, 121), 0);
}

TEST_F(BgiTest, EverythingIsClippedToTheScreen) {
  setcolor(5);
  setfillstyle(SOLID_FILL, 9);
  bar(630, 470, 700, 500);
  bar(-20, -20, 2, 2);
  EXPECT_EQ(pixels_of(9).size(), 10u * 10 + 3u * 3);
  EXPECT_EQ(px(0, 471), 0) << "a bar past the right edge does not wrap to the next row";
  line(-100, 200, 800, 200);
  EXPECT_EQ(pixels_of(5, 0, 200, 639, 200).size(), 640u);
  EXPECT_EQ(px(0, 201), 0);
  putpixel(640, 100, 5);
  putpixel(-1, 101, 5);
  EXPECT_EQ(px(0, 101), 0);
  EXPECT_EQ(px(639, 100), 0);
  int poly[] = {600, 300, 700, 300, 700, 400, 600, 400};
  fillpoly(4, poly);
  EXPECT_EQ(px(639, 350), 9);
  EXPECT_EQ(px(0, 351), 0);
  EXPECT_EQ(getpixel(639, 350), 9u);
  EXPECT_EQ(getpixel(640, 350), 0u);
}

TEST_F(BgiTest, CleardeviceClearsToColour0) {
  setfillstyle(SOLID_FILL, 9);
  bar(0, 0, 639, 479);
  cleardevice();
  EXPECT_EQ(pixels_of(0).size(), 640u * 480);
}

}  // namespace
