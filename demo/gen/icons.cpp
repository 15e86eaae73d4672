// The icon sheet's pieces: 18 icons, an animated arrow and the arrows of four buttons, drawn
// with the 16 interface colours only (the background picture owns the rest of the palette).
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "art.h"
#include "canvas.h"
#include "tools/png_io.h"

namespace demo {
namespace {

// Draws the interface's artwork on small canvases whose pixels hold palette indices 240 to 255,
// and writes it out as PNG. make_icon_sources is the way in: it lists the colours in a text file,
// then gives each piece a fresh light grey canvas, has a drawing function paint it and passes it
// to save, which turns indices into RGBA. The drawing functions paint from back to front, so the
// order of their calls decides what stays visible. These index values, kColores and kNombres share
// one order and must change together.
enum : uint8_t {
  NEGRO = 240,
  AMARILLO,
  CIAN,
  AZUL_OSCURO,
  ROJO,
  VERDE_OSCURO,
  VERDE,
  MARRON,
  NARANJA,
  GRIS_OSCURO,
  AZUL,
  GRANATE,
  CARNE,
  GRIS_CLARO,
  GRIS,
  BLANCO
};

// Looked up by index minus 240, so the order is that of the enum: ROJO is 244 and takes entry 4,
// {220, 40, 40}.
constexpr std::array<cdtools::Rgb, 16> kColores = {{
    {0, 0, 0},
    {252, 232, 80},
    {80, 200, 232},
    {0, 0, 140},
    {220, 40, 40},
    {0, 120, 40},
    {80, 208, 80},
    {152, 88, 36},
    {252, 140, 0},
    {88, 88, 88},
    {40, 84, 220},
    {228, 0, 88},
    {244, 200, 152},
    {188, 188, 188},
    {124, 124, 124},
    {252, 252, 252},
}};

// Same order as kColores; the names reach only the remarks after the '#' in colores.txt.
const char* const kNombres[16] = {"negro",          "amarillo",
                                  "cian",           "azul oscuro",
                                  "rojo",           "verde oscuro",
                                  "verde",          "marron",
                                  "naranja",        "gris oscuro",
                                  "azul",           "granate",
                                  "carne",          "gris claro (caras de los botones)",
                                  "gris (sombras)", "blanco"};

// Each pixel must be 240 or above, since v - NEGRO indexes the table unchecked; canvases that come
// here therefore start out filled with GRIS_CLARO, not 0.
void save(const Canvas& c, const std::string& path, bool transparent_253 = false) {
  std::vector<uint8_t> rgba;
  for (uint8_t v : c.px) {
    cdtools::Rgb col = kColores[v - NEGRO];
    // Index 253 is GRIS_CLARO, the canvas background. With the flag set it keeps its colour but
    // gets alpha 0, so a drawing saved this way cannot use that grey as a visible colour.
    rgba.insert(rgba.end(), {col.r, col.g, col.b,
                             static_cast<uint8_t>(transparent_253 && v == GRIS_CLARO ? 0 : 255)});
  }
  cdtools::write_png_rgba(path, c.w, c.h, rgba);
}

// A monitor: frame, screen and stand; the screen is (11,9)-(35,28).
void monitor(Canvas& c, uint8_t screen) {
  c.fill_rect(6, 4, 40, 33, GRIS);
  c.fill_rect(7, 5, 39, 32, GRIS_CLARO);
  c.rect(6, 4, 40, 33, NEGRO);
  // A black border one pixel wider than the screen on each side; the screen fill then leaves just
  // its rim showing.
  c.fill_rect(10, 8, 36, 29, NEGRO);
  c.fill_rect(11, 9, 35, 28, screen);
  c.fill_rect(19, 34, 27, 37, GRIS);
  c.fill_rect(12, 38, 34, 41, GRIS_OSCURO);
  c.rect(12, 38, 34, 41, NEGRO);
}

void juegos(Canvas& c) {  // a joystick
  // The grey ellipse is smaller and sits one row higher than the black one, so the black shows as
  // a rim that is thicker underneath.
  c.ellipse(23, 37, 17, 6, NEGRO);
  c.ellipse(23, 36, 16, 5, GRIS_OSCURO);
  // The stick comes before the ball, which covers its upper end.
  c.line(23, 35, 23, 14, NEGRO, 3);
  c.disc(23, 11, 7, NEGRO);
  c.disc(23, 11, 6, ROJO);
  c.disc(21, 9, 2, BLANCO);
  c.disc(34, 34, 3, NEGRO);
  c.disc(34, 34, 2, AMARILLO);
}

void utilidades(Canvas& c) {  // a spanner over a screwdriver
  c.line(36, 36, 14, 14, MARRON, 5);
  c.line(12, 12, 7, 7, GRIS, 3);
  // Drawing one line twice, 7 wide in black and then 5 wide in colour, leaves a one-pixel outline.
  // The spanner comes after the screwdriver in order to cross over it.
  c.line(10, 38, 32, 16, NEGRO, 7);
  c.line(10, 38, 32, 16, GRIS, 5);
  c.disc(34, 13, 8, NEGRO);
  c.disc(34, 13, 7, GRIS);
  // The jaw is cut out of the head by painting over it in the background's colour.
  c.polygon({{33, 4}, {44, 4}, {44, 14}, {36, 13}}, GRIS_CLARO);
  c.disc(9, 39, 4, NEGRO);
  c.disc(9, 39, 3, GRIS);
}

void educativos(Canvas& c) {  // a mortarboard over a book
  c.fill_rect(8, 30, 38, 40, AZUL);
  c.rect(8, 30, 38, 40, NEGRO);
  c.fill_rect(10, 32, 38, 34, BLANCO);
  c.line(23, 30, 23, 40, NEGRO);
  c.polygon({{23, 8}, {44, 16}, {23, 24}, {2, 16}}, NEGRO);
  c.fill_rect(15, 20, 31, 27, NEGRO);
  c.line(23, 16, 40, 20, AMARILLO);
  c.line(40, 20, 40, 29, AMARILLO, 2);
  c.disc(40, 30, 2, AMARILLO);
}

void graficos(Canvas& c) {  // a painter's palette and a brush
  c.ellipse(21, 25, 19, 15, NEGRO);
  c.ellipse(21, 25, 18, 14, CARNE);
  // The thumb hole is a disc in the canvas's background colour, so it looks like an opening.
  c.disc(14, 31, 4, GRIS_CLARO);
  c.disc(12, 20, 3, ROJO);
  c.disc(20, 15, 3, AMARILLO);
  c.disc(29, 16, 3, AZUL);
  c.disc(32, 25, 3, VERDE);
  c.line(26, 38, 43, 6, MARRON, 3);
  c.line(24, 42, 27, 36, NEGRO, 4);
}

void antivirus(Canvas& c) {  // a shield with a cross
  c.polygon({{6, 6}, {40, 6}, {40, 22}, {23, 43}, {6, 22}}, NEGRO);
  // The same shield drawn in by two pixels at the sides and three at the point (43 to 40), which
  // leaves the black one as its border.
  c.polygon({{8, 8}, {38, 8}, {38, 22}, {23, 40}, {8, 22}}, AZUL);
  c.fill_rect(20, 12, 26, 33, BLANCO);
  c.fill_rect(13, 17, 33, 23, BLANCO);
}

void imagen_y_musica(Canvas& c) {  // a framed landscape with a note: the picture with music
  c.fill_rect(3, 5, 43, 37, MARRON);
  c.rect(3, 5, 43, 37, NEGRO);
  c.fill_rect(7, 9, 39, 33, CIAN);
  c.disc(32, 15, 4, AMARILLO);
  c.polygon({{7, 33}, {7, 26}, {17, 18}, {27, 27}, {33, 23}, {39, 28}, {39, 33}}, VERDE_OSCURO);
  c.ellipse(14, 40, 4, 3, NEGRO);
  c.line(17, 40, 17, 24, NEGRO, 2);
  c.line(18, 24, 24, 28, NEGRO, 2);
}

void tipos_de_letra(Canvas& c) {  // "Aa"
  c.text(3, 8, "A", NEGRO, 4);
  c.text(24, 18, "a", ROJO, 3);
  c.line(3, 40, 43, 40, AZUL, 2);
}

void hojas_de_calculo(Canvas& c) {  // a grid with a bar chart
  c.fill_rect(4, 4, 42, 42, BLANCO);
  // Steps of 8 from 4 give 4, 12, 20, 28 and 36, which misses the right edge at 42; the rectangle
  // drawn last closes the grid there. Heading and bars come after the lines and hide them.
  for (int x = 4; x <= 42; x += 8) c.line(x, 4, x, 42, GRIS);
  for (int y = 4; y <= 42; y += 6) c.line(4, y, 42, y, GRIS);
  c.fill_rect(4, 4, 42, 9, VERDE_OSCURO);
  c.fill_rect(9, 28, 15, 41, ROJO);
  c.fill_rect(19, 18, 25, 41, AZUL);
  c.fill_rect(29, 23, 35, 41, VERDE);
  c.rect(4, 4, 42, 42, NEGRO);
}

void musica(Canvas& c) {  // two joined quavers
  c.ellipse(12, 36, 6, 4, NEGRO);
  c.ellipse(32, 32, 6, 4, NEGRO);
  c.line(17, 36, 17, 10, NEGRO, 2);
  c.line(37, 32, 37, 6, NEGRO, 2);
  c.polygon({{17, 8}, {38, 4}, {38, 10}, {17, 14}}, NEGRO);
  c.ellipse(11, 35, 2, 1, GRIS);
}

void bases_de_datos(Canvas& c) {  // a stack of discs
  // From the lowest disc (y = 34) to the top one (y = 14), so that each upper disc overlaps the
  // one beneath it.
  for (int k = 2; k >= 0; --k) {
    int y = 14 + 10 * k;
    c.fill_rect(8, y, 38, y + 9, CIAN);
    c.ellipse(23, y + 9, 15, 5, CIAN);
    c.line(8, y, 8, y + 9, NEGRO);
    c.line(38, y, 38, y + 9, NEGRO);
    c.ellipse(23, y, 15, 5, NEGRO);
    // One pixel smaller than the black ellipse, which remains as the rim. Just the top disc, k =
    // 0, has its upper face in full view and gets the other blue.
    c.ellipse(23, y, 14, 4, k == 0 ? AZUL : CIAN);
  }
  c.ellipse(23, 43, 15, 3, NEGRO);
  c.fill_rect(8, 38, 38, 40, CIAN);
}

void procesador_de_textos(Canvas& c) {  // a page and a pencil
  c.polygon({{8, 3}, {30, 3}, {38, 11}, {38, 43}, {8, 43}}, NEGRO);
  c.polygon({{9, 4}, {29, 4}, {37, 12}, {37, 42}, {9, 42}}, BLANCO);
  c.polygon({{29, 4}, {37, 12}, {29, 12}}, GRIS_CLARO);
  // Six lines of writing, at y = 16 to 36; the last one stops at 24 instead of 33, like the end of
  // a paragraph.
  for (int y = 16; y <= 38; y += 4) c.line(12, y, y < 36 ? 33 : 24, y, GRIS_OSCURO);
  c.line(42, 14, 22, 40, NEGRO, 5);
  c.line(42, 14, 22, 40, AMARILLO, 3);
  c.line(23, 39, 20, 43, NEGRO, 2);
  c.line(42, 13, 44, 11, ROJO, 3);
}

void lista_dos(Canvas& c) {  // a monitor showing a prompt
  monitor(c, NEGRO);
  c.text(12, 12, "C:\\>", GRIS_CLARO);
  c.fill_rect(13, 21, 17, 22, GRIS_CLARO);
}

void comunicaciones(Canvas& c) {  // a telephone
  c.polygon({{10, 22}, {36, 22}, {42, 42}, {4, 42}}, NEGRO);
  c.polygon({{11, 23}, {35, 23}, {40, 41}, {6, 41}}, ROJO);
  c.disc(23, 32, 6, BLANCO);
  c.disc(23, 32, 2, NEGRO);
  c.fill_rect(5, 10, 41, 15, NEGRO);
  c.fill_rect(3, 12, 11, 20, NEGRO);
  c.fill_rect(35, 12, 43, 20, NEGRO);
  c.fill_rect(6, 11, 40, 13, GRIS_OSCURO);
}

void programacion(Canvas& c) {  // "</>" on a dark editor screen
  c.fill_rect(3, 5, 43, 41, AZUL_OSCURO);
  c.rect(3, 5, 43, 41, NEGRO);
  c.line(17, 13, 8, 23, AMARILLO, 3);
  c.line(8, 23, 17, 33, AMARILLO, 3);
  c.line(29, 13, 38, 23, AMARILLO, 3);
  c.line(38, 23, 29, 33, AMARILLO, 3);
  c.line(26, 11, 20, 35, VERDE, 3);
}

void demos(Canvas& c) {  // a star with sparkles
  std::vector<std::pair<int, int>> star;
  // Ten corners 36 degrees apart, starting straight up, on radii 19 and 8 in turn. Corner 0 is
  // (23, 6) and corner 1 is (28, 19).
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5;
    double r = i % 2 ? 8 : 19;
    star.push_back({23 + static_cast<int>(std::lround(r * std::cos(a))),
                    25 + static_cast<int>(std::lround(r * std::sin(a)))});
  }
  c.polygon(star, NARANJA);
  // Draws the star in to three quarters about its centre (23, 25), so the orange one stays as a
  // border. The division drops the fraction: y = 6 gives 25 - 14 = 11.
  for (auto& p : star) p = {23 + (p.first - 23) * 3 / 4, 25 + (p.second - 25) * 3 / 4};
  c.polygon(star, AMARILLO);
  for (auto [x, y] : {std::pair{6, 7}, {40, 9}, {39, 41}, {6, 38}}) {
    c.line(x - 3, y, x + 3, y, GRANATE);
    c.line(x, y - 3, x, y + 3, GRANATE);
  }
}

void salvapantallas(Canvas& c) {  // a monitor with a night sky
  monitor(c, AZUL_OSCURO);
  c.disc(29, 15, 4, AMARILLO);
  // The second disc bites a crescent out of the moon, so its colour must be the one given to
  // monitor as the screen.
  c.disc(31, 13, 4, AZUL_OSCURO);
  for (auto [x, y] : {std::pair{14, 12}, {20, 20}, {16, 25}, {25, 24}, {33, 26}, {22, 11}})
    c.set(x, y, BLANCO);
}

void ciencia(Canvas& c) {  // a flask
  c.polygon({{18, 4}, {28, 4}, {28, 17}, {42, 41}, {4, 41}, {18, 17}}, NEGRO);
  c.polygon({{19, 5}, {27, 5}, {27, 18}, {40, 40}, {6, 40}, {19, 18}}, BLANCO);
  // The liquid's upper corners lie on the inner walls: at y = 28 the wall from (27, 18) to (40,
  // 40) has reached x = 33. If the flask changes, these corners must follow.
  c.polygon({{13, 28}, {33, 28}, {40, 40}, {6, 40}}, VERDE);
  c.disc(20, 34, 2, BLANCO);
  c.disc(27, 31, 1, BLANCO);
  c.fill_rect(16, 3, 30, 5, NEGRO);
}

void lista_windows(Canvas& c) {  // a window with a title bar
  c.fill_rect(3, 6, 43, 40, GRIS_CLARO);
  c.rect(3, 6, 43, 40, NEGRO);
  c.fill_rect(4, 7, 42, 13, AZUL);
  c.fill_rect(36, 8, 41, 12, GRIS_CLARO);
  c.rect(36, 8, 41, 12, NEGRO);
  c.fill_rect(5, 8, 10, 12, GRIS_CLARO);
  c.fill_rect(6, 16, 40, 37, BLANCO);
  c.rect(6, 16, 40, 37, GRIS);
  c.fill_rect(10, 20, 20, 26, ROJO);
  c.fill_rect(24, 20, 34, 26, VERDE);
  c.fill_rect(10, 29, 20, 35, AZUL);
  c.fill_rect(24, 29, 34, 35, AMARILLO);
}

// The arrow pointer; a bright band runs down it from frame to frame.
void raton(Canvas& c, int frame) {
  std::vector<std::pair<int, int>> arrow = {{0, 0},   {0, 16}, {4, 12}, {7, 19},
                                            {10, 18}, {7, 11}, {12, 11}};
  // A separate canvas of 0 and 1 tells which pixels lie inside the arrow, so that each can get its
  // own colour. It is never saved, so its values may be below 240.
  Canvas mask(20, 20, 0);
  mask.polygon(arrow, 1);
  // The band is five diagonals wide and moves on by five a frame: x + y from 0 to 4 in frame 0, 5
  // to 9 in frame 1. Its period is 20, so four frames close the loop. Adding 20 keeps the
  // remainder's operand from going negative for frames 0 to 3.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (mask.get(x, y)) c.set(x, y, (x + y + 20 - 5 * frame) % 20 < 5 ? AMARILLO : BLANCO);
  // The outline goes on last, over the fill; the remainder joins the last corner back to the
  // first.
  for (size_t i = 0; i < arrow.size(); ++i) {
    auto [x1, y1] = arrow[i];
    auto [x2, y2] = arrow[(i + 1) % arrow.size()];
    c.line(x1, y1, x2, y2, NEGRO);
  }
}

// Button arrows, as they look on screen; the point is where the arrow goes.
void flecha(Canvas& c, char dir) {
  // The corners follow from the canvas size. For '>' on 38 x 19 the shaft runs from x = 3 to 19
  // over rows 6 to 12, the head spans rows 1 to 17 and the point is (35, 9). A dir other than the
  // four tested leaves p empty.
  int w = c.w, h = c.h;
  std::vector<std::pair<int, int>> p;
  if (dir == '>')
    p = {{3, h / 2 - 3}, {w / 2, h / 2 - 3}, {w / 2, 1},    {w - 3, h / 2},
         {w / 2, h - 2}, {w / 2, h / 2 + 3}, {3, h / 2 + 3}};
  if (dir == '<')
    p = {{w - 4, h / 2 - 3}, {w / 2, h / 2 - 3}, {w / 2, 1},        {2, h / 2},
         {w / 2, h - 2},     {w / 2, h / 2 + 3}, {w - 4, h / 2 + 3}};
  if (dir == 'v')
    p = {{w / 2 - 3, 3}, {w / 2 + 3, 3}, {w / 2 + 3, h / 2}, {w - 2, h / 2},
         {w / 2, h - 3}, {1, h / 2},     {w / 2 - 3, h / 2}};
  if (dir == '^')
    p = {{w / 2 - 3, h - 4}, {w / 2 + 3, h - 4}, {w / 2 + 3, h / 2}, {w - 2, h / 2},
         {w / 2, 2},         {1, h / 2},         {w / 2 - 3, h / 2}};
  c.polygon(p, AZUL);
  for (size_t i = 0; i < p.size(); ++i) {
    auto [x1, y1] = p[i];
    auto [x2, y2] = p[(i + 1) % p.size()];
    c.line(x1, y1, x2, y2, NEGRO);
  }
}

}  // namespace

void make_icon_sources(const std::string& dir) {
  std::string text = "# Colores del interfaz, entradas 240 a 255 de la paleta: rojo verde azul\n";
  for (int i = 0; i < 16; ++i)
    text += std::to_string(kColores[i].r) + " " + std::to_string(kColores[i].g) + " " +
            std::to_string(kColores[i].b) + "   # " + std::to_string(240 + i) + " " + kNombres[i] +
            "\n";
  // Replaces an existing file. The directory must be there already, as nothing here creates it;
  // otherwise the open fails and this throws before a picture is drawn.
  FILE* f = std::fopen((dir + "/colores.txt").c_str(), "w");
  if (!f) throw std::runtime_error(dir + "/colores.txt: cannot write");
  std::fputs(text.c_str(), f);
  std::fclose(f);

  // Icon k as the sheet numbers them; the menu shows icon Icon_inx[n - 1] for category n.
  const std::array<std::function<void(Canvas&)>, 18> icon = {juegos,
                                                             utilidades,
                                                             educativos,
                                                             graficos,
                                                             antivirus,
                                                             imagen_y_musica,
                                                             tipos_de_letra,
                                                             hojas_de_calculo,
                                                             musica,
                                                             bases_de_datos,
                                                             procesador_de_textos,
                                                             lista_dos,
                                                             comunicaciones,
                                                             programacion,
                                                             demos,
                                                             salvapantallas,
                                                             ciencia,
                                                             lista_windows};
  // The position in the array becomes the file's number, from icono00.png for juegos to
  // icono17.png for lista_windows, so reordering the array renumbers the icons.
  for (int k = 0; k < 18; ++k) {
    Canvas c(47, 47, GRIS_CLARO);
    icon[k](c);
    char name[32];
    std::snprintf(name, sizeof name, "/icono%02d.png", k);
    save(c, dir + name);
  }
  // Frames count from 0 but files from raton1 to raton4. These are the pieces saved with a
  // transparent background.
  for (int f2 = 0; f2 < 4; ++f2) {
    Canvas c(20, 20, GRIS_CLARO);
    raton(c, f2);
    save(c, dir + "/raton" + std::to_string(f2 + 1) + ".png", true);
  }
  const struct {
    const char* name;
    int w, h;
    char dir;
  } pieces[] = {{"adelante", 38, 19, '>'},
                {"atras", 38, 18, '<'},
                {"abajo", 20, 41, 'v'},
                {"arriba", 19, 38, '^'}};
  for (const auto& p : pieces) {
    Canvas c(p.w, p.h, GRIS_CLARO);
    flecha(c, p.dir);
    save(c, dir + "/" + p.name + ".png");
  }
}

}  // namespace demo
