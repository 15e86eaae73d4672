#include "platform/host/pad_screens.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace host {
namespace {

// A button's place and bevel width as the program lays it out.
struct Place {
  PadRect r;
  int bevel;
};

struct Screen {
  std::vector<Place> buttons;
  // Buttons whose rest look tells the screen is up (none the screen marks in another colour).
  std::vector<int> marks;
};

// The dialogs first: each is drawn over the main screen, whose buttons stay visible around it.
const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      // Install: accept, cancel.
      {{{{204, 274, 276, 291}, 2}, {{364, 274, 436, 291}, 2}}, {0, 1}},
      // Run: the title bar runs, the upright bar cancels.
      {{{{123, 165, 516, 185}, 2}, {{500, 190, 516, 330}, 2}}, {0, 1}},
      // Options: cancel, save, back, the six boxes, print.
      {{{{547, 390, 623, 410}, 2},
        {{471, 390, 545, 410}, 2},
        {{396, 390, 469, 410}, 2},
        {{396, 149, 411, 165}, 1},
        {{396, 170, 411, 186}, 1},
        {{396, 191, 411, 207}, 1},
        {{396, 212, 411, 228}, 1},
        {{396, 233, 411, 249}, 1},
        {{396, 254, 411, 270}, 1},
        {{396, 275, 623, 310}, 3}},
       {0, 1, 2}},
      // Main: lists, icon and its arrows, the ten rows, the four commands, list and comment
      // arrows, the picture.
      {{{{508, 8, 562, 62}, 3},    {{573, 8, 627, 62}, 3},    {{573, 73, 627, 127}, 3},
        {{508, 73, 562, 99}, 2},   {{508, 103, 562, 127}, 2}, {{13, 235, 198, 255}, 2},
        {{13, 258, 198, 278}, 2},  {{13, 281, 198, 301}, 2},  {{13, 304, 198, 324}, 2},
        {{13, 327, 198, 347}, 2},  {{13, 350, 198, 370}, 2},  {{13, 373, 198, 393}, 2},
        {{13, 396, 198, 416}, 2},  {{13, 419, 198, 439}, 2},  {{13, 442, 198, 462}, 2},
        {{390, 420, 505, 446}, 2}, {{510, 420, 630, 446}, 2}, {{390, 449, 505, 475}, 2},
        {{510, 449, 630, 475}, 2}, {{210, 370, 235, 420}, 2}, {{210, 425, 235, 470}, 2},
        {{360, 310, 385, 360}, 2}, {{360, 365, 385, 415}, 2}, {{360, 210, 385, 305}, 2}},
       {15, 16, 17, 18}},
  };
  return all;
}

constexpr int kOutline = 240;             // the black line around every button
constexpr int kLit = 255, kShaded = 254;  // its bevels, swapped while pressed or sunk

// One column of a button at rest or pressed: outline, a top bevel of one colour, a bottom bevel
// of the other, outline.
bool column_is_button(const pc::Snapshot& p, int x, const Place& b) {
  auto at = [&](int y) { return p.index[static_cast<size_t>(y) * p.width + x]; };
  if (at(b.r.up) != kOutline || at(b.r.down) != kOutline) return false;
  int top = at(b.r.up + 1), bottom = at(b.r.down - 1);
  if (top == bottom || (top != kLit && top != kShaded) || (bottom != kLit && bottom != kShaded))
    return false;
  for (int i = 1; i <= b.bevel; ++i)
    if (at(b.r.up + i) != top || at(b.r.down - i) != bottom) return false;
  return true;
}

// Two columns, so that the pointer drawn over one does not hide the button.
bool shows_button(const pc::Snapshot& p, const Place& b) {
  int w = b.r.right - b.r.left;
  return column_is_button(p, b.r.left + w / 3, b) || column_is_button(p, b.r.left + 2 * w / 3, b);
}

}  // namespace

std::vector<PadRect> pad_screen_buttons(const pc::Snapshot& picture) {
  std::vector<PadRect> out;
  if (picture.width != pc::kScreenW || picture.height != pc::kScreenH || picture.colours != 256 ||
      picture.index.size() != static_cast<size_t>(pc::kScreenW) * pc::kScreenH)
    return out;
  for (const Screen& s : screens()) {
    bool up = std::any_of(s.marks.begin(), s.marks.end(),
                          [&](int i) { return shows_button(picture, s.buttons[i]); });
    if (!up) continue;
    for (const Place& b : s.buttons) out.push_back(b.r);
    break;
  }
  return out;
}

std::vector<PadRect> pad_known_buttons() {
  std::vector<PadRect> out;
  for (const Screen& s : screens())
    for (const Place& b : s.buttons) out.push_back(b.r);
  return out;
}

std::optional<PadPoint> pad_hop_target(const std::vector<PadRect>& buttons, int x, int y, int dx,
                                       int dy) {
  std::optional<PadPoint> best;
  long best_score = std::numeric_limits<long>::max();
  for (const PadRect& b : buttons) {
    if (b.contains(x, y)) continue;
    int cx = (b.left + b.right) / 2, cy = (b.up + b.down) / 2;
    long along = static_cast<long>(cx - x) * dx + static_cast<long>(cy - y) * dy;
    if (along <= 0) continue;
    // How far the pointer lies beside the button, across the hop (0 when level with it).
    long across =
        dx != 0 ? std::max({b.up - y, y - b.down, 0}) : std::max({b.left - x, x - b.right, 0});
    long score = along + 2 * across;
    if (score < best_score) best_score = score, best = PadPoint{cx, cy};
  }
  return best;
}

}  // namespace host
