// The mouse wheel as the keys the main screen already takes: over the list a notch moves it a
// line (Up, Down), over the comment panel it scrolls the comment (Page Up, Page Down). Elsewhere,
// and on every other screen (a dialog, a picture, text mode), a notch does nothing. The main
// screen is told by the buttons it offers (the door's screen_buttons).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/door.h"

namespace host {

// The key word for one notch of the wheel with the pointer at (x, y), given the buttons the
// screen offers; up: away from the user.
std::optional<uint16_t> wheel_key(const std::vector<pc::door::ScreenButton>& offered, int x, int y,
                                  bool up);

}  // namespace host
