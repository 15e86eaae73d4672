// The font sheet: every glyph and the system's own texts in every size and direction the
// screens use, drawn as the screens draw them. With ZUMBEL_FONT_SHEET=<dir> set, the sheet is
// also written there as PNG files to be looked at.
#include <cstdlib>
#include <string>

#include "bgi_fixture.h"
#include "bgi_png.h"
#include "platform/dos/cp850.h"

namespace {

using testing_support::BgiTest;

// Draws text and button faces in palette indices, then hands regions of the screen to save() to be
// looked at. palette() loads all 256 colours, so an index it does not set is black; each test
// calls it first, because the helpers draw in 240 and 253 to 255. What is checked without looking
// is little: glyphs keep to their cells, texts convert to code page 850, and the run dialog's note
// ends before its cancel bar. The helpers leave the colour and fill style they set behind them, so
// each drawing step sets its own.
void palette() {
  uint8_t dac[256 * 3] = {};
  auto set = [&](int i, int r, int g, int b) {
    dac[i * 3] = static_cast<uint8_t>(r);
    dac[i * 3 + 1] = static_cast<uint8_t>(g);
    dac[i * 3 + 2] = static_cast<uint8_t>(b);
  };
  set(240, 0, 0, 0);
  set(242, 20, 20, 40);
  set(250, 10, 20, 63);
  set(251, 50, 40, 10);
  set(252, 63, 63, 20);
  set(253, 48, 48, 48);
  set(254, 30, 30, 30);
  set(255, 63, 63, 63);
  pc::vga_set_dac(0, 256, dac);
}

class FontSheet : public BgiTest {
 protected:
  // Without the environment variable this does nothing, and the tests still draw and check. The
  // region is the left and top corner with a width and height, unlike bar(), which takes two
  // corners.
  void save(const char* name, int x0, int y0, int w, int h, int k) {
    const char* dir = std::getenv("ZUMBEL_FONT_SHEET");
    if (dir) testing_support::write_screen_png(std::string(dir) + "/" + name, x0, y0, w, h, k);
  }
};

TEST_F(FontSheet, EveryGlyphStaysInsideItsCell) {
  palette();
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  setfillstyle(SOLID_FILL, 240);
  bar(0, 0, 639, 479);
  for (int code = 32; code < 256; ++code) {
    char s[2] = {static_cast<char>(code), 0};
    // Sixteen columns and fourteen rows hold the 224 codes: 65 gives column 1, row 2, so its text
    // goes to (27, 40).
    int col = (code - 32) % 16, row = (code - 32) / 16;
    int x = 8 + col * 19, y = 8 + row * 16;
    setcolor(255);
    outtextxy(x, y, s);
    int w = textwidth(s);
    // Each glyph is checked right after it is drawn, so the cells to its right and below are still
    // empty. The window ends at x + 15, short of the next glyph's origin at x + 19.
    for (int yy = y - 3; yy < y + 14; ++yy)
      for (int xx = x - 3; xx < x + 16; ++xx) {
        // One column left of the origin is allowed to the glyph. At least one column counts as its
        // own even if the width is 0.
        bool inside = xx >= x - 1 && xx < x + std::max(w, 1) && yy >= y && yy < y + textheight(s);
        if (!inside) {
          EXPECT_NE(px(xx, yy), 255) << "glyph " << code << " at " << xx - x << "," << yy - y;
        }
      }
  }
  save("glyphs1.png", 0, 0, 310, 116, 4);
  save("glyphs2.png", 0, 116, 310, 112, 4);
}

// Text through code page 850, as the screens hold it.
std::string cp(const char* utf8) {
  std::string out;
  // An ASSERT macro cannot be used in a function that returns a value, so after a failed
  // conversion the test goes on with whatever out holds.
  EXPECT_TRUE(cp850::from_utf8(utf8, out)) << utf8;
  return out;
}

void text_at(int x, int y, int color, const std::string& s) {
  setcolor(color);
  outtextxy(x, y, s.c_str());
}

// Light text one pixel right and down, dark text on top, as the labels are drawn.
void embossed(int x, int y, const std::string& s, int light = 255, int dark = 0) {
  // The light copy goes first; the dark one must cover it where the two overlap.
  text_at(x + 1, y + 1, light, s);
  text_at(x, y, dark, s);
}

// A face with a bevel and an outline, near enough to the toolkit's buttons to judge text on.
void face(int l, int u, int r, int d, int face_color, int a = 2) {
  // Painted in layers, each over the last. For l = 13, r = 198 and a = 2, colour 254 takes columns
  // 197 and 198, the face 16 to 195, and column 196 keeps the first 255. The outline comes last
  // and covers the outermost pixel on all sides, column 198 included.
  setfillstyle(SOLID_FILL, 255);
  bar(l, u, r, d);
  setfillstyle(SOLID_FILL, 254);
  bar(l + a, d - a + 1, r, d);
  bar(r - a + 1, u + a, r, d);
  setfillstyle(SOLID_FILL, face_color);
  bar(l + a + 1, u + a + 1, r - a - 1, d - a - 1);
  setcolor(240);
  rectangle(l, u, r, d);
}

TEST_F(FontSheet, TheScreensTexts) {
  palette();
  setfillstyle(SOLID_FILL, 60);
  bar(0, 0, 639, 479);
  {
    uint8_t bg[3] = {10, 24, 16};
    // Has to follow palette(), which sets index 60 to black. The bar already drawn changes colour
    // too, since its pixels hold only the index.
    pc::vga_set_dac(60, 1, bg);
  }
  // The detail panel: the name on the patterned band, 22 comment lines of up to 35 characters.
  setfillstyle(SOLID_FILL, 240);
  bar(393, 138, 627, 412);
  setfillstyle(INTERLEAVE_FILL, 242);
  bar(396, 141, 624, 161);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  setusercharsize(3, 2, 8, 5);
  std::string name = cp("Configuración del Año");
  // Centres the name in 228 pixels from x = 397: a width of 180 gives 24, so the text starts at
  // 421. A name wider than 228 would make this negative and start to the left of 397.
  int off = (228 - textwidth(name.c_str())) / 2;
  text_at(398 + off, 142, 250, name);
  text_at(397 + off, 141, 255, name);
  // Back to the plain size 4 after the 3/2 by 8/5 scaling of the name.
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  const char* comment[] = {
      "¡¡¡ El autor de este programa dice",
      "que es el mejor juego de estrategia",
      "Comentario: Configuración automática",
      "del sonido, música y gráficos VGA.",
      "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      "Requiere 4 Mb de RAM y ratón.  ¿Qué?",
      "ÁÉÍÓÚ ÑÜ áéíóú ñü ç Ç ª º · 1º 2ª",
      "abcdefghijklmnopqrstuvwxyz 0123456",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ ()[]{}<>",
      "!\"#$%&'*+,-./:;=?@\\^_`|~ £¥×÷±¼½¾",
      "àèìòù âêîôû äëïöÿ ãõ å æÆ øØ ß ÿ",
      "Informe:",
      "  Instalable, Ejecutable, Posee Dibujo",
      "D:\\JUEGOS\\ESTRATEG\\DUNE2",
  };
  int r = 0;
  // Fifteen lines, 11 rows apart, start at 165 to 319. A 22nd would start at 396, still above the
  // panel's lower edge at 412.
  for (const char* l : comment) text_at(397, 165 + 11 * r++, 255, cp(l));
  save("panel.png", 388, 134, 244, 281, 3);

  // The list: ten row buttons, names of up to 26 characters at 7/6 by 1.
  setfillstyle(SOLID_FILL, 240);
  bar(6, 225, 205, 470);
  const char* names[] = {"DOOM II - HELL ON EARTH",
                         "Configuración del Año",
                         "El Pájaro Señor",
                         "WWWWWWWWWWWWWWWWWWWWWWWWWW",
                         "abcdefghijklmnopqrstuvwxyz",
                         "ÁNGEL ÉPICO ÍNDICE ÓPERA ÚTIL",
                         "Ñandú Güiro Çedilla",
                         "Juegos de Mesa",
                         "Utilidades para el Disco",
                         "Programación en C"};
  for (int k = 0; k < 10; ++k) {
    // Buttons are 21 rows high at a pitch of 23, which leaves two rows of background between them;
    // the tenth ends at 462.
    face(13, 235 + 23 * k, 198, 255 + 23 * k, 253);
    setfillstyle(SOLID_FILL, 253);
    bar(16, 238 + 23 * k, 195, 252 + 23 * k);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setusercharsize(7, 6, 1, 1);
    embossed(17, 238 + 23 * k, cp(names[k]), 255, 240);
  }
  save("list.png", 0, 222, 212, 252, 3);

  // The main buttons with their size-6 labels and hot-key marks, the upright picture button.
  face(390, 420, 505, 446, 253);
  face(510, 420, 630, 446, 253);
  face(390, 449, 505, 475, 253);
  face(510, 449, 630, 475, 253);
  face(360, 210, 385, 305, 253);
  settextstyle(SMALL_FONT, HORIZ_DIR, 6);
  // The hot-key mark is an underscore behind as many blanks as its letter has before it, drawn in
  // the same style so that the blanks advance equally. The label comes second and lies over it.
  embossed(389, 425, "  _");
  embossed(390, 423, "  Instalar");
  embossed(515, 425, " _");
  embossed(515, 423, " Configurar");
  embossed(390, 452, "  _");
  embossed(390, 450, "  Ejecutar");
  text_at(511, 453, 255, "    _");
  text_at(511, 452, 0, "    _");
  embossed(510, 450, "    Salir");
  settextstyle(SMALL_FONT, VERT_DIR, 6);
  embossed(363, 288, "_");
  settextstyle(SMALL_FONT, VERT_DIR, 5);
  embossed(363, 218, "Ver Imagen");
  save("buttons.png", 355, 205, 280, 274, 3);
}

TEST_F(FontSheet, EverySizeAndDirection) {
  palette();
  setfillstyle(SOLID_FILL, 253);
  bar(0, 0, 639, 479);
  const char* words = "Comentario Configuración ¡¡¡ El autor Ver Imagen";
  int y = 2;
  for (int size = 1; size <= 7; ++size) {
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    text_at(2, y, 240, cp(words));
    // Measured while this size is still set, so the step grows with the text.
    y += textheight("A") + 2;
  }
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  setusercharsize(7, 6, 1, 1);
  text_at(2, y, 240, cp(words));
  y += textheight("A") + 2;
  setusercharsize(3, 2, 8, 5);
  text_at(2, y, 240, cp(words));
  // y is the top of the last line here, not the row below it; the extra 20 rows make room for that
  // line.
  save("sizes.png", 0, 0, 420, y + 20, 3);
  setfillstyle(SOLID_FILL, 253);
  bar(0, 0, 639, 479);
  int x = 2;
  for (int size = 4; size <= 6; ++size) {
    settextstyle(SMALL_FONT, VERT_DIR, size);
    text_at(x, 2, 240, cp("Comentario Configuración"));
    // An upright line takes up its text height across the screen, so the height moves x.
    x += textheight("A") + 4;
    text_at(x, 2, 240, cp("¡¡¡ El autor  Ver Imagen"));
    x += textheight("A") + 6;
  }
  save("upright.png", 0, 0, x, 210, 3);
}

TEST_F(FontSheet, TheDialogsTexts) {
  palette();
  setfillstyle(SOLID_FILL, 240);
  bar(0, 0, 639, 479);
  // A message box at size 5 and the install prompt.
  face(200, 212, 440, 267, 251);
  face(205, 217, 435, 262, 253);
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  text_at(210, 222, 240, cp("  EL FICHERO O DIRECTORIO A"));
  text_at(210, 242, 240, cp("INSTALAR NO SE HA ENCONTRADO"));
  face(200, 282, 440, 337, 251);
  face(205, 287, 435, 332, 253);
  text_at(210, 292, 240, cp(" LA IMPRESORA NO ESTA LISTA"));
  text_at(210, 312, 240, cp("< << OPERACION  CANCELA >> >"));
  face(200, 352, 440, 407, 251);
  face(205, 357, 435, 402, 253);
  text_at(210, 362, 240, cp("Iniciar instalación en:"));
  face(210, 380, 430, 397, 240);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  text_at(210, 383, 255, cp("C:\\JUEGOS\\NUEVO■"));
  save("message.png", 195, 207, 250, 205, 3);

  // The run dialog: the note at size 4 beside the upright cancel bar, the title at size 6.
  setfillstyle(SOLID_FILL, 240);
  bar(0, 0, 639, 479);
  face(118, 160, 521, 335, 253);
  face(123, 165, 516, 185, 240);
  face(500, 190, 516, 330, 253);
  settextstyle(SMALL_FONT, VERT_DIR, 4);
  text_at(504, 190, 255, "   _               ");
  text_at(503, 191, 240, "   _               ");
  // C is the fourth character, as the underscore is in the mark above.
  text_at(501, 190, 255, "<- CANCELAR ->     ");
  text_at(502, 191, 240, "<- CANCELAR ->     ");
  settextstyle(SMALL_FONT, HORIZ_DIR, 6);
  text_at(123, 165, 252, cp("         Ejecutar desde el CDROM"));
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  const char* note[] = {
      "NOTA IMPORTANTE:",
      "  Hay cuatro circunstancias por las que los programas incluidos",
      "  en este CDROM podrían NO FUNCIONAR si se ejcutan directamente",
      "  usando la opción EJECUTAR:",
      "   Programas con requerimientos de memoria superior  al espacio",
      "   libre dejado por los drivers de acceso al CDROM.",
      "   Programas que nesecitan escribir algún tipo de configuración",
      "   u otros datos en el propio disco.",
      "   Programas con animaciones o accesos muy rápidos a disco duro",
      "   Programas cuyos nombres incluyan carácteres no aceptados por",
      "   el estandar ISO.",
      "  Si  por  cualquiera de las causas anteriores no funcionase el",
      "  programa elegido: recomendamos proceda a su INSTALACION a HD.",
      "  usando la opción correspondiente.",
  };
  int r = 0;
  for (const char* l : note) {
    std::string s = cp(l);
    text_at(123, 190 + 10 * r++, 240, s);
    // The note has to end before the cancel bar.
    EXPECT_LT(123 + textwidth(s.c_str()), 500) << l;
  }
  // The words repeated in gold over the note after as many blanks as the letters before them.
  text_at(121, 220, 251, "                   EJECUTAR");
  // Row 310 is the note's thirteenth line, 190 + 10 * 12, where this word stands; row 220 is
  // likewise its fourth.
  text_at(120, 310, 251, "                                              INSTALACION");
  save("run.png", 113, 155, 413, 185, 3);

  // The options' labels at size 5 with their hot-key marks.
  setfillstyle(SOLID_FILL, 253);
  bar(0, 0, 639, 479);
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  struct Label {
    int y;
    const char *marks, *text;
  } labels[] = {{148, "       _", " Salir despues de EJECUTAR."},
                {169, "  _", " Desactivar Sonidos."},
                {190, " _", " Instalacion Automática"},
                {211, "  _", " Comprobar espacio libre"},
                {229, " _", " Formatear al Instalar"},
                {253, "   _", " Sin imagen de Fondo"}};
  for (const Label& l : labels) {
    // The marks skip cp() because plain ASCII has the same bytes in code page 850.
    text_at(413, l.y + 1, 251, l.marks);
    text_at(412, l.y, 254, l.marks);
    text_at(414, l.y, 255, cp(l.text));
    text_at(413, l.y - 1, 254, cp(l.text));
  }
  setcolor(240);
  // No width is checked here. The line at 625 lies inside the saved columns 405 to 634, so the
  // picture shows a label that runs past it.
  line(625, 140, 625, 270);
  save("options.png", 405, 140, 230, 130, 3);
}

}  // namespace
