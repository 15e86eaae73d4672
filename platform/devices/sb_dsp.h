// The Sound Blaster's DSP at base 220h: reset (base+6), read data (base+Ah), write command or
// data / write-buffer status (base+Ch), read-buffer status (base+Eh).
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t kSbBase = 0x220;

enum SbPort : uint16_t {
  kSbReset = kSbBase + 0x6,
  kSbReadData = kSbBase + 0xA,
  kSbWrite = kSbBase + 0xC,
  kSbReadStatus = kSbBase + 0xE,
};

enum SbCommand : uint8_t {
  kSbDirectOutput = 0x10,  // the next byte written is one 8-bit sample
  kSbSpeakerOn = 0xD1,
  kSbSpeakerOff = 0xD3,
};

constexpr uint8_t kSbReady = 0xAA;  // what the DSP answers after a reset

// present = false: nothing answers at 220h (--sound-card none).
void sb_install(bool present);

// Where direct-output samples go (the sound output); nullptr discards them.
using SampleSink = void (*)(uint8_t sample);
void sb_set_sample_sink(SampleSink sink);

}  // namespace pc
