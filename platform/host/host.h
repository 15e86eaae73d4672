// The host seam: what the emulated PC asks of the machine it runs on. Two backends implement
// it: headless/ (virtual clock, script input, captures) and sdl/ (window, keyboard, mouse,
// audio). Only these backends talk to the host's libraries; what they receive and show goes
// through the PC's door (door.h).
#pragma once

#include <cstdint>
#include <string>

namespace host {

// How the window is opened (--scale, --fullscreen).
struct WindowOptions {
  double scale = 0;  // 0: the largest that fits the screen, at most 2 (fractions too)
  bool fullscreen = false;
  enum Renderer { Auto, Software, Gpu } renderer = Auto;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Microseconds on this backend's clock: virtual when headless, real in a window.
  virtual uint64_t now_us() = 0;

  // An input poll found nothing: give the host up to 1 ms (waiting on its event queue, never
  // spinning) and deliver whatever input arrived into the PC (keyboard buffer, mouse).
  virtual void idle_poll() = 0;
  // The same, where nothing the PC does needs the host before t_us (the display's next frame):
  // a backend on a real clock may wait on its event queue until then, so that a program polling
  // in a loop for input costs the host a wake-up a frame, not one a millisecond. Input wakes it
  // at once. By default, idle_poll().
  virtual void idle_until(uint64_t t_us) {
    (void)t_us;
    idle_poll();
  }

  // Let ms milliseconds pass (delay()); host events are still taken in.
  virtual void pass_time(uint32_t ms) = 0;

  // Let us microseconds pass, for a device that waits for its own next edge (the display's
  // retrace). By default rounded up to whole milliseconds.
  virtual void pass_time_us(uint64_t us);

  // The rate in Hz the host takes the PC's sound at, where it is known before the host's first
  // pull (a virtual clock's); 0: the pulls tell it.
  virtual int sound_rate() { return 0; }

  // While a sound plays the program's ticks run ahead of the host's sound output and have gone
  // as far as they may: let the host's time pass until its output has taken some of what they
  // made, at most until t_us (a card that takes a buffer at a time may come sooner), taking host
  // events in. By default pass_time_us up to t_us.
  virtual void sound_wait(uint64_t t_us);

  // The picture on the emulated display changed; a window shows it at its next retrace.
  virtual void display_changed() {}

  // Console output that is shown on standard output (already converted to UTF-8).
  virtual void console_output(const std::string& utf8);
  // The program has ended: a line it left open on standard output (a fatal message has no line
  // end) is ended, so that a shell's prompt comes on a line of its own. By default it follows
  // console_output's.
  virtual void console_end();

  // Where the window stands on the screen (its top left corner and size, in the desktop's
  // coordinates), for a child whose own window is to open over it; false without one.
  virtual bool window_area(int& x, int& y, int& w, int& h) {
    (void)x, (void)y, (void)w, (void)h;
    return false;
  }

  // A child runs in session `session` (its pid; 0: it has ended), asked at each look while it
  // runs: a window puts the windows the child opens in its middle and raises them, each once.
  virtual void child_windows(int session) { (void)session; }

  virtual void shutdown() {}
};

}  // namespace host
