// The headless backend's virtual clock: time advanced only when asked, the sound pulled for the
// time that passed, and the backend made.
#include "platform/host/headless/headless.h"

#include "platform/host/door.h"

namespace host {

void VirtualClock::advance(uint64_t us) {
  now_us_ += us;
  const uint64_t due = now_us_ * kAudioRate / 1000000 - pulled_;
  scratch_.resize(due);
  pc::door::audio_pull(scratch_.data(), due, kAudioRate);
  heard(scratch_.data(), due);
  pulled_ += due;
}

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<VirtualClock>(); }

}  // namespace host
