// --audio-out: every playback written as DIR/0001.wav, 0002.wav, ...: mono, 8-bit unsigned, at
// the rate the timer gave, holding exactly the bytes the output device received, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc::audio {

class Capture {
 public:
  // dir empty: nothing is written.
  void reset(const std::string& dir);
  void begin();
  void add(uint8_t byte, uint32_t rate);
  // Writes the playback begun, if any; rate is used when no byte came.
  void end(uint32_t rate);
  bool open() const { return open_; }

 private:
  std::string dir_;
  std::vector<uint8_t> bytes_;
  uint32_t rate_ = 0;
  int number_ = 0;
  bool open_ = false;
};

}  // namespace pc::audio
