// The mouse wheel's notch as the main screen's keys: over the list, over the comment panel,
// elsewhere, and on screens that are not the main one.
#include "platform/host/wheel.h"

#include <gtest/gtest.h>

#include "platform/host/pc_keys.h"

namespace {

pc::Snapshot picture(uint8_t background = 10) {
  pc::Snapshot s;
  s.width = pc::kScreenW, s.height = pc::kScreenH;
  s.index.assign(static_cast<size_t>(s.width) * s.height, background);
  return s;
}

// A button at rest as the program draws it: black outline, lit top and shaded bottom bevels.
void draw_button(pc::Snapshot& s, int left, int up, int right, int down, int bevel) {
  for (int y = up; y <= down; ++y)
    for (int x = left; x <= right; ++x) {
      const bool edge = y == up || y == down || x == left || x == right;
      s.index[static_cast<size_t>(y) * s.width + x] = edge                ? 240
                                                      : y <= up + bevel   ? 255
                                                      : y >= down - bevel ? 254
                                                                          : 253;
    }
}

const uint16_t kUp = pc::key_word(pc::kScanUp, 0), kDown = pc::key_word(pc::kScanDown, 0),
               kPgUp = pc::key_word(pc::kScanPgUp, 0), kPgDn = pc::key_word(pc::kScanPgDn, 0);

TEST(Wheel, OnTheMainScreenTheListMovesALineAndTheCommentAPage) {
  pc::Snapshot main = picture();
  draw_button(main, 510, 449, 630, 475, 2);  // Salir: the main screen is up
  // clang-format off
  struct Case {
    int x, y;
    bool up;
    std::optional<uint16_t> key;
  } cases[] = {
      {100, 300, true, kUp},     // a row of the list
      {100, 300, false, kDown},
      {8, 468, false, kDown},    // the list's frame
      {222, 400, true, kUp},     // its arrows
      {500, 300, true, kPgUp},   // the comment panel
      {500, 300, false, kPgDn},
      {372, 330, false, kPgDn},  // its arrows
      {372, 250, true, {}},      // the picture's button above them
      {300, 100, true, {}},      // the background
      {600, 30, false, {}},      // the icon
      {570, 462, true, {}},      // Salir
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(host::wheel_key(main, c.x, c.y, c.up), c.key) << c.x << "," << c.y;
}

TEST(Wheel, OtherScreensTakeNothing) {
  pc::Snapshot options = picture();
  draw_button(options, 510, 449, 630, 475, 2);
  draw_button(options, 547, 390, 623, 410, 2);  // the options dialog's Cancelar, in the panel
  EXPECT_EQ(host::wheel_key(options, 500, 300, true), std::nullopt);
  EXPECT_EQ(host::wheel_key(options, 100, 300, true), std::nullopt);

  pc::Snapshot text;  // text mode: 640 x 400, 16 colours
  text.width = pc::kScreenW, text.height = 400, text.colours = 16;
  text.index.assign(static_cast<size_t>(text.width) * text.height, 0);
  EXPECT_EQ(host::wheel_key(text, 100, 300, true), std::nullopt);
  EXPECT_EQ(host::wheel_key(picture(), 100, 300, true), std::nullopt);  // a picture shown
}

}  // namespace
