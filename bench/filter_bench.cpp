// The sound output's filter as a listener meets it, beside libsamplerate (its best sinc) and
// SDL2's SDL_AudioStream on the same clips: tones from 100 Hz to 5.3 kHz at the timer's rates
// for 11025 and 22050 Hz (11047 and 22095 Hz) taken to 48000 Hz. For each converter and rate:
// the worst image (the input rate minus or plus a tone, next to the tone) and the widest
// passband deviation from 100 Hz to 5 kHz, both in dB.
//
// Goals for ours: every image at least 70 dB down, the passband within 0.5 dB.
//
// SDL and libsamplerate take whole rates: they are told 11048 and 22096 Hz.
#include <SDL.h>
#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/audio/resampler.h"
#include "tests/support/tone_fit.h"

namespace {

constexpr double kAmplitude = 0.5;
constexpr int kOut = 48000;

using Convert = std::function<std::vector<float>(const std::vector<float>&, double)>;

std::vector<float> ours(const std::vector<float>& in, double rate) {
  pc::audio::Resampler r(rate, kOut);
  std::vector<float> out;
  for (size_t at = 0; at < in.size(); at += 512)
    r.push(in.data() + at, std::min<size_t>(512, in.size() - at), out);
  r.flush(out);
  return out;
}

std::vector<float> sdl_stream(const std::vector<float>& in, double rate) {
  SDL_AudioStream* s = SDL_NewAudioStream(AUDIO_F32SYS, 1, static_cast<int>(std::lround(rate)),
                                          AUDIO_F32SYS, 1, kOut);
  std::vector<float> out;
  if (!s) return out;
  SDL_AudioStreamPut(s, in.data(), static_cast<int>(in.size() * sizeof(float)));
  SDL_AudioStreamFlush(s);
  out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(s)) / sizeof(float));
  const int got = SDL_AudioStreamGet(s, out.data(), static_cast<int>(out.size() * sizeof(float)));
  out.resize(static_cast<size_t>(std::max(got, 0)) / sizeof(float));
  SDL_FreeAudioStream(s);
  return out;
}

std::vector<float> libsamplerate(const std::vector<float>& in, double rate) {
  std::vector<float> out(
      static_cast<size_t>(double(in.size()) * kOut / static_cast<double>(std::lround(rate))) + 64);
  SRC_DATA d{};
  d.data_in = in.data();
  d.input_frames = static_cast<long>(in.size());
  d.data_out = out.data();
  d.output_frames = static_cast<long>(out.size());
  d.src_ratio = double(kOut) / double(std::lround(rate));
  if (src_simple(&d, SRC_SINC_BEST_QUALITY, 1) != 0) return {};
  out.resize(static_cast<size_t>(d.output_frames_gen));
  return out;
}

struct Figures {
  double worst_image_db = -300, worst_passband_db = 0;
};

Figures measure(const Convert& convert, double rate) {
  Figures f;
  for (double tone = 100; tone <= 5300; tone += tone < 4800 ? 300 : 100) {
    std::vector<float> in =
        testing_support::sine(tone, rate, static_cast<size_t>(rate), kAmplitude);
    std::vector<float> out = convert(in, rate);
    const size_t skip = kOut / 10;
    if (out.size() < 4 * skip) return {};
    const size_t n = out.size() - 2 * skip;
    const float* middle = out.data() + skip;
    const double gain =
        20 *
        std::log10(testing_support::fit_at(middle, n, kOut, tone, false).amplitude / kAmplitude);
    if (tone <= 5000) f.worst_passband_db = std::max(f.worst_passband_db, std::fabs(gain));
    const std::vector<float> rest = testing_support::without_tone(middle, n, kOut, tone);
    for (double image : {rate - tone, rate + tone}) {
      if (image >= kOut / 2.0) continue;
      const double a = testing_support::fit_at(rest.data(), n, kOut, image, false).amplitude;
      f.worst_image_db = std::max(f.worst_image_db, 20 * std::log10(a / kAmplitude));
    }
  }
  return f;
}

}  // namespace

int main() {
  SDL_Init(0);
  const struct {
    const char* name;
    Convert convert;
  } converters[] = {
      {"zumbel", ours}, {"libsamplerate best", libsamplerate}, {"SDL_AudioStream", sdl_stream}};
  std::printf("%-20s | %-24s | %-24s\n", "", "11047 -> 48000 Hz", "22095 -> 48000 Hz");
  std::printf("%-20s | %11s %12s | %11s %12s\n", "converter", "image dB", "passband dB", "image dB",
              "passband dB");
  for (const auto& c : converters) {
    std::printf("%-20s", c.name);
    for (double rate : {1193180.0 / 108, 1193180.0 / 54}) {
      const Figures f = measure(c.convert, rate);
      std::printf(" | %11.1f %12.2f", f.worst_image_db, f.worst_passband_db);
    }
    std::printf("\n");
  }
  SDL_Quit();
  return 0;
}
