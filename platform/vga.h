// The VGA card with its SuperVGA 256-colour mode: the frame buffer and the 64 KB window at
// A000h that follows the bank set with INT 10h AX=4F05h, the DAC (ports 3C8h/3C9h, INT 10h
// AX=1012h), the retrace bit of port 3DAh, mode 12h's four planes (sequencer map mask at 3C4h)
// and text mode 3.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

enum VideoMode : int {
  kModeText80x25 = 0x03,   // text mode 3
  kModeVga640x480x16 = 0x12,
  kModeSvga640x480x256 = 0x101,  // VESA mode 101h, as the SuperVGA driver sets it
};

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kBankSize = 0x10000;
constexpr int kBanks = 5;

void vga_install();
int vga_mode();
void vga_set_mode(int mode);

// The 256-colour frame buffer: 640 x 480 bytes visible, row after row; memory goes on to the
// end of bank 4 as on a card with more memory than the screen shows.
uint8_t* vga_framebuffer();
int vga_bank();
void vga_set_bank(int bank);

// The DAC: 256 entries of red, green, blue, six bits each.
const uint8_t* vga_dac();
void vga_set_dac(int first, int count, const uint8_t* rgb);

// The picture as the display shows it now.
struct Snapshot {
  int width = 0, height = 0;
  std::vector<uint8_t> index;   // width * height palette indices
  uint8_t palette[256][3]{};    // 8-bit components
};
void vga_snapshot(Snapshot& out);

// Counts changes of the picture (memory written, DAC loaded, mode set).
uint32_t vga_generation();
void vga_touch();

}  // namespace pc
