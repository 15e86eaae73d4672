// The timer's channels and control port: counts loaded low byte, high byte or both as the
// control word says, channel 0 setting the interrupt's rate and channel 2 the speaker's.
#include "platform/devices/pit.h"

#include "platform/bios/ports.h"

namespace pc {
namespace {

// How a channel takes its count: the low byte, the high byte, or both, low first.
enum Access : uint8_t { kLatch = 0, kLow = 1, kHigh = 2, kLowHigh = 3 };

struct Channel {
  Access access = kLowHigh;
  int mode = 3;
  uint16_t count = 0;  // as loaded; 0 stands for 65536
  bool high_next = false;
  uint8_t low = 0;
  uint64_t loads = 0;
};

Channel g_ch[3];

uint32_t full(uint16_t count) { return count == 0 ? 65536u : count; }

void load(Channel& c, uint16_t count) {
  c.count = count;
  ++c.loads;
}

void write_counter(int n, uint8_t v) {
  Channel& c = g_ch[n];
  switch (c.access) {
    case kLow: load(c, v); break;
    case kHigh: load(c, static_cast<uint16_t>(v << 8)); break;
    case kLowHigh:
    case kLatch:
      if (!c.high_next) {
        c.low = v;
        c.high_next = true;
      } else {
        c.high_next = false;
        load(c, static_cast<uint16_t>(c.low | (v << 8)));
      }
      break;
  }
}

// Control word: channel (bits 7-6), access (5-4; 0 latches the count), mode (3-1), BCD (0).
void write_control(uint8_t v) {
  int n = v >> 6;
  if (n == 3) return;  // read-back, not used
  Access access = static_cast<Access>((v >> 4) & 3);
  if (access == kLatch) return;
  Channel& c = g_ch[n];
  c.access = access;
  c.mode = (v >> 1) & 7;
  if (c.mode > 5) c.mode -= 4;  // modes 6 and 7 are 2 and 3
  c.high_next = false;
}

// Reading a counter gives the low byte of the count loaded: nothing the system reads back
// depends on the counting itself.
uint8_t read(uint16_t port) {
  if (port == kPitControl) return 0xFF;
  return static_cast<uint8_t>(g_ch[port - kPitCounter0].count);
}

void write(uint16_t port, uint8_t v) {
  if (port == kPitControl)
    write_control(v);
  else
    write_counter(port - kPitCounter0, v);
}

}  // namespace

void pit_install() {
  for (Channel& c : g_ch) c = Channel{};
  ports_register(kPitCounter0, kPitControl, read, write);
}

uint32_t pit_divisor0() { return full(g_ch[0].count); }
double pit_rate0() { return static_cast<double>(kPitHz) / pit_divisor0(); }

PitChannel2 pit_channel2() { return {g_ch[2].mode, full(g_ch[2].count), g_ch[2].loads}; }

}  // namespace pc
