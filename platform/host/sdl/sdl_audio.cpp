// The SDL audio device: opened (also in the background), its callback pulling the PC's output,
// and waits and pulls on the backend's own clock when no device opened.
#include "platform/host/sdl/sdl_audio.h"

#include <SDL.h>

#include <chrono>

#include "platform/host/door.h"
#include "platform/host/sdl/alsa_quiet.h"

namespace host {
namespace {

// 512 samples at 48 kHz is 11 ms a buffer: an effect is heard within two of them of its call.
constexpr int kBufferSamples = 512;

}  // namespace

bool SdlAudio::open() {
  alsa_errors_quiet();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    release();
    return false;
  }
  rate_ = have.freq;
  buffer_ = have.samples > 0 ? have.samples : kBufferSamples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::open_in_background() {
  settled_.store(false, std::memory_order_release);
  opener_ = std::thread([this] {
    open();
    settled_.store(true, std::memory_order_release);
  });
}

void SdlAudio::close() {
  if (opener_.joinable()) opener_.join();
  release();
}

void SdlAudio::release() {
  if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback under way
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlAudio::callback(void* self, uint8_t* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  pc::door::audio_pull(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / sizeof(float),
                       a->rate_);
  {
    std::lock_guard<std::mutex> hold(a->pull_lock_);
    ++a->pulls_;
  }
  a->pulled_cv_.notify_all();
}

void SdlAudio::wait_for_pull(uint64_t deadline_us, uint64_t now_us) {
  if (!playing()) return;
  std::unique_lock<std::mutex> hold(pull_lock_);
  // Counted from the end of the last wait, not from now: a callback that came since (while the
  // caller refilled) ends this one at once.
  const uint64_t seen = pulls_seen_;
  if (deadline_us > now_us)
    pulled_cv_.wait_for(hold, std::chrono::microseconds(deadline_us - now_us),
                        [&] { return pulls_ != seen; });
  pulls_seen_ = pulls_;
}

void SdlAudio::pull_without_device(uint64_t t_us) {
  if (!settled()) return;
  const uint64_t due = t_us * static_cast<uint64_t>(rate_) / 1000000;
  if (due <= pulled_) return;
  pc::door::audio_pull(nullptr, due - pulled_, rate_);
  pulled_ = due;
}

}  // namespace host
