// The window's sound: an SDL audio device whose callback pulls the PC's output through the door.
// Without a device (none there, or none that opens) the backend pulls on its own clock instead,
// so the timer's routine still runs at its rate and playbacks end when they should.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace host {

class SdlAudio {
 public:
  ~SdlAudio() { close(); }
  // True when a device is open and playing; the rate it gave is rate().
  bool open();
  // The same on a thread of its own: finding and opening a device can take a tenth of a second
  // (more where no sound server answers), which the window's start-up need not wait for. Until
  // it has settled the PC's output waits, and is then taken from where it stands.
  void open_in_background();
  void close();
  bool settled() const { return settled_.load(std::memory_order_acquire); }
  bool playing() const { return settled() && device_ != 0; }
  int rate() const { return rate_; }
  // Samples the device takes per callback (the buffer it gave).
  int buffer_samples() const { return buffer_; }

  // Without a device (once settled): the output due by t_us on the backend's clock is taken as
  // time alone (the PC makes no samples for it).
  void pull_without_device(uint64_t t_us);

  // Waits until the device's next callback since the last such wait, at most until deadline_us
  // on the clock now_us gives (the backend's): how a program's output kept ahead of the card
  // waits for the card to take some. Returns at once without a device.
  void wait_for_pull(uint64_t deadline_us, uint64_t now_us);

 private:
  static void callback(void* self, uint8_t* stream, int len);
  void release();  // the device and the subsystem, on whichever thread opened them

  std::thread opener_;
  std::atomic<bool> settled_{true};
  uint32_t device_ = 0;
  int rate_ = 48000;
  int buffer_ = 512;
  bool subsystem_ = false;
  uint64_t pulled_ = 0;
  std::mutex pull_lock_;  // the callbacks counted, for a thread waiting on the next one
  std::condition_variable pulled_cv_;
  uint64_t pulls_ = 0;
  uint64_t pulls_seen_ = 0;  // at the end of the last wait_for_pull
};

}  // namespace host
