// The browser backend. Every wait hands the page its thread (zumbel_page_wait, made
// asynchronous by ASYNCIFY) until its time or the page's next event, so a program polling in a
// loop costs the page what it costs the window: a wake-up a frame. Events come from the page's
// queue (web_page.js) into the door; the picture goes to the canvas at the card's retrace; the
// sound is pulled as the page's clock passes and handed to the audio worklet.
#include "platform/host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/vga/snapshot.h"
#include "platform/host/door.h"
#include "platform/host/short_clicks.h"
#include "platform/host/web/web_keys.h"
#include "platform/host/web/web_page.h"
#include "platform/host/wheel.h"
#include "platform/host/window_fit.h"

namespace host {
namespace {

namespace door = pc::door;
// The most sound made at once: after a long stop (a hidden tab) the rest is time taken alone.
constexpr uint64_t kMostAudioUs = 250000;

class WebBackend;
WebBackend* g_web = nullptr;

class WebBackend final : public Backend {
 public:
  WebBackend() : start_ms_(zumbel_page_now_ms()) { g_web = this; }
  ~WebBackend() override { g_web = nullptr; }

  uint64_t now_us() override {
    return static_cast<uint64_t>((zumbel_page_now_ms() - start_ms_) * 1000.0);
  }

  void idle_poll() override { idle_until(now_us() + 1000); }

  // Asleep in the page until input comes or t_us (the display's next frame, the end of a click
  // held for the program to see).
  void idle_until(uint64_t t_us) override {
    const uint64_t now = now_us();
    if (!polling_) polling_ = true, polls_since_us_ = now;
    last_poll_us_ = now;
    release_held_clicks();
    t_us = std::min(t_us, clicks_.next_due_us());
    const uint64_t left = t_us > now ? t_us - now : 0;
    // Up to a second: the page's events wake it at once, and nothing else comes unasked (no
    // signals, no game controllers here).
    if (!take_events())
      zumbel_page_wait(static_cast<int>(std::clamp<uint64_t>((left + 999) / 1000, 1, 1000)));
    take_events();
    pull_audio();
  }

  void pass_time(uint32_t ms) override { wait_until(now_us() + static_cast<uint64_t>(ms) * 1000); }
  void pass_time_us(uint64_t us) override { wait_until(now_us() + us); }
  void sound_wait(uint64_t t_us) override { wait_until(t_us); }

  int sound_rate() override { return zumbel_page_audio_rate(); }

  void display_changed() override { present(); }

  // The program has been polling for input, finding none, for this long (0 while it works):
  // what the page's tests wait on before they look or type, as the script waits for its
  // delivery points.
  uint64_t quiet_us() {
    const uint64_t now = now_us();
    if (!polling_ || now - last_poll_us_ > 100000) return 0;
    return now - polls_since_us_;
  }

  void frame(pc::Snapshot& out) { door::picture(out); }

 private:
  void wait_until(uint64_t t_us) {
    polling_ = false;
    release_held_clicks();
    for (;;) {
      const uint64_t now = now_us();
      if (now >= t_us) break;
      zumbel_page_wait(static_cast<int>(std::clamp<uint64_t>((t_us - now) / 1000, 0, 100)));
      take_events();
      pull_audio();
    }
    take_events();
    pull_audio();
  }

  // The sound for the time that passed on the page's clock: to the worklet while it plays,
  // else only the time, as a window without a card takes it.
  void pull_audio() {
    const int rate = zumbel_page_audio_rate();
    if (rate <= 0) return;
    if (rate != rate_) rate_ = rate, pulled_ = now_us() * static_cast<uint64_t>(rate) / 1000000;
    const uint64_t due_total = now_us() * static_cast<uint64_t>(rate) / 1000000;
    if (due_total <= pulled_) return;
    uint64_t due = due_total - pulled_;
    const uint64_t most = kMostAudioUs * static_cast<uint64_t>(rate) / 1000000;
    if (!zumbel_page_audio_playing() || due > most) {
      const uint64_t skip = zumbel_page_audio_playing() ? due - most : due;
      door::audio_pull(nullptr, skip, rate);
      pulled_ += skip;
      due -= skip;
    }
    if (due == 0) return;
    samples_.resize(due);
    door::audio_pull(samples_.data(), due, rate);
    zumbel_page_audio_push(samples_.data(), static_cast<int>(due));
    pulled_ += due;
  }

  // Whatever the page queued, into the door; true when there was something.
  bool take_events() {
    int ev[4];
    char code[32], key[32];
    bool any = false;
    while (int kind = zumbel_page_next_event(ev, code, key, sizeof code)) {
      any = true;
      polling_ = false;
      handle(kind, ev, code, key);
    }
    return any;
  }

  void handle(int kind, const int* ev, const char* code, const char* key) {
    switch (kind) {
      case web::kKeyDown:
      case web::kKeyUp: {
        const int bits = ev[1];
        WebKey k{code,
                 key,
                 (bits & web::kAlt) != 0,
                 (bits & web::kCtrl) != 0,
                 (bits & web::kShift) != 0,
                 (bits & web::kNumLock) != 0};
        const bool repeat = (bits & web::kRepeat) != 0;
        if (auto word = web_key_word(k)) {
          if (kind == web::kKeyUp)
            door::key_up(*word);
          else
            repeat ? door::key_repeat(*word) : door::key_down(*word);
        } else if (kind == web::kKeyDown && web_key_types(k)) {
          // A held letter key repeats as text: taken, like other repeats, into an empty buffer.
          if (!repeat || door::keyboard_empty()) door::type_text(key);
        }
        break;
      }
      case web::kMove: door::pointer_move(ev[1], ev[2]); break;
      case web::kButtons: buttons(static_cast<uint8_t>(ev[1]), ev[2], ev[3]); break;
      case web::kWheel: wheel(ev[1]); break;
      default: break;
    }
  }

  // The buttons held now, at (x, y): a press too short for the program to see is held 20 ms,
  // as the window holds it.
  void buttons(uint8_t held, int x, int y) {
    door::pointer_move(x, y);
    const uint64_t now = now_us();
    for (uint8_t bit : {door::kLeft, door::kRight}) {
      const bool was = clicks_.buttons() & bit, is = held & bit;
      if (is && !was)
        clicks_.press(bit, now);
      else if (!is && was)
        clicks_.release(bit, now);
    }
    door::pointer_buttons(clicks_.buttons());
  }

  void release_held_clicks() {
    if (clicks_.release_due(now_us())) door::pointer_buttons(clicks_.buttons());
  }

  // Each notch as a key of the screen under the pointer (wheel.h), a few at most.
  void wheel(int notches) {
    if (notches == 0) return;
    int x = 0, y = 0;
    door::pointer_position(x, y);
    const auto key = wheel_key(door::screen_buttons(), x, y, notches > 0);
    if (!key) return;
    for (int i = std::min(std::abs(notches), 3); i > 0; --i)
      if (door::key_down(*key)) door::key_up(*key);
  }

  // The picture through the DAC; text mode's 400 lines in the middle of the 480.
  void present() {
    door::picture(snap_);
    uint8_t lut[256][4];
    for (int i = 0; i < 256; ++i)
      lut[i][0] = snap_.palette[i][0], lut[i][1] = snap_.palette[i][1],
      lut[i][2] = snap_.palette[i][2], lut[i][3] = 255;
    const size_t n = static_cast<size_t>(snap_.width) * snap_.height;
    rgba_.resize(n * 4);
    for (size_t i = 0; i < n; ++i) std::copy_n(lut[snap_.index[i]], 4, &rgba_[i * 4]);
    zumbel_page_present(rgba_.data(), snap_.width, snap_.height, (pc::kScreenH - snap_.height) / 2);
  }

  double start_ms_;
  pc::Snapshot snap_;
  std::vector<uint8_t> rgba_;
  std::vector<float> samples_;
  int rate_ = 0;
  uint64_t pulled_ = 0;  // output samples on the page's clock taken so far
  ShortClicks clicks_;
  bool polling_ = false;
  uint64_t polls_since_us_ = 0, last_poll_us_ = 0;
};

// The frame the page's tests read: width, height, the palette's 768 bytes, then the indices.
std::vector<uint8_t> g_frame;

}  // namespace

std::unique_ptr<Backend> make_web_backend() { return std::make_unique<WebBackend>(); }

}  // namespace host

extern "C" {

// The picture as a screenshot holds it (web_page.js's test hook); nullptr before the backend.
EMSCRIPTEN_KEEPALIVE const uint8_t* zumbel_web_frame() {
  if (!host::g_web) return nullptr;
  pc::Snapshot s;
  host::g_web->frame(s);
  host::g_frame.assign(8 + 768, 0);
  const uint32_t dims[2] = {static_cast<uint32_t>(s.width), static_cast<uint32_t>(s.height)};
  std::copy_n(reinterpret_cast<const uint8_t*>(dims), 8, host::g_frame.data());
  std::copy_n(&s.palette[0][0], 768, host::g_frame.data() + 8);
  host::g_frame.insert(host::g_frame.end(), s.index.begin(), s.index.end());
  return host::g_frame.data();
}

EMSCRIPTEN_KEEPALIVE double zumbel_web_quiet_ms() {
  return host::g_web ? static_cast<double>(host::g_web->quiet_us()) / 1000.0 : 0;
}

// The whole multiple the page draws a fractional scale through, as the window does.
EMSCRIPTEN_KEEPALIVE int zumbel_web_sharp_prescale(double scale) {
  return host::is_whole_scale(scale) ? 1 : host::sharp_prescale(scale);
}
}
