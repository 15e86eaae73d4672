// The PC speaker: port 61h's bit 0 (timer channel 2's gate) and bit 1 (the speaker's data
// line), behind it the output of timer channel 2. As a square wave (mode 3) it sounds a tone,
// as sound() and nosound() make it; as a one-shot (mode 0) restarted once a sample, the part of
// each sample period it spends low follows the sample.
#pragma once

#include <cstdint>

namespace pc {

enum SpeakerPort : uint16_t { kSpeakerControl = 0x61 };
enum SpeakerBits : uint8_t { kSpeakerGate = 0x01, kSpeakerData = 0x02 };

void speaker_install();

// Both bits set: channel 2's output reaches the speaker.
bool speaker_on();

// The speaker's cone over one timer tick of tick_clocks input clocks, -1 ... 1, when channel 2
// is a one-shot: new_shot is true when the one-shot was started in that tick, low for its
// count, then high. 0 while the speaker is off.
float speaker_one_shot_level(bool new_shot, uint32_t count, uint32_t tick_clocks);

// The tone of channel 2 as a square wave, in Hz, or 0 when none sounds.
double speaker_tone_hz();

}  // namespace pc
