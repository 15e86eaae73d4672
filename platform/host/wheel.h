// The mouse wheel as the keys the main screen already takes: over the list a notch moves it a
// line (Up, Down), over the comment panel it scrolls the comment (Page Up, Page Down). Elsewhere,
// and on every other screen (a dialog, a picture, text mode), a notch does nothing. Read from the
// picture alone, as the pad's hops are (pad_screens.h).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/snapshot.h"

namespace host {

// The key word for one notch of the wheel with the pointer at (x, y); up: away from the user.
std::optional<uint16_t> wheel_key(const pc::Snapshot& picture, int x, int y, bool up);

}  // namespace host
