// The DSP's ports on the port table: the reset (a 1, then a 0) that makes it answer AAh, status
// that is always ready, and the direct output command whose data byte goes to the sound output.
#include "platform/devices/sb_dsp.h"

#include "platform/bios/ports.h"

namespace pc {
namespace {

bool g_reset_high = false;
bool g_answer_ready = false;   // AAh waits in the read-data port after a reset
bool g_expect_sample = false;  // the last command was direct output
SampleSink g_sink = nullptr;

uint8_t read(uint16_t port) {
  switch (port) {
    case kSbReadData:
      if (g_answer_ready) {
        g_answer_ready = false;
        return kSbReady;
      }
      return 0xFF;
    case kSbWrite: return 0x7F;  // bit 7 clear: ready for a command or data byte
    case kSbReadStatus: return g_answer_ready ? 0xFF : 0x7F;
    default: return 0xFF;
  }
}

void write(uint16_t port, uint8_t value) {
  if (port == kSbReset) {
    // A reset is a 1 followed by a 0.
    if (value & 1) {
      g_reset_high = true;
    } else if (g_reset_high) {
      g_reset_high = false;
      g_answer_ready = true;
      g_expect_sample = false;
    }
    return;
  }
  if (port != kSbWrite) return;
  if (g_expect_sample) {
    g_expect_sample = false;
    if (g_sink) g_sink(value);
    return;
  }
  if (value == kSbDirectOutput) g_expect_sample = true;
}

}  // namespace

void sb_install(bool present) {
  g_reset_high = g_answer_ready = g_expect_sample = false;
  if (present)
    ports_register(kSbBase, kSbBase + 0xF, read, write);
  else
    ports_unregister(kSbBase, kSbBase + 0xF);
}

void sb_set_sample_sink(SampleSink sink) { g_sink = sink; }

}  // namespace pc
