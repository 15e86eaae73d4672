// The window's sound: an SDL audio device whose callback pulls the PC's output through the door.
// Without a device (none there, or none that opens) the backend pulls on its own clock instead,
// so the timer's routine still runs at its rate and playbacks end when they should.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class SdlAudio {
 public:
  ~SdlAudio() { close(); }
  // True when a device is open and playing; the rate it gave is rate().
  bool open();
  void close();
  bool playing() const { return device_ != 0; }
  int rate() const { return rate_; }

  // Without a device: the output due by t_us on the backend's clock is pulled and dropped.
  void pull_without_device(uint64_t t_us);

 private:
  static void callback(void* self, uint8_t* stream, int len);

  uint32_t device_ = 0;
  int rate_ = 48000;
  bool subsystem_ = false;
  uint64_t pulled_ = 0;
  std::vector<float> scratch_;
};

}  // namespace host
