// Where a game controller's hop lands among the buttons the screen offers (door.h's
// screen_buttons, as the program's button toolkit told them).
#pragma once

#include <optional>
#include <vector>

namespace host {

struct PadRect {
  int left, up, right, down;  // both corners included
  bool contains(int x, int y) const { return x >= left && x <= right && y >= up && y <= down; }
};

struct PadPoint {
  int x, y;
};

// The middle of the button a hop from (x, y) towards (dx, dy) (one of them 0, the other -1 or
// 1) lands on: the nearest one that way, a step across counting double; nullopt when none lies
// that way.
std::optional<PadPoint> pad_hop_target(const std::vector<PadRect>& buttons, int x, int y, int dx,
                                       int dy);

}  // namespace host
