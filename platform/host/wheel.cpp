// Where a wheel notch lands: over the main screen's list or comment panel, told by the buttons
// the screen offers, and the key it stands for there.
#include "platform/host/wheel.h"

#include <algorithm>

#include "platform/host/pc_keys.h"

namespace host {
namespace {

struct Area {
  int left, up, right, down;  // both corners included
  bool contains(int x, int y) const { return x >= left && x <= right && y >= up && y <= down; }
};

// The list panel's frame with its arrows beside it, and the comment panel's with its arrows.
constexpr Area kList[] = {{6, 225, 205, 470}, {210, 370, 235, 470}};
constexpr Area kComment[] = {{390, 135, 630, 415}, {360, 310, 385, 415}};
// The first row of the list: a button only the main screen offers.
constexpr Area kFirstRow{13, 235, 198, 255};

bool over(const Area (&area)[2], int x, int y) {
  return area[0].contains(x, y) || area[1].contains(x, y);
}

bool main_screen_up(const std::vector<pc::door::ScreenButton>& offered) {
  return std::any_of(offered.begin(), offered.end(), [](const pc::door::ScreenButton& b) {
    return b.left == kFirstRow.left && b.up == kFirstRow.up && b.right == kFirstRow.right &&
           b.down == kFirstRow.down;
  });
}

}  // namespace

std::optional<uint16_t> wheel_key(const std::vector<pc::door::ScreenButton>& offered, int x, int y,
                                  bool up) {
  const bool list = over(kList, x, y), comment = over(kComment, x, y);
  if ((!list && !comment) || !main_screen_up(offered)) return std::nullopt;
  if (list) return pc::key_word(up ? pc::kScanUp : pc::kScanDown, 0);
  return pc::key_word(up ? pc::kScanPgUp : pc::kScanPgDn, 0);
}

}  // namespace host
