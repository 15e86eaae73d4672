// LPT1's data, status and control registers on the port table, its base in the BIOS data
// area; each byte written to the data register goes on to the sink (the DAC's level).
#include "platform/devices/lpt.h"

#include "platform/bios/bios_data.h"
#include "platform/bios/ports.h"

namespace pc {
namespace {

uint8_t g_data = 0;
uint8_t g_control = 0x0C;
LptSink g_sink = nullptr;

// Status: not busy, selected, no error; nothing answers acknowledge.
uint8_t read(uint16_t port) {
  switch (port) {
    case kLpt1Data: return g_data;
    case kLpt1Status: return 0xDF;
    default: return g_control;
  }
}

void write(uint16_t port, uint8_t v) {
  if (port == kLpt1Data) {
    g_data = v;
    if (g_sink) g_sink(v);
  } else if (port == kLpt1Control) {
    g_control = v;
  }
}

}  // namespace

void lpt_install() {
  g_data = 0;
  g_control = 0x0C;
  ports_register(kLpt1Data, kLpt1Control, read, write);
  bios_data()[kLpt1Base] = static_cast<uint8_t>(kLpt1Data);
  bios_data()[kLpt1Base + 1] = static_cast<uint8_t>(kLpt1Data >> 8);
}

void lpt_set_sink(LptSink sink) { g_sink = sink; }

}  // namespace pc
