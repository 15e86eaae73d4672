// PC keyboard codes: the BIOS key words (scan code in the high byte, character code in the low
// byte) that the host's keys and the script's key names turn into.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// clang-format off
enum ScanCode : uint8_t {
  kScanEsc = 0x01, kScan1 = 0x02, kScan0 = 0x0B, kScanMinus = 0x0C, kScanEquals = 0x0D,
  kScanBackspace = 0x0E, kScanTab = 0x0F, kScanQ = 0x10, kScanEnter = 0x1C, kScanA = 0x1E,
  kScanZ = 0x2C, kScanSpace = 0x39, kScanF1 = 0x3B, kScanF10 = 0x44, kScanHome = 0x47,
  kScanUp = 0x48, kScanPgUp = 0x49, kScanLeft = 0x4B, kScanRight = 0x4D, kScanEnd = 0x4F,
  kScanDown = 0x50, kScanPgDn = 0x51, kScanInsert = 0x52, kScanDelete = 0x53,
  kScanShiftF1 = 0x54, kScanCtrlF1 = 0x5E, kScanAltF1 = 0x68, kScanAlt1 = 0x78,
  kScanF11 = 0x85, kScanF12 = 0x86,
};
// clang-format on

// The scan code of a letter key (a-z, either case), 0 for anything else.
uint8_t letter_scan(char letter);

constexpr uint16_t key_word(uint8_t scan, uint8_t ch) {
  return static_cast<uint16_t>((scan << 8) | ch);
}

// Key words of the named keys the script and the window know: "alt+d", "alt+f3", "alt+1",
// "left", "enter", "esc", "f1", "ctrl+n", "space", a single character "a" / "A" ...
std::optional<uint16_t> key_by_name(std::string_view name);

// The key word of an ordinary character (code page 850 byte), as typed.
uint16_t key_for_char(uint8_t ch);

}  // namespace pc
