// One sample rate into another for the sound output: the PC's devices play at the rate the
// program gave them (the timer's 1193180 Hz divided down: 11025 becomes 11047), the host's
// device at its own (48000, 44100). Mono float samples in [-1, 1], streamed in pieces of any
// size; the result is the same however the input is cut.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace pc::audio {

class Resampler {
 public:
  // Rates in Hz, finite and positive, out_rate / in_rate within 1/65536 .. 65536 (any timer
  // divisor against any host rate). Other rates make a resampler that gives no output.
  Resampler(double in_rate, double out_rate);
  ~Resampler();
  Resampler(Resampler&&) noexcept;
  Resampler& operator=(Resampler&&) noexcept;
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Feeds n samples (in may be null when n is 0) and appends every output sample they complete.
  void push(const float* in, size_t n, std::vector<float>& out);
  // The input has ended: appends the rest, the filter's tail. The resampler is then ready for a
  // new signal at the same rates, as if just made.
  void flush(std::vector<float>& out);

  double in_rate() const { return in_rate_; }
  double out_rate() const { return out_rate_; }
  // Output samples owed for the input pushed so far: the filter's latency plus what the filter
  // holds back until its next block is complete.
  double delay() const;
  // How far, in output samples, the output runs behind the input at most: each output comes
  // once the input reaches half the filter past it.
  double latency() const;

 private:
  struct State;
  double in_rate_ = 0, out_rate_ = 0;
  std::unique_ptr<State> state_;  // null: rates refused, or moved from
};

}  // namespace pc::audio
