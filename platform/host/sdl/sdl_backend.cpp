// The SDL2 backend: the emulated display in a window (the index picture through the DAC into a
// streaming texture, scaled sharply to the window: window_fit.h), the host's keyboard and mouse
// into the PC, and a
// real clock that waits on the event queue instead of spinning. Game controllers drive the same
// keyboard and pointer (sdl_pad.h).
#include "platform/host/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/devices/vga/snapshot.h"
#include "platform/host/door.h"
#include "platform/host/sdl/child_windows.h"
#include "platform/host/sdl/render_choice.h"
#include "platform/host/sdl/sdl_audio.h"
#include "platform/host/sdl/sdl_keys.h"
#include "platform/host/sdl/sdl_pad.h"
#include "platform/host/sdl/x11_errors.h"
#include "platform/host/short_clicks.h"
#include "platform/host/wheel.h"
#include "platform/host/window_fit.h"

namespace host {
namespace {

namespace door = pc::door;
using Clock = std::chrono::steady_clock;

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    audio_.close();  // its opening thread first, which may still be starting SDL's audio
    pads_.close();
    close_window();
  }

  bool open(const WindowOptions& options, std::string* error);

  uint64_t now_us() override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
  }

  // Up to 1 ms on the event queue, then whatever else has come.
  void idle_poll() override { idle_until(now_us() + 1000); }

  // Asleep on the event queue until input comes or t_us (the display's next frame, or the end
  // of a click held for the program to see), then whatever else has come.
  void idle_until(uint64_t t_us) override {
    if (display_lost()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    release_held_clicks();
    start_pads();
    t_us =
        std::min({t_us, clicks_.next_due_us(), pads_.next_due_us(), pads_.next_poll_us(now_us())});
    const uint64_t now = now_us();
    const uint64_t left_us = t_us > now ? t_us - now : 0;
    SDL_Event ev;
    if (SDL_WaitEventTimeout(
            &ev, static_cast<int>(std::clamp<uint64_t>((left_us + 999) / 1000, 1, 100))))
      handle(ev);
    pads_.poll();
    drain_queued();
    pads_.tick(now_us());
    if (!audio_.playing()) audio_.pull_without_device(now_us());  // nothing while it opens
  }

  void pass_time(uint32_t ms) override { wait_until(now_us() + static_cast<uint64_t>(ms) * 1000); }
  void pass_time_us(uint64_t us) override { wait_until(now_us() + us); }
  void sound_wait(uint64_t t_us) override;

  // Called by the card at the start of a frame whose picture changed.
  void display_changed() override { present(); }

  bool window_area(int& x, int& y, int& w, int& h) override {
    if (!window_ || display_lost()) return false;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return true;
  }

  void child_windows(int session) override;

  void shutdown() override {
    audio_.close();  // its opening thread first, which may still be starting SDL's audio
    pads_.close();
    close_window();
  }

 private:
  void close_window();
  void wait_until(uint64_t t_us);
  // What the last wait on the queue brought in besides its first event, without asking the
  // display again (SDL_PollEvent would read the X connection a second time per wake-up).
  void drain_queued() {
    SDL_Event ev;
    while (!display_lost() &&
           SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
      handle(ev);
  }
  // When the next click held back for the program ends (never, when none is).
  // The window or its display went away: the program is asked to leave, as by a close, and
  // the backend stops talking to the display.
  bool display_lost() {
    if (!lost_ && x11_display_lost()) {
      lost_ = true;
      door::request_quit();
    }
    return lost_;
  }
  // The controllers start at the program's first wait for input, after its first picture (their
  // subsystem takes milliseconds to start), once the sound's opener is done with SDL; the pads
  // plugged in then arrive as added. Without controller support the keyboard and mouse remain.
  void start_pads() {
    if (pads_started_ || !audio_.settled()) return;
    pads_started_ = true;
    pads_.open();
  }
  void handle(const SDL_Event& ev);
  void release_held_clicks();
  void close_requested();
  static bool on_picture(int x, int y);
  void mouse_moved(int x, int y);
  void wheel(const SDL_MouseWheelEvent& ev);
  void present();
  void redraw();
  SDL_Texture* sharp_picture(int prescale);

  SDL_Window* window_ = nullptr;
  ChildWindows children_;
  uint64_t next_child_look_us_ = 0;
  bool child_took_keyboard_ = false;  // the full screen's keyboard grab, let go for a child
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;  // the picture at a whole multiple, for a fractional scale
  int prescale_ = 0;                  // prescaled_'s multiple
  Clock::time_point start_ = Clock::now();
  pc::Snapshot snap_;
  std::vector<uint32_t> argb_;
  SDL_Rect shown_{0, 0, pc::kScreenW, pc::kScreenH};  // the picture's part of the texture
  ShortClicks clicks_;
  bool repeating_ = false;  // the last key down was the host's repeat
  bool lost_ = false;       // the window or its display is gone
  SdlAudio audio_;
  SdlPads pads_;
  bool video_up_ = false;
  bool pads_started_ = false;
};

bool SdlBackend::open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    close_window();
    return false;
  };
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  const bool driver_asked = set("SDL_VIDEODRIVER");
  if (!driver_asked && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    return fail("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  // A real display only, of the kinds the environment names: left to itself SDL tries others
  // (their libraries print complaints) and falls back to its offscreen driver when the display
  // named is not there, where the program would wait, unseen, for ever.
  if (!driver_asked)
    SDL_SetHint(SDL_HINT_VIDEODRIVER,
                set("DISPLAY") ? (set("WAYLAND_DISPLAY") ? "x11,wayland" : "x11") : "wayland");
  // Signals are the platform's: each leads the program out through its shutdown.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display: ") + SDL_GetError());
  video_up_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver_asked && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return fail("no display: only SDL's " + std::string(driver) + " driver answered");

  SDL_Rect usable{0, 0, pc::kScreenW, pc::kScreenH}, whole = usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  if (SDL_GetDisplayBounds(0, &whole) != 0) whole = usable;
  WindowFit fit = fit_window(options.scale, usable.w, usable.h);
  if (fit.reduced && !options.fullscreen)
    std::fprintf(stderr, "zumbel: --scale %g does not fit the screen (%d x %d); using %g\n",
                 options.scale, usable.w, usable.h, fit.scale);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = window_w(fit.scale), h = window_h(fit.scale);
  if (options.fullscreen) {
    // Made at the desktop's size where it stands, so that the window covers the screen even
    // where no window manager carries out the full-screen request.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    x = whole.x, y = whole.y, w = whole.w, h = whole.h;
  }
  window_ = SDL_CreateWindow("zumbel", x, y, w, h, flags);
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, pc::kScreenW, pc::kScreenH);
  x11_errors_watch(window_);
  // In full screen the keys a desktop takes (Alt+F1 ... Alt+F10, the list rows) reach the PC.
  if (options.fullscreen) SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
  if (use_software_renderer(options.renderer, window_)) {
    // The window's own framebuffer (an X shared-memory image), not one SDL would make through
    // an accelerated renderer behind the software one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  // The picture fills the window as far as its shape allows, black bars on the rest.
  SDL_RenderSetLogicalSize(renderer_, pc::kScreenW, pc::kScreenH);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               pc::kScreenW, pc::kScreenH);
  if (!texture_) return fail(std::string("cannot make the screen texture: ") + SDL_GetError());
  argb_.assign(static_cast<size_t>(pc::kScreenW) * pc::kScreenH, 0xFF000000u);
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), pc::kScreenW * 4);
  // Not drawn now: the first present makes the window's frame buffer (milliseconds for a
  // large window), and a black one would only delay the program's first picture by a second
  // present. An exposure before that draws the texture, black.
  // The mouse driver draws its pointer into the picture; the host's would be a second one.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  // Without a sound device the program runs on, silent. Last of SDL's subsystems: none is
  // started or stopped on this thread while the opener runs (the pads' waits for it).
  audio_.open_in_background();
  start_ = Clock::now();
  return true;
}

void SdlBackend::close_window() {
  if (lost_) {  // nothing is left to destroy, and a word to the display would be an error
    prescaled_ = nullptr, texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
    video_up_ = false;
    return;
  }
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  prescaled_ = nullptr;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (video_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_up_ = false;
}

// The child's windows over ours, looked for ten times a second while it runs (on X11 only: the
// children's windows are X windows). A full screen's keyboard grab is let go once the child
// shows one, so that what is typed reaches it, and taken back when it ends.
void SdlBackend::child_windows(int session) {
  if (session == 0) {
    children_.forget();
    next_child_look_us_ = 0;
    if (child_took_keyboard_ && window_ && !display_lost())
      SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
    child_took_keyboard_ = false;
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window_ || display_lost() || !driver || std::strcmp(driver, "x11") != 0) return;
  const uint64_t now = now_us();
  if (now < next_child_look_us_) return;
  next_child_look_us_ = now + 100000;
  ScreenArea over;
  if (!window_area(over.x, over.y, over.w, over.h)) return;
  if (children_.look(session, over) > 0 && SDL_GetWindowKeyboardGrab(window_)) {
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    child_took_keyboard_ = true;
  }
}

// Sleeps on the event queue in whole milliseconds and the last part in a short sleep, taking
// in events all the while.
void SdlBackend::wait_until(uint64_t t_us) {
  release_held_clicks();
  for (;;) {
    uint64_t now = now_us();
    if (now >= t_us) break;
    uint64_t left = t_us - now;
    SDL_Event ev;
    if (display_lost()) {
      std::this_thread::sleep_for(std::chrono::microseconds(left));
    } else if (left >= 1000) {
      // A pad at rest asks for no wake-up; one with a stick pushed, a key repeating, for one a
      // frame.
      uint64_t ms = std::min<uint64_t>(left / 1000, 100);
      for (uint64_t due : {pads_.next_due_us(), pads_.next_poll_us(now)})
        if (due != Gamepad::kNever)
          ms = std::min(ms, due > now ? std::max<uint64_t>((due - now) / 1000, 1) : 1);
      if (SDL_WaitEventTimeout(&ev, static_cast<int>(ms))) handle(ev);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(left));
    }
    pads_.poll();
    pads_.tick(now_us());
    if (!audio_.playing()) audio_.pull_without_device(now_us());
  }
  drain_queued();
}

// A card takes its output a buffer at a time: the wait lasts until its next callback, and at
// most a buffer's time past t_us should the card come late; then whatever input came meanwhile
// (a key is seen within a card's buffer). Without a card: one wait on the event queue up to
// t_us, then the output's time is taken on the backend's own clock.
void SdlBackend::sound_wait(uint64_t t_us) {
  if (display_lost()) {
    wait_until(t_us);
    return;
  }
  release_held_clicks();
  if (audio_.playing()) {
    audio_.wait_for_pull(t_us + static_cast<uint64_t>(audio_.buffer_samples()) * 1000000 /
                                    static_cast<uint64_t>(audio_.rate()),
                         now_us());
    SDL_PumpEvents();
  } else {
    const uint64_t now = now_us();
    SDL_Event ev;
    if (t_us > now &&
        SDL_WaitEventTimeout(&ev, static_cast<int>(std::min<uint64_t>(
                                      std::max<uint64_t>((t_us - now) / 1000, 1), 100))))
      handle(ev);
  }
  pads_.poll();
  drain_queued();
  pads_.tick(now_us());
  if (!audio_.playing()) audio_.pull_without_device(now_us());
}

// A short click let go once the program has had 20 ms to see it (short_clicks.h).
void SdlBackend::release_held_clicks() {
  if (clicks_.release_due(now_us())) door::pointer_buttons(clicks_.buttons());
}

// The first close leads the program out through its own shutdown; a second one ends it at once.
void SdlBackend::close_requested() { door::request_quit(); }

// Event positions come in the picture's coordinates; the black bars around it lie outside.
bool SdlBackend::on_picture(int x, int y) {
  return x >= 0 && y >= 0 && x < pc::kScreenW && y < pc::kScreenH;
}

void SdlBackend::mouse_moved(int x, int y) {
  if (on_picture(x, y)) door::pointer_move(x, y);
}

// Each notch of the wheel as a key of the screen under the pointer (wheel.h); a fast spin gives
// a few at most, so the list does not run on after the wheel stops.
void SdlBackend::wheel(const SDL_MouseWheelEvent& ev) {
  int notches = ev.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.y : ev.y;
  if (notches == 0) return;
  int x = 0, y = 0;
  door::pointer_position(x, y);
  const auto key = wheel_key(door::screen_buttons(), x, y, notches > 0);
  if (!key) return;
  for (int i = std::min(std::abs(notches), 3); i > 0; --i)
    if (door::key_down(*key)) door::key_up(*key);
}

void SdlBackend::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT: close_requested(); break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
          !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) &&
          (ev.window.data1 < pc::kScreenW || ev.window.data2 < pc::kScreenH)) {
        // Without a window manager nothing holds the window to its least size: a cut picture
        // would hide buttons.
        SDL_SetWindowSize(window_, std::max(ev.window.data1, pc::kScreenW),
                          std::max(ev.window.data2, pc::kScreenH));
        break;
      }
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
          ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redraw();
      break;
    case SDL_KEYDOWN:
      repeating_ = ev.key.repeat != 0;
      if (auto word = sdl_key_word(ev.key.keysym))
        repeating_ ? door::key_repeat(*word) : door::key_down(*word);
      break;
    case SDL_KEYUP:
      if (auto word = sdl_key_word(ev.key.keysym)) door::key_up(*word);
      break;
    case SDL_TEXTINPUT:
      if (sdl_text_suppressed(static_cast<uint16_t>(SDL_GetModState()))) break;
      // A held letter key repeats as text: taken, like other repeats, only into an empty buffer.
      if (!repeating_ || door::keyboard_empty()) door::type_text(ev.text.text);
      repeating_ = false;
      break;
    case SDL_MOUSEMOTION: mouse_moved(ev.motion.x, ev.motion.y); break;
    case SDL_MOUSEWHEEL: wheel(ev.wheel); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint8_t bit = ev.button.button == SDL_BUTTON_LEFT    ? door::kLeft
                    : ev.button.button == SDL_BUTTON_RIGHT ? door::kRight
                                                           : 0;
      if (!bit) break;
      // A press on the bars around the picture is no click; a release anywhere ends one.
      if (ev.type == SDL_MOUSEBUTTONDOWN && !on_picture(ev.button.x, ev.button.y)) break;
      if (ev.type == SDL_MOUSEBUTTONUP && !(clicks_.buttons() & bit)) break;
      mouse_moved(ev.button.x, ev.button.y);
      if (ev.type == SDL_MOUSEBUTTONDOWN)
        clicks_.press(bit, now_us());
      else if (!clicks_.release(bit, now_us()))
        break;
      door::pointer_buttons(clicks_.buttons());
      break;
    }
    default: pads_.handle(ev, now_us()); break;
  }
}

// The picture through the DAC into the texture; text mode's 400 lines sit in the middle of the
// 480, as a monitor centres them.
void SdlBackend::present() {
  if (!texture_ || display_lost()) return;
  door::picture(snap_);
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i)
    lut[i] = 0xFF000000u | (static_cast<uint32_t>(snap_.palette[i][0]) << 16) |
             (static_cast<uint32_t>(snap_.palette[i][1]) << 8) | snap_.palette[i][2];
  size_t n = static_cast<size_t>(snap_.width) * snap_.height;
  for (size_t i = 0; i < n; ++i) argb_[i] = lut[snap_.index[i]];
  shown_ = {0, 0, snap_.width, snap_.height};
  SDL_UpdateTexture(texture_, &shown_, argb_.data(), snap_.width * 4);
  redraw();
}

// The picture at the window's scale: at a whole one each pixel copied; at a fractional one
// through the next whole multiple, then blended down (window_fit.h), so text stays sharp.
void SdlBackend::redraw() {
  int out_w = 0, out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) out_w = out_h = 0;
  const double scale = std::min(static_cast<double>(out_w) / pc::kScreenW,
                                static_cast<double>(out_h) / pc::kScreenH);
  const bool whole = is_whole_scale(scale);
  const int prescale = whole ? 1 : sharp_prescale(scale);
  SDL_Texture* from = prescale > 1 ? sharp_picture(prescale) : nullptr;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst{0, (pc::kScreenH - shown_.h) / 2, shown_.w, shown_.h};
  if (from) {
    SDL_Rect src{0, dst.y * prescale, shown_.w * prescale, shown_.h * prescale};
    SDL_RenderCopy(renderer_, from, &src, &dst);
  } else {
    SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, texture_, &shown_, &dst);
  }
  SDL_RenderPresent(renderer_);
}

// The picture copied pixel by pixel at a whole multiple into a texture that is blended when
// drawn; nullptr where the renderer draws into no texture (the picture is then blended as it is).
SDL_Texture* SdlBackend::sharp_picture(int prescale) {
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  if (prescale_ != prescale) {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   pc::kScreenW * prescale, pc::kScreenH * prescale);
    prescale_ = prescaled_ ? prescale : 0;
    if (!prescaled_) return nullptr;
    SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_, prescaled_) != 0) return nullptr;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_Rect dst{0, (pc::kScreenH - shown_.h) / 2 * prescale, shown_.w * prescale,
               shown_.h * prescale};
  SDL_RenderCopy(renderer_, texture_, &shown_, &dst);
  SDL_SetRenderTarget(renderer_, nullptr);
  return prescaled_;
}

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(const WindowOptions& options, std::string* error) {
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->open(options, error)) return nullptr;
  return backend;
}

}  // namespace host
