// The sound output: the PC's sound devices (the Sound Blaster's direct output, the speaker,
// the DAC on the parallel port) turned into one signal for the host, and the clock that runs
// the timer's routine. The host pulls; each pull runs the timer ticks that fall in the samples
// it asks for, so a window's audio callback and the headless virtual clock drive one path.
#pragma once

#include <cstddef>
#include <string>

namespace pc::audio {

// Powers the output on (at boot): the devices' outputs connected, capture to capture_dir
// (--audio-out; empty: none).
void mixer_reset(const std::string& capture_dir);

// n output samples at rate Hz, mono, -1 ... 1. While a routine of the program is on the timer
// vector, the ticks of channel 0's rate that fall in them run it first.
void pull(float* out, size_t n, int rate);

// The machine stops: a playback still going is written out.
void mixer_finish();

// Playbacks begun so far (each --audio-out file is one).
int playbacks();

}  // namespace pc::audio
