// The VGA card's parts among themselves (used by the files of devices/vga/ and their tests only).
#pragma once

#include <cstdint>

namespace pc {

// Video memory: the 256-colour frame buffer (five 64 KB banks), mode 12h's four 64 KB planes,
// and what the 64 KB window at A000h shows of them: the selected bank, or in mode 12h the plane
// the map mask selects. A pointer from MK_FP(0xA000, off) writes into the memory itself, and is
// good until the next bank or map-mask change (as if A000h were a segment register to load
// again after each).
// Power-on: every byte 0, the window at the start of the first bank.
void vmem_power_on();
uint8_t* vmem_svga();  // to read
uint8_t* vmem_svga_to_write();
uint8_t* vmem_plane(int p);
uint8_t* vmem_window();
void vmem_clear_svga();
void vmem_clear_planes();
void vmem_show_bank(int bank);
// Mode 12h: A000h writes to the planes the map mask enables (to none when it is 0).
void vmem_show_planes(uint8_t map_mask);
// Writes made under a mask of several planes reach the one plane under the window at once and
// the others here (done before anyone reads the planes).
void vmem_sync_planes();

// The ports (3C4h/3C5h sequencer, 3C7h-3C9h DAC, 3DAh status) and INT 10h.
void vga_ports_install();
void vga_bios_install();

// Text mode 3 drawn with the 8 x 16 font: 640 x 400 bytes of text colours 0-15.
void vga_render_text(uint8_t* out);

// The 8 x 16 font in code page 850 order, each glyph 16 rows, the leftmost pixel in the high bit
// (generated at build time from the console font, see font.cmake).
extern const uint8_t kVgaFont8x16[256 * 16];

}  // namespace pc
