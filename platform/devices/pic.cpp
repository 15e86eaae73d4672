// The 8259's two ports: the mask written at 21h, the end of interrupt at 20h, and whether the
// next timer tick may be delivered.
#include "platform/devices/pic.h"

#include "platform/bios/ports.h"

namespace pc {
namespace {

uint8_t g_mask = 0;
uint8_t g_in_service = 0;

uint8_t read(uint16_t port) { return port == kPicMask ? g_mask : g_in_service; }

void write(uint16_t port, uint8_t v) {
  if (port == kPicMask) {
    g_mask = v;
  } else if (v == kPicEndOfInterrupt) {
    g_in_service = 0;  // non-specific: only the timer is ever in service here
  }
}

}  // namespace

void pic_install() {
  g_mask = 0;
  g_in_service = 0;
  ports_register(kPicCommand, kPicMask, read, write);
}

bool pic_timer_tick() {
  if ((g_mask & 1) || (g_in_service & 1)) return false;
  g_in_service |= 1;
  return true;
}

}  // namespace pc
