// The sound output's resampler against SDL2's own converters (SDL_AudioStream, and
// SDL_BuildAudioCVT with SDL_ConvertAudio) on the same input: a 5 kHz and a 1 kHz tone at
// 11047 Hz, what a DOS program's timer gives for 11025, to 48000 and 44100 Hz. One iteration
// converts one second of sound, so a row's time is the time per second of audio; its counters
// are the tone's SNR (all that is not the tone counts as noise, images included), its pitch
// error and its level. A table at the end puts the three side by side.
//
// Targets: ours >= 45 dB and within 100 ppm of pitch on every row.
//
// SDL takes whole rates only: it is told 11048 Hz, 3.4 ppm off, which its pitch figure includes.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/resampler.h"
#include "tests/support/tone_fit.h"

namespace {

constexpr double kDosRate = 1193180.0 / 108;
constexpr size_t kSecond = 11048;  // input samples: one second of sound
constexpr size_t kPiece = 512;     // what a device hands on at a time
constexpr double kSkip = 0.1;      // seconds left off each end: the filters' start and tail
constexpr double kAmplitude = 0.5;
constexpr int kSdlInRate = 11048;  // SDL takes whole rates

// A converter as the sound output drives it: pieces in, samples out as they come, then the end.
class Converter {
 public:
  virtual ~Converter() = default;
  virtual bool ok() const { return true; }
  virtual void push(const float* in, size_t n, std::vector<float>& out) = 0;
  virtual void finish(std::vector<float>& out) = 0;
};

class Ours : public Converter {
 public:
  explicit Ours(int out_rate) : r_(kDosRate, out_rate) {}
  void push(const float* in, size_t n, std::vector<float>& out) override { r_.push(in, n, out); }
  void finish(std::vector<float>& out) override { r_.flush(out); }

 private:
  pc::audio::Resampler r_;
};

class SdlStream : public Converter {
 public:
  explicit SdlStream(int out_rate)
      : s_(SDL_NewAudioStream(AUDIO_F32SYS, 1, kSdlInRate, AUDIO_F32SYS, 1, out_rate)) {}
  ~SdlStream() override {
    if (s_) SDL_FreeAudioStream(s_);
  }
  bool ok() const override { return s_; }
  void push(const float* in, size_t n, std::vector<float>& out) override {
    SDL_AudioStreamPut(s_, in, static_cast<int>(n * sizeof(float)));
    take(out);
  }
  void finish(std::vector<float>& out) override {
    SDL_AudioStreamFlush(s_);
    take(out);
    SDL_AudioStreamClear(s_);
  }

 private:
  void take(std::vector<float>& out) {
    int bytes = SDL_AudioStreamAvailable(s_);
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(bytes) / sizeof(float));
    int got = SDL_AudioStreamGet(s_, out.data() + at, bytes);
    out.resize(at + static_cast<size_t>(std::max(got, 0)) / sizeof(float));
  }
  SDL_AudioStream* s_;
};

// SDL_ConvertAudio does not stream: the pieces are gathered and converted at the end.
class SdlCvt : public Converter {
 public:
  explicit SdlCvt(int out_rate) {
    ok_ = SDL_BuildAudioCVT(&cvt_, AUDIO_F32SYS, 1, kSdlInRate, AUDIO_F32SYS, 1, out_rate) >= 0;
  }
  bool ok() const override { return ok_; }
  void push(const float* in, size_t n, std::vector<float>&) override {
    in_.insert(in_.end(), in, in + n);
  }
  void finish(std::vector<float>& out) override {
    cvt_.len = static_cast<int>(in_.size() * sizeof(float));
    in_.resize(in_.size() * static_cast<size_t>(cvt_.len_mult) + 1);
    cvt_.buf = reinterpret_cast<Uint8*>(in_.data());
    if (SDL_ConvertAudio(&cvt_) == 0)
      out.insert(out.end(), in_.begin(),
                 in_.begin() + static_cast<ptrdiff_t>(cvt_.len_cvt / sizeof(float)));
    in_.clear();
  }

 private:
  SDL_AudioCVT cvt_{};
  bool ok_ = false;
  std::vector<float> in_;
};

enum class Kind { ours, sdl_stream, sdl_cvt };
const struct {
  Kind kind;
  const char* name;
} kConverters[] = {{Kind::ours, "ours"},
                   {Kind::sdl_stream, "SDL_AudioStream"},
                   {Kind::sdl_cvt, "SDL_ConvertAudio"}};
const double kTones[] = {5000, 1000};
const int kOutRates[] = {48000, 44100};

std::unique_ptr<Converter> make(Kind kind, int out_rate) {
  switch (kind) {
    case Kind::ours: return std::make_unique<Ours>(out_rate);
    case Kind::sdl_stream: return std::make_unique<SdlStream>(out_rate);
    case Kind::sdl_cvt: return std::make_unique<SdlCvt>(out_rate);
  }
  return nullptr;
}

void feed(Converter& c, const std::vector<float>& in, std::vector<float>& out) {
  for (size_t at = 0; at < in.size(); at += kPiece)
    c.push(in.data() + at, std::min(kPiece, in.size() - at), out);
}

// The figures come from one whole signal through a fresh converter; the time from a converter
// kept running, one more second of sound per iteration (gathered and converted, for
// SDL_ConvertAudio), as the sound output would use it.
void BM_Convert(benchmark::State& state, Kind kind, double freq, int out_rate) {
  std::vector<float> in = testing_support::sine(freq, kDosRate, kSecond, kAmplitude);
  std::vector<float> out;
  {
    auto once = make(kind, out_rate);
    if (!once->ok()) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    feed(*once, in, out);
    once->finish(out);
  }
  auto fit = testing_support::fit_tone_middle(out, out_rate, kSkip);
  double expected_length = double(in.size()) * out_rate / kDosRate;

  auto running = make(kind, out_rate);
  std::vector<float> more;
  for (auto _ : state) {
    more.clear();
    feed(*running, in, more);
    if (kind == Kind::sdl_cvt) running->finish(more);
    benchmark::DoNotOptimize(more.data());
  }
  state.counters["SNR_dB"] = fit.snr_db();
  state.counters["pitch_ppm"] = fit.pitch_error(freq) * 1e6;
  state.counters["gain_dB"] = fit.gain_db(kAmplitude);
  state.counters["length_err"] = double(out.size()) - expected_length;  // samples
}

// A playback's start: the sound output makes a resampler for each clip, then feeds it the
// clip's first ticks. Its anchor is the same ticks fed to a resampler already running.
void BM_PlaybackStart(benchmark::State& state, bool fresh) {
  std::vector<float> in = testing_support::sine(1000, kDosRate, 64, kAmplitude);
  std::vector<float> out;
  pc::audio::Resampler running(kDosRate, 48000);
  for (auto _ : state) {
    out.clear();
    if (fresh) {
      pc::audio::Resampler r(kDosRate, 48000);
      r.push(in.data(), in.size(), out);
    } else {
      running.push(in.data(), in.size(), out);
    }
    benchmark::DoNotOptimize(out.data());
  }
}

std::string name_of(double freq, int out_rate, const char* converter) {
  return "convert/" + std::to_string(int(freq)) + "Hz/" + std::to_string(out_rate) + "/" +
         converter;
}

// The console's rows, and each row's figures kept for the table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  TableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  struct Figures {
    double us_per_second = NAN, snr = NAN, pitch_ppm = NAN, gain = NAN;
  };
  std::map<std::string, Figures> rows;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration || !r.counters.count("SNR_dB"))
        continue;
      Figures& f = rows[r.benchmark_name()];
      f.us_per_second =
          r.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
      f.snr = r.counters.at("SNR_dB").value;
      f.pitch_ppm = r.counters.at("pitch_ppm").value;
      f.gain = r.counters.at("gain_dB").value;
    }
  }
};

void print_table(const TableReporter& report) {
  std::printf("\n%-14s", "tone");
  for (const auto& c : kConverters) std::printf(" | %-33s", c.name);
  std::printf("\n%-14s", "");
  for (size_t i = 0; i < std::size(kConverters); ++i)
    std::printf(" | %7s %9s %6s %8s", "SNR dB", "pitch ppm", "gain", "us/s");
  std::printf("\n");
  for (double freq : kTones) {
    for (int rate : kOutRates) {
      std::printf("%4d -> %-6d", int(freq), rate);
      for (const auto& c : kConverters) {
        auto it = report.rows.find(name_of(freq, rate, c.name));
        TableReporter::Figures f = it == report.rows.end() ? TableReporter::Figures{} : it->second;
        std::printf(" | %7.1f %+9.2f %+6.2f %8.1f", f.snr, f.pitch_ppm, f.gain, f.us_per_second);
      }
      std::printf("\n");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (double freq : kTones)
    for (int rate : kOutRates)
      for (const auto& c : kConverters)
        benchmark::RegisterBenchmark(name_of(freq, rate, c.name).c_str(), BM_Convert, c.kind, freq,
                                     rate)
            ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("playback_start/new_resampler", BM_PlaybackStart, true)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("playback_start/running_resampler", BM_PlaybackStart, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter report;
  benchmark::RunSpecifiedBenchmarks(&report);
  print_table(report);
  benchmark::Shutdown();
  return 0;
}
