// Parsing a WAV file's chunks into 8-bit unsigned mono samples at its rate, and making one from
// such a clip.
#include "tools/wav.h"

#include "tools/atomic_file.h"

namespace cdtools {
namespace {

// Walks a WAV file's chunks until the sound data, remembering the format chunk on the way, and
// converts the frames to 8-bit unsigned mono. The writer does the reverse for a clip already in
// that form, with a fixed 44-byte header. Both directions handle integers byte by byte, low byte
// first, so the host's byte order does not matter.
uint32_t le(const std::string& s, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

void put_le(std::string& s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

Clip parse_wav(const std::string& s, const std::string& name) {
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
    throw Error(name + ": not a WAV file");
  uint32_t format = 0, channels = 0, bits = 0;
  Clip clip;
  bool have_fmt = false;
  for (size_t at = 12; at + 8 <= s.size();) {
    std::string id = s.substr(at, 4);
    uint32_t size = le(s, at + 4, 4);
    size_t body = at + 8;
    // Cannot wrap below zero: the loop condition guarantees that body is within the file.
    if (size > s.size() - body)
      size = static_cast<uint32_t>(s.size() - body);  // cut short: take what is there
    if (id == "fmt " && size >= 16) {
      format = le(s, body, 2);
      channels = le(s, body + 2, 2);
      clip.rate = le(s, body + 4, 4);
      bits = le(s, body + 14, 2);
      have_fmt = true;
    } else if (id == "data") {
      // The samples cannot be interpreted without the format, so its chunk has to come first.
      if (!have_fmt) throw Error(name + ": data before its format");
      if (format != 1 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2))
        throw Error(name + ": only PCM of 8 or 16 bits, mono or stereo, is taken (this is format " +
                    std::to_string(format) + ", " + std::to_string(bits) + " bits, " +
                    std::to_string(channels) + " channels)");
      size_t frame = channels * bits / 8;
      // A partial frame at the end is dropped.
      for (size_t i = 0; i + frame <= size; i += frame) {
        int sum = 0;
        for (uint32_t c = 0; c < channels; ++c) {
          if (bits == 8) {
            sum += static_cast<uint8_t>(s[body + i + c]) - 128;
          } else {
            // Scaled to -128..127, the range the 8-bit branch gives, so both share the averaging
            // below.
            sum += static_cast<int16_t>(le(s, body + i + 2 * c, 2)) / 256;
          }
        }
        // Stereo 100 and 200 become -28 and 72, average 22, and are stored as 150.
        int v = sum / static_cast<int>(channels) + 128;
        clip.samples.push_back(static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v));
      }
      return clip;
    }
    // Chunks are padded to an even length; the pad byte is not in their size.
    at = body + size + (size & 1);
  }
  throw Error(name + ": no sound data");
}

std::string make_wav(const Clip& clip) {
  std::string s = "RIFF";
  // 36 is "WAVE" (4), the whole fmt chunk (24) and the data chunk's header (8).
  put_le(s, static_cast<uint32_t>(36 + clip.samples.size()), 4);
  s += "WAVEfmt ";
  put_le(s, 16, 4);
  put_le(s, 1, 2);  // PCM
  put_le(s, 1, 2);  // mono
  put_le(s, clip.rate, 4);
  put_le(s, clip.rate, 4);  // bytes a second
  put_le(s, 1, 2);          // bytes a sample
  put_le(s, 8, 2);          // bits
  s += "data";
  put_le(s, static_cast<uint32_t>(clip.samples.size()), 4);
  s.append(clip.samples.begin(), clip.samples.end());
  return s;
}

}  // namespace cdtools
