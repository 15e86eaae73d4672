#include "platform/host/wheel.h"

#include <algorithm>

#include "platform/host/pad_screens.h"
#include "platform/host/pc_keys.h"

namespace host {
namespace {

// The list panel's frame with its arrows beside it, and the comment panel's with its arrows.
constexpr PadRect kList[] = {{6, 225, 205, 470}, {210, 370, 235, 470}};
constexpr PadRect kComment[] = {{390, 135, 630, 415}, {360, 310, 385, 415}};
// The first row of the list: a button only the main screen offers.
constexpr PadRect kFirstRow{13, 235, 198, 255};

bool over(const PadRect (&area)[2], int x, int y) {
  return area[0].contains(x, y) || area[1].contains(x, y);
}

bool main_screen_up(const pc::Snapshot& picture) {
  const std::vector<PadRect> b = pad_screen_buttons(picture);
  return std::any_of(b.begin(), b.end(), [](const PadRect& r) {
    return r.left == kFirstRow.left && r.up == kFirstRow.up && r.right == kFirstRow.right &&
           r.down == kFirstRow.down;
  });
}

}  // namespace

std::optional<uint16_t> wheel_key(const pc::Snapshot& picture, int x, int y, bool up) {
  const bool list = over(kList, x, y), comment = over(kComment, x, y);
  if ((!list && !comment) || !main_screen_up(picture)) return std::nullopt;
  if (list) return pc::key_word(up ? pc::kScanUp : pc::kScanDown, 0);
  return pc::key_word(up ? pc::kScanPgUp : pc::kScanPgDn, 0);
}

}  // namespace host
