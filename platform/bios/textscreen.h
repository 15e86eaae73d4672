// Text mode 3: 80 x 25 character cells (code page 850 character, colour attribute) with a
// cursor, written by the console and shown whenever graphics are closed.
#pragma once

#include <cstdint>

namespace pc {

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;

struct TextCell {
  uint8_t ch;
  uint8_t attr;  // low nibble foreground, high nibble background (0..15)
};

const TextCell* text_cells();  // kTextRows * kTextCols, row after row
int text_cursor_x();
int text_cursor_y();
void text_clear();
// Writes one byte as the BIOS teletype does: CR, LF, BS, TAB and BEL act; others are shown.
void text_put(uint8_t ch);
// Puts one cell (x 0..79, y 0..24) and the cursor, as a terminal drawn on the screen does.
void text_set_cell(int x, int y, TextCell cell);
void text_set_cursor(int x, int y);
// Counts changes, so a display knows when to show the text screen again.
uint32_t text_generation();

}  // namespace pc
