// The raster operations under the primitives: clipped pixels, styled lines, pattern spans and
// the polygon scan-line fill.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bgi/private/kernel.h"
#include "platform/devices/vga/vga.h"

namespace bgi {
namespace {

// The standard 8 x 8 fill patterns, one byte per row, the leftmost pixel in the high bit.
// Row y & 7 and column x & 7 of the screen choose the bit, so fills line up across shapes.
constexpr uint8_t kPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty: background colour
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // thick slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving lines
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

bool on_screen(int x, int y) { return x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY; }

void plot(uint8_t* fb, int x, int y, int color, int mode) {
  if (!on_screen(x, y)) return;
  uint8_t& p = fb[y * pc::kScreenW + x];
  auto c = static_cast<uint8_t>(color);
  p = mode == 1 ? static_cast<uint8_t>(p ^ c) : c;
}

// A solid copied line along a row or a column, `across` rows (or columns) thick around it,
// stored as the pixel walk would store it: the shapes' edges and outlines are mostly these,
// and a pixel at a time they were a sixth of the start-up.
void straight_line(uint8_t* fb, int x1, int y1, int x2, int y2, int across, uint8_t c) {
  if (y1 == y2) {
    int lo = std::max(std::min(x1, x2), 0), hi = std::min(std::max(x1, x2), kMaxX);
    if (lo > hi) return;
    for (int k = -across; k <= across; ++k)
      if (y1 + k >= 0 && y1 + k <= kMaxY)
        std::memset(fb + (y1 + k) * pc::kScreenW + lo, c, static_cast<size_t>(hi - lo + 1));
    return;
  }
  int lo = std::max(std::min(y1, y2), 0), hi = std::min(std::max(y1, y2), kMaxY);
  for (int k = -across; k <= across; ++k) {
    if (x1 + k < 0 || x1 + k > kMaxX) continue;
    for (int y = lo; y <= hi; ++y) fb[y * pc::kScreenW + x1 + k] = c;
  }
}

// Bresenham from (x1, y1) to (x2, y2), both ends included; fn(x, y, step, x_major).
template <typename Fn>
void walk_line(int x1, int y1, int x2, int y2, Fn fn) {
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  bool x_major = dx >= dy;
  int err = (x_major ? dx : dy) / 2;
  int n = x_major ? dx : dy;
  int x = x1, y = y1;
  for (int i = 0; i <= n; ++i) {
    fn(x, y, i, x_major);
    if (x_major) {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    } else {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
}

// The fill style as a fill stores it, taken once for all the spans of a shape.
struct Filler {
  const uint8_t* pattern;
  uint8_t fg, bg;
  uint8_t* fb = pc::vga_framebuffer();
  Filler() {
    const State& s = state();
    pattern = s.fill_pattern == 12 ? s.user_fill : kPatterns[s.fill_pattern];
    fg = static_cast<uint8_t>(s.fill_color);
    bg = static_cast<uint8_t>(s.bkcolor);
  }
  // Pixels x1..x2 (x1 <= x2) of row y (on the screen), clipped to its width.
  void span(int y, int x1, int x2) const {
    x1 = std::max(x1, 0);
    x2 = std::min(x2, kMaxX);
    if (x1 > x2) return;
    const uint8_t bits = pattern[y & 7];
    uint8_t* row = fb + y * pc::kScreenW;
    if (bits == 0xFF || bits == 0x00) {
      // The bevels' spans are a few pixels wide: stored one by one, not through a call.
      const uint8_t c = bits ? fg : bg;
      if (x2 - x1 < 16) {
        for (int x = x1; x <= x2; ++x) row[x] = c;
      } else {
        std::memset(row + x1, c, static_cast<size_t>(x2 - x1 + 1));
      }
      return;
    }
    for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? fg : bg;
  }
};

}  // namespace

State g_state;

uint8_t fetch(int x, int y) {
  return on_screen(x, y) ? pc::vga_framebuffer()[y * pc::kScreenW + x] : 0;
}

void stroke_line(int x1, int y1, int x2, int y2) {
  const State& s = state();
  uint8_t* fb = pc::vga_framebuffer();
  // A line along a row is x-major and thickened across rows; one along a column (not a single
  // point, which is x-major) is thickened across columns: the walk's own choice.
  if ((y1 == y2 || x1 == x2) && s.line_bits == 0xFFFF && s.write_mode != 1) {
    straight_line(fb, x1, y1, x2, y2, s.thickness == 3 ? 1 : 0, static_cast<uint8_t>(s.color));
    return;
  }
  walk_line(x1, y1, x2, y2, [&](int x, int y, int i, bool x_major) {
    if (!(s.line_bits & (0x8000u >> (i & 15)))) return;
    if (s.thickness == 3) {
      for (int k = -1; k <= 1; ++k)
        x_major ? plot(fb, x, y + k, s.color, s.write_mode)
                : plot(fb, x + k, y, s.color, s.write_mode);
    } else {
      plot(fb, x, y, s.color, s.write_mode);
    }
  });
}

void plain_line(int x1, int y1, int x2, int y2, int color) {
  uint8_t* fb = pc::vga_framebuffer();
  if (y1 == y2 || x1 == x2)
    return straight_line(fb, x1, y1, x2, y2, 0, static_cast<uint8_t>(color));
  walk_line(x1, y1, x2, y2, [&](int x, int y, int, bool) { plot(fb, x, y, color, 0); });
}

void fill_span(int y, int x1, int x2) {
  if (y < 0 || y > kMaxY) return;
  if (x1 > x2) std::swap(x1, x2);
  const Filler f;
  f.span(y, x1, x2);
}

void fill_polygon(const double* xy, int n) {
  if (n < 2) return;
  double ymin = xy[1], ymax = xy[1];
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, xy[2 * i + 1]);
    ymax = std::max(ymax, xy[2 * i + 1]);
  }
  constexpr double kEps = 1e-7;
  int y0 = std::max(0, static_cast<int>(std::ceil(ymin - kEps)));
  int y1 = std::min(kMaxY, static_cast<int>(std::floor(ymax + kEps)));
  // Each edge with its upper end first, taken once instead of for every row; flat ones are
  // never crossed.
  struct Edge {
    double ax, ay, bx, by;
  };
  std::vector<Edge> edges;
  edges.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double ax = xy[2 * i], ay = xy[2 * i + 1];
    double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
    if (ay == by) continue;
    if (ay > by) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    edges.push_back({ax, ay, bx, by});
  }
  std::vector<double> xs;
  const Filler f;
  for (int y = y0; y <= y1; ++y) {
    xs.clear();
    // Each edge owns the rows from its upper end up to, not including, its lower end.
    for (const Edge& e : edges)
      if (!(y < e.ay - kEps || y >= e.by - kEps))
        xs.push_back(e.ax + (y - e.ay) * (e.bx - e.ax) / (e.by - e.ay));
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      int xa = static_cast<int>(std::ceil(xs[k] - kEps));
      int xb = static_cast<int>(std::floor(xs[k + 1] + kEps));
      if (xa <= xb) f.span(y, xa, xb);
    }
  }
}

// The same fill for whole-number vertices, in exact integer steps: an edge's crossing of row y
// is ax + N / D with N = (y - ay) (bx - ax) and D = by - ay, carried from row to row as its
// floor and remainder. With every coordinate within 16 bits, the real-number fill's crossings
// are within 1e-10 of these, and a crossing that is not whole lies at least 1 / D from a whole
// number: its ceiling and floor (the tolerance 1e-7 only keeps whole crossings whole) are this
// fill's, and two crossings it might order otherwise share them. So both fill the same pixels,
// this one without a division or a rounding call per row. False when a coordinate is too large.
bool fill_polygon_whole(const int* xy, int n) {
  constexpr int kLimit = 32767;
  for (int i = 0; i < 2 * n; ++i)
    if (xy[i] < -kLimit || xy[i] > kLimit) return false;
  if (n < 2) return true;
  int ymin = xy[1], ymax = xy[1];
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, xy[2 * i + 1]);
    ymax = std::max(ymax, xy[2 * i + 1]);
  }
  const int y0 = std::max(0, ymin), y1 = std::min(kMaxY, ymax);
  struct Edge {
    int ax, ay, by;
    int64_t dx, d;         // the run across and the rows down
    int64_t dq, dr;        // dx = dq d + dr, 0 <= dr < d
    int64_t q = 0, r = 0;  // the crossing of the current row: ax + q + r / d
  };
  auto floor_div = [](int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  };
  std::vector<Edge> edges;
  edges.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int ax = xy[2 * i], ay = xy[2 * i + 1];
    int bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
    if (ay == by) continue;
    if (ay > by) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    Edge e{ax, ay, by, bx - ax, by - ay, 0, 0};
    e.dq = floor_div(e.dx, e.d);
    e.dr = e.dx - e.dq * e.d;
    // Placed at its first row on the screen.
    const int64_t num = static_cast<int64_t>(std::max(ay, y0) - ay) * e.dx;
    e.q = floor_div(num, e.d);
    e.r = num - e.q * e.d;
    edges.push_back(e);
  }
  struct Crossing {
    int64_t whole, r, d;  // whole + r / d
    bool operator<(const Crossing& o) const {
      return whole != o.whole ? whole < o.whole : r * o.d < o.r * d;
    }
  };
  std::vector<Crossing> xs;
  xs.reserve(edges.size());
  const Filler f;
  for (int y = y0; y <= y1; ++y) {
    xs.clear();
    // Each edge owns the rows from its upper end up to, not including, its lower end.
    for (Edge& e : edges) {
      if (y < e.ay || y >= e.by) continue;
      xs.push_back({e.ax + e.q, e.r, e.d});
      e.q += e.dq;
      e.r += e.dr;
      if (e.r >= e.d) {
        e.r -= e.d;
        ++e.q;
      }
    }
    // Most rows cross two or four edges: those are sorted in place.
    if (xs.size() > 16) {
      std::sort(xs.begin(), xs.end());
    } else {
      for (size_t i = 1; i < xs.size(); ++i)
        for (size_t j = i; j > 0 && xs[j] < xs[j - 1]; --j) std::swap(xs[j], xs[j - 1]);
    }
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      const int64_t xa = xs[k].whole + (xs[k].r != 0), xb = xs[k + 1].whole;
      if (xa <= xb && xb >= 0 && xa <= kMaxX)
        f.span(y, static_cast<int>(std::max<int64_t>(xa, 0)),
               static_cast<int>(std::min<int64_t>(xb, kMaxX)));
    }
  }
  return true;
}

}  // namespace bgi
