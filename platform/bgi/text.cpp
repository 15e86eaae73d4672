// Text: the text style, justification and size, and outtextxy/outtext/textwidth/textheight
// over the stroked small font. Sizes 1-10 scale the font's own size (size 4) by 3/5, 2/3, 3/4,
// 1, 4/3, 5/3, 2, 5/2, 3 and 4; size 0 is the user size of setusercharsize.
//
// One integer rule places everything: a glyph's advance of a units across takes
// round(a * mx / dx) pixels, and a point (u, v) of a glyph lands round(u * mx / dx) pixels right
// of the glyph's origin and round(v * my / dy) below the text's top. textwidth is the sum of the
// glyphs' rounded advances, so text drawn textwidth(s) pixels further on starts exactly where s's
// next glyph would have, and a glyph looks the same wherever it stands.
#include <algorithm>

#include "platform/bgi/graphics.h"
#include "platform/bgi/private/kernel.h"
#include "platform/bgi/small_font.h"
#include "platform/devices/offer.h"

using bgi::state;

namespace {

constexpr int kSizeRatio[11][2] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                   {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

struct Scale {
  int mx, dx, my, dy;
};

Scale current_scale() {
  const bgi::TextSettings& t = state().text;
  Scale s{t.mult_x, t.div_x, t.mult_y, t.div_y};
  if (t.charsize > 0)
    s = {kSizeRatio[t.charsize][0], kSizeRatio[t.charsize][1], kSizeRatio[t.charsize][0],
         kSizeRatio[t.charsize][1]};
  // The default font is an 8 x 8 font at size 1: the small font's 6-unit advance made 8.
  if (t.font == DEFAULT_FONT) {
    if (t.charsize > 0) {
      s = {4 * t.charsize, 3, 4 * t.charsize, 3};
    } else {
      s.mx *= 4;
      s.dx *= 3;
      s.my *= 4;
      s.dy *= 3;
    }
  }
  return s;
}

// round(u * m / d) for any sign of u, halves rounded up.
int scaled(int u, int m, int d) {
  long n = 2L * u * m + d, q = 2L * d;
  long r = n / q;
  if ((n % q != 0) && ((n < 0) != (q < 0))) --r;
  return static_cast<int>(r);
}

int width_of(const char* s, const Scale& k) {
  int total = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
    total += scaled(bgi::small_font_glyph(*p).advance, k.mx, k.dx);
  return total;
}

// Draws text whose box (width w, height h before turning) has its top-left corner at (x0, y0).
void draw_text(int x0, int y0, const char* s, const Scale& k, int w) {
  const int color = state().color;
  const bool upright = state().text.direction == VERT_DIR;
  // Horizontal offsets (across, down) inside the box; upright text turns them a quarter turn
  // counter-clockwise, so the text reads upwards from the bottom of its box.
  auto to_screen = [&](int across, int down, int& sx, int& sy) {
    if (upright) {
      sx = x0 + down;
      sy = y0 + (w - 1) - across;
    } else {
      sx = x0 + across;
      sy = y0 + down;
    }
  };
  int pen = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
    const bgi::FontGlyph& g = bgi::small_font_glyph(*p);
    for (const bgi::FontStroke& st : g.strokes) {
      if (st.box) {
        int a0 = pen + scaled(st.points[0].x, k.mx, k.dx);
        int a1 = pen + scaled(st.points[1].x + 1, k.mx, k.dx) - 1;
        int d0 = scaled(st.points[0].y, k.my, k.dy);
        int d1 = scaled(st.points[1].y + 1, k.my, k.dy) - 1;
        for (int a = a0; a <= a1; ++a)
          for (int d = d0; d <= d1; ++d) {
            int sx = 0, sy = 0;
            to_screen(a, d, sx, sy);
            bgi::store(sx, sy, color);
          }
        continue;
      }
      int px = 0, py = 0;
      for (size_t i = 0; i < st.points.size(); ++i) {
        int sx = 0, sy = 0;
        to_screen(pen + scaled(st.points[i].x, k.mx, k.dx), scaled(st.points[i].y, k.my, k.dy), sx,
                  sy);
        if (i == 0)
          bgi::store(sx, sy, color);
        else
          bgi::plain_line(px, py, sx, sy, color);
        px = sx;
        py = sy;
      }
    }
    pen += scaled(g.advance, k.mx, k.dx);
  }
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
  bgi::TextSettings& t = state().text;
  if (font < 0 || font > 10) {
    state().error = grInvalidFontNum;
    return;
  }
  // Only the small font is built in; the other stroked fonts would be files: draw with it.
  if (font != DEFAULT_FONT && font != SMALL_FONT) state().error = grFontNotFound;
  t.font = font == DEFAULT_FONT ? DEFAULT_FONT : SMALL_FONT;
  t.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
  t.charsize = std::clamp(charsize, 0, 10);
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) return;
  bgi::TextSettings& t = state().text;
  t.mult_x = multx;
  t.div_x = divx;
  t.mult_y = multy;
  t.div_y = divy;
  t.charsize = USER_CHAR_SIZE;
}

void settextjustify(int horiz, int vert) {
  if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
    state().error = grError;
    return;
  }
  state().text.horiz = horiz;
  state().text.vert = vert;
}

int textwidth(const char* textstring) {
  if (!textstring) return 0;
  return width_of(textstring, current_scale());
}

int textheight(const char* /*textstring*/) {
  Scale k = current_scale();
  return scaled(bgi::kFontCellHeight, k.my, k.dy);
}

void outtextxy(int x, int y, const char* textstring) {
  if (!bgi::drawing() || !textstring) return;
  Scale k = current_scale();
  const bgi::TextSettings& t = state().text;
  int w = textwidth(textstring), h = textheight(textstring);
  // The box on the screen: w by h, or h by w when upright.
  int bw = t.direction == VERT_DIR ? h : w;
  int bh = t.direction == VERT_DIR ? w : h;
  int x0 = x - (t.horiz == CENTER_TEXT ? bw / 2 : t.horiz == RIGHT_TEXT ? bw : 0);
  int y0 = y - (t.vert == CENTER_TEXT ? bh / 2 : t.vert == BOTTOM_TEXT ? bh : 0);
  draw_text(x0, y0, textstring, k, w);
  pc::offer_text(x0, y0, x0 + bw - 1, y0 + bh - 1, textstring);
  bgi::touched();
}

void outtext(const char* textstring) {
  if (!bgi::drawing() || !textstring) return;
  outtextxy(state().cp_x, state().cp_y, textstring);
  if (state().text.direction == HORIZ_DIR && state().text.horiz == LEFT_TEXT)
    state().cp_x += textwidth(textstring);
}
