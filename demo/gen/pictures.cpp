// The demo CD's pictures: ten backgrounds that keep off the interface colours 240..255, the
// programs' pictures in 16 and 256 colours, and the picture behind the sixteenth icon.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art.h"
#include "canvas.h"
#include "tools/png_io.h"

namespace demo {
namespace {

using cdtools::Rgb;
using Palette = std::vector<Rgb>;

// Computes each picture pixel by pixel and from simple shapes, and writes it as PNG. Most pictures
// build a palette from consecutive ramps, paint a canvas with indices into it and save both;
// fondo_plasma and imagen_planetas fill RGBA bytes instead. An index is a ramp's first entry plus
// a shade, so changing a ramp's length or place means changing the numbers in the drawing code
// too. Where chance is wanted, a picture makes its own Rand with a fixed seed. make_pictures runs
// them all, while save_vga16 offers the 16-colour palette to other code.
uint8_t clamp8(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

// n colours running from a to b, appended to p.
void ramp(Palette& p, Rgb a, Rgb b, int n) {
  // Both ends are included, hence the n - 1, and n = 1 gives just a instead of dividing zero by
  // zero. Fractions are dropped: from 20 to 250 in 120 steps, the second value is 21.93 and
  // becomes 21.
  for (int i = 0; i < n; ++i) {
    double t = n == 1 ? 0 : double(i) / (n - 1);
    p.push_back({clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t),
                 clamp8(a.b + (b.b - a.b) * t)});
  }
}

// A small fixed pseudo-random sequence, so that every build draws the same pictures.
struct Rand {
  uint32_t s;
  uint32_t next() {
    // Unsigned arithmetic wraps at 32 bits by definition, which this sequence relies on. The
    // result comes from bits 16 to 30, 0 to 32767, because the low bits of such a generator repeat
    // after short cycles.
    s = s * 1103515245u + 12345u;
    return (s >> 16) & 0x7FFF;
  }
  // n must be above zero, being a divisor, and no more than 32768 if every value below it is to be
  // reachable.
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// The canvas bytes are written as palette indices, so p needs an entry for each index that was
// drawn.
void save(const std::string& path, const Canvas& c, const Palette& p) {
  cdtools::write_png_indexed(path, c.w, c.h, c.px, p);
}

// 0: a sky at dusk over hills. Colours 0-119 sky, 120-179 hills, 180-239 sun.
void fondo_cielo(const std::string& path) {
  Palette p;
  // 120 + 60 + 60 makes 240 entries, so the indices stop at 239. The other indexed backgrounds add
  // up to 240 in the same way.
  ramp(p, {20, 24, 90}, {250, 150, 70}, 120);
  ramp(p, {10, 40, 20}, {60, 110, 50}, 60);
  ramp(p, {255, 250, 200}, {250, 170, 60}, 60);
  Canvas c(640, 480);
  // The gradient reaches its last shade, 119, at row 397; the minimum holds it there, or the rows
  // below would run on into the hills' colours.
  for (int y = 0; y < 480; ++y)
    c.fill_rect(0, y, 639, y, static_cast<uint8_t>(std::min(119, y * 120 / 400)));
  // From the widest disc (radius 79, colour 239) to the narrowest (radius 20, colour 180). The
  // other way round, the widest would cover all the rest.
  for (int r = 59; r >= 0; --r) c.disc(450, 330, 20 + r, static_cast<uint8_t>(180 + r));
  for (int layer = 0; layer < 3; ++layer)
    for (int x = 0; x < 640; ++x) {
      // The hills come after the sun and hide its lower part, and each layer starts 40 rows lower
      // and covers the one behind. A layer owns 20 shades, one for every six rows, up to 120 + 40
      // + 19 = 179.
      int top =
          330 + layer * 40 + static_cast<int>(30 * std::sin(x / (60.0 + 25 * layer) + layer * 2));
      for (int y = top; y < 480; ++y)
        c.set(x, y, static_cast<uint8_t>(120 + 20 * layer + std::min(19, (y - top) / 6)));
    }
  save(path, c, p);
}

// 1: plasma, drawn in full colour and left to the converter to reduce to 240 colours.
void fondo_plasma(const std::string& path) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Four waves added together, so v lies between -4 and 4. The channels take the sine of the
      // same value shifted by 0, 2 and 4 radians, about a third of a turn apart, and their ranges
      // (18 to 238, 10 to 190, 50 to 250) never need the clamp.
      double v = std::sin(x / 37.0) + std::sin(y / 23.0) + std::sin((x + y) / 51.0) +
                 std::sin(std::hypot(x - 320, y - 240) / 29.0);
      rgba.insert(rgba.end(),
                  {clamp8(128 + 110 * std::sin(v * 1.3)), clamp8(100 + 90 * std::sin(v * 1.3 + 2)),
                   clamp8(150 + 100 * std::sin(v * 1.3 + 4)), 255});
    }
  cdtools::write_png_rgba(path, 640, 480, rgba);
}

// 2: concentric rings in four hues.
void fondo_anillos(const std::string& path) {
  Palette p;
  // Each ramp begins with the colour that ended the one before, and the last returns to the first.
  // The remainder by 240 below can therefore wrap, every 160 pixels from the centre, without a
  // visible edge.
  ramp(p, {10, 0, 40}, {120, 60, 220}, 60);
  ramp(p, {120, 60, 220}, {20, 160, 200}, 60);
  ramp(p, {20, 160, 200}, {230, 230, 120}, 60);
  ramp(p, {230, 230, 120}, {10, 0, 40}, 60);
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      c.set(x, y, static_cast<uint8_t>(static_cast<int>(std::hypot(x - 200, y - 300) * 1.5) % 240));
  save(path, c, p);
}

// 3: a brick wall.
void fondo_ladrillos(const std::string& path) {
  Palette p;
  ramp(p, {110, 40, 30}, {190, 90, 60}, 200);
  ramp(p, {150, 150, 140}, {200, 200, 190}, 40);
  // 220 lies in the mortar ramp, 200 to 239. The bricks leave gaps between them, and the mortar is
  // simply what they do not cover.
  Canvas c(640, 480, 220);
  Rand r{7};
  // Odd rows are shifted by half a brick, so column -1 is needed to fill their left end, from x =
  // -24. Parts of the bricks fall outside the picture, and the canvas has to ignore those points.
  for (int row = 0; row < 480 / 24 + 1; ++row)
    for (int col = -1; col < 640 / 48 + 1; ++col) {
      int x = col * 48 + (row % 2) * 24, y = row * 24;
      // One base shade per brick plus a grain per pixel: at most 149 + 49 = 198, still short of
      // the mortar at 200. Painting 44 x 20 of each 48 x 24 cell leaves joints four pixels wide.
      int base = r.below(150);
      for (int yy = 2; yy < 22; ++yy)
        for (int xx = 2; xx < 46; ++xx)
          c.set(x + xx, y + yy, static_cast<uint8_t>(base + r.below(50)));
    }
  save(path, c, p);
}

// 4: stars over a dark gradient, with a ringed planet.
void fondo_estrellas(const std::string& path) {
  Palette p;
  ramp(p, {0, 0, 10}, {20, 30, 80}, 100);
  ramp(p, {90, 90, 110}, {255, 255, 255}, 40);
  ramp(p, {90, 40, 20}, {250, 200, 120}, 100);
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y) c.fill_rect(0, y, 639, y, static_cast<uint8_t>(y * 100 / 480));
  Rand r{11};
  // Stars take 100 to 139, the grey ramp. They come before the planet and the ring, which cover
  // those in their way.
  for (int i = 0; i < 600; ++i)
    c.set(r.below(640), r.below(480), static_cast<uint8_t>(100 + r.below(40)));
  for (int y = -90; y <= 90; ++y)
    for (int x = -90; x <= 90; ++x)
      if (x * x + y * y <= 8100) {
        // Brightness falls with the distance from a point up and to the left of the centre, and
        // the sine adds faint bands. The limit of 0.99 keeps the colour at 239 or below. In the
        // centre, 56.6 from that point, light is 0.257 and the colour 165.
        double light = std::clamp(
            (90 - std::hypot(x + 40, y + 40)) / 130.0 + 0.1 * std::sin(y / 6.0), 0.0, 0.99);
        c.set(200 + x, 330 + y, static_cast<uint8_t>(140 + light * 100));
      }
  // The ring: its far half hides behind the planet.
  for (int y = -24; y <= 24; ++y)
    for (int x = -152; x <= 152; ++x) {
      // The ring is what lies within the larger ellipse and outside the smaller one.
      double outer = x * x / (150.0 * 150) + y * y / (22.0 * 22),
             inner = x * x / (128.0 * 128) + y * y / (15.0 * 15);
      // Rows above the centre are the far half and are skipped within the planet's radius (8100 is
      // 90 squared); the near half is drawn over it. As |x| is at most 150 here, the colours stay
      // between 125 and 137, in the stars' ramp.
      if (outer <= 1 && inner > 1 && (y >= 0 || x * x + y * y > 8100))
        c.set(200 + x, 330 + y, static_cast<uint8_t>(125 + std::abs(x) / 12));
    }
  save(path, c, p);
}

// 5: waves of the sea.
void fondo_olas(const std::string& path) {
  Palette p;
  ramp(p, {0, 30, 70}, {40, 160, 200}, 200);
  ramp(p, {200, 230, 255}, {255, 255, 255}, 40);
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // The waves give -0.8 to 0.8, and y / 600 lifts the lower rows. Water reaches its last
      // shade, 199, at about v = 0.91, and foam takes over above 1.05. That needs y above 150, so
      // the far water has none.
      double v =
          std::sin(x / 40.0 + y / 13.0) * 0.5 + std::sin(x / 17.0 - y / 29.0) * 0.3 + y / 600.0;
      int idx = std::clamp(static_cast<int>((v + 0.9) * 110), 0, 199);
      c.set(x, y,
            static_cast<uint8_t>(v > 1.05 ? 200 + std::min(39, static_cast<int>((v - 1.05) * 200))
                                          : idx));
    }
  save(path, c, p);
}

// 6: a chequered floor running to the horizon.
void fondo_tablero(const std::string& path) {
  Palette p;
  ramp(p, {30, 0, 60}, {250, 120, 200}, 80);
  ramp(p, {10, 10, 10}, {90, 90, 120}, 80);
  ramp(p, {40, 40, 40}, {240, 240, 240}, 80);
  Canvas c(640, 480);
  for (int y = 0; y < 200; ++y) c.fill_rect(0, y, 639, y, static_cast<uint8_t>(y * 80 / 200));
  for (int y = 200; y < 480; ++y) {
    // Depth seen in perspective: 40 at the horizon row, about 1.4 at the bottom. Taking 190 rather
    // than 200 keeps the divisor at 10 or more.
    double z = 400.0 / (y - 190);
    for (int x = 0; x < 640; ++x) {
      double wx = (x - 320) * z / 40;
      // floor, not a plain cast, because wx is negative left of the centre and a cast would merge
      // the two squares beside zero into one. The test is for not zero since the remainder of a
      // negative odd sum is -1.
      bool dark =
          (static_cast<int>(std::floor(wx / 1.5)) + static_cast<int>(std::floor(z * 1.2))) % 2 != 0;
      int shade = std::clamp((y - 200) * 79 / 280, 0, 79);
      c.set(x, y, static_cast<uint8_t>((dark ? 80 : 160) + shade));
    }
  }
  save(path, c, p);
}

// 7: mountains in layers, in the mist.
void fondo_montanas(const std::string& path) {
  Palette p;
  ramp(p, {200, 220, 240}, {120, 160, 210}, 60);
  for (int layer = 0; layer < 6; ++layer) {
    // t goes from 0 for the farthest layer to 1 for the nearest, taking the first colour from
    // (140, 160, 190) down to (20, 40, 60). Six ramps of 30 after the sky's 60 fill the palette to
    // 240.
    double t = layer / 5.0;
    ramp(p, {clamp8(140 - 120 * t), clamp8(160 - 120 * t), clamp8(190 - 130 * t)},
         {clamp8(120 - 110 * t), clamp8(140 - 110 * t), clamp8(170 - 120 * t)}, 30);
  }
  Canvas c(640, 480);
  // The sky's ramp is used backwards: 59, its darker end, at the top and 0, the palest, near the
  // bottom.
  for (int y = 0; y < 480; ++y)
    c.fill_rect(0, y, 639, y, static_cast<uint8_t>(59 - std::min(59, y * 60 / 480)));
  for (int layer = 0; layer < 6; ++layer)
    for (int x = 0; x < 640; ++x) {
      // Far layers first, as each fills down to the bottom edge and the next one must cover it.
      // The shade moves on every eight rows and stops at 29, within the layer's own ramp.
      double h = 140 + layer * 55 + 40 * std::sin(x / (50.0 + 13 * layer) + layer) +
                 20 * std::sin(x / 11.0 + layer * 3);
      for (int y = static_cast<int>(h); y < 480; ++y)
        c.set(x, y,
              static_cast<uint8_t>(60 + layer * 30 + std::min(29, (y - static_cast<int>(h)) / 8)));
    }
  save(path, c, p);
}

// 8: a mosaic of tilted squares.
void fondo_mosaico(const std::string& path) {
  Palette p;
  ramp(p, {240, 200, 60}, {200, 60, 30}, 80);
  ramp(p, {30, 120, 90}, {20, 60, 120}, 80);
  ramp(p, {250, 240, 220}, {120, 110, 100}, 80);
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // u and v number the diagonal strips, 40 wide, in both directions. Adding 480 keeps x - y
      // positive (at least 1), as division and fmod would otherwise treat both sides of zero
      // alike.
      int u = (x + y) / 40, v = (x - y + 480) / 40;
      // A step in u changes this by 1 and a step in v by 2, modulo 3, so tiles that share an edge
      // never have the same family.
      int family = (u + 2 * v) % 3;
      // Distance to the nearest edge of the tile, 0 to 20. Below 2 it is joint and takes shade 79;
      // a tile's own shade is at most 10 + 39 + 20 = 69.
      double inside = std::min({std::fmod(x + y, 40.0), 40 - std::fmod(x + y, 40.0),
                                std::fmod(x - y + 480, 40.0), 40 - std::fmod(x - y + 480, 40.0)});
      int shade =
          inside < 2 ? 79 : std::min(78, 10 + (u * 7 + v * 13) % 40 + static_cast<int>(inside));
      c.set(x, y, static_cast<uint8_t>(family * 80 + shade));
    }
  save(path, c, p);
}

// The 16 colours of the standard VGA palette, for the 16-colour pictures.
const Palette kVga16 = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// 9: northern lights over a snowfield. Colours 0-99 night sky, 100-179 the lights, 180-239 snow.
void fondo_aurora(const std::string& path) {
  Palette p;
  ramp(p, {2, 4, 20}, {20, 30, 70}, 100);
  ramp(p, {20, 90, 70}, {140, 255, 170}, 80);
  ramp(p, {120, 130, 160}, {240, 245, 255}, 60);
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y) c.fill_rect(0, y, 639, y, static_cast<uint8_t>(y * 100 / 480));
  Rand r{23};
  // Stars use 70 to 99, the bright end of the night ramp, and come before the curtains and the
  // snow so as to lie behind them.
  for (int i = 0; i < 300; ++i)
    c.set(r.below(640), r.below(300), static_cast<uint8_t>(70 + r.below(30)));
  // Three curtains, brightest at their lower hem and fading upwards.
  for (int band = 0; band < 3; ++band)
    for (int x = 0; x < 640; ++x) {
      int hem =
          150 + band * 45 + static_cast<int>(35 * std::sin(x / (70.0 + 20 * band) + band * 1.7));
      int height = 90 + static_cast<int>(30 * std::sin(x / 23.0 + band));
      for (int k = 0; k < height; ++k) {
        // Falls from the hem upwards as k grows; the two sines add wide folds and fine streaks
        // across x. It is at most 1, so the minimum below keeps the colour at 179 or less.
        double glow = (1.0 - double(k) / height) * (0.6 + 0.4 * std::sin(x / 9.0 + band * 2)) *
                      (0.75 + 0.25 * std::sin(x / 2.3 + band));
        // Faint points are left undrawn, so the curtain fades into the sky and stars show there.
        if (glow > 0.15) c.set(x, hem - k, static_cast<uint8_t>(100 + std::min(79.0, glow * 80)));
      }
    }
  for (int x = 0; x < 640; ++x) {
    int top = 380 + static_cast<int>(18 * std::sin(x / 90.0) + 8 * std::sin(x / 31.0));
    // The snow is brightest at its crest and loses a shade every two rows. With 479 as the last
    // row, top must not rise above 360: a crest at 359 would end in colour 179, one of the lights.
    for (int y = top; y < 480; ++y)
      c.set(x, y, static_cast<uint8_t>(180 + std::min(59, 59 - (y - top) / 2)));
  }
  save(path, c, p);
}

}  // namespace

// Stands outside the unnamed namespace so that other files can call it. The canvas may hold only 0
// to 15, the entries kVga16 has.
void save_vga16(const std::string& path, const Canvas& c) { save(path, c, kVga16); }

namespace {

// The shadow goes first, three pixels right and down, so that the title covers it. The width is
// measured at scale 4 and must follow the scale of the drawing.
void titulo16(Canvas& c, const std::string& s, uint8_t fg, uint8_t shadow) {
  int x = (c.w - Canvas::text_width(s, 4)) / 2;
  c.text(x + 3, 13, s, shadow, 4);
  c.text(x, 10, s, fg, 4);
}

// A maze, 16 colours, 640 x 480.
void imagen_laberinto(const std::string& path) {
  const int cols = 31, rows = 21, cell = 20;
  std::vector<int> seen(cols * rows, 0);
  Canvas c(640, 480, 1);
  titulo16(c, "LABERINTO", 14, 0);
  int ox = (640 - cols * cell) / 2, oy = 50;
  // One solid green block; passages are cut into it in black, and the walls are what remains.
  c.fill_rect(ox, oy, ox + cols * cell, oy + rows * cell, 2);
  Rand r{3};
  std::vector<std::pair<int, int>> stack = {{0, 0}};
  seen[0] = 1;
  // Clears a cell except for three pixels along each side, which leaves its walls standing.
  auto open = [&](int x, int y) {
    c.fill_rect(ox + x * cell + 3, oy + y * cell + 3, ox + x * cell + cell - 3,
                oy + y * cell + cell - 3, 0);
  };
  open(0, 0);
  // Walks at random to unvisited neighbours and steps back along the stack when there are none. As
  // a wall is cut only towards a cell not yet seen, every cell is reached and exactly one route
  // joins any two.
  while (!stack.empty()) {
    // A copy, not a reference: the push_back at the end of the loop may move the stack's contents.
    auto [x, y] = stack.back();
    std::vector<std::pair<int, int>> next;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < cols && ny < rows && !seen[ny * cols + nx])
        next.push_back({nx, ny});
    }
    if (next.empty()) {
      stack.pop_back();
      continue;
    }
    // The empty case has been dealt with above, so below never gets 0.
    auto [nx, ny] = next[r.below(static_cast<int>(next.size()))];
    seen[ny * cols + nx] = 1;
    open(nx, ny);
    // One rectangle over both cells, which also removes the wall between them, whichever way the
    // step went. From (0, 0) to (1, 0) it runs from x = 13 to 47 and y = 53 to 67.
    c.fill_rect(ox + std::min(x, nx) * cell + 3, oy + std::min(y, ny) * cell + 3,
                ox + std::max(x, nx) * cell + cell - 3, oy + std::max(y, ny) * cell + cell - 3, 0);
    stack.push_back({nx, ny});
  }
  c.disc(ox + 10, oy + 10, 5, 14);
  c.fill_rect(ox + (cols - 1) * cell + 5, oy + (rows - 1) * cell + 5, ox + cols * cell - 5,
              oy + rows * cell - 5, 12);
  save(path, c, kVga16);
}

// A drawing program, 16 colours, 640 x 400.
void imagen_pintor(const std::string& path) {
  Canvas c(640, 400, 7);
  c.fill_rect(0, 0, 639, 14, 1);
  c.text(6, 4, "PINTOR 16 - SIN TITULO", 15);
  c.fill_rect(8, 24, 56, 390, 8);
  // Two columns of swatches, eight rows: colour 5 is in column 1, row 2, at (34, 74) to (52, 92).
  for (int i = 0; i < 16; ++i)
    c.fill_rect(12 + (i % 2) * 22, 30 + (i / 2) * 22, 30 + (i % 2) * 22, 48 + (i / 2) * 22,
                static_cast<uint8_t>(i));
  c.fill_rect(66, 24, 630, 390, 15);
  c.fill_rect(66, 300, 630, 390, 2);
  c.disc(540, 80, 36, 14);
  c.fill_rect(150, 200, 300, 300, 4);
  c.polygon({{140, 200}, {225, 130}, {310, 200}}, 6);
  c.fill_rect(205, 250, 240, 300, 0);
  c.fill_rect(170, 220, 195, 245, 11);
  for (int i = 0; i < 5; ++i) c.ellipse(380 + i * 40, 120 + (i % 2) * 15, 30, 12, 7);
  // The frame comes last because the grass reaches the sheet's edges and would cover it.
  c.rect(66, 24, 630, 390, 0);
  save(path, c, kVga16);
}

// A piano keyboard under a stave, 16 colours, 640 x 480.
void imagen_piano(const std::string& path) {
  Canvas c(640, 480, 0);
  titulo16(c, "PIANO DE TECLADO", 11, 1);
  for (int i = 0; i < 5; ++i) c.line(40, 90 + i * 14, 600, 90 + i * 14, 15);
  int notes[] = {3, 5, 4, 2, 6, 5, 7, 8};
  for (int i = 0; i < 8; ++i) {
    // Stave lines are 14 apart and a note's step is 7, so even numbers fall on a line and odd ones
    // in a space: 4 gives y = 118, the middle line.
    int x = 110 + i * 60, y = 146 - notes[i] * 7;
    c.ellipse(x, y, 7, 5, 14);
    c.line(x + 6, y, x + 6, y - 34, 14, 2);
  }
  c.fill_rect(40, 220, 600, 440, 8);
  for (int k = 0; k < 14; ++k) {
    c.fill_rect(44 + k * 40, 224, 80 + k * 40, 436, 15);
    c.rect(44 + k * 40, 224, 80 + k * 40, 436, 0);
  }
  // Black key k straddles white keys k and k + 1. None follows the third and seventh white key of
  // an octave, and the fourteenth has no right-hand neighbour, hence 13.
  for (int k = 0; k < 13; ++k)
    if (k % 7 != 2 && k % 7 != 6) c.fill_rect(70 + k * 40, 224, 94 + k * 40, 350, 0);
  // The fourth white key, 44 + 3 * 40 = 164, shown as pressed.
  c.fill_rect(164, 380, 200, 436, 12);
  save(path, c, kVga16);
}

// A word processor's page, 16 colours, 640 x 480.
void imagen_texto(const std::string& path) {
  Canvas c(640, 480, 7);
  c.fill_rect(0, 0, 639, 16, 1);
  c.text(8, 5, "PROCESADOR DE TEXTOS - CARTA.DOC", 15);
  c.fill_rect(0, 17, 639, 30, 7);
  c.text(8, 21, "ARCHIVO  EDICIÓN  FORMATO  AYUDA", 0);
  c.fill_rect(80, 40, 560, 470, 15);
  c.rect(80, 40, 560, 470, 8);
  c.text(110, 60, "QUERIDA ABUELA:", 0, 2);
  Rand r{5};
  // Each bar stands for a word, 15 to 59 wide with a gap of 8, cut off at the margin. Every sixth
  // line ends at 330, as the last of a paragraph would.
  for (int line = 0; line < 22; ++line) {
    int x = 110, y = 100 + line * 16, end = line % 6 == 5 ? 330 : 530;
    while (x < end) {
      int w = 15 + r.below(45);
      c.fill_rect(x, y, std::min(x + w, end), y + 5, line == 7 ? 4 : 8);
      x += w + 8;
    }
  }
  save(path, c, kVga16);
}

// A chessboard, 256 colours (shaded squares and pieces), 640 x 480.
void imagen_ajedrez(const std::string& path) {
  Palette p;
  // The ramps start at 0, 64, 128, 160 and 192 and fill all 256 entries; the code below uses these
  // offsets as plain numbers.
  ramp(p, {60, 30, 10}, {150, 90, 40}, 64);       // dark squares, wood
  ramp(p, {180, 140, 90}, {250, 220, 170}, 64);   // light squares
  ramp(p, {10, 10, 10}, {90, 90, 100}, 32);       // black pieces
  ramp(p, {170, 170, 160}, {255, 255, 250}, 32);  // white pieces
  ramp(p, {0, 40, 0}, {40, 120, 60}, 64);         // the cloth
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) c.set(x, y, static_cast<uint8_t>(192 + (x / 7 + y / 5) % 64));
  const int side = 52, ox = 112, oy = 32;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          // Between 2 and 38, so adding it to 0 or 64 never leaves the square's own ramp. Counting
          // x across the columns lets the grain run on from square to square.
          int grain =
              static_cast<int>(20 + 18 * std::sin((x + col * side) / 3.0 + std::sin(y / 9.0) * 2));
          c.set(ox + col * side + x, oy + row * side + y,
                static_cast<uint8_t>(((row + col) % 2 ? 0 : 64) + grain));
        }
  auto piece = [&](int col, int row, bool white, bool king) {
    int cx = ox + col * side + side / 2, cy = oy + row * side + side / 2;
    uint8_t base = white ? 160 : 128;
    // Ever smaller ellipses in ever lighter shades give a rounded look. The shades run from base +
    // 13 to base + 30, within the 32 of each side's ramp.
    for (int r = 18; r > 0; --r)
      c.ellipse(cx, cy + 10, r, r / 2, static_cast<uint8_t>(base + 31 - r));
    for (int r = 10; r > 0; --r) c.disc(cx, cy - 6, r, static_cast<uint8_t>(base + 31 - r * 2));
    if (king) {
      c.fill_rect(cx - 1, cy - 24, cx + 1, cy - 14, base);
      c.fill_rect(cx - 5, cy - 21, cx + 5, cy - 19, base);
    }
  };
  for (int col = 0; col < 8; ++col) {
    piece(col, 1, false, false);
    piece(col, 6, true, false);
  }
  piece(4, 0, false, true);
  piece(4, 7, true, true);
  piece(3, 0, false, false);
  piece(3, 7, true, false);
  c.text(ox, 460, "AJEDREZ DE BOLSILLO", 255 - 64, 2);
  save(path, c, p);
}

// The Mandelbrot set, 256 colours, 640 x 480.
void imagen_fractal(const std::string& path) {
  Palette p;
  // 255 colours on slow waves for the points that escape; entry 255, added after the loop, is
  // black for those that do not.
  for (int i = 0; i < 255; ++i)
    p.push_back({clamp8(128 + 127 * std::sin(i * 0.07)), clamp8(128 + 127 * std::sin(i * 0.05 + 1)),
                 clamp8(128 + 127 * std::sin(i * 0.03 + 3))});
  p.push_back({0, 0, 0});
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Both axes move 0.005 per pixel (3.2 / 640 and 2.4 / 480), so the figure is not stretched.
      double cr = -2.2 + x * 3.2 / 640, ci = -1.2 + y * 2.4 / 480, zr = 0, zi = 0;
      int n = 0;
      // Once the point is two or more away from the origin it is sure to escape, and n counts the
      // steps until then. Points that last 255 steps count as inside and get the black entry.
      while (n < 255 && zr * zr + zi * zi < 4) {
        // The new real part waits in t, because the next line still needs the old zr.
        double t = zr * zr - zi * zi + cr;
        zi = 2 * zr * zi + ci;
        zr = t;
        ++n;
      }
      c.set(x, y, static_cast<uint8_t>(n));
    }
  save(path, c, p);
}

// The planets round the Sun, drawn in full colour and reduced to 256 colours by the converter.
void imagen_planetas(const std::string& path) {
  std::vector<uint8_t> rgba(640 * 480 * 4);
  Rand r{17};
  for (int i = 0; i < 640 * 480; ++i) {
    // About one pixel in 400 is a star, 150 to 249 bright; the rest are black, with the blue
    // channel raised by 10.
    uint8_t v = r.below(400) == 0 ? static_cast<uint8_t>(150 + r.below(100)) : 0;
    rgba[4 * i] = rgba[4 * i + 1] = v;
    rgba[4 * i + 2] = static_cast<uint8_t>(std::min(255, v + 10));
    rgba[4 * i + 3] = 255;
  }
  // Writes straight into the byte buffer, so it must test the picture's limits itself. The sun
  // needs this: centred at x = 60 with radius 100, it runs off the left side.
  auto body = [&](int cx, int cy, int rad, Rgb col) {
    for (int y = -rad; y <= rad; ++y)
      for (int x = -rad; x <= rad; ++x)
        if (x * x + y * y <= rad * rad && cx + x >= 0 && cx + x < 640 && cy + y >= 0 &&
            cy + y < 480) {
          // Lit from the upper left, the brightest point being half a radius left of the centre
          // and 0.3 above it. The floor of 0.15 keeps the dark side visible.
          double light =
              std::clamp(1.1 - std::hypot(x + rad * 0.5, y + rad * 0.3) / (rad * 1.6), 0.15, 1.0);
          uint8_t* px = &rgba[4 * ((cy + y) * 640 + cx + x)];
          px[0] = clamp8(col.r * light);
          px[1] = clamp8(col.g * light);
          px[2] = clamp8(col.b * light);
        }
  };
  body(-40 + 100, 240, 100, {255, 200, 60});
  const struct {
    int x, r;
    Rgb c;
  } planets[] = {{230, 6, {180, 160, 150}},  {265, 10, {230, 200, 140}}, {305, 11, {60, 120, 230}},
                 {340, 8, {220, 90, 50}},    {410, 34, {220, 170, 120}}, {490, 28, {230, 210, 150}},
                 {555, 18, {150, 220, 230}}, {605, 17, {80, 110, 240}}};
  for (const auto& pl : planets) body(pl.x, 240, pl.r, pl.c);
  cdtools::write_png_rgba(path, 640, 480, rgba);
}

// Playing cards on green baize, 256 colours, 640 x 480.
void imagen_cartas(const std::string& path) {
  Palette p;
  ramp(p, {0, 60, 20}, {20, 140, 60}, 128);
  ramp(p, {200, 200, 200}, {255, 255, 255}, 64);
  ramp(p, {120, 0, 0}, {230, 30, 30}, 32);
  ramp(p, {0, 0, 0}, {60, 60, 60}, 32);
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      c.set(x, y,
            static_cast<uint8_t>(
                std::clamp(127 - static_cast<int>(std::hypot(x - 320, y - 240) / 3.2), 0, 127)));
  const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7"};
  for (int i = 0; i < 7; ++i) {
    // Column i holds i + 1 cards, each 22 rows lower than the last. Drawing them in order leaves a
    // strip of each back showing, and just the last card, k == i, is face up.
    for (int k = 0; k <= i; ++k) {
      int x = 30 + i * 86, y = 40 + k * 22;
      c.fill_rect(x, y, x + 74, y + 104, static_cast<uint8_t>(k == i ? 255 - 64 - 2 : 128 + 30));
      c.rect(x, y, x + 74, y + 104, 224);
      if (k == i) {
        // 223 is the brightest red and 234 a dark grey from the black ramp, in turn by column.
        uint8_t ink = static_cast<uint8_t>(i % 2 ? 192 + 31 : 224 + 10);
        c.text(x + 6, y + 6, ranks[i], ink, 3);
        c.disc(x + 37, y + 60, 14, ink);
      } else {
        for (int yy = y + 6; yy < y + 99; yy += 6) c.line(x + 6, yy, x + 68, yy, 128 + 50);
      }
    }
  }
  c.text(30, 440, "SOLITARIO", 255 - 64 - 1, 3);
  save(path, c, p);
}

// A small 320 x 200 screen of an old shooting game; the viewer does not show this size.
void imagen_retro(const std::string& path) {
  // Made with all 256 entries at once, of which only the first four are given colours and used.
  Palette p(256);
  p[0] = {0, 0, 0};
  p[1] = {80, 255, 80};
  p[2] = {255, 255, 255};
  p[3] = {255, 80, 80};
  Canvas c(320, 200, 0);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 8; ++col) {
      int x = 40 + col * 30, y = 30 + row * 20;
      c.fill_rect(x, y, x + 14, y + 8, 1);
      c.fill_rect(x + 3, y + 9, x + 5, y + 11, 1);
      c.fill_rect(x + 9, y + 9, x + 11, y + 11, 1);
    }
  c.fill_rect(150, 180, 170, 188, 2);
  c.fill_rect(158, 170, 162, 180, 3);
  c.text(4, 4, "PUNTOS 00120", 2);
  save(path, c, p);
}

// The picture behind the sixteenth icon: the demo CD's title.
void imagen_cr1(const std::string& path) {
  Palette p;
  // 96 shades of background, then three joined ramps from 96 to 215 as one rainbow, then black to
  // white from 216 to 255.
  ramp(p, {10, 0, 40}, {60, 20, 120}, 96);
  ramp(p, {255, 60, 60}, {255, 220, 40}, 40);
  ramp(p, {255, 220, 40}, {40, 220, 255}, 40);
  ramp(p, {40, 220, 255}, {200, 80, 255}, 40);
  ramp(p, {0, 0, 0}, {255, 255, 255}, 40);
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      c.set(x, y,
            static_cast<uint8_t>(
                95 - std::min(95, static_cast<int>(std::hypot(x - 320, y - 200) / 4.2))));
  // The title is drawn as a mask first, so that each of its pixels can take a colour from its
  // position.
  Canvas letters(640, 480, 0);
  std::string t = "ZUMBEL";
  letters.text((640 - Canvas::text_width(t, 16)) / 2, 110, t, 1, 16);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (letters.get(x, y)) {
        // 216 is the black that starts the grey ramp. The shadow point lies lower right, so the
        // scan gets there later and, if it belongs to a letter, paints it over; scanning the other
        // way would put shadows on top of the letters.
        c.set(x + 6, y + 6, 96 + 120);
        // Spreads the 120 rainbow colours over the picture's width, from 96 at x = 0 to 215 at x =
        // 639.
        c.set(x, y, static_cast<uint8_t>(96 + (x * 120 / 640)));
      }
  std::string sub = "CD DE DEMOSTRACIÓN";
  c.text((640 - Canvas::text_width(sub, 3)) / 2, 270, sub, 96 + 159, 3);
  std::string hint = "PULSE UNA TECLA PARA VOLVER";
  c.text((640 - Canvas::text_width(hint, 2)) / 2, 440, hint, 96 + 140, 2);
  for (int i = 0; i < 6; ++i) {  // notes floating round the title
    int x = 80 + i * 96, y = 340 + (i % 2) * 30;
    c.ellipse(x, y, 9, 6, static_cast<uint8_t>(96 + i * 20));
    c.line(x + 8, y, x + 8, y - 36, static_cast<uint8_t>(96 + i * 20), 3);
    c.line(x + 8, y - 36, x + 20, y - 26, static_cast<uint8_t>(96 + i * 20), 3);
  }
  save(path, c, p);
}

}  // namespace

void make_pictures(const std::string& dir) {
  void (*const fondos[10])(const std::string&) = {
      fondo_cielo, fondo_plasma,  fondo_anillos,  fondo_ladrillos, fondo_estrellas,
      fondo_olas,  fondo_tablero, fondo_montanas, fondo_mosaico,   fondo_aurora};
  // The place in the array is the digit in the file name, zumbel00.png to zumbel09.png. The 0
  // before it is fixed, so an eleventh background would need another way of naming.
  for (int i = 0; i < 10; ++i) fondos[i](dir + "/fondos/zumbel0" + std::to_string(i) + ".png");
  imagen_laberinto(dir + "/imagenes/LABERIN.16.png");
  imagen_pintor(dir + "/imagenes/PINTOR.16.png");
  imagen_piano(dir + "/imagenes/PIANO.16.png");
  imagen_texto(dir + "/imagenes/TEXTO.16.png");
  imagen_ajedrez(dir + "/imagenes/AJEDREZ.256.png");
  imagen_fractal(dir + "/imagenes/FRACTAL.256.png");
  imagen_planetas(dir + "/imagenes/PLANETAS.256.png");
  imagen_cartas(dir + "/imagenes/CARTAS.256.png");
  imagen_retro(dir + "/imagenes/RETRO.256.png");
  imagen_cr1(dir + "/zumbel.cr1.png");
}

}  // namespace demo
