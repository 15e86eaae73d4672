// Which screen a picture shows, for the pad's hops, and where a hop lands.
#include "platform/host/pad_screens.h"

#include <gtest/gtest.h>

namespace {

using host::PadRect;

// A 640 x 480 picture of one background colour.
pc::Snapshot picture(uint8_t background = 10) {
  pc::Snapshot s;
  s.width = pc::kScreenW, s.height = pc::kScreenH;
  s.index.assign(static_cast<size_t>(s.width) * s.height, background);
  return s;
}

void set(pc::Snapshot& s, int x, int y, uint8_t c) {
  s.index[static_cast<size_t>(y) * s.width + x] = c;
}

// A button as the program draws it: black outline, lit top and shaded bottom bevels (swapped when
// sunk), grey face.
void draw_button(pc::Snapshot& s, PadRect r, int bevel, bool sunk = false) {
  for (int y = r.up; y <= r.down; ++y)
    for (int x = r.left; x <= r.right; ++x) {
      bool edge = y == r.up || y == r.down || x == r.left || x == r.right;
      uint8_t c = 253;
      if (edge)
        c = 240;
      else if (y <= r.up + bevel)
        c = sunk ? 254 : 255;
      else if (y >= r.down - bevel)
        c = sunk ? 255 : 254;
      set(s, x, y, c);
    }
}

const PadRect kSalir{510, 449, 630, 475}, kInstalar{390, 420, 505, 446},
    kAceptar{204, 274, 276, 291}, kCancelarInstall{364, 274, 436, 291},
    kRunTitle{123, 165, 516, 185}, kOptionsCancel{547, 390, 623, 410};

TEST(PadScreens, TheTopmostScreenShownGivesItsButtons) {
  pc::Snapshot main = picture();
  draw_button(main, kSalir, 2);
  auto b = host::pad_screen_buttons(main);
  ASSERT_EQ(b.size(), 24u);  // the main screen's, rows and arrows included
  EXPECT_EQ(b[18].left, kSalir.left);

  pc::Snapshot install = main;  // the install dialog over the main screen
  draw_button(install, kCancelarInstall, 2, true);
  b = host::pad_screen_buttons(install);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].left, kCancelarInstall.left);

  pc::Snapshot run = main;
  draw_button(run, kRunTitle, 2);
  EXPECT_EQ(host::pad_screen_buttons(run).size(), 2u);

  pc::Snapshot options = main;
  draw_button(options, kOptionsCancel, 2);
  EXPECT_EQ(host::pad_screen_buttons(options).size(), 10u);
}

TEST(PadScreens, APressedButtonOrThePointerOverItStillTellsTheScreen) {
  pc::Snapshot s = picture();
  draw_button(s, kAceptar, 2, false);  // pressed: its bevels swapped the other way
  // The pointer over the left third of it.
  for (int y = kAceptar.up; y < kAceptar.up + 20; ++y)
    for (int x = kAceptar.left + 20; x < kAceptar.left + 30; ++x) set(s, x, y, 7);
  EXPECT_EQ(host::pad_screen_buttons(s).size(), 2u);
}

TEST(PadScreens, NoButtonsWhereNoScreenOfTheProgramShows) {
  // A picture shown full screen, however grey.
  EXPECT_TRUE(host::pad_screen_buttons(picture(253)).empty());
  // A face and outline without bevels, or one bevel colour all round, is no button.
  pc::Snapshot flat = picture();
  for (int y = kSalir.up; y <= kSalir.down; ++y)
    for (int x = kSalir.left; x <= kSalir.right; ++x) set(flat, x, y, 240);
  EXPECT_TRUE(host::pad_screen_buttons(flat).empty());
  pc::Snapshot one = picture();
  draw_button(one, kInstalar, 2);
  for (int y = kInstalar.down - 2; y < kInstalar.down; ++y)
    for (int x = kInstalar.left + 1; x < kInstalar.right; ++x) set(one, x, y, 255);
  EXPECT_TRUE(host::pad_screen_buttons(one).empty());
  // Text mode.
  pc::Snapshot text;
  text.width = 640, text.height = 400, text.colours = 16;
  text.index.assign(640 * 400, 0);
  EXPECT_TRUE(host::pad_screen_buttons(text).empty());
}

TEST(PadScreens, AHopLandsOnTheNearestButtonThatWayASideStepCountingDouble) {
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
