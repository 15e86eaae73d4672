#include "platform/mouse.h"

#include <algorithm>
#include <cstring>

#include "platform/bios_data.h"
#include "platform/interrupts.h"
#include "platform/machine.h"

namespace pc {
namespace {

// INT 33h functions (AX).
enum MouseFunction : uint16_t {
  kMouseReset = 0x00,
  kMouseShow = 0x01,
  kMouseHide = 0x02,
  kMouseGetState = 0x03,
  kMouseSetPosition = 0x04,
  kMouseSetXRange = 0x07,
  kMouseSetYRange = 0x08,
  kMouseSetGraphicsCursor = 0x09,
  kMouseSetMickeys = 0x0F,
};

struct Driver {
  int x = 320, y = 240;       // the driver's position, within its range
  int min_x = 0, max_x = 639, min_y = 0, max_y = 479;
  int show_count = -1;        // the pointer shows only at 0
  uint16_t masks[32]{};       // screen mask, cursor mask of the graphics cursor
  bool custom_cursor = false;
  int mickey_x = 8, mickey_y = 16;
};
Driver g_driver;
bool g_present = true;
int g_host_x = 320, g_host_y = 240;
uint8_t g_buttons = 0;

void clamp_position() {
  g_driver.x = std::clamp(g_driver.x, g_driver.min_x, g_driver.max_x);
  g_driver.y = std::clamp(g_driver.y, g_driver.min_y, g_driver.max_y);
}

void service(REGS& r, SREGS& s) {
  switch (r.x.ax) {
    case kMouseReset:
      g_driver = Driver{};
      g_driver.x = std::clamp(g_host_x, 0, 639);
      g_driver.y = std::clamp(g_host_y, 0, 479);
      r.x.ax = 0xFFFF;  // installed
      r.x.bx = 2;       // two buttons
      break;
    case kMouseShow:
      if (g_driver.show_count < 0) ++g_driver.show_count;
      break;
    case kMouseHide:
      --g_driver.show_count;
      break;
    case kMouseGetState:
      // Polling the mouse is an input poll: time passes, so a held click is released in time
      // even while a key waits unread.
      machine_input_poll();
      r.x.bx = g_buttons;
      r.x.cx = static_cast<uint16_t>(g_driver.x);
      r.x.dx = static_cast<uint16_t>(g_driver.y);
      break;
    case kMouseSetPosition:
      g_driver.x = static_cast<int16_t>(r.x.cx);
      g_driver.y = static_cast<int16_t>(r.x.dx);
      clamp_position();
      break;
    case kMouseSetXRange:
      g_driver.min_x = std::min<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      g_driver.max_x = std::max<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      clamp_position();
      break;
    case kMouseSetYRange:
      g_driver.min_y = std::min<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      g_driver.max_y = std::max<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      clamp_position();
      break;
    case kMouseSetGraphicsCursor:
      if (auto* m = static_cast<const uint8_t*>(far_to_host(make_farptr(s.es, r.x.dx)))) {
        for (int i = 0; i < 32; ++i) g_driver.masks[i] = static_cast<uint16_t>(m[2 * i] | (m[2 * i + 1] << 8));
        g_driver.custom_cursor = true;
      }
      break;
    case kMouseSetMickeys:
      g_driver.mickey_x = r.x.cx;
      g_driver.mickey_y = r.x.dx;
      break;
    default:
      break;
  }
}

}  // namespace

void mouse_install(bool present) {
  g_present = present;
  g_driver = Driver{};
  g_buttons = 0;
  if (present) interrupts_register(0x33, service);
  else interrupts_unregister(0x33);
}

// The host pointer is absolute: the driver's position follows it, within the range set.
void mouse_host_move(int x, int y) {
  g_host_x = x;
  g_host_y = y;
  g_driver.x = x;
  g_driver.y = y;
  clamp_position();
}

void mouse_host_buttons(uint8_t buttons) { g_buttons = buttons & 3; }
uint8_t mouse_host_buttons_held() { return g_buttons; }

}  // namespace pc
