// The programmable interval timer (8253/8254) at ports 40h-43h: channel 0 gives the timer
// interrupt (vector 8) its rate, channel 2 drives the speaker. Channel 1 (memory refresh) is
// not wired to anything the system uses.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t kPitHz = 1193180;  // the timer's input clock, ticks per second

enum PitPort : uint16_t {
  kPitCounter0 = 0x40,
  kPitCounter2 = 0x42,
  kPitControl = 0x43,
};

// Puts the timer on its ports with the BIOS's settings: channel 0 at divisor 65536 (18.2 Hz).
void pit_install();

// Channel 0's divisor (1 ... 65536; a count of 0 is 65536) and the rate of its interrupts.
uint32_t pit_divisor0();
double pit_rate0();

// Channel 2 as the speaker sees it: its mode (0 one-shot, 3 square wave, ...), the count last
// loaded (0 is 65536), and how many loads there have been (each load restarts a one-shot).
struct PitChannel2 {
  int mode = 3;
  uint32_t count = 65536;
  uint64_t loads = 0;
};
PitChannel2 pit_channel2();

}  // namespace pc
