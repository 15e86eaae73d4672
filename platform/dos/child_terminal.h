// The terminal a host child program writes to: its output interpreted (escape sequences, the
// cursor, colours) by libvterm on an 80 x 25 screen, drawn on the PC's text screen, and the
// PC's key words turned into the bytes a terminal sends for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pc {

class ChildTerminal {
 public:
  ChildTerminal();  // the text screen's characters and cursor as they are
  ~ChildTerminal();
  ChildTerminal(const ChildTerminal&) = delete;
  ChildTerminal& operator=(const ChildTerminal&) = delete;

  // What the child wrote (UTF-8); the text screen shows the result at once.
  void output(const char* bytes, size_t n);
  // The bytes a terminal sends for a BIOS key word (scan code high, character low; characters
  // in code page 850); "" for a key a terminal has no code for.
  std::string key(uint16_t key_word);

  struct State;  // libvterm's side, kept out of this header

 private:
  std::unique_ptr<State> s_;
};

// A terminal colour (0..255 indexed, or RGB) as the nearest of the text mode's 16.
uint8_t text_colour_of_rgb(uint8_t r, uint8_t g, uint8_t b);
// ANSI colour order (red = 1, blue = 4) to the text mode's (blue = 1, red = 4), 0..15.
constexpr uint8_t text_colour_of_ansi(uint8_t i) {
  return static_cast<uint8_t>((i & 8) | ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2));
}

}  // namespace pc
