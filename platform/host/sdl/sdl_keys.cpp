// SDL's keys and their modifiers turned into BIOS key words, the keypad following Num Lock.
#include "platform/host/sdl/sdl_keys.h"

#include <string>

#include "platform/host/door.h"
#include "platform/host/pc_keys.h"

namespace host {
namespace {

// The key's name as the script spells it, without modifiers; empty when it has none.
const char* base_name(SDL_Keycode sym, bool num_lock) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "enter";
    case SDLK_ESCAPE: return "esc";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_TAB: return "tab";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    case SDLK_PAGEUP: return "pgup";
    case SDLK_PAGEDOWN: return "pgdn";
    case SDLK_INSERT: return "insert";
    case SDLK_DELETE: return "delete";
    default: break;
  }
  if (num_lock) return "";
  // The keypad without Num Lock is the cursor block.
  switch (sym) {
    case SDLK_KP_8: return "up";
    case SDLK_KP_2: return "down";
    case SDLK_KP_4: return "left";
    case SDLK_KP_6: return "right";
    case SDLK_KP_7: return "home";
    case SDLK_KP_1: return "end";
    case SDLK_KP_9: return "pgup";
    case SDLK_KP_3: return "pgdn";
    case SDLK_KP_0: return "insert";
    case SDLK_KP_PERIOD: return "delete";
    default: return "";
  }
}

// Left Alt is the PC's Alt; the right one is left to the layout (AltGr types characters).
bool alt_held(uint16_t mod) { return (mod & KMOD_LALT) != 0; }
bool ctrl_held(uint16_t mod) { return (mod & KMOD_CTRL) != 0; }

}  // namespace

std::optional<uint16_t> sdl_key_word(const SDL_Keysym& key) {
  uint16_t mod = key.mod;
  SDL_Keycode sym = key.sym;
  std::string prefix = alt_held(mod)        ? "alt+"
                       : ctrl_held(mod)     ? "ctrl+"
                       : (mod & KMOD_SHIFT) ? "shift+"
                                            : "";

  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    std::string name = prefix + "f" + std::to_string(sym - SDLK_F1 + 1);
    return pc::key_by_name(name);
  }
  if (sym == SDLK_TAB && (mod & KMOD_SHIFT)) return pc::key_word(pc::kScanTab, 0);  // back tab
  if (const char* name = base_name(sym, (mod & KMOD_NUM) != 0); *name) return pc::key_by_name(name);
  bool letter = sym >= SDLK_a && sym <= SDLK_z;
  bool digit = sym >= SDLK_0 && sym <= SDLK_9;
  if (alt_held(mod) && (letter || digit || sym == SDLK_MINUS || sym == SDLK_EQUALS))
    return pc::key_by_name("alt+" + std::string(1, static_cast<char>(sym)));
  // Desktops keep some Alt+F keys for themselves (Alt+F4 closes the window): Ctrl+1 ... Ctrl+9
  // and Ctrl+0 stand for Alt+F1 ... Alt+F10, the list rows. The PC gives those keys no code.
  if (ctrl_held(mod) && digit) {
    int row = sym == SDLK_0 ? 10 : static_cast<int>(sym - SDLK_0);
    return pc::key_word(static_cast<uint8_t>(pc::kScanAltF1 + row - 1), 0);
  }
  if (ctrl_held(mod) && letter)
    return pc::key_by_name("ctrl+" + std::string(1, static_cast<char>(sym)));
  return std::nullopt;
}

bool sdl_text_suppressed(uint16_t mod) { return alt_held(mod) || ctrl_held(mod); }

}  // namespace host
