// DOM keys into BIOS key words, as the window does it: names built as the script spells them and
// looked up in pc_keys, the keypad following Num Lock, Ctrl+digits for the Alt+F keys.
#include "platform/host/web/web_keys.h"

#include <string>

#include "platform/host/pc_keys.h"

namespace host {
namespace {

struct Named {
  std::string_view code, name;
};

// Keys named by their place, whatever the layout.
constexpr Named kNamed[] = {
    {"Enter", "enter"},         {"NumpadEnter", "enter"}, {"Escape", "esc"},
    {"Backspace", "backspace"}, {"Tab", "tab"},           {"ArrowUp", "up"},
    {"ArrowDown", "down"},      {"ArrowLeft", "left"},    {"ArrowRight", "right"},
    {"Home", "home"},           {"End", "end"},           {"PageUp", "pgup"},
    {"PageDown", "pgdn"},       {"Insert", "insert"},     {"Delete", "delete"},
};

// The keypad without Num Lock is the cursor block.
constexpr Named kKeypad[] = {
    {"Numpad8", "up"},     {"Numpad2", "down"},         {"Numpad4", "left"}, {"Numpad6", "right"},
    {"Numpad7", "home"},   {"Numpad1", "end"},          {"Numpad9", "pgup"}, {"Numpad3", "pgdn"},
    {"Numpad0", "insert"}, {"NumpadDecimal", "delete"},
};

std::string_view named(std::string_view code, bool num_lock) {
  for (const Named& n : kNamed)
    if (n.code == code) return n.name;
  if (!num_lock)
    for (const Named& n : kKeypad)
      if (n.code == code) return n.name;
  return {};
}

// The letter or digit a key stands for: the layout's letter where it gives one (a French AZERTY
// A is "a"), else its place's; 0 for any other key.
char letter_or_digit(const WebKey& k) {
  if (k.key.size() == 1) {
    char c = k.key[0];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
  }
  if (k.code.size() == 4 && k.code.substr(0, 3) == "Key")
    return static_cast<char>(k.code[3] - 'A' + 'a');
  if (k.code.size() == 6 && k.code.substr(0, 5) == "Digit") return k.code[5];
  return 0;
}

}  // namespace

std::optional<uint16_t> web_key_word(const WebKey& k) {
  const std::string prefix = k.alt ? "alt+" : k.ctrl ? "ctrl+" : k.shift ? "shift+" : "";
  if (k.code.size() >= 2 && k.code.size() <= 3 && k.code[0] == 'F' && k.code[1] >= '1' &&
      k.code[1] <= '9')
    return pc::key_by_name(prefix + "f" + std::string(k.code.substr(1)));
  if (k.code == "Tab" && k.shift) return pc::key_word(pc::kScanTab, 0);  // back tab
  if (auto name = named(k.code, k.num_lock); !name.empty()) return pc::key_by_name(name);
  const char c = letter_or_digit(k);
  const bool letter = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
  if (k.alt && (letter || digit)) return pc::key_by_name("alt+" + std::string(1, c));
  if (k.alt && (k.code == "Minus" || k.code == "Equal"))
    return pc::key_by_name(k.code == "Minus" ? "alt+-" : "alt+=");
  // As in the window: Ctrl+1 ... Ctrl+9 and Ctrl+0 stand for Alt+F1 ... Alt+F10, the list rows.
  if (k.ctrl && digit) {
    const int row = c == '0' ? 10 : c - '0';
    return pc::key_word(static_cast<uint8_t>(pc::kScanAltF1 + row - 1), 0);
  }
  if (k.ctrl && letter) return pc::key_by_name("ctrl+" + std::string(1, c));
  return std::nullopt;
}

bool web_key_types(const WebKey& k) {
  if (k.alt || k.ctrl || k.key.empty()) return false;
  // One character: one UTF-8 sequence ("Enter", "Dead" are names).
  const auto lead = static_cast<unsigned char>(k.key[0]);
  const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return k.key.size() == len;
}

}  // namespace host
