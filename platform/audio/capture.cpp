// How --audio-out keeps a playback: its bytes gathered from the first, at that byte's rate, and
// written at its end as the next numbered WAV file behind their header.
#include "platform/audio/capture.h"

#include <cstdio>

namespace pc::audio {
namespace {

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

std::string wav_header(uint32_t rate, uint32_t n) {
  std::string h = "RIFF";
  put32(h, 36 + n);
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, 1);  // PCM
  put16(h, 1);  // mono
  put32(h, rate);
  put32(h, rate);  // bytes per second
  put16(h, 1);     // block align
  put16(h, 8);     // bits per sample
  h += "data";
  put32(h, n);
  return h;
}

}  // namespace

void Capture::reset(const std::string& dir) {
  dir_ = dir;
  bytes_.clear();
  rate_ = 0;
  number_ = 0;
  open_ = false;
}

void Capture::begin() {
  if (dir_.empty()) return;
  bytes_.clear();
  rate_ = 0;
  open_ = true;
}

void Capture::add(uint8_t byte, uint32_t rate) {
  if (!open_) return;
  if (bytes_.empty()) rate_ = rate;
  bytes_.push_back(byte);
}

void Capture::end(uint32_t rate) {
  if (!open_) return;
  open_ = false;
  if (rate_ == 0) rate_ = rate;
  char name[16];
  std::snprintf(name, sizeof name, "/%04d.wav", ++number_);
  std::string path = dir_ + name;
  std::string header = wav_header(rate_, static_cast<uint32_t>(bytes_.size()));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A playback stopped before its first tick has no bytes: only the header is written (an
  // empty vector's data() may be null, which fwrite must not be given).
  bool ok = f && std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
            (bytes_.empty() || std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size());
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "zumbel: --audio-out: cannot write %s\n", path.c_str());
  bytes_.clear();
}

}  // namespace pc::audio
