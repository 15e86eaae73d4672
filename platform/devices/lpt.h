// The first parallel port (LPT1) at 378h: its data register, where a home-made 8-bit DAC on
// the data lines turns each byte written into a level. The BIOS data area names the port.
#pragma once

#include <cstdint>

namespace pc {

enum LptPort : uint16_t { kLpt1Data = 0x378, kLpt1Status = 0x379, kLpt1Control = 0x37A };

void lpt_install();

// Where the bytes written to the data register go (the sound output); nullptr: nowhere.
using LptSink = void (*)(uint8_t value);
void lpt_set_sink(LptSink sink);

}  // namespace pc
