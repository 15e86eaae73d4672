// The pictures of the programs that give every category of both lists one to view: a screen of
// each program in the 16 colours of the VGA, 640 x 480, mostly under a title bar with its name.
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "canvas.h"

namespace demo {
namespace {

// The VGA's colours by name.
enum : uint8_t {
  // The values run from 0 to 15 without a gap, and some drawings compute with them: gastos adds 0
  // to 4 to kLightBlue, biblio takes 1 to 14 and muestra uses its loop counter. Reordering the
  // names would change those colours.
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kPink,
  kYellow,
  kWhite
};

constexpr double kPi = 3.14159265358979;

// A program's screen: its background and a title bar with its name.
Canvas screen(const std::string& title, uint8_t background, uint8_t bar = kBlue) {
  // The bar takes rows 0 to 39, so callers start their own drawing below y = 40. The title is
  // centred by halving the width left over, which goes negative if a title is wider than 640 at
  // scale 3.
  Canvas c(640, 480, background);
  c.fill_rect(0, 0, 639, 39, bar);
  c.text((640 - Canvas::text_width(title, 3)) / 2, 9, title, kWhite, 3);
  return c;
}

// Text centred on x.
void centred(Canvas& c, int x, int y, const std::string& s, uint8_t colour, int scale) {
  // Only x is a centre; y goes on to text unchanged. The width is measured at the same scale as
  // the drawing, or the text would sit off centre.
  c.text(x - Canvas::text_width(s, scale) / 2, y, s, colour, scale);
}

void morse(const std::string& path) {
  Canvas c = screen("TELÉGRAFO MORSE", kBlack, kBrown);
  c.fill_rect(170, 330, 470, 360, kBrown);  // the key on its board
  c.fill_rect(220, 290, 430, 305, kGrey);
  c.disc(420, 285, 18, kDarkGrey);
  c.fill_rect(310, 305, 330, 330, kGrey);
  const char* lines[] = {"S  ...", "O  ---", "S  ..."};
  for (int i = 0; i < 3; ++i) c.text(80, 90 + i * 50, lines[i], kYellow, 4);
  // Twelve marks, 44 pixels apart. The middle one of each three is 30 long and the others 10, so
  // the tape reads dot, dash, dot four times over.
  for (int i = 0; i < 12; ++i)  // the tape
    c.fill_rect(60 + i * 44, 420, 60 + i * 44 + (i % 3 == 1 ? 30 : 10), 430, kWhite);
  save_vga16(path, c);
}

void palabras(const std::string& path) {
  Canvas c = screen("CONTADOR DE PALABRAS", kBlue);
  c.fill_rect(60, 70, 580, 300, kWhite);
  // Each grey bar stands for a word. Full lines start bars at x = 80, 130 ... 530, ten in all; the
  // last stops before 300 and has five, like the end of a paragraph.
  for (int line = 0; line < 9; ++line)
    for (int x = 80; x < (line == 8 ? 300 : 560); x += 50)
      c.fill_rect(x, 90 + line * 22, x + 38, 98 + line * 22, kDarkGrey);
  const char* counts[] = {"LÍNEAS     9", "PALABRAS  87", "LETRAS   412"};
  for (int i = 0; i < 3; ++i) c.text(120, 330 + i * 40, counts[i], kYellow, 3);
  save_vga16(path, c);
}

void agenda(const std::string& path) {
  Canvas c = screen("AGENDA DE TELÉFONOS", kCyan);
  c.fill_rect(80, 60, 560, 450, kWhite);
  c.fill_rect(80, 60, 110, 450, kRed);  // the spine
  const char* entries[] = {"ANA       912 345 678", "BENITO    934 111 222",
                           "CARMEN    963 555 010", "DAVID     954 700 321",
                           "ELENA     981 246 810"};
  for (int i = 0; i < 5; ++i) {
    c.text(130, 90 + i * 70, entries[i], kBlue, 2);
    // The rule lies 25 pixels below the top of its entry, and entries are 70 apart, so the fifth
    // ends at y = 395, still on the page.
    c.line(130, 115 + i * 70, 540, 115 + i * 70, kGrey);
  }
  save_vga16(path, c);
}

void gastos(const std::string& path) {
  Canvas c = screen("HOJA DE GASTOS", kGrey, kGreen);
  for (int row = 0; row <= 6; ++row) c.line(40, 60 + row * 30, 600, 60 + row * 30, kDarkGrey);
  for (int col : {40, 300, 600}) c.line(col, 60, col, 240, kDarkGrey);
  const char* rows[] = {"COMIDA", "LUZ", "AGUA", "LIBROS", "CINE", "TOTAL"};
  // The last amount is the total, typed in and not added up: 240 + 60 + 25 + 45 + 30 = 400.
  // Changing an expense means changing it too.
  const int amounts[] = {240, 60, 25, 45, 30, 400};
  for (int i = 0; i < 6; ++i) {
    c.text(50, 70 + i * 30, rows[i], i == 5 ? kRed : kBlack, 2);
    c.text(480, 70 + i * 30, std::to_string(amounts[i]), i == 5 ? kRed : kBlack, 2);
  }
  // The total is left out: at 4/5 of a pixel per unit it would rise 320 pixels and run into the
  // table, which ends at y = 240. The tallest bar, for 240, is 192 high and starts at y = 258.
  for (int i = 0; i < 5; ++i)  // the bars of the chart
    c.fill_rect(90 + i * 100, 450 - amounts[i] * 4 / 5, 150 + i * 100, 450,
                static_cast<uint8_t>(kLightBlue + i));
  c.line(60, 450, 600, 450, kBlack);
  save_vga16(path, c);
}

void elemento(const std::string& path) {
  Canvas c = screen("TABLA PERIÓDICA", kBlack);
  // The shape of the table: its rows, by the columns they fill.
  const int first[] = {0, 0, 0, 0, 0, 0, 0}, gap_from[] = {1, 2, 2, 18, 18, 18, 18},
            gap_to[] = {17, 12, 12, 18, 18, 18, 18};
  for (int row = 0; row < 7; ++row)
    for (int col = first[row]; col < 18; ++col) {
      // The gap is half open, from gap_from up to but not including gap_to. Row 0 skips columns 1
      // to 16 and keeps only 0 and 17; rows 1 and 2 skip 2 to 11; from row 3 on, 18 to 18 skips
      // nothing.
      if (col >= gap_from[row] && col < gap_to[row]) continue;
      const uint8_t colour = col < 2 ? kLightRed : col >= 12 ? kLightGreen : kLightBlue;
      c.fill_rect(24 + col * 33, 60 + row * 36, 52 + col * 33, 90 + row * 36, colour);
    }
  c.fill_rect(240, 340, 400, 460, kYellow);
  c.text(262, 360, "FE", kBlack, 8);
  c.text(250, 430, "HIERRO 26", kBlack, 2);
  save_vga16(path, c);
}

void estrella(const std::string& path) {
  Canvas c(640, 480, kBlack);
  // A fixed seed gives the same sky at every run. The arithmetic is unsigned because it is meant
  // to wrap around, which would be undefined for a signed int.
  unsigned s = 41;
  for (int i = 0; i < 220; ++i) {
    s = s * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so both coordinates come from
    // higher ones.
    const int x = static_cast<int>((s >> 8) % 640), y = static_cast<int>((s >> 20) % 480);
    c.set(x, y, i % 5 ? kGrey : kWhite);
    if (i % 17 == 0) c.disc(x, y, 2, kWhite);
  }
  // The moon is a yellow disc with a slightly smaller black one laid over it, up and to the right.
  // The order matters, and both come after the stars so that none shows through.
  c.disc(520, 100, 40, kYellow);
  c.disc(538, 88, 36, kBlack);  // a crescent moon
  centred(c, 320, 420, "CIELO ESTRELLADO", kLightCyan, 3);
  save_vga16(path, c);
}

void vigia(const std::string& path) {
  Canvas c = screen("VIGÍA ANTIVIRUS", kBlue, kRed);
  c.polygon({{320, 70}, {430, 110}, {420, 240}, {320, 310}, {220, 240}, {210, 110}}, kLightGreen);
  // The two strokes of the tick share the point (305, 240), which joins them.
  c.line(265, 190, 305, 240, kBlack, 8);
  c.line(305, 240, 380, 140, kBlack, 8);
  c.fill_rect(100, 360, 540, 385, kDarkGrey);
  // Drawn over the full grey bar: 360 of its 440 pixels, about 82 per cent.
  c.fill_rect(100, 360, 460, 385, kLightGreen);  // the scan's progress
  centred(c, 320, 410, "C:\\ LIMPIO", kWhite, 3);
  save_vga16(path, c);
}

void gigante(const std::string& path) {
  Canvas c = screen("LETRAS GIGANTES", kBlack, kMagenta);
  centred(c, 320, 110, "HOLA", kYellow, 20);
  centred(c, 320, 380, "ABC 123", kLightCyan, 6);
  save_vga16(path, c);
}

void mecano(const std::string& path) {
  Canvas c = screen("MECANOGRAFÍA", kGrey);
  c.fill_rect(40, 60, 600, 150, kWhite);
  c.text(60, 75, "EL VELOZ MURCIÉLAGO", kBlack, 3);
  // The typed text is the beginning of the model above it, at the same x and scale, so the letters
  // line up. The red cursor is placed by measuring this same string; change all its copies
  // together.
  c.text(60, 110, "EL VELOZ MUR", kBlue, 3);
  c.fill_rect(60 + Canvas::text_width("EL VELOZ MUR", 3) + 4, 110,
              78 + Canvas::text_width("EL VELOZ MUR", 3), 131, kRed);
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKLÑ", "ZXCVBNM"};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; rows[r][k]; ++k) {
      // The loop goes byte by byte, and a letter outside ASCII takes several bytes, none of which
      // can be drawn alone. The cast is needed because char may be signed, and such bytes would
      // then compare as negative.
      if (static_cast<unsigned char>(rows[r][k]) >= 0x80) continue;  // Ñ: drawn apart below
      // Each row is shifted 22 pixels from the one above, as on a real keyboard. R, the fourth key
      // of row 0, lands at x = 70 + 3 * 50 = 220, y = 190.
      const int x = 70 + r * 22 + k * 50, y = 190 + r * 60;
      // R is lit because it is the last letter typed in the line above.
      c.fill_rect(x, y, x + 42, y + 50, rows[r][k] == 'R' ? kYellow : kDarkGrey);
      c.text(x + 14, y + 16, std::string(1, rows[r][k]), kWhite, 2);
    }
  c.fill_rect(114 + 9 * 50, 250, 156 + 9 * 50, 300, kDarkGrey);
  c.text(128 + 9 * 50, 266, "Ñ", kWhite, 2);
  c.fill_rect(180, 380, 460, 420, kDarkGrey);  // the space bar
  c.text(60, 440, "32 PALABRAS POR MINUTO", kBlue, 2);
  save_vga16(path, c);
}

void espiro(const std::string& path) {
  Canvas c = screen("ESPIRÓGRAFO", kWhite);
  const uint8_t colours[] = {kRed, kBlue, kGreen, kMagenta};
  for (int k = 0; k < 4; ++k) {
    // The curve of a pen fixed at distance pen from the centre of a wheel of radius small, rolling
    // inside a ring of radius big. Its reach is big - small + pen: 173 for the first curve, so it
    // stays between y = 87 and 433, clear of the title bar.
    const double big = 150 - k * 25, small = 37 + k * 11, pen = 60 - k * 8;
    // -1 means no point yet, so the first pass only records where the curve starts. Real points
    // cannot be mistaken for it, since x stays far above 0.
    int px = -1, py = -1;
    for (int i = 0; i <= 3000; ++i) {
      // The 3000 steps cover 11 turns around the ring. Fewer steps would show the curve as
      // straight pieces.
      const double t = i * 2 * kPi * 11 / 3000;
      const int x = static_cast<int>(320 + (big - small) * std::cos(t) +
                                     pen * std::cos((big - small) / small * t));
      const int y = static_cast<int>(260 + (big - small) * std::sin(t) -
                                     pen * std::sin((big - small) / small * t));
      if (px >= 0) c.line(px, py, x, y, colours[k]);
      px = x, py = y;
    }
  }
  save_vga16(path, c);
}

void afinador(const std::string& path) {
  Canvas c = screen("AFINADOR DE GUITARRA", kBlack, kBrown);
  for (int i = 0; i <= 10; ++i) {  // the dial
    // Angles go from 0.15 to 0.85 pi, and subtracting the cosine makes them run from left to
    // right. Mark 5 falls on 0.15 + 0.35 = 0.5 pi, straight up: the green one for a string in
    // tune.
    const double a = kPi * (0.15 + 0.07 * i);
    c.line(static_cast<int>(320 - 200 * std::cos(a)), static_cast<int>(330 - 200 * std::sin(a)),
           static_cast<int>(320 - 180 * std::cos(a)), static_cast<int>(330 - 180 * std::sin(a)),
           i == 5 ? kLightGreen : kWhite, 3);
  }
  // The tip is 18 pixels right and 190 up, about 5 degrees off vertical, while the marks are 12.6
  // degrees apart. The hub is drawn afterwards to cover the needle's foot.
  c.line(320, 330, 338, 140, kLightRed, 4);  // the needle, a little sharp
  c.disc(320, 330, 12, kGrey);
  c.text(300, 360, "LA", kLightGreen, 4);
  c.text(250, 410, "440 HZ", kWhite, 3);
  save_vga16(path, c);
}

void correo(const std::string& path) {
  Canvas c = screen("BUZÓN DE CORREO", kLightCyan);
  for (int i = 0; i < 3; ++i) {
    const int y = 70 + i * 70;
    // The yellow row is the unread message that the line at the bottom counts.
    c.fill_rect(40, y, 600, y + 55, i == 0 ? kYellow : kWhite);
    c.rect(40, y, 600, y + 55, kDarkGrey);
    c.fill_rect(55, y + 12, 105, y + 43, kWhite);  // an envelope
    c.rect(55, y + 12, 105, y + 43, kBlack);
    // The two strokes of the flap meet at x = 80, halfway between the envelope's sides at 55 and
    // 105.
    c.line(55, y + 12, 80, y + 30, kBlack);
    c.line(105, y + 12, 80, y + 30, kBlack);
  }
  const char* from[] = {"ABUELA: FELIZ CUMPLEAÑOS", "CLUB: PARTIDO EL SÁBADO", "TÍA ROSA: FOTOS"};
  for (int i = 0; i < 3; ++i) c.text(125, 90 + i * 70, from[i], kBlack, 2);
  c.text(40, 300, "3 MENSAJES, 1 SIN LEER", kBlue, 3);
  save_vga16(path, c);
}

void bases(const std::string& path) {
  Canvas c = screen("CONVERSOR DE BASES", kDarkGrey);
  // All four are typed in and must stay the same number: 7EA is 7 * 256 + 14 * 16 + 10 = 2026.
  const char* rows[] = {"DECIMAL      2026", "BINARIO      11111101010", "OCTAL        3752",
                        "HEXADECIMAL  7EA"};
  for (int i = 0; i < 4; ++i) {
    c.fill_rect(40, 80 + i * 90, 600, 140 + i * 90, i == 0 ? kBlue : kBlack);
    c.text(60, 100 + i * 90, rows[i], i == 0 ? kYellow : kLightGreen, 2);
  }
  save_vga16(path, c);
}

void biblio(const std::string& path) {
  Canvas c = screen("BIBLIOTECA", kBrown);
  for (int shelf = 0; shelf < 3; ++shelf) {
    const int base = 180 + shelf * 140;
    c.fill_rect(30, base, 610, base + 10, kDarkGrey);
    for (int x = 40, i = 0; x < 590; ++i) {
      // Sizes vary by remainders, not by chance, so the picture is repeatable: widths from 20 to
      // 36, heights from 80 to 119. On the first shelf, book 0 is 20 by 80 and book 1 is 27 by 93.
      // With shelves 140 apart, the tallest book still clears the shelf above.
      const int w = 20 + (i * 7 + shelf * 3) % 17, h = 80 + (i * 13 + shelf * 5) % 40;
      // The range 1 to 14 leaves out black and white; on a white spine the white stripe would
      // vanish.
      c.fill_rect(x, base - h, x + w, base - 1, static_cast<uint8_t>(1 + (i + shelf) % 14));
      c.line(x + 3, base - h + 10, x + w - 3, base - h + 10, kWhite);
      x += w + 3;
    }
  }
  save_vga16(path, c);
}

void prestamo(const std::string& path) {
  Canvas c = screen("CALCULADORA DE PRÉSTAMOS", kBlue, kDarkGrey);
  // The instalment is typed in but agrees with the other rows: 12000 at 5 / 12 per cent a month
  // over 48 months gives 276.35 a month.
  const char* rows[] = {"CAPITAL      12000", "INTERÉS      5 POR 100", "AÑOS         4",
                        "CUOTA        276,35"};
  for (int i = 0; i < 4; ++i) c.text(60, 70 + i * 40, rows[i], i == 3 ? kYellow : kWhite, 2);
  // What is still owed, year by year.
  for (int y = 0; y < 4; ++y) {
    // Heights are 200, 150, 100 and 50, an even fall that isn't worked out from the figures above.
    // Since y grows downwards, each bar starts at 440 - h.
    const int h = 200 - y * 50;
    c.fill_rect(120 + y * 110, 440 - h, 200 + y * 110, 440, kLightCyan);
    c.fill_rect(120 + y * 110, 440 - h, 200 + y * 110, 440 - h + 12, kLightRed);
  }
  c.line(100, 440, 560, 440, kWhite);
  save_vga16(path, c);
}

void ondas(const std::string& path) {
  Canvas c(640, 480, kBlack);
  const uint8_t colours[] = {kLightBlue, kLightCyan, kLightGreen, kYellow, kLightRed, kPink};
  for (int k = 0; k < 6; ++k)
    for (int x = 0; x < 639; ++x) {
      // A sine whose height shrinks and whose length grows with k, times a slow cosine common to
      // the six waves. Near x = 267 that cosine crosses zero, and they all pinch together at y =
      // 240. The divisors are doubles; whole-number division would turn the curves into steps.
      auto y = [&](int at) {
        return static_cast<int>(240 + (150 - k * 20) * std::sin(at / (40.0 + k * 9) + k) *
                                          std::cos(at / 170.0));
      };
      // Each piece ends where the next begins, which keeps steep parts unbroken. The loop stops at
      // x = 638 so that x + 1 is still on the canvas.
      c.line(x, y(x), x + 1, y(x + 1), colours[k], 2);
    }
  centred(c, 320, 440, "DEMO DE ONDAS", kWhite, 3);
  save_vga16(path, c);
}

void caida(const std::string& path) {
  Canvas c = screen("CAÍDA LIBRE", kLightCyan);
  c.fill_rect(0, 440, 639, 479, kGreen);
  c.fill_rect(60, 80, 120, 440, kGrey);  // the tower
  for (int t = 1; t <= 6; ++t) {  // the ball at even steps of time: the fall grows as t squared
    // The ball's centres are at 79, 108, 155, 222, 307 and 412, each gap wider than the last. The
    // sixth ball's lower edge is at 424, just above the grass at 440.
    const int y = 70 + static_cast<int>(9.5 * t * t);
    c.disc(200, y, 12, kRed);
    c.text(230, y - 6, std::to_string(t * 100) + " MS", kBlack, 2);
  }
  c.text(380, 200, "G = 9,81", kBlue, 3);
  save_vga16(path, c);
}

void acuario(const std::string& path) {
  Canvas c(640, 480, kBlue);
  c.fill_rect(0, 420, 639, 479, kBrown);
  for (int i = 0; i < 6; ++i) {  // weed
    const int x = 50 + i * 110;
    // Each stalk climbs from the sand in pieces of 4 pixels, to a height of 120, 90 or 60. The
    // sine bends it by up to 8 pixels, and adding i keeps neighbours from swaying alike.
    for (int y = 420; y > 300 + (i % 3) * 30; y -= 4)
      c.line(x + static_cast<int>(8 * std::sin(y / 15.0 + i)), y,
             x + static_cast<int>(8 * std::sin((y - 4) / 15.0 + i)), y - 4, kGreen, 4);
  }
  const struct {
    int x, y, size;
    uint8_t colour;
  } fish[] = {{180, 150, 40, kYellow}, {420, 230, 55, kLightRed}, {300, 340, 30, kLightCyan}};
  for (const auto& f : fish) {
    c.ellipse(f.x, f.y, f.size, f.size / 2, f.colour);
    // The tail starts 5 pixels inside the body so that no gap shows. It is on the right and the
    // eye on the left, so the fish face left.
    c.polygon(
        {{f.x + f.size - 5, f.y}, {f.x + f.size + 25, f.y - 20}, {f.x + f.size + 25, f.y + 20}},
        f.colour);
    c.disc(f.x - f.size / 2, f.y - 4, 4, kBlack);
  }
  // The bubbles rise 14 pixels at a time, zigzagging by the odd and even i, and grow from radius 3
  // to 6 as they near the surface.
  for (int i = 0; i < 8; ++i) c.circle(150 - i * 3 + (i % 2) * 8, 120 - i * 14, 3 + i / 2, kWhite);
  centred(c, 320, 446, "ACUARIO", kYellow, 3);
  save_vga16(path, c);
}

void escudo(const std::string& path) {
  Canvas c = screen("ESCUDO RESIDENTE", kBlack, kGreen);
  c.polygon({{320, 80}, {460, 130}, {440, 300}, {320, 380}, {200, 300}, {180, 130}}, kLightBlue);
  // The smaller shield goes on top of the larger one, leaving a light border around it.
  c.polygon({{320, 110}, {430, 150}, {414, 290}, {320, 350}, {226, 290}, {210, 150}}, kBlue);
  c.text(262, 200, "ON", kYellow, 8);
  centred(c, 320, 420, "VIGILANDO LA MEMORIA", kLightGreen, 2);
  save_vga16(path, c);
}

void muestra(const std::string& path) {
  Canvas c = screen("MUESTRARIO DE LETRAS", kWhite, kDarkGrey);
  // i is the scale and also the colour. The lines start at y = 44, 86, 156, 254 and 380: squaring
  // i widens the gaps as the letters grow.
  for (int i = 1; i <= 5; ++i) c.text(40, 30 + i * i * 14, "AA BB 12", static_cast<uint8_t>(i), i);
  save_vga16(path, c);
}

void reloj(const std::string& path) {
  Canvas c = screen("RELOJ DIGITAL", kBlack, kDarkGrey);
  c.fill_rect(60, 120, 580, 330, kDarkGrey);
  c.fill_rect(75, 135, 565, 315, kBlack);
  centred(c, 320, 175, "12:34", kLightGreen, 14);
  centred(c, 320, 400, "LUNES 21 DE DICIEMBRE", kGrey, 3);
  save_vga16(path, c);
}

void hexver(const std::string& path) {
  Canvas c = screen("EDITOR HEXADECIMAL", kBlue, kCyan);
  // Each row holds its offset in hexadecimal, six bytes and the same bytes as characters, with a
  // dot for those that can't be shown. Offsets therefore go up by 6, and 48 4F 4C 41 21 reads
  // HOLA!.
  const char* rows[] = {"0000  4D 5A 90 00 03 00  MZ....", "0006  00 00 04 00 00 00  ......",
                        "000C  FF FF 00 00 B8 00  ......", "0012  00 00 00 00 00 00  ......",
                        "0018  40 00 00 00 00 00  @.....", "001E  48 4F 4C 41 21 00  HOLA!."};
  for (int i = 0; i < 6; ++i) c.text(40, 70 + i * 45, rows[i], i == 5 ? kYellow : kWhite, 3);
  // The cursor underlines the 48 of the last row. Measuring the text before it and the text up to
  // its end gives both sides, so these strings must match the start of that row.
  c.fill_rect(40 + Canvas::text_width("001E  ", 3), 99 + 5 * 45,
              40 + Canvas::text_width("001E  48", 3), 102 + 5 * 45, kLightRed);  // the cursor
  save_vga16(path, c);
}

void fuego(const std::string& path) {
  Canvas c(640, 480, kBlack);
  unsigned s = 7;
  for (int x = 0; x < 640; x += 4) {
    // The same kind of fixed-seed generator as in estrella: every run gives the same flames.
    s = s * 1103515245u + 12345u;
    // From 150, up to 139 of chance and a swell of 60 either way give heights between 90 and 349,
    // so no flame rises above y = 131, below the title.
    const int h =
        150 + static_cast<int>((s >> 16) % 140) + static_cast<int>(60 * std::sin(x / 50.0));
    const uint8_t bands[] = {kRed, kLightRed, kBrown, kYellow, kWhite};
    // Each band reaches down to the bottom and covers part of the one before, so they must go from
    // red to white. With h = 180 they start at 300, 330, 360, 390 and 420, leaving white the
    // lowest third.
    for (int b = 0; b < 5; ++b) c.fill_rect(x, 480 - h + b * h / 6, x + 3, 479, bands[b]);
  }
  centred(c, 320, 40, "DEMO DEL FUEGO", kYellow, 4);
  save_vga16(path, c);
}

void notas(const std::string& path) {
  Canvas c = screen("BLOC DE NOTAS - LISTA.TXT", kGrey);
  c.text(10, 48, "ARCHIVO  EDICIÓN  BUSCAR  AYUDA", kBlack, 2);
  c.fill_rect(10, 70, 629, 470, kWhite);
  c.rect(10, 70, 629, 470, kDarkGrey);
  const char* lines[] = {"LA COMPRA:", "- PAN", "- LECHE",
                         "- MANZANAS", "",      "LLAMAR A LA ABUELA EL DOMINGO."};
  for (int i = 0; i < 6; ++i) c.text(30, 90 + i * 32, lines[i], kBlack, 3);
  // The cursor stands 4 pixels after the last line, at its y of 90 + 5 * 32 = 250. The sentence is
  // repeated here to be measured; edit it in both places.
  c.fill_rect(30 + Canvas::text_width("LLAMAR A LA ABUELA EL DOMINGO.", 3) + 4, 250,
              33 + Canvas::text_width("LLAMAR A LA ABUELA EL DOMINGO.", 3) + 4, 271, kBlack);
  save_vga16(path, c);
}

}  // namespace

// Goes through a table of file names and drawing functions and hands each function its full path,
// such as dir/imagenes/MORSE.16.png; the function draws and saves by itself. The drawings share no
// state, so their order is free, but a new one is only made once it has a row here.
void make_program_pictures(const std::string& dir) {
  const struct {
    const char* name;
    void (*draw)(const std::string&);
  } pictures[] = {
      {"MORSE", morse},       {"PALABRAS", palabras}, {"AGENDA", agenda},     {"GASTOS", gastos},
      {"ELEMENTO", elemento}, {"ESTRELLA", estrella}, {"VIGIA", vigia},       {"GIGANTE", gigante},
      {"MECANO", mecano},     {"ESPIRO", espiro},     {"AFINADOR", afinador}, {"CORREO", correo},
      {"BASES", bases},       {"BIBLIO", biblio},     {"PRESTAMO", prestamo}, {"ONDAS", ondas},
      {"CAIDA", caida},       {"ACUARIO", acuario},   {"ESCUDO", escudo},     {"MUESTRA", muestra},
      {"RELOJ", reloj},       {"HEXVER", hexver},     {"FUEGO", fuego},       {"NOTAS", notas}};
  for (const auto& p : pictures) p.draw(dir + "/imagenes/" + p.name + ".16.png");
}

}  // namespace demo
