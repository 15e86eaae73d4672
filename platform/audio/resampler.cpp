// The resampler: a Kaiser-windowed sinc evaluated at each output sample's exact place in the
// input. It gives its output as steadily as the input comes (every sample as soon as the input
// reaches half the filter past it: some 4 ms at 11047 Hz), which the sound card's pull needs,
// where block-wise converters hold back tens of milliseconds and then give them at once.
#include "platform/audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace pc::audio {
namespace {

// Half the filter's length, in input samples at an upward ratio (more when going down), and its
// cutoff, a fraction of the input rate: from 11047 Hz the passband is flat to 5 kHz and the
// images of every tone to 5.3 kHz (the nearest at 5.75 kHz) are some 90 dB down, below what an
// 8-bit device makes. A cutoff at the input's Nyquist frequency let the image of 5.3 kHz
// through at -40 dB: the window's transition band straddles the cutoff.
constexpr int kHalfTaps = 48;
constexpr double kCutoff = 0.488;
constexpr int kPhases = 512;   // kernel values per input sample, interpolated between
constexpr double kBeta = 8.6;  // Kaiser window: side lobes about 85 dB down

double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < 1e-12 * sum) break;
  }
  return sum;
}

// The kernel of a filter of half-length half (input samples) and cutoff (cycles per input
// sample), sampled kPhases times per input sample, laid out by phase: row p (0 ... kPhases)
// holds the 2 * half taps of an output p / kPhases of an input sample past the centre, tap j
// being the input sample centre - half + 1 + j. So an output is two dot products over
// consecutive memory, which the compiler turns into vector code.
std::vector<float> make_kernel(int half, double cutoff) {
  const size_t taps = 2 * static_cast<size_t>(half);
  std::vector<float> rows((kPhases + 1) * taps);
  const double norm = bessel_i0(kBeta);
  for (int p = 0; p <= kPhases; ++p) {
    for (size_t j = 0; j < taps; ++j) {
      // The tap's distance from the output, in input samples.
      double t = half - 1 - static_cast<double>(j) + static_cast<double>(p) / kPhases;
      double u = t / half;
      double w = std::fabs(u) >= 1 ? 0 : bessel_i0(kBeta * std::sqrt(1 - u * u)) / norm;
      double x = 2 * cutoff * t;
      double sinc = std::fabs(x) < 1e-12 ? 1 : std::sin(M_PI * x) / (M_PI * x);
      rows[static_cast<size_t>(p) * taps + j] = static_cast<float>(2 * cutoff * sinc * w);
    }
  }
  return rows;
}

// The sum of a[i] * b[i], in eight running sums the compiler keeps in one vector register.
float dot(const float* a, const float* b, size_t n) {
  float acc[8] = {};
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t l = 0; l < 8; ++l) acc[l] += a[i + l] * b[i + l];
  }
  for (; i < n; ++i) acc[0] += a[i] * b[i];
  return ((acc[0] + acc[4]) + (acc[1] + acc[5])) + ((acc[2] + acc[6]) + (acc[3] + acc[7]));
}

// Kernels are made once per filter and shared: every playback makes a resampler, and working
// out some 49,000 Bessel-windowed values cost each one milliseconds. A program meets a few
// rate pairs (one per timer rate against the host's), so the cache stays small; it is bounded
// all the same, for a caller that tries every rate.
std::shared_ptr<const std::vector<float>> shared_kernel(int half, double cutoff) {
  static std::mutex lock;
  static std::map<std::pair<int, uint64_t>, std::shared_ptr<const std::vector<float>>> cache;
  uint64_t bits = 0;
  std::memcpy(&bits, &cutoff, sizeof bits);
  const std::lock_guard<std::mutex> hold(lock);
  const auto key = std::make_pair(half, bits);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto made = std::make_shared<const std::vector<float>>(make_kernel(half, cutoff));
  if (cache.size() >= 16) cache.clear();
  cache.emplace(key, made);
  return made;
}

}  // namespace

struct Resampler::State {
  double step = 1;      // input samples per output sample
  double cutoff = 0.5;  // cycles per input sample
  int half = kHalfTaps;
  std::shared_ptr<const std::vector<float>> kernel;  // by phase: see make_kernel
  std::vector<float> in;                             // the input still needed, from in_base on
  uint64_t in_base = 0;
  uint64_t in_total = 0;  // input samples pushed since the start (or the last flush)
  uint64_t out_done = 0;  // output samples given since then

  // Every output whose filter the input now covers (or all owed, at the end).
  void produce(std::vector<float>& out, bool end) {
    const uint64_t owed =
        end ? static_cast<uint64_t>(std::llround(static_cast<double>(in_total) / step))
            : UINT64_MAX;
    const int64_t base = static_cast<int64_t>(in_base);
    const int64_t total = static_cast<int64_t>(in_total);
    while (out_done < owed) {
      const double pos = static_cast<double>(out_done) * step;  // the output's place in the input
      const int64_t centre = static_cast<int64_t>(std::floor(pos));
      if (!end && centre + half >= total) break;
      // The taps share one phase, between two rows of the kernel.
      const double f = (pos - static_cast<double>(centre)) * kPhases;
      const int p = std::min(static_cast<int>(f), kPhases - 1);
      const float frac = static_cast<float>(f - p);
      const int64_t from = centre - half + 1;
      const int64_t first = std::max(from, base);
      const int64_t last = std::min(centre + half, total - 1);
      float sum = 0;
      if (last >= first) {
        const size_t taps = 2 * static_cast<size_t>(half);
        const size_t j0 = static_cast<size_t>(first - from);
        const size_t n = static_cast<size_t>(last - first + 1);
        const float* row = kernel->data() + static_cast<size_t>(p) * taps + j0;
        const float* x = &in[static_cast<size_t>(first - base)];
        const float s0 = dot(x, row, n);
        const float s1 = dot(x, row + taps, n);
        sum = s0 + (s1 - s0) * frac;
      }
      out.push_back(sum);
      ++out_done;
    }
    // Drop the input no later output reaches.
    const int64_t keep_from =
        static_cast<int64_t>(std::floor(static_cast<double>(out_done) * step)) - half;
    if (keep_from > base) {
      const size_t drop = std::min(in.size(), static_cast<size_t>(keep_from - base));
      in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(drop));
      in_base += drop;
    }
  }

  void reset() {
    in.clear();
    in_base = in_total = out_done = 0;
  }
};

Resampler::Resampler(double in_rate, double out_rate) : in_rate_(in_rate), out_rate_(out_rate) {
  // Beyond these ratios a block of input would make an absurd amount of output.
  bool usable = std::isfinite(in_rate) && std::isfinite(out_rate) && in_rate > 0 && out_rate > 0 &&
                out_rate / in_rate <= 65536 && in_rate / out_rate <= 65536;
  if (!usable) return;
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.step = in_rate / out_rate;
  // Going down, the filter stops at the output's Nyquist frequency and is as much longer.
  const double down = std::min(1.0, out_rate / in_rate);
  // At the same rate the filter is the identity: a sinc at the Nyquist frequency is zero at
  // every other sample.
  s.cutoff = (in_rate == out_rate ? 0.5 : kCutoff) * down;
  s.half = static_cast<int>(std::ceil(kHalfTaps / down));
  s.kernel = shared_kernel(s.half, s.cutoff);
}

Resampler::~Resampler() = default;
Resampler::Resampler(Resampler&&) noexcept = default;
Resampler& Resampler::operator=(Resampler&&) noexcept = default;

void Resampler::push(const float* in, size_t n, std::vector<float>& out) {
  if (!state_ || n == 0) return;
  state_->in.insert(state_->in.end(), in, in + n);
  state_->in_total += n;
  state_->produce(out, false);
}

void Resampler::flush(std::vector<float>& out) {
  if (!state_) return;
  state_->produce(out, true);
  state_->reset();
}

double Resampler::delay() const {
  if (!state_) return 0;
  return std::max(0.0, static_cast<double>(state_->in_total) / state_->step -
                           static_cast<double>(state_->out_done));
}

double Resampler::latency() const {
  if (!state_) return 0;
  return (state_->half + 1) / state_->step;
}

}  // namespace pc::audio
