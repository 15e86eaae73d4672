// WAV files: PCM in (8 or 16 bits, mono or stereo, turned into 8-bit unsigned mono), and
// 8-bit unsigned mono out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cdtools {

struct Clip {
  uint32_t rate = 11025;
  std::vector<uint8_t> samples;  // unsigned 8-bit, mono
};

Clip parse_wav(const std::string& bytes, const std::string& name);
std::string make_wav(const Clip& clip);

}  // namespace cdtools
