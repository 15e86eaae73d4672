// Port 61h kept for the speaker, the level a one-shot sample gives and the pitch of a square
// wave read from channel 2, and the run-time library's sound() and nosound() over them.
#include "platform/devices/speaker.h"

#include <algorithm>

#include "platform/bios/dos.h"
#include "platform/bios/ports.h"
#include "platform/devices/pit.h"

namespace pc {
namespace {

uint8_t g_port61 = 0;

uint8_t read(uint16_t) { return g_port61; }
void write(uint16_t, uint8_t v) { g_port61 = v; }

}  // namespace

void speaker_install() {
  g_port61 = 0;
  ports_register(kSpeakerControl, kSpeakerControl, read, write);
}

bool speaker_on() {
  return (g_port61 & (kSpeakerGate | kSpeakerData)) == (kSpeakerGate | kSpeakerData);
}

float speaker_one_shot_level(bool new_shot, uint32_t count, uint32_t tick_clocks) {
  if (!speaker_on()) return 0.0f;
  if (!new_shot || tick_clocks == 0) return 1.0f;
  const double low = std::min<double>(count, tick_clocks) / tick_clocks;
  return static_cast<float>(1.0 - 2.0 * low);
}

double speaker_tone_hz() {
  PitChannel2 c = pit_channel2();
  if (!speaker_on() || c.mode != 3) return 0.0;
  return static_cast<double>(kPitHz) / c.count;
}

}  // namespace pc

// The run-time library's tone: channel 2 as a square wave at hz, through the speaker.
void sound(unsigned hz) {
  if (hz == 0) return;
  uint32_t count = std::clamp<uint32_t>(pc::kPitHz / hz, 1, 65535);
  disable();
  outportb(pc::kPitControl, 0xB6);  // channel 2, low then high byte, mode 3
  outportb(pc::kPitCounter2, static_cast<uint8_t>(count));
  outportb(pc::kPitCounter2, static_cast<uint8_t>(count >> 8));
  outportb(pc::kSpeakerControl, inportb(pc::kSpeakerControl) | 3);
  enable();
}

void nosound() {
  disable();
  outportb(pc::kSpeakerControl, inportb(pc::kSpeakerControl) & ~3);
  enable();
}
