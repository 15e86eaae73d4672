// Inside the graphics kernel: the drawing state every call shares and the raster operations
// the primitives, the image calls and the text are built from. Used by platform/bgi/ only.
#pragma once

#include <cstdint>

#include "platform/devices/vga/vga.h"

namespace bgi {

struct TextSettings {
  int font = 0;
  int direction = 0;
  int charsize = 1;
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;  // the user size
  int horiz = 0, vert = 2;                           // LEFT_TEXT, TOP_TEXT
};

struct State {
  bool graphics_on = false;   // initgraph succeeded and closegraph has not run
  bool in_text_mode = false;  // restorecrtmode left the graphics state for text mode
  int driver = 0, mode = 0;
  int error = 0;  // the code graphresult hands out
  int color = 255, bkcolor = 0;
  int fill_pattern = 1, fill_color = 255;
  uint8_t user_fill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int line_style = 0;
  uint16_t line_bits = 0xFFFF;
  int thickness = 1;
  int write_mode = 0;      // COPY_PUT or XOR_PUT for lines
  int cp_x = 0, cp_y = 0;  // the current position
  TextSettings text;
  uint8_t* fb = nullptr;  // the card's frame buffer, taken at initgraph (it stays put)
};

// The one state (raster.cpp), reached inline: the modules draw icons a pixel at a time.
extern State g_state;
inline State& state() { return g_state; }
// True while drawing is possible: graphics initialised and the screen in graphics mode.
inline bool drawing() {
  const State& s = state();
  return s.graphics_on && !s.in_text_mode;
}
// Tells the display that the picture changed.
inline void touched() { pc::vga_touch(); }

constexpr int kMaxX = 639;
constexpr int kMaxY = 479;

// One pixel, clipped to the screen, stored as given (no write mode). Inline: the modules draw
// icons a pixel at a time.
inline void store(int x, int y, int color) {
  if (x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY)
    state().fb[y * pc::kScreenW + x] = static_cast<uint8_t>(color);
}
uint8_t fetch(int x, int y);

// A line in the drawing colour with the line style, thickness and write mode.
void stroke_line(int x1, int y1, int x2, int y2);
// A 1-pixel solid line in the given colour, clipped (the font's strokes).
void plain_line(int x1, int y1, int x2, int y2, int color);
// Pixels x1..x2 of row y in the fill style (pattern anchored to the screen).
void fill_span(int y, int x1, int x2);
// The scan-line fill of a closed polygon of n vertices (x, y pairs) in the fill style: every
// pixel whose centre lies inside or on the border.
void fill_polygon(const double* xy, int n);
// The same for whole-number vertices, faster; false (nothing drawn) when a coordinate lies
// beyond 16 bits, for fill_polygon to do.
bool fill_polygon_whole(const int* xy, int n);

}  // namespace bgi
