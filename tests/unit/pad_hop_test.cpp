// Where a game controller's hop lands among a screen's buttons.
#include "platform/host/pad_hop.h"

#include <gtest/gtest.h>

namespace {

using host::PadRect;

TEST(PadHop, AHopLandsOnTheNearestButtonThatWayASideStepCountingDouble) {
  // Rows down the left, two buttons to the right: one level with the first row but far, one
  // near but well below.
  std::vector<PadRect> b = {{10, 100, 100, 120},
                            {10, 130, 100, 150},
                            {10, 160, 100, 180},
                            {400, 95, 420, 125},
                            {150, 240, 170, 260}};
  struct Case {
    int x, y, dx, dy;
    bool lands;
    int tx, ty;
  } cases[] = {
      {55, 110, 0, 1, true, 55, 140},     // the next row down
      {55, 110, 0, -1, false, 0, 0},      // nothing above the first row
      {55, 170, 0, -1, true, 55, 140},    // from the last row up
      {55, 110, 1, 0, true, 410, 110},    // level and far beats near and 130 pixels lower
      {55, 170, 1, 0, true, 160, 250},    // nearer the lower one: it wins
      {410, 110, -1, 0, true, 55, 110},   // back left: the row level with it
      {410, 110, 1, 0, false, 0, 0},      // nothing further right
      {300, 300, 0, -1, true, 160, 250},  // from outside every button
  };
  for (const Case& c : cases) {
    auto to = host::pad_hop_target(b, c.x, c.y, c.dx, c.dy);
    ASSERT_EQ(to.has_value(), c.lands) << c.x << "," << c.y << " " << c.dx << "," << c.dy;
    if (to) {
      EXPECT_EQ(to->x, c.tx);
      EXPECT_EQ(to->y, c.ty);
    }
  }
}

}  // namespace
