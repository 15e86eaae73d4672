// Port 60h installed, and fed by the host: each key pressed or released leaves its scan code or
// break code there.
#include "platform/devices/keyboard.h"

#include "platform/bios/ports.h"

namespace pc {
namespace {

uint8_t g_last_code = 0;

}  // namespace

void keyboard_install() {
  g_last_code = 0;
  ports_register(
      kKeyboardData, kKeyboardData, [](uint16_t) { return g_last_code; }, nullptr);
}

void keyboard_host_key(uint8_t scan, bool down) {
  if (scan == 0) return;  // a character without a key of its own (typed text): nothing to latch
  g_last_code = down ? scan : static_cast<uint8_t>(scan | 0x80);
}

}  // namespace pc
