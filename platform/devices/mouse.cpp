// The mouse driver's INT 33h functions (reset, show and hide, state, position, ranges, cursor,
// speed), the host's pointer moving it, and its cursor drawn over the picture the host gets.
#include "platform/devices/mouse.h"

#include <algorithm>
#include <cstring>

#include "platform/bios/bios_data.h"
#include "platform/bios/interrupts.h"
#include "platform/clock/clock.h"
#include "platform/devices/vga/vga.h"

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
  int x = 320, y = 240;  // the driver's position, within its range
  int min_x = 0, max_x = 639, min_y = 0, max_y = 479;
  int show_count = -1;   // the pointer shows only at 0
  uint16_t masks[32]{};  // screen mask, cursor mask of the graphics cursor
  bool custom_cursor = false;
  int hot_x = 0, hot_y = 0;  // the pixel of the cursor that stands at the position
  int mickey_x = 8, mickey_y = 16;
};
Driver g_driver;
bool g_present = true;
int g_host_x = 320, g_host_y = 240;
uint8_t g_buttons = 0;

// The driver's own cursor, used until a program sets one (function 9): one row of 16 pixels per
// text, leftmost first; '#' white, 'o' black, '.' the screen left as it is. Hot spot (0, 0).
constexpr const char* kDefaultCursor[16] = {
    "o...............", "oo..............", "o#o.............", "o##o............",
    "o###o...........", "o####o..........", "o#####o.........", "o######o........",
    "o#######o.......", "o####oooo.......", "o##o##o.........", "o#o.o##o........",
    "oo..o##o........", "o....o##o.......", ".....o##o.......", "......oo........",
};

constexpr uint16_t row_mask(const char* row, char on) {
  uint16_t m = 0;
  for (int c = 0; c < 16; ++c)
    if (row[c] == on) m = static_cast<uint16_t>(m | (0x8000u >> c));
  return m;
}

void load_default_cursor(Driver& d) {
  for (int r = 0; r < 16; ++r) {
    d.masks[r] = row_mask(kDefaultCursor[r], '.');
    d.masks[16 + r] = row_mask(kDefaultCursor[r], '#');
  }
  d.hot_x = d.hot_y = 0;
  d.custom_cursor = false;
}

bool visible() { return g_present && g_driver.show_count == 0; }

// The picture changed for the display when the shown pointer appears, goes or moves.
void set_show_count(int count) {
  const bool was = visible();
  g_driver.show_count = count;
  if (was != visible()) vga_touch();
}

void clamp_position() {
  g_driver.x = std::clamp(g_driver.x, g_driver.min_x, g_driver.max_x);
  g_driver.y = std::clamp(g_driver.y, g_driver.min_y, g_driver.max_y);
}

void service(REGS& r, SREGS& s) {
  switch (r.x.ax) {
    case kMouseReset:
      set_show_count(-1);
      g_driver = Driver{};
      load_default_cursor(g_driver);
      g_driver.x = std::clamp(g_host_x, 0, 639);
      g_driver.y = std::clamp(g_host_y, 0, 479);
      r.x.ax = 0xFFFF;  // installed
      r.x.bx = 2;       // two buttons
      break;
    case kMouseShow:
      if (g_driver.show_count < 0) set_show_count(g_driver.show_count + 1);
      break;
    case kMouseHide: set_show_count(g_driver.show_count - 1); break;
    case kMouseGetState:
      // Polling the mouse is an input poll: time passes, so a held click is released in time
      // even while a key waits unread.
      machine_input_poll(Poll::Mouse);
      r.x.bx = g_buttons;
      r.x.cx = static_cast<uint16_t>(g_driver.x);
      r.x.dx = static_cast<uint16_t>(g_driver.y);
      break;
    case kMouseSetPosition:
      g_driver.x = static_cast<int16_t>(r.x.cx);
      g_driver.y = static_cast<int16_t>(r.x.dx);
      clamp_position();
      if (visible()) vga_touch();
      break;
    case kMouseSetXRange:
      g_driver.min_x =
          std::min<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      g_driver.max_x =
          std::max<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      clamp_position();
      break;
    case kMouseSetYRange:
      g_driver.min_y =
          std::min<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      g_driver.max_y =
          std::max<int16_t>(static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx));
      clamp_position();
      break;
    case kMouseSetGraphicsCursor:
      if (auto* m = static_cast<const uint8_t*>(far_to_host(make_farptr(s.es, r.x.dx)))) {
        for (int i = 0; i < 32; ++i)
          g_driver.masks[i] = static_cast<uint16_t>(m[2 * i] | (m[2 * i + 1] << 8));
        g_driver.custom_cursor = true;
        g_driver.hot_x = static_cast<int16_t>(r.x.bx);
        g_driver.hot_y = static_cast<int16_t>(r.x.cx);
        if (visible()) vga_touch();
      }
      break;
    case kMouseSetMickeys:
      g_driver.mickey_x = r.x.cx;
      g_driver.mickey_y = r.x.dx;
      break;
    default: break;
  }
}

}  // namespace

void mouse_install(bool present) {
  g_present = present;
  g_driver = Driver{};
  load_default_cursor(g_driver);
  g_buttons = 0;
  if (present)
    interrupts_register(0x33, service);
  else
    interrupts_unregister(0x33);
}

// The host pointer is absolute: the driver's position follows it, within the range set.
void mouse_host_move(int x, int y) {
  g_host_x = x;
  g_host_y = y;
  g_driver.x = x;
  g_driver.y = y;
  clamp_position();
  if (visible()) vga_touch();
}

void mouse_host_buttons(uint8_t buttons) { g_buttons = buttons & 3; }
uint8_t mouse_host_buttons_held() { return g_buttons; }
void mouse_host_position(int& x, int& y) {
  x = g_driver.x;
  y = g_driver.y;
}

bool mouse_cursor_visible() { return visible(); }

// Each pixel under the cursor becomes (pixel AND screen mask) XOR cursor mask, a mask bit
// standing for all bits of the pixel. In mode 12h the picture holds DAC registers: the pixel
// value is found back, changed, and shown through its register again. Text mode shows no
// pointer: the system never shows the driver's pointer there.
void mouse_overlay(Snapshot& snap) {
  if (!visible()) return;
  const int mode = vga_mode();
  if (mode != kModeSvga640x480x256 && mode != kModeVga640x480x16) return;
  const bool planar = mode == kModeVga640x480x16;
  int value_of[256];
  for (int& v : value_of) v = 0;
  if (planar)
    for (int v = 15; v >= 0; --v) value_of[vga_attribute_register(v) & 0xFF] = v;
  const uint8_t all = planar ? 0x0F : 0xFF;
  const int left = g_driver.x - g_driver.hot_x;
  const int top = g_driver.y - g_driver.hot_y;
  for (int r = 0; r < 16; ++r) {
    const int y = top + r;
    if (y < 0 || y >= snap.height) continue;
    for (int c = 0; c < 16; ++c) {
      const int x = left + c;
      if (x < 0 || x >= snap.width) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> c);
      uint8_t& px = snap.index[static_cast<size_t>(y) * snap.width + x];
      uint8_t v = planar ? static_cast<uint8_t>(value_of[px]) : px;
      if (!(g_driver.masks[r] & bit)) v = 0;
      if (g_driver.masks[16 + r] & bit) v = static_cast<uint8_t>(v ^ all);
      px = planar ? static_cast<uint8_t>(vga_attribute_register(v)) : v;
    }
  }
}

}  // namespace pc
