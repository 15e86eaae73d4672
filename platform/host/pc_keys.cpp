// Key words from names and characters: the script's key names (Enter, F1, Alt+X, Ctrl+C, ...)
// and each character typed, with the scan code of its key.
#include "platform/host/pc_keys.h"

#include <cctype>
#include <string>

namespace pc {
namespace {

// Scan codes of the letter keys, a to z (US layout, as the BIOS reports them).
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Expects lower-cased text, since only a small 'f' is accepted. "f3" gives 3; "f", "f0", "f13" and
// "f1x" give nothing.
std::optional<int> function_key_number(std::string_view s) {
  if (s.size() < 2 || s[0] != 'f') return std::nullopt;
  int n = 0;
  for (char c : s.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
    if (n > 12) return std::nullopt;  // before a long run of digits overflows it
  }
  if (n < 1 || n > 12) return std::nullopt;
  return n;
}

}  // namespace

uint8_t letter_scan(char letter) {
  // The cast keeps a byte above 0x7F from reaching tolower as a negative int, which is undefined.
  int c = std::tolower(static_cast<unsigned char>(letter));
  return c >= 'a' && c <= 'z' ? kLetterScan[c - 'a'] : 0;
}

uint16_t key_for_char(uint8_t ch) {
  if (ch == ' ') return key_word(kScanSpace, ' ');
  if (ch == '\r') return key_word(kScanEnter, '\r');
  if (ch == 27) return key_word(kScanEsc, 27);
  if (ch == 8) return key_word(kScanBackspace, 8);
  if (ch == '\t') return key_word(kScanTab, '\t');
  // The digit row's scan codes run from 1 to 9, so '3' gives 0x02 + 2 = 0x04; '0' comes after 9
  // and has its own constant.
  if (ch >= '1' && ch <= '9') return key_word(static_cast<uint8_t>(kScan1 + (ch - '1')), ch);
  if (ch == '0') return key_word(kScan0, ch);
  // The character keeps its case while the scan code ignores it: 'a' gives 0x1E61, 'A' gives
  // 0x1E41.
  if (uint8_t s = ch < 0x80 ? letter_scan(static_cast<char>(ch)) : 0) return key_word(s, ch);
  // Punctuation and bytes from 0x80 up carry no scan code, only the character.
  return key_word(0, ch);
}

std::optional<uint16_t> key_by_name(std::string_view raw) {
  // Taken before lower-casing, so "A" stays a capital; a lone "+" is also settled here and never
  // reaches the split below.
  if (raw.size() == 1) return key_for_char(static_cast<uint8_t>(raw[0]));
  std::string name = lower(raw);
  struct Named {
    const char* name;
    uint16_t word;
  };
  static constexpr Named kNamed[] = {
      {"enter", key_word(kScanEnter, 13)},
      {"return", key_word(kScanEnter, 13)},
      {"esc", key_word(kScanEsc, 27)},
      {"escape", key_word(kScanEsc, 27)},
      {"backspace", key_word(kScanBackspace, 8)},
      {"tab", key_word(kScanTab, 9)},
      {"space", key_word(kScanSpace, ' ')},
      {"left", key_word(kScanLeft, 0)},
      {"right", key_word(kScanRight, 0)},
      {"up", key_word(kScanUp, 0)},
      {"down", key_word(kScanDown, 0)},
      {"pgup", key_word(kScanPgUp, 0)},
      {"pageup", key_word(kScanPgUp, 0)},
      {"pgdn", key_word(kScanPgDn, 0)},
      {"pagedown", key_word(kScanPgDn, 0)},
      {"home", key_word(kScanHome, 0)},
      {"end", key_word(kScanEnd, 0)},
      {"insert", key_word(kScanInsert, 0)},
      {"delete", key_word(kScanDelete, 0)},
  };
  // Compared with the whole name, so a modifier before a named key ("alt+enter") matches nothing
  // here and ends as nullopt.
  for (const auto& n : kNamed)
    if (name == n.name) return n.word;

  auto mod = name.find('+');
  std::string modifier = mod == std::string::npos ? "" : name.substr(0, mod);
  std::string key = mod == std::string::npos ? name : name.substr(mod + 1);

  if (auto f = function_key_number(key)) {
    int n = *f;
    // An unknown modifier also lands on the plain base; the check further down rejects it before
    // the base is used.
    uint8_t base = modifier == "alt"     ? kScanAltF1
                   : modifier == "ctrl"  ? kScanCtrlF1
                   : modifier == "shift" ? kScanShiftF1
                                         : kScanF1;
    // F11 and F12 don't continue the run from F1 (0x3B + 10 is 0x45, not 0x85), and are known only
    // without a modifier.
    if (n > 10) {
      if (!modifier.empty()) return std::nullopt;
      return key_word(n == 11 ? kScanF11 : kScanF12, 0);
    }
    if (!modifier.empty() && modifier != "alt" && modifier != "ctrl" && modifier != "shift")
      return std::nullopt;
    // "alt+f3" gives 0x68 + 2 = 0x6A, so the word is 0x6A00.
    return key_word(static_cast<uint8_t>(base + n - 1), 0);
  }
  // Also stops an empty key ("" or "alt+") before key[0] is read.
  if (key.size() != 1) return std::nullopt;
  char c = key[0];
  if (modifier == "alt") {
    // Alt combinations have character code 0, so the scan code alone tells them apart: "alt+d" is
    // 0x2000.
    if (uint8_t s = letter_scan(c)) return key_word(s, 0);
    if (c >= '1' && c <= '9') return key_word(static_cast<uint8_t>(kScanAlt1 + (c - '1')), 0);
    if (c == '0') return key_word(static_cast<uint8_t>(kScanAlt1 + 9), 0);
    if (c == '-') return key_word(0x82, 0);
    if (c == '=') return key_word(0x83, 0);
    return std::nullopt;
  }
  if (modifier == "ctrl") {
    // Letters become control codes 1 to 26: "ctrl+c" gives 0x2E03.
    if (uint8_t s = letter_scan(c))
      return key_word(s, static_cast<uint8_t>(std::tolower(c) - 'a' + 1));
    return std::nullopt;
  }
  // Reached by one character behind any other modifier, such as "shift+a".
  return std::nullopt;
}

}  // namespace pc
