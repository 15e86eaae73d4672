// The INT 33h mouse driver and the host's pointer feeding it.
#pragma once

#include <cstdint>

#include "platform/devices/vga/snapshot.h"

namespace pc {

enum MouseButton : uint8_t { kMouseLeft = 1, kMouseRight = 2 };

// Installs the driver on INT 33h (or none, with --no-mouse).
void mouse_install(bool present);

// Notifications from the host (through host/door.h only): the host's pointer, in 640 x 480
// screen coordinates, and its buttons (MouseButton bits).
void mouse_host_move(int x, int y);
void mouse_host_buttons(uint8_t buttons);
uint8_t mouse_host_buttons_held();
// Where the pointer stands: the driver's position, which the host's moves set within the
// driver's range, as the program sees it and the display shows it.
void mouse_host_position(int& x, int& y);

// True while the driver shows its own pointer (the show/hide counter of functions 1 and 2 at 0).
bool mouse_cursor_visible();
// Draws the driver's pointer over a picture of the display while it is shown: the graphics
// cursor of function 9 when one was set, else the driver's own arrow. What the display shows and
// what screenshots hold both go through it, after vga_snapshot (see door::picture).
void mouse_overlay(Snapshot& snap);

}  // namespace pc
