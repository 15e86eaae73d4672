// Arcs, circles and pie slices: angles counted counter-clockwise from +x with y downwards on
// the screen, a start past the end going on through 0, the filled disc of the round buttons.
#include <cmath>

#include "bgi_fixture.h"

namespace {

using testing_support::BgiTest;

// Draws arcs, circles and pie slices into a freshly booted screen and reads single pixels, or the
// set of pixels of one colour, back from the frame buffer. The shared centre and radius keep the
// shape within 170 to 230 both ways, clear of every edge; the clipping test picks its own centres.
constexpr int kCx = 200, kCy = 200, kR = 30;

TEST_F(BgiTest, ArcEndPointsAndDirection) {
  struct Case {
    int st, en, x, y;
    bool drawn;
  } cases[] = {
      {0, 90, kCx + kR, kCy, true},     {0, 90, kCx, kCy - kR, true},   // both ends included
      {0, 90, kCx - kR, kCy, false},    {0, 90, kCx, kCy + kR, false},  // y grows downwards
      {90, 180, kCx - kR, kCy, true},   {90, 180, kCx + kR, kCy, false},
      {300, 120, kCx + kR, kCy, true},  // through 0 degrees
      {300, 120, kCx, kCy - kR, true},  {300, 120, kCx - kR, kCy, false},
      {300, 120, kCx, kCy + kR, false}, {120, 300, kCx - kR, kCy, true},
      {120, 300, kCx, kCy + kR, true},  {120, 300, kCx + kR, kCy, false},
      {362, 450, kCx, kCy - kR, true},  {362, 450, kCx + kR, kCy, false},  // angles past 360
  };
  for (const Case& c : cases) {
    // Cases share test points, so a pixel left by an earlier arc would spoil a later one that
    // expects it bare.
    cleardevice();
    setcolor(5);
    arc(kCx, kCy, c.st, c.en, kR);
    EXPECT_EQ(px(c.x, c.y) == 5, c.drawn) << c.st << ".." << c.en << " at " << c.x << "," << c.y;
  }
}

TEST_F(BgiTest, AnArcAndItsComplementMakeTheCircle) {
  setcolor(5);
  circle(kCx, kCy, kR);
  auto full = pixels_of(5);
  cleardevice();
  arc(kCx, kCy, 60, 240, kR);
  arc(kCx, kCy, 240, 60, kR);
  // Both arcs draw the end points at 60 and 240 degrees; comparing sets makes that overlap
  // harmless.
  EXPECT_EQ(pixels_of(5), full);
  for (const auto& [x, y] : full) {
    double d = std::hypot(x - kCx, y - kCy);
    EXPECT_NEAR(d, kR, 0.75) << x << "," << y;
  }
  // Two empty sets would pass everything above, so two points must really be there.
  EXPECT_TRUE(full.count({kCx + kR, kCy}) && full.count({kCx, kCy + kR}));
}

TEST_F(BgiTest, PiesliceFillsTheWholeDiscWithoutGaps) {
  setcolor(7);
  setfillstyle(SOLID_FILL, 7);
  pieslice(kCx, kCy, 0, 360, kR);
  for (int y = kCy - kR - 2; y <= kCy + kR + 2; ++y)
    for (int x = kCx - kR - 2; x <= kCx + kR + 2; ++x) {
      double d = std::hypot(x - kCx, y - kCy);
      // Pixels between 29.5 and 31 from the centre go unchecked, which leaves the rim's rounding
      // free.
      if (d <= kR - 0.5) {
        EXPECT_EQ(px(x, y), 7) << x << "," << y;
      }
      if (d >= kR + 1.0) {
        EXPECT_EQ(px(x, y), 0) << x << "," << y;
      }
    }
}

TEST_F(BgiTest, PiesliceSectorIsFilledAndOutlined) {
  setcolor(5);
  setfillstyle(SOLID_FILL, 9);
  pieslice(kCx, kCy, 0, 90, kR);
  EXPECT_EQ(px(kCx + 10, kCy - 10), 9) << "inside at 45 degrees";
  EXPECT_EQ(px(kCx - 10, kCy - 10), 0) << "135 degrees is outside";
  EXPECT_EQ(px(kCx + 10, kCy + 10), 0) << "315 degrees is outside";
  EXPECT_EQ(px(kCx + 15, kCy), 5) << "the radius along 0 degrees";
  EXPECT_EQ(px(kCx, kCy - 15), 5) << "the radius along 90 degrees";
  // 30 times the cosine of 45 degrees is 21.2, hence 21.
  EXPECT_EQ(px(kCx + 21, kCy - 21), 5) << "the arc";
}

TEST_F(BgiTest, ArcsAreClippedAtTheEdge) {
  setcolor(5);
  circle(5, 5, 20);
  EXPECT_EQ(px(25, 5), 5);
  EXPECT_EQ(px(5, 25), 5);
  EXPECT_EQ(px(639, 4), 0) << "points left of x = 0 do not wrap";
  setfillstyle(SOLID_FILL, 9);
  pieslice(635, 475, 0, 360, 10);
  EXPECT_EQ(px(639, 479), 9);
  // Unclipped, (640, 475) would land here: 475 * 640 + 640 is the offset of (0, 476).
  EXPECT_EQ(px(0, 476), 0);
}

}  // namespace
