// A speech synthesiser on COM1, as a blind user's DOS PC has one: it speaks each line of
// text the program sends (code page 850, ended by CR) and falls silent on CAN, which also
// empties what it holds. Its voice is a host command (--speak-cmd, espeak-ng by default), run
// once per line; without --speak nothing is on the line.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Control bytes on the line; other bytes below 20h are ignored.
enum SynthControl : uint8_t {
  kSynthSpeak = 0x0D,  // CR: speak the line held so far, after what is being spoken
  kSynthFlush = 0x18,  // CAN: stop speaking, drop what is held and what waits
};

// The longest line the synthesiser holds; the bytes past it until CR are dropped.
constexpr size_t kSynthLineMax = 4096;

// command: "" no synthesiser on the line; else the speech command, split into words at
// blanks (no shell). A command that is not on the host's PATH is named on standard error and
// the line stays empty. lockstep: see voice.h (headless runs).
void synth_install(const std::string& command, bool lockstep);
// Stops what is being spoken and says text (code page 850), as the program's CAN, text and CR
// would; nothing when no synthesiser is on the line. The door's naming of what is under the
// pointer.
void synth_say(const std::string& text);
// Ends what is being spoken and the voice's thread.
void synth_shutdown();

}  // namespace pc
