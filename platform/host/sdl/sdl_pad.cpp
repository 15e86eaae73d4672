// SDL's game controller events, buttons and axes, turned into the pad map's, with pads opened
// as they are plugged in and dropped as they go.
#include "platform/host/sdl/sdl_pad.h"

#include <optional>

namespace host {
namespace {

// Turns SDL game controller events into button and axis calls on the pad map, pad_, and keeps the
// handles of plugged-in controllers in open_, keyed by instance id. open() starts the subsystem
// and close() ends it. In between, the caller runs poll() to read the devices, then takes the
// queued events and passes them to handle(), with next_poll_us() limiting how long it may sleep
// first. Codes without a counterpart in the pad map become nullopt and go no further.
std::optional<PadButton> pad_button(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::kA;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::kB;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::kX;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::kY;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::kBack;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::kRight;
    default: return std::nullopt;  // the guide button is the desktop's; stick presses unused
  }
}

std::optional<PadAxis> pad_axis(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::kLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::kLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::kRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::kRightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::kLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::kRightTrigger;
    default: return std::nullopt;
  }
}

}  // namespace

bool SdlPads::open() {
  if (up_) return true;
  // With this hint off, SDL's event pump no longer reads the controllers, so their events depend
  // on poll() being called.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return up_;
}

void SdlPads::poll() {
  if (up_) SDL_GameControllerUpdate();
}

// Counted from the time passed in, so it caps one wait and is no fixed schedule: 250 ms without a
// pad, enough to notice one plugged in, and 16 ms with one, about 60 reads a second.
uint64_t SdlPads::next_poll_us(uint64_t now_us) const {
  if (!up_) return Gamepad::kNever;
  return now_us + (open_.empty() ? 250000 : 16000);
}

void SdlPads::close() {
  // Handles are closed while the subsystem is still up; a second call finds open_ empty and up_
  // false and does nothing.
  for (auto& [id, gc] : open_) SDL_GameControllerClose(gc);
  open_.clear();
  if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  up_ = false;
}

bool SdlPads::handle(const SDL_Event& ev, uint64_t now_us) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Added events name a device index; every other event the instance opened from it.
      SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
      if (!gc) return true;
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      if (open_.count(id)) {
        // SDL counts opens per device, so this gives back only the extra one and the stored handle
        // stays valid.
        SDL_GameControllerClose(gc);  // announced twice (at start-up): already open
      } else {
        open_[id] = gc;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(ev.cdevice.which);
      if (it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      pad_.removed(ev.cdevice.which, now_us);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = pad_button(ev.cbutton.button))
        pad_.button(ev.cbutton.which, *b, ev.type == SDL_CONTROLLERBUTTONDOWN, now_us);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (auto a = pad_axis(ev.caxis.axis))
        pad_.axis(ev.caxis.which, *a, ev.caxis.value / 32767.0f, now_us);
      return true;
    default: return false;
  }
}

}  // namespace host
