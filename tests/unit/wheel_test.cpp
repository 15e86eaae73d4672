// The mouse wheel's notch as the main screen's keys: over the list, over the comment panel,
// elsewhere, and on screens that are not the main one (told by the buttons they offer).
#include "platform/host/wheel.h"

#include <gtest/gtest.h>

#include "platform/host/pc_keys.h"

namespace {

using pc::door::ScreenButton;

const uint16_t kUp = pc::key_word(pc::kScanUp, 0), kDown = pc::key_word(pc::kScanDown, 0),
               kPgUp = pc::key_word(pc::kScanPgUp, 0), kPgDn = pc::key_word(pc::kScanPgDn, 0);

// Some of the main screen's buttons: the first row of the list, its arrows, Salir.
const std::vector<ScreenButton> kMain = {{13, 235, 198, 255, pc::key_word(pc::kScanAltF1, 0)},
                                         {210, 370, 235, 420, kUp},
                                         {510, 449, 630, 475, 0x1F00}};

TEST(Wheel, OnTheMainScreenTheListMovesALineAndTheCommentAPage) {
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
    EXPECT_EQ(host::wheel_key(kMain, c.x, c.y, c.up), c.key) << c.x << "," << c.y;
}

TEST(Wheel, OtherScreensTakeNothing) {
  // The options dialog (its buttons only, drawn in the comment panel), and nothing offered (text
  // mode, a picture shown).
  const std::vector<ScreenButton> options = {{547, 390, 623, 410, 0x2E00},
                                             {471, 390, 545, 410, 0x1F00}};
  for (const auto& offered : {options, std::vector<ScreenButton>{}}) {
    EXPECT_EQ(host::wheel_key(offered, 500, 300, true), std::nullopt);
    EXPECT_EQ(host::wheel_key(offered, 100, 300, false), std::nullopt);
  }
}

}  // namespace
