// The text screen's cells at work: a character put at the cursor, line feeds that scroll the
// screen up a line at the bottom, and the clear.
#include "platform/bios/textscreen.h"

#include <cstring>

namespace pc {
namespace {

// Cells lie row after row, and every writer keeps the cursor inside the grid, so text_put can
// store at it without a bounds check. Each public change also bumps the generation.
TextCell g_cells[kTextRows * kTextCols];
int g_x = 0, g_y = 0;
uint32_t g_generation = 0;
constexpr uint8_t kNormal = 0x07;  // light grey on black

void scroll_up() {
  // The two ranges overlap by all but one row, so this must be memmove, not memcpy.
  std::memmove(g_cells, g_cells + kTextCols, sizeof(TextCell) * kTextCols * (kTextRows - 1));
  for (int x = 0; x < kTextCols; ++x) g_cells[(kTextRows - 1) * kTextCols + x] = {' ', kNormal};
}

// The column stays as it is; only a carriage return or a wrap sets it to 0.
void line_feed() {
  if (++g_y >= kTextRows) {
    g_y = kTextRows - 1;
    scroll_up();
  }
}

}  // namespace

const TextCell* text_cells() { return g_cells; }
int text_cursor_x() { return g_x; }
int text_cursor_y() { return g_y; }
uint32_t text_generation() { return g_generation; }

void text_clear() {
  for (auto& c : g_cells) c = {' ', kNormal};
  g_x = g_y = 0;
  ++g_generation;
}

void text_set_cell(int x, int y, TextCell cell) {
  if (x < 0 || y < 0 || x >= kTextCols || y >= kTextRows) return;
  g_cells[y * kTextCols + x] = cell;
  ++g_generation;
}

void text_set_cursor(int x, int y) {
  g_x = x < 0 ? 0 : x >= kTextCols ? kTextCols - 1 : x;
  g_y = y < 0 ? 0 : y >= kTextRows ? kTextRows - 1 : y;
  ++g_generation;
}

void text_put(uint8_t ch) {
  ++g_generation;
  switch (ch) {
    case '\r': g_x = 0; return;
    case '\n': line_feed(); return;
    case '\b':
      if (g_x > 0) --g_x;
      return;
    case '\a': return;
    case '\t': {
      // From column 10 the next stop is 16, and the cells passed are blanked; from 75 it is 80,
      // which wraps.
      int next = (g_x / 8 + 1) * 8;
      while (g_x < next && g_x < kTextCols) g_cells[g_y * kTextCols + g_x++] = {' ', kNormal};
      if (g_x >= kTextCols) {
        g_x = 0;
        line_feed();
      }
      return;
    }
    default:
      g_cells[g_y * kTextCols + g_x] = {ch, kNormal};
      // The wrap comes at once, so a character put in the bottom right cell scrolls the screen.
      if (++g_x >= kTextCols) {
        g_x = 0;
        line_feed();
      }
  }
}

}  // namespace pc
