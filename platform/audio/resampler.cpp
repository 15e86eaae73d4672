// The resampler over libsoxr, with a linear interpolator in reserve for when soxr cannot be set
// up (it then fails only for want of memory).
#include "platform/audio/resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pc::audio {

namespace {

// soxr's 20-bit recipe, linear phase: images and noise some 130 dB down, far below anything
// an 8-bit device makes.
soxr_t make_soxr(double in_rate, double out_rate) {
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_LINEAR_PHASE);
  // Flat (within 0.01 dB) to 93% of the lower rate's Nyquist: at 11047 Hz, to 5150 Hz (a 5 kHz
  // tone lies at 90.5%). soxr's own 91.4% starts falling at 5100 Hz (-0.8 dB at 5200); 95%
  // would double the filter's length and so its latency.
  quality.passband_end = 0.93;
  soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  // soxr's default largest transform (2^17) makes it work in blocks of some 75 ms of sound and
  // hold back up to 120 ms of output at 48000 Hz; 2^10 brings that to blocks of 25 ms and at
  // most 55 ms held, for about the same CPU.
  runtime.log2_large_dft_size = 10;
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  soxr_error_t error = nullptr;
  soxr_t s = soxr_create(in_rate, out_rate, 1, &error, &io, &quality, &runtime);
  if (error && s) {
    soxr_delete(s);
    s = nullptr;
  }
  return s;
}

// Something other than null to hand soxr when there is no more input yet: a null input is its
// sign that the input has ended.
const float kNoInput = 0;

}  // namespace

struct Resampler::State {
  soxr_t soxr = nullptr;
  // The linear interpolator, when soxr is null: step is in_rate / out_rate; t is the time of the
  // next output sample in input samples, counted from prev, the last sample in.
  double step = 0, t = 0;
  float prev = 0;
  bool have_prev = false;

  ~State() {
    if (soxr) soxr_delete(soxr);
  }

  void linear_push(const float* in, size_t n, std::vector<float>& out) {
    for (size_t k = 0; k < n; ++k) {
      float x = in[k];
      if (!have_prev) {
        prev = x, t = 0, have_prev = true;
        continue;
      }
      for (; t < 1; t += step) out.push_back(static_cast<float>(prev + (x - prev) * t));
      t -= 1, prev = x;
    }
  }

  // The last sample is held for the outputs after it, up to where the input ends.
  void linear_flush(std::vector<float>& out) {
    if (have_prev)
      for (; t < 1; t += step) out.push_back(prev);
    t = 0, prev = 0, have_prev = false;
  }
};

Resampler::Resampler(double in_rate, double out_rate) : in_rate_(in_rate), out_rate_(out_rate) {
  // Rates soxr cannot take make it fail, or for NaN hang; beyond these ratios a block of input
  // would make an absurd amount of output.
  bool usable = std::isfinite(in_rate) && std::isfinite(out_rate) && in_rate > 0 && out_rate > 0 &&
                out_rate / in_rate <= 65536 && in_rate / out_rate <= 65536;
  if (!usable) return;
  state_ = std::make_unique<State>();
  state_->soxr = make_soxr(in_rate, out_rate);
  state_->step = in_rate / out_rate;
}

Resampler::~Resampler() = default;
Resampler::Resampler(Resampler&&) noexcept = default;
Resampler& Resampler::operator=(Resampler&&) noexcept = default;

void Resampler::push(const float* in, size_t n, std::vector<float>& out) {
  if (!state_ || n == 0) return;
  if (!state_->soxr) return state_->linear_push(in, n, out);
  double ratio = out_rate_ / in_rate_;
  size_t used = 0;
  // soxr takes what fits its buffers and gives what fits ours: go round until all the input is
  // in (or soxr takes no more) and a call leaves room to spare, so no output it has ready stays
  // behind.
  for (;;) {
    size_t room = static_cast<size_t>(double(n - used) * ratio) + 1024;
    size_t at = out.size();
    out.resize(at + room);
    size_t idone = 0, odone = 0;
    const float* from = used < n ? in + used : &kNoInput;
    soxr_error_t error =
        soxr_process(state_->soxr, from, n - used, &idone, out.data() + at, room, &odone);
    out.resize(at + odone);
    used += idone;
    if (error || (odone < room && (used == n || idone == 0))) break;
  }
}

void Resampler::flush(std::vector<float>& out) {
  if (!state_) return;
  if (!state_->soxr) return state_->linear_flush(out);
  for (;;) {
    size_t room = static_cast<size_t>(std::max(soxr_delay(state_->soxr), 0.0)) + 1024;
    size_t at = out.size();
    out.resize(at + room);
    size_t odone = 0;
    soxr_error_t error =
        soxr_process(state_->soxr, nullptr, 0, nullptr, out.data() + at, room, &odone);
    out.resize(at + odone);
    if (error || odone == 0) break;
  }
  // Also what keeps a second flush safe: soxr crashes when asked again after its input ended.
  soxr_clear(state_->soxr);
}

double Resampler::delay() const {
  if (!state_) return 0;
  if (state_->soxr) return soxr_delay(state_->soxr);
  return state_->have_prev ? (1 - state_->t) / state_->step : 0;
}

}  // namespace pc::audio
