// The keyboard controller's data port (60h): the scan code of the last key pressed, or its break
// code (scan code + 80h) once released. Keys themselves reach the program through the BIOS
// keyboard buffer (bios/bios_data.h).
#pragma once

#include <cstdint>

namespace pc {

enum KeyboardPort : uint16_t { kKeyboardData = 0x60 };

// Puts the controller on its port, with no key seen yet.
void keyboard_install();

// Notifications from the host (through host/door.h only).
void keyboard_host_key(uint8_t scan, bool down);

}  // namespace pc
