// Which of the program's screens the picture shows, and the buttons it offers there: what a game
// controller's hop moves the pointer between. Read from the picture alone (the PC's state), so
// that no module is asked.
#pragma once

#include <optional>
#include <vector>

#include "platform/devices/vga/snapshot.h"

namespace host {

struct PadRect {
  int left, up, right, down;  // both corners included
  bool contains(int x, int y) const { return x >= left && x <= right && y >= up && y <= down; }
};

struct PadPoint {
  int x, y;
};

// The buttons of the topmost screen the picture shows (a dialog before the main screen behind
// it); empty when it shows none of them (text mode, a picture shown full-screen).
std::vector<PadRect> pad_screen_buttons(const pc::Snapshot& picture);
// Every button of every screen above, whichever is shown: the places a test or a fuzzer aims
// the pointer at.
std::vector<PadRect> pad_known_buttons();

// The middle of the button a hop from (x, y) towards (dx, dy) (one of them 0, the other -1 or
// 1) lands on: the nearest one that way, a step across counting double; nullopt when none lies
// that way.
std::optional<PadPoint> pad_hop_target(const std::vector<PadRect>& buttons, int x, int y, int dx,
                                       int dy);

}  // namespace host
