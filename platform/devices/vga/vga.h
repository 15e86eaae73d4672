// The VGA card with its SuperVGA 256-colour mode: the frame buffer and the 64 KB window at
// A000h that follows the bank set with INT 10h AX=4F05h, the DAC (ports 3C7h-3C9h, INT 10h
// AX=1010h/1012h/1015h/1017h), the retrace bit of port 3DAh on a 70 Hz display clock, mode 12h's
// four planes (sequencer map mask at 3C4h, index 2) and text mode 3.
#pragma once

#include <cstdint>

#include "platform/devices/vga/snapshot.h"

namespace pc {

enum VideoMode : int {
  kModeText80x25 = 0x03,         // text mode 3
  kModeVga640x480x16 = 0x12,     // mode 12h, four planes
  kModeSvga640x480x256 = 0x101,  // VESA mode 101h, as the SuperVGA driver sets it
};

constexpr int kBankSize = 0x10000;
constexpr int kBanks = 5;
constexpr int kPlanes = 4;
constexpr int kPlaneVisible = kScreenW / 8 * kScreenH;  // 38,400 bytes of a plane on screen
constexpr int kTextScreenH = 400;                       // 25 rows of the 8 x 16 font

// Powers the card on (text mode 3, default palette) and puts it on the ports, INT 10h and the
// machine's clock.
void vga_install();
int vga_mode();
// A mode set as the BIOS does it: that mode's memory cleared (unless clear is false) and its
// default palette loaded. Text mode clears the text screen too.
void vga_set_mode(int mode, bool clear = true);

// The 256-colour frame buffer: 640 x 480 bytes visible, row after row; memory goes on to the
// end of bank 4 as on a card with more memory than the screen shows. The window at A000h is the
// same memory, so writes through either are seen through both.
uint8_t* vga_framebuffer();
int vga_bank();
// Banks 0-4; another number leaves the window where it is.
void vga_set_bank(int bank);

// Mode 12h: plane p's bytes (the leftmost pixel in the high bit), writes through the window
// under the map mask included.
const uint8_t* vga_plane(int p);
uint8_t vga_map_mask();
void vga_set_map_mask(uint8_t mask);
// The DAC register a pixel value of mode 12h shows through (the attribute controller's
// palette as the BIOS sets it: 0-5, 20, 7, 56-63).
int vga_attribute_register(int pixel);

// The DAC: 256 entries of red, green, blue, six bits each.
const uint8_t* vga_dac();
void vga_set_dac(int first, int count, const uint8_t* rgb);

// The display clock: 70 frames a second on the machine's clock, each starting with its vertical
// retrace (the blanking lines, 49 of the 449 of a frame).
bool vga_in_retrace(uint64_t t_us);
// The first time after t_us at which the retrace bit changes.
uint64_t vga_next_retrace_edge(uint64_t t_us);
uint64_t vga_frame_number(uint64_t t_us);
// When the frame after the one at t_us starts: the next moment the display can show a change.
uint64_t vga_next_frame_start(uint64_t t_us);

// 256-colour mode: the frame buffer and the DAC. Mode 12h: each pixel's DAC register and the
// DAC. Text mode: 640 x 400, the text colours 0-15 as indices and their colours as palette.
void vga_snapshot(Snapshot& out);

// Counts changes of the picture: memory written (found at each retrace, since programs write
// the window directly), DAC loaded, mode set, text written.
uint32_t vga_generation();
void vga_touch();
// Looks for a change since the last look and counts it; true when there was one.
bool vga_check_changes();

}  // namespace pc
