// The host's keys as PC key words for the BIOS keyboard buffer (inside the SDL backend).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace host {

// A key pressed that the PC sees as an extended or control key (arrows, F-keys, Enter, Esc,
// Alt+letter, Ctrl+letter...); nullopt for keys whose character comes as text input.
std::optional<uint16_t> sdl_key_word(const SDL_Keysym& key);

// True while a modifier is held under which typed text is not a character (left Alt, Ctrl).
bool sdl_text_suppressed(uint16_t mod);

}  // namespace host
