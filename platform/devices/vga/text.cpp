// Text mode 3 on the display: the 80 x 25 cells of the text screen drawn with the 8 x 16 font,
// each pixel the cell's foreground or background colour (0-15).
#include "platform/bios/textscreen.h"
#include "platform/devices/vga/private/vga_internal.h"
#include "platform/devices/vga/vga.h"

namespace pc {

void vga_render_text(uint8_t* out) {
  const TextCell* cells = text_cells();
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const TextCell& cell = cells[row * kTextCols + col];
      const uint8_t* glyph = kVgaFont8x16 + cell.ch * 16;
      auto fg = static_cast<uint8_t>(cell.attr & 0x0F);
      auto bg = static_cast<uint8_t>(cell.attr >> 4);
      for (int y = 0; y < 16; ++y) {
        uint8_t* dst = out + (row * 16 + y) * kScreenW + col * 8;
        for (int x = 0; x < 8; ++x) dst[x] = (glyph[y] & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

}  // namespace pc
