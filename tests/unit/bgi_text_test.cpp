// Text of the stroked small font: crisp glyphs at size 4, the sizes and user sizes, textwidth
// and textheight by the same rule as the drawing, upright text, justification, clipping, and
// the screens' texts fitting the places they are drawn in.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bgi_fixture.h"
#include "platform/bgi/small_font.h"
#include "platform/dos/cp850.h"

namespace {

using testing_support::BgiTest;
using Pixels = std::set<std::pair<int, int>>;

// The font is indexed by code page 850 bytes while the literals here are UTF-8. After the
// conversion each character is one byte, so positions and substr count characters. A character
// without a place in the code page fails the test.
std::string cp(const char* utf8) {
  std::string out;
  EXPECT_TRUE(cp850::from_utf8(utf8, out)) << utf8;
  return out;
}

// What a text leaves on a clear screen at (x, y), as offsets from (x, y).
Pixels drawn(int x, int y, const std::string& s) {
  // Each call wipes the screen, so texts that are to be seen together cannot be drawn through this
  // helper. It also leaves colour 1 set, and picks out the text by that value against the cleared
  // background.
  cleardevice();
  setcolor(1);
  outtextxy(x, y, s.c_str());
  Pixels out;
  for (int yy = 0; yy < 480; ++yy)
    for (int xx = 0; xx < 640; ++xx)
      if (pc::vga_framebuffer()[yy * 640 + xx] == 1) out.insert({xx - x, yy - y});
  return out;
}

// Gives the '#' marks the same coordinates as drawn(), x across and y down, so the two sets
// compare directly. Rows left off at the bottom count as empty: "A" lists 9 rows, and ink in row 9
// or 10 would make the comparison fail.
Pixels art(const std::vector<const char*>& rows) {
  Pixels out;
  for (size_t y = 0; y < rows.size(); ++y)
    for (int x = 0; rows[y][x]; ++x)
      if (rows[y][x] == '#') out.insert({x, static_cast<int>(y)});
  return out;
}

TEST_F(BgiTest, GlyphsAtSize4LandOnWholePixels) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  struct Case {
    const char* text;
    std::vector<const char*> rows;  // rows 0-10 of the cell
  } cases[] = {
      {"A", {"....", "....", ".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
      {"e", {"....", "....", "....", "....", ".##.", "#..#", "####", "#...", ".###"}},
      {"á", {"....", "..#.", ".#..", "....", ".##.", "...#", ".###", "#..#", ".###"}},
      {"ñ", {"....", ".#.#", "#.#.", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},
      {"¿", {"....", "....", ".#..", "....", ".#..", ".#..", "#...", "#..#", ".##."}},
      {"g",
       {"....", "....", "....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", "###."}},
      {"■", {".....", ".....", ".....", ".....", "#####", "#####", "#####", "#####", "#####"}},
      {"i", {"....", "....", ".#..", "....", "##..", ".#..", ".#..", ".#..", "###."}},
      {"m", {".....", ".....", ".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
  };
  for (const Case& c : cases) EXPECT_EQ(drawn(50, 60, cp(c.text)), art(c.rows)) << c.text;
}

TEST_F(BgiTest, AccentedLettersAreTheirBaseLetterWithAnAccent) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  struct Case {
    const char *letter, *base;
    // Capitals have ink from row 2 on, so their accents get rows 0 and 1 only, while the small
    // letters leave rows 0 to 3. The cedilla goes below the letter, in rows 9 and 10. The accented
    // i is held against the dotless one, because the dot is not part of the accented letter.
    int lowest_accent_row, highest_accent_row;
  } cases[] = {{"á", "a", 0, 3}, {"é", "e", 0, 3},  {"í", "ı", 0, 3}, {"ó", "o", 0, 3},
               {"ú", "u", 0, 3}, {"ü", "u", 0, 3},  {"ñ", "n", 0, 3}, {"Ñ", "N", 0, 1},
               {"Á", "A", 0, 1}, {"É", "E", 0, 1},  {"Í", "I", 0, 1}, {"Ó", "O", 0, 1},
               {"Ú", "U", 0, 1}, {"ç", "c", 9, 10}, {"Ç", "C", 9, 10}};
  for (const Case& c : cases) {
    Pixels letter = drawn(50, 60, cp(c.letter)), base = drawn(50, 60, cp(c.base));
    EXPECT_EQ(textwidth(cp(c.letter).c_str()), textwidth(cp(c.base).c_str())) << c.letter;
    // The accented letter has to contain its base pixel for pixel. What it has beyond that is the
    // accent: there must be some, and only within the rows given.
    int extra = 0;
    for (const auto& p : letter) {
      if (base.count(p)) continue;
      ++extra;
      EXPECT_GE(p.second, c.lowest_accent_row) << c.letter;
      EXPECT_LE(p.second, c.highest_accent_row) << c.letter;
    }
    EXPECT_GT(extra, 0) << c.letter;
    for (const auto& p : base)
      EXPECT_TRUE(letter.count(p)) << c.letter << " lost a pixel of " << c.base;
  }
}

TEST_F(BgiTest, SizesScaleTheFontsOwnSize) {
  struct Case {
    // The values are size 4's 6 and 11 times a factor, rounded. Size 5 is 4/3 of it: 8, and 14.67
    // gives 15. Size 10 is 4 times it: 24 and 44. Size 1 is 3/5 of it: 3.6 gives 4 and 6.6 gives
    // 7.
    int size, width_of_m, height;
  } cases[] = {{4, 6, 11}, {5, 8, 15}, {6, 10, 18}, {7, 12, 22}, {10, 24, 44}, {1, 4, 7}};
  for (const Case& c : cases) {
    settextstyle(SMALL_FONT, HORIZ_DIR, c.size);
    EXPECT_EQ(textwidth("M"), c.width_of_m) << c.size;
    EXPECT_EQ(textheight("M"), c.height) << c.size;
  }
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  Pixels native = drawn(100, 100, "Comentario");
  setusercharsize(1, 1, 1, 1);
  EXPECT_EQ(drawn(100, 100, "Comentario"), native) << "the user size is relative to size 4";
}

TEST_F(BgiTest, SetusercharsizeSwitchesToTheUserSize) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  int w4 = textwidth("Comentario");
  // Each character's advance is rounded before the sum is taken. Three advances of 4 at 7/6 are 3
  // x 5 = 15, where rounding the sum would give 14. Drawing has to round the same way, or widths
  // and pixels drift apart.
  setusercharsize(7, 6, 1, 1);
  EXPECT_EQ(textwidth("MMMM"), 28) << "each advance of 6 becomes 7";
  EXPECT_EQ(textwidth("iii"), 15) << "each advance of 4 becomes round(4.67)";
  EXPECT_EQ(textwidth("aaa"), 18) << "each advance of 5 becomes round(5.83)";
  EXPECT_EQ(textheight("Comentario"), 11);
  // Height has its own factor: 11 x 8/5 = 17.6, rounded to 18.
  setusercharsize(3, 2, 8, 5);
  EXPECT_EQ(textheight("A"), 18);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  EXPECT_EQ(textwidth("Comentario"), w4) << "a size again ends the user size";
}

// textwidth counts exactly what drawing advances: text drawn right after textwidth(s) pixels
// is the same as drawing the two pieces as one text, and nothing is drawn past the width.
TEST_F(BgiTest, TextwidthIsTheDrawingsOwnAdvance) {
  // The order matters: settextstyle with a size ends the user size, so setusercharsize has to come
  // second.
  auto user = [](int mx, int dx, int my, int dy) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setusercharsize(mx, dx, my, dy);
  };
  struct Style {
    // 0 marks a style that uses the four user factors instead of a size.
    int size;
    int mx, dx, my, dy;
  } styles[] = {
      {4, 0, 0, 0, 0}, {5, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, {0, 7, 6, 1, 1}, {0, 3, 2, 8, 5}};
  // The cut falls inside a word, so a rounding difference between the two pieces and the whole
  // would shift the letters after it.
  const std::string first = cp("Configuraci"), second = cp("ón ¡¡¡ El autor");
  for (const Style& st : styles) {
    if (st.size)
      settextstyle(SMALL_FONT, HORIZ_DIR, st.size);
    else
      user(st.mx, st.dx, st.my, st.dy);
    Pixels whole = drawn(20, 30, first + second);
    int w = textwidth(first.c_str());
    // The two pieces are drawn by hand because drawn() would clear the first before drawing the
    // second.
    cleardevice();
    setcolor(1);
    outtextxy(20, 30, first.c_str());
    outtextxy(20 + w, 30, second.c_str());
    Pixels pieces;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (px(x, y) == 1) pieces.insert({x - 20, y - 30});
    EXPECT_EQ(pieces, whole) << "size " << st.size;
    int total = textwidth((first + second).c_str()), h = textheight("A");
    int right = 0;
    for (const auto& p : whole) {
      right = std::max(right, p.first);
      EXPECT_TRUE(p.first >= 0 && p.first < total && p.second >= 0 && p.second < h)
          << p.first << "," << p.second;
    }
    // The slack grows with the size, as 3 of the 6 units of an M's advance plus one pixel. At size
    // 4 that is 3 + 1, so the last ink may lie at most 4 pixels before the total width.
    EXPECT_GE(right, total - 3 * textwidth("M") / 6 - 1) << "the last glyph ends near the width";
  }
}

// Upright text is the horizontal text turned a quarter turn counter-clockwise, inside the box
// whose top-left corner is the point given: it reads upwards from the box's bottom.
TEST_F(BgiTest, UprightTextReadsUpwardsFromTheBottomOfItsBox) {
  for (int size : {4, 5, 6}) {
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    std::string s = "Ver Imagen";
    Pixels flat = drawn(0, 0, s);
    int w = textwidth(s.c_str());
    settextstyle(SMALL_FONT, VERT_DIR, size);
    EXPECT_EQ(textwidth(s.c_str()), w) << "textwidth is along the text";
    Pixels up = drawn(363, 218, s);
    Pixels turned;
    // Turning sends column x to row w - 1 - x and row y to column y. The text's first column lands
    // on the bottom row w - 1, and the top of the letters faces left.
    for (const auto& [x, y] : flat) turned.insert({y, w - 1 - x});
    EXPECT_EQ(up, turned) << size;
  }
  // The first letter is at the bottom: "V" of "Ver Imagen" lies in the lowest rows.
  settextstyle(SMALL_FONT, VERT_DIR, 5);
  Pixels v = drawn(363, 218, "V"), text = drawn(363, 218, "Ver Imagen");
  int w = textwidth("Ver Imagen"), wv = textwidth("V");
  // Alone, the letter sits in a box only wv high. In the whole text's box, w high, it keeps its
  // place at the bottom and so lies w - wv rows lower.
  for (const auto& [x, y] : v) EXPECT_TRUE(text.count({x, y + w - wv}));
}

TEST_F(BgiTest, JustificationMovesTheBox) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  Pixels left = drawn(100, 100, "Salir");
  int w = textwidth("Salir"), h = textheight("Salir");
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  // The anchor is moved by as much as the justification should pull the box back, so the ink must
  // fall where the left and top text had it. Halves are rounded down: a height of 11 moves by 5,
  // and the drawing has to agree on that.
  Pixels centred = drawn(100 + w / 2, 100 + h / 2, "Salir");
  settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
  Pixels right = drawn(100 + w, 100 + h, "Salir");
  Pixels shifted_c, shifted_r;
  // drawn() counts from the anchor, so the offsets are moved by the same amounts to count from
  // (100, 100) again.
  for (const auto& [x, y] : centred) shifted_c.insert({x + w / 2, y + h / 2});
  for (const auto& [x, y] : right) shifted_r.insert({x + w, y + h});
  EXPECT_EQ(shifted_c, left);
  EXPECT_EQ(shifted_r, left);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  moveto(10, 10);
  outtext("Salir");
  EXPECT_EQ(getx(), 10 + w) << "outtext moves on by the text's width";
}

TEST_F(BgiTest, TextIsClippedAtTheScreensEdges) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 6);
  setcolor(1);
  // At size 6 the text is 18 high, so from row 470 it crosses the bottom edge as well as the right
  // one. The next three cross the left edge, the top edge and, upright from x = 630, the right
  // edge.
  outtextxy(600, 470, "Configurar");
  outtextxy(-30, 100, "Configurar");
  outtextxy(300, -8, "Configurar");
  settextstyle(SMALL_FONT, VERT_DIR, 6);
  outtextxy(630, 200, "Configurar");
  EXPECT_FALSE(pixels_of(1, 600, 470, 639, 479).empty());
  // Ink past the right edge would turn up one row lower at the left, hence rows from 471 on. Ink
  // left of x = 0 would turn up one row higher at the right, which the next check covers.
  EXPECT_TRUE(pixels_of(1, 0, 471, 30, 479).empty()) << "no wrap past the right edge";
  EXPECT_TRUE(pixels_of(1, 600, 90, 639, 110).empty()) << "no wrap past the left edge";
  EXPECT_FALSE(pixels_of(1, 300, 0, 400, 10).empty());
  EXPECT_FALSE(pixels_of(1, 630, 200, 639, 300).empty());
  EXPECT_TRUE(pixels_of(1, 0, 200, 20, 300).empty()) << "upright text does not wrap either";
}

// The places the screens draw text in, with the longest texts each one gets.
TEST_F(BgiTest, TheScreensTextsFitTheirPlaces) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  // M advances by 6 at size 4, so 35 of them take 210 of the 228 pixels. In these checks a number
  // added to a width is the x or y where the text starts, and the limit is where its place ends.
  EXPECT_LE(textwidth(std::string(35, 'M').c_str()), 228) << "a comment line in the detail panel";
  EXPECT_LE(textwidth(std::string(35, 'W').c_str()), 228);
  for (const char* note : {"  Hay cuatro circunstancias por las que los programas incluidos",
                           "  en este CDROM podrían NO FUNCIONAR si se ejcutan directamente",
                           "   Programas cuyos nombres incluyan carácteres no aceptados por",
                           "  programa elegido: recomendamos proceda a su INSTALACION a HD."})
    EXPECT_LT(123 + textwidth(cp(note).c_str()), 500)
        << "the run dialog's note ends before the cancel bar";
  setusercharsize(7, 6, 1, 1);
  for (const char* name :
       {"DOOM II - HELL ON EARTH", "Programación en C y Pascal", "abcdefghijklmnopqrstuvwxyz"})
    EXPECT_LE(17 + textwidth(cp(name).c_str()), 196) << "a list row: " << name;
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  for (const char* line : {"  EL FICHERO O DIRECTORIO A", "INSTALAR NO SE HA ENCONTRADO",
                           "EJECUTAR NO SE HA ENCONTRADO", "< << OPERACION  CANCELA >> >"})
    EXPECT_LE(210 + textwidth(line), 433) << "inside the message box's face: " << line;
  // For upright text, textwidth runs down the screen and is added to y, while textheight runs
  // across and is added to x: 363 + 15 = 378 at size 5.
  settextstyle(SMALL_FONT, VERT_DIR, 5);
  EXPECT_LE(218 + textwidth("Ver Imagen"), 303) << "upright inside the picture button's face";
  EXPECT_LE(363 + textheight("Ver Imagen"), 383);
  settextstyle(SMALL_FONT, VERT_DIR, 4);
  EXPECT_LE(190 + textwidth("<- CANCELAR ->     "), 328) << "upright inside the cancel bar";
}

// The ink of character k of s drawn at (x, y) in the current style, along the text: columns
// for horizontal text, rows for upright text (which reads upwards from its box's bottom).
std::pair<int, int> ink_along(int x, int y, const std::string& s, size_t k, int dir) {
  // Only character k is drawn, at the place it has within s, so its ink is not mixed with its
  // neighbours'. This relies on the advances of the parts adding up to that of the whole. The
  // current text style has to match dir already.
  std::string prefix = s.substr(0, k), ch = s.substr(k, 1);
  int p = textwidth(prefix.c_str()), w = textwidth(ch.c_str());
  int cx = x, cy = y;
  if (dir == HORIZ_DIR)
    cx += p;
  else
    cy += textwidth(s.c_str()) - p - w;
  // A character without ink leaves these start values, so the range comes back with its low end
  // above its high end.
  int lo = 9999, hi = -9999;
  for (const auto& [dx, dy] : drawn(cx, cy, ch)) {
    int v = dir == HORIZ_DIR ? cx + dx : cy + dy;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}

// The screens line words up by padding with blanks: a word repeated in another colour after
// as many blanks as the characters before it, and hot-key marks "_" after blanks under the
// label's letter. The blanks and the letters before the word have to take about the same room.
TEST_F(BgiTest, BlanksLineUpWithTheLettersTheyStandFor) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  struct Word {
    int black_x;
    const char* black;
    int repeat_x;
    const char* repeat;
  } words[] = {
      {123, "  usando la opción EJECUTAR:", 121, "                   EJECUTAR"},
      {123, "  programa elegido: recomendamos proceda a su INSTALACION a HD.", 120,
       "                                              INSTALACION"},
  };
  for (const Word& w : words) {
    std::string black = cp(w.black), repeat = w.repeat;
    // The count of leading blanks is also the position of the repeated word in the black line: 19
    // blanks stand for the 19 characters before EJECUTAR. That holds because the black line has
    // been converted to one byte per character.
    size_t k = repeat.find_first_not_of(' ');
    int at_black = w.black_x + textwidth(black.substr(0, k).c_str());
    int at_repeat = w.repeat_x + textwidth(repeat.substr(0, k).c_str());
    EXPECT_GE(at_black - at_repeat, 0) << w.repeat;
    EXPECT_LE(at_black - at_repeat, 4) << "the repeated word starts just left of " << w.repeat;
  }
  const int H = HORIZ_DIR, V = VERT_DIR;
  struct Mark {
    int size, dir, ux, uy;
    const char* marks;
    int tx, ty;
    const char* text;
  } marks[] = {
      {6, H, 389, 425, "  _", 390, 423, "  Instalar"},
      {6, H, 515, 425, " _", 515, 423, " Configurar"},
      {6, H, 390, 452, "  _", 390, 450, "  Ejecutar"},
      {6, H, 511, 452, "    _", 510, 450, "    Salir"},
      {5, H, 412, 148, "       _", 413, 147, " Salir despues de EJECUTAR."},
      {5, H, 412, 169, "  _", 413, 168, " Desactivar Sonidos."},
      {5, H, 412, 190, " _", 413, 189, " Instalacion Automática"},
      {5, H, 412, 211, "  _", 413, 210, " Comprobar espacio libre"},
      {5, H, 412, 229, " _", 413, 228, " Formatear al Instalar"},
      {5, H, 412, 253, "   _", 413, 252, " Sin imagen de Fondo"},
      {5, H, 547, 391, " _", 546, 390, " Cancelar"},
      {5, H, 470, 391, "  _", 470, 390, "  Salvar"},
      {5, H, 395, 391, " _", 395, 390, " Anterior"},
      {5, H, 393, 277, "   _", 395, 276, "  Imprimir icono actual sin"},
      {4, V, 503, 191, "   _               ", 502, 191, "<- CANCELAR ->     "},
  };
  for (const Mark& m : marks) {
    std::string marks_text = m.marks, text = cp(m.text);
    size_t k = marks_text.find('_');
    settextstyle(SMALL_FONT, m.dir, m.size);
    auto [u0, u1] = ink_along(m.ux, m.uy, marks_text, k, m.dir);
    auto [l0, l1] = ink_along(m.tx, m.ty, text, k, m.dir);
    std::string what = text + " [" + text[k] + "]: mark " + std::to_string(u0) + ".." +
                       std::to_string(u1) + ", letter " + std::to_string(l0) + ".." +
                       std::to_string(l1);
    // The middle of the mark has to lie within the letter's ink, and the two have to start within
    // 2 pixels of each other. For the upright label both ranges are rows, not columns.
    EXPECT_GE((u0 + u1) / 2, l0) << what;
    EXPECT_LE((u0 + u1) / 2, l1) << what;
    EXPECT_LE(std::abs(u0 - l0), 2) << what;
  }
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  EXPECT_LT(414 + textwidth(" Salir despues de EJECUTAR."), 625) << "inside the options panel";
}

TEST_F(BgiTest, EveryCodePage850LetterHasAGlyph) {
  for (int b = 0x80; b < 0x100; ++b) {
    char32_t u = cp850::to_unicode(static_cast<unsigned char>(b));
    // The Latin-1 letters without the multiplication and division signs, then the dotless i, the
    // florin sign, the two ordinals, the inverted marks, the middle dot and the black square.
    // Other codes from 0x80 up, such as box drawing, may lack strokes.
    bool letter = (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7) || u == 0x131 || u == 0x192 ||
                  u == 0xAA || u == 0xBA || u == 0xA1 || u == 0xBF || u == 0xB7 || u == 0x25A0;
    if (letter) {
      EXPECT_GT(bgi::small_font_glyph(static_cast<unsigned char>(b)).advance, 0) << std::hex << b;
      EXPECT_FALSE(bgi::small_font_glyph(static_cast<unsigned char>(b)).strokes.empty())
          << std::hex << b;
    }
  }
  // The blank, 32, is left out because it needs no strokes.
  for (int b = 33; b < 127; ++b)
    EXPECT_FALSE(bgi::small_font_glyph(static_cast<unsigned char>(b)).strokes.empty()) << b;
  // Every code from the blank up except 127 needs an advance, even without strokes, so that it
  // takes up room in a line.
  for (int b = 32; b < 256; ++b)
    if (b != 127) {
      EXPECT_GT(bgi::small_font_glyph(static_cast<unsigned char>(b)).advance, 0) << b;
    }
}

}  // namespace
