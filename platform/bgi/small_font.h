// The stroked small font (font 2), our own design. Glyphs are drawn on a grid of whole font
// units: at size 4 one unit is one pixel, so every stroke of the font's own size lands on whole
// pixels; other sizes scale the grid.
//
// The cell, in units from its top: capital accents on row 0-1, capitals and ascenders from
// row 2, the x-height from row 4, the baseline on row 8, descenders down to row 10.
#pragma once

#include <vector>

namespace bgi {

constexpr int kFontCellHeight = 11;  // rows 0-10; the next line of text may start on row 11
constexpr int kFontBaseline = 8;

struct FontPoint {
  int x, y;
};
// A polyline through its points (one point: a dot), or, when box is set, the filled block
// between two corner points, both included.
struct FontStroke {
  bool box = false;
  std::vector<FontPoint> points;
};
struct FontGlyph {
  int advance = 0;  // units to the next glyph's origin; 0 for codes the font lacks
  std::vector<FontStroke> strokes;
};

const FontGlyph& small_font_glyph(unsigned char code);

}  // namespace bgi
