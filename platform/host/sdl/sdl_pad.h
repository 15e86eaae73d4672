// Game controllers through SDL's game controller API, into the backend-independent map
// (host/gamepad.h): pads plugged in and out while the program runs, any of them driving.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/host/gamepad.h"

namespace host {

class SdlPads {
 public:
  explicit SdlPads(PadOutput& out = door_pad_output()) : pad_(out) {}
  ~SdlPads() { close(); }

  // Starts SDL's controller support; the pads already plugged in then arrive as added events.
  // False (and the program goes on without pads) when SDL cannot.
  bool open();
  void close();

  // Reads the pads (and looks for pads plugged in or out): their events go onto SDL's queue.
  // SDL's own reading at every look at the queue is turned off (open() does it), as with a pad
  // attached it makes every wait on the queue a poll each millisecond.
  void poll();
  // When poll is due next: every frame while a pad is open, four times a second otherwise (to
  // see one plugged in).
  uint64_t next_poll_us(uint64_t now_us) const;

  // A controller event is taken (true); any other is left to the caller.
  bool handle(const SDL_Event& ev, uint64_t now_us);
  void tick(uint64_t now_us) { pad_.tick(now_us); }
  // When tick has work next (Gamepad::kNever at rest): a wait must wake by then.
  uint64_t next_due_us() const { return pad_.next_due_us(); }
  size_t count() const { return open_.size(); }

 private:
  bool up_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  Gamepad pad_;
};

}  // namespace host
