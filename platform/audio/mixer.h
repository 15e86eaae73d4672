// The sound output: the PC's sound devices (the Sound Blaster's direct output, the speaker,
// the DAC on the parallel port) turned into one signal for the host, and the clock that runs
// the timer's routine. The program's time runs the ticks as it passes (its polls and reads),
// a little ahead of the host, which pulls the output; a pull that finds ticks the program has
// not run (it fell behind) runs them itself, so a window's audio callback and the headless
// virtual clock drive one path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc::audio {

// Powers the output on (at boot): the devices' outputs connected, capture to capture_dir
// (--audio-out; empty: none); host_rate, the rate the host will pull at where it is known
// already (0: its first pull tells it), so that a sound begun before that runs on the program's
// time too.
void mixer_reset(const std::string& capture_dir, int host_rate = 0);

// n output samples at rate Hz, mono, -1 ... 1. While a routine of the program is on the timer
// vector, the ticks of channel 0's rate that fall in them and have not run yet run it first.
// out null: a host without a card takes the samples' time alone, and none is made.
void pull(float* out, size_t n, int rate);

// The program's own time while a sound plays, in the timer's input clocks (1193180 a second):
// the ticks that fall in it run here, on the program's thread, so that a loop waiting on the
// routine sees each tick's work before the next one comes, as on the PC. They run ahead of the
// host's pulls by the most the host takes at once and a few ms more; beyond that the host must
// take some output first: wait_us says how much, in microseconds of output, and the caller lets
// that much of the host's time pass (or less: the host's card takes a buffer at a time) and
// calls again with 0 clocks. on_clock is false while no sound plays or the ticks cannot run
// here (no pull yet told the host's rate; inside the program's disable()): then the host's
// pulls run them.
struct Ahead {
  bool on_clock;
  uint64_t wait_us;
};
Ahead pass_program_time(uint64_t clocks);

// What an input poll takes of the program's time while a sound plays: half the timer's period,
// so that a waiting loop that polls twice a round (the mouse and the keyboard) looks at its flag
// between any two ticks.
uint32_t poll_clocks();

// The machine stops: a playback still going is written out.
void mixer_finish();

// Playbacks begun so far (each --audio-out file is one).
int playbacks();

}  // namespace pc::audio
