// The headless backend: no window and no sound card; the machine's clock is virtual and moves
// only when the program polls for input or waits, so runs are the same every time. The sound is
// pulled as the virtual time passes, as a sound card would take it, and thrown away.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/host/host.h"

namespace host {

// The virtual clock, for the headless backend and for tests' own backends.
class VirtualClock : public Backend {
 public:
  static constexpr int kAudioRate = 48000;

  uint64_t now_us() override { return now_us_; }
  int sound_rate() override { return kAudioRate; }
  // An empty poll takes exactly 1 ms of virtual time.
  void idle_poll() override { advance(1000); }
  void pass_time(uint32_t ms) override { advance(static_cast<uint64_t>(ms) * 1000); }
  void pass_time_us(uint64_t us) override { advance(us); }

 protected:
  void advance(uint64_t us);
  // What a sound card would have played: the headless backend drops it, a test may keep it.
  virtual void heard(const float* samples, size_t n) {
    (void)samples;
    (void)n;
  }

 private:
  uint64_t now_us_ = 0;
  uint64_t pulled_ = 0;  // output samples taken since power-on
  std::vector<float> scratch_;
};

std::unique_ptr<Backend> make_headless_backend();

}  // namespace host
