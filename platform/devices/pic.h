// The interrupt controller (8259) at ports 20h-21h, as the timer's interrupt needs it: the
// mask register and the end of interrupt. Until the routine on vector 8 sends the end of
// interrupt (20h to port 20h), no further timer interrupt is delivered, as on the PC.
#pragma once

#include <cstdint>

namespace pc {

enum PicPort : uint16_t { kPicCommand = 0x20, kPicMask = 0x21 };
constexpr uint8_t kPicEndOfInterrupt = 0x20;

void pic_install();

// A timer tick: true when the interrupt is delivered (line 0 unmasked and not in service); it
// is then in service until the end of interrupt.
bool pic_timer_tick();

}  // namespace pc
