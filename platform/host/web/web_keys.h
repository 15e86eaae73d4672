// The page's keys as PC key words: a DOM keydown's `code` (the key's place) and `key` (what the
// layout makes of it) with its modifiers, named as the script names keys (pc_keys.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

struct WebKey {
  std::string_view code;  // KeyboardEvent.code: "KeyA", "Digit1", "F3", "ArrowLeft", "Numpad8"
  std::string_view key;   // KeyboardEvent.key: "a", "Enter", "ñ"
  bool alt = false, ctrl = false, shift = false, num_lock = true;
};

// The key word of a key that is no plain character (Enter, the arrows, F keys, Alt+letter,
// Ctrl+letter; Ctrl+1 ... Ctrl+0 as Alt+F1 ... Alt+F10, the list rows), or none: a character the
// page then types as text, or a key the PC has no code for.
std::optional<uint16_t> web_key_word(const WebKey& k);

// Whether a key's `key` is text to type: one character, and no Ctrl or Alt held.
bool web_key_types(const WebKey& k);

}  // namespace host
