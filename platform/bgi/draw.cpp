// The drawing state and the primitives: pixels, lines, rectangles, bars, polygons, arcs,
// circles and pie slices.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/bgi/private/kernel.h"
#include "platform/devices/offer.h"
#include "platform/devices/vga/vga.h"

using bgi::state;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The patterns of the predefined line styles, the first pixel in the high bit.
constexpr uint16_t kLineBits[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// The pixels of a circle of radius r around (0, 0) by the midpoint rule (the octants' shared
// pixels may come twice; they are stored, never combined).
std::vector<std::pair<int, int>> circle_points(int r) {
  std::vector<std::pair<int, int>> pts;
  if (r <= 0) {
    pts.emplace_back(0, 0);
    return pts;
  }
  int x = r, y = 0, d = 1 - r;
  while (y <= x) {
    const std::pair<int, int> oct[8] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                                        {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    pts.insert(pts.end(), oct, oct + 8);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
  return pts;
}

// An arc's start and sweep: the start taken into 0..359, the sweep into 0..360 counter-clockwise
// (a start past the end goes on through 0; equal angles mean the single point).
void arc_span(int st, int en, int& start, int& sweep) {
  start = ((st % 360) + 360) % 360;
  sweep = ((en - st) % 360 + 360) % 360;
  if (sweep == 0 && en != st) sweep = 360;
}

// The angle of screen offset (dx, dy) in degrees counter-clockwise from +x, in [0, 360).
double angle_of(int dx, int dy) {
  double a = std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / kPi;
  return a < 0 ? a + 360.0 : a;
}

bool in_sweep(double a, int start, int sweep) {
  if (sweep >= 360) return true;
  double rel = a - start;
  if (rel < 0) rel += 360.0;
  constexpr double kEps = 1e-9;
  return rel <= sweep + kEps || rel >= 360.0 - kEps;
}

void plot_arc(int cx, int cy, int start, int sweep, int r) {
  const bgi::State& s = state();
  auto draw_ring = [&](int rr) {
    for (const auto& [dx, dy] : circle_points(rr))
      if (in_sweep(angle_of(dx, dy), start, sweep)) bgi::store(cx + dx, cy + dy, s.color);
  };
  draw_ring(r);
  if (s.thickness == 3) {
    draw_ring(r - 1);
    draw_ring(r + 1);
  }
}

// The arc's end point at angle a, as the radii of a pie slice meet it.
void arc_point(int cx, int cy, int a, int r, int& x, int& y) {
  double rad = a * kPi / 180.0;
  x = cx + static_cast<int>(std::lround(r * std::cos(rad)));
  y = cy - static_cast<int>(std::lround(r * std::sin(rad)));
}

}  // namespace

void cleardevice() {
  if (!bgi::drawing()) return;
  std::fill_n(pc::vga_framebuffer(), pc::kScreenW * pc::kScreenH,
              static_cast<uint8_t>(state().bkcolor));
  state().cp_x = state().cp_y = 0;
  bgi::touched();
}

void setcolor(int color) { state().color = color & 0xFF; }
int getcolor() { return state().color; }
void setbkcolor(int color) { state().bkcolor = color & 0xFF; }
int getbkcolor() { return state().bkcolor; }

void setfillstyle(int pattern, int color) {
  if (pattern < EMPTY_FILL || pattern > USER_FILL) {
    state().error = grError;
    return;
  }
  state().fill_pattern = pattern;
  state().fill_color = color & 0xFF;
}

void setfillpattern(const char* upattern, int color) {
  if (!upattern) return;
  for (int i = 0; i < 8; ++i) state().user_fill[i] = static_cast<uint8_t>(upattern[i]);
  state().fill_pattern = USER_FILL;
  state().fill_color = color & 0xFF;
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
      (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
    state().error = grError;
    return;
  }
  state().line_style = linestyle;
  state().line_bits =
      linestyle == USERBIT_LINE ? static_cast<uint16_t>(upattern) : kLineBits[linestyle];
  state().thickness = thickness;
}

void setwritemode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) state().write_mode = mode;
}

void putpixel(int x, int y, int color) {
  if (!bgi::drawing()) return;
  bgi::store(x, y, color);
  bgi::touched();
}

unsigned getpixel(int x, int y) { return bgi::drawing() ? bgi::fetch(x, y) : 0; }

void line(int x1, int y1, int x2, int y2) {
  if (!bgi::drawing()) return;
  bgi::stroke_line(x1, y1, x2, y2);
  bgi::touched();
}

void moveto(int x, int y) {
  state().cp_x = x;
  state().cp_y = y;
}
void moverel(int dx, int dy) { moveto(state().cp_x + dx, state().cp_y + dy); }
int getx() { return state().cp_x; }
int gety() { return state().cp_y; }

void lineto(int x, int y) {
  line(state().cp_x, state().cp_y, x, y);
  moveto(x, y);
}
void linerel(int dx, int dy) { lineto(state().cp_x + dx, state().cp_y + dy); }

void rectangle(int left, int top, int right, int bottom) {
  if (!bgi::drawing()) return;
  bgi::stroke_line(left, top, right, top);
  bgi::stroke_line(right, top, right, bottom);
  bgi::stroke_line(right, bottom, left, bottom);
  bgi::stroke_line(left, bottom, left, top);
  bgi::touched();
}

void bar(int left, int top, int right, int bottom) {
  if (!bgi::drawing()) return;
  if (top > bottom) std::swap(top, bottom);
  for (int y = std::max(top, 0); y <= std::min(bottom, bgi::kMaxY); ++y)
    bgi::fill_span(y, left, right);
  pc::offer_fill(std::min(left, right), top, std::max(left, right), bottom);
  bgi::touched();
}

void drawpoly(int numpoints, const int* polypoints) {
  if (!bgi::drawing() || !polypoints) return;
  for (int i = 0; i + 1 < numpoints; ++i)
    bgi::stroke_line(polypoints[2 * i], polypoints[2 * i + 1], polypoints[2 * i + 2],
                     polypoints[2 * i + 3]);
  bgi::touched();
}

void fillpoly(int numpoints, const int* polypoints) {
  if (!bgi::drawing() || !polypoints || numpoints < 2) return;
  if (!bgi::fill_polygon_whole(polypoints, numpoints)) {
    std::vector<double> xy(polypoints, polypoints + 2 * numpoints);
    bgi::fill_polygon(xy.data(), numpoints);
  }
  // The outline closes the polygon whether or not the last point repeats the first.
  for (int i = 0; i < numpoints; ++i) {
    int j = (i + 1) % numpoints;
    bgi::stroke_line(polypoints[2 * i], polypoints[2 * i + 1], polypoints[2 * j],
                     polypoints[2 * j + 1]);
  }
  bgi::touched();
}

void arc(int x, int y, int stangle, int endangle, int radius) {
  if (!bgi::drawing() || radius < 0) return;
  int start = 0, sweep = 0;
  arc_span(stangle, endangle, start, sweep);
  plot_arc(x, y, start, sweep, radius);
  bgi::touched();
}

void circle(int x, int y, int radius) {
  if (!bgi::drawing() || radius < 0) return;
  plot_arc(x, y, 0, 360, radius);
  bgi::touched();
}

void pieslice(int x, int y, int stangle, int endangle, int radius) {
  if (!bgi::drawing() || radius < 0) return;
  int start = 0, sweep = 0;
  arc_span(stangle, endangle, start, sweep);
  // The sector as a polygon: the centre and the arc in steps of at most a degree.
  std::vector<double> xy;
  if (sweep < 360) {
    xy.push_back(x);
    xy.push_back(y);
  }
  int steps = std::max(1, sweep * 2);
  for (int i = 0; i <= steps; ++i) {
    double a = (start + sweep * static_cast<double>(i) / steps) * kPi / 180.0;
    xy.push_back(x + radius * std::cos(a));
    xy.push_back(y - radius * std::sin(a));
  }
  bgi::fill_polygon(xy.data(), static_cast<int>(xy.size() / 2));
  plot_arc(x, y, start, sweep, radius);
  if (sweep < 360) {
    int ex = 0, ey = 0;
    arc_point(x, y, start, radius, ex, ey);
    bgi::stroke_line(x, y, ex, ey);
    arc_point(x, y, start + sweep, radius, ex, ey);
    bgi::stroke_line(x, y, ex, ey);
  }
  bgi::touched();
}
