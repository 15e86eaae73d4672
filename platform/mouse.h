// The INT 33h mouse driver and the host's pointer feeding it.
#pragma once

#include <cstdint>

namespace pc {

enum MouseButton : uint8_t { kMouseLeft = 1, kMouseRight = 2 };

// Installs the driver on INT 33h (or none, with --no-mouse).
void mouse_install(bool present);

// The host's pointer, in 640 x 480 screen coordinates, and its buttons (MouseButton bits).
void mouse_host_move(int x, int y);
void mouse_host_buttons(uint8_t buttons);
uint8_t mouse_host_buttons_held();

}  // namespace pc
