// The icon sheet: routing of its pixels to icons, pointer frames, artwork and palette, from a
// sheet made by the CD tool out of pictures written here, and from sheets built byte by byte.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "platform/dos/alloc.h"
#include "ui_machine.h"
#include "video/SUPERVGA.h"

using namespace testing_support;

namespace {

// The regions as the sheet defines them: d counted from the right edge, a from the bottom.
struct Zona {
  int d1, d2, a1, a2;
};
Zona zona_icono(int k) {
  const int d2[6] = {318, 270, 222, 174, 126, 78};
  const int a2[3] = {198, 150, 102};
  return {d2[k % 6] - 46, d2[k % 6], a2[k / 6] - 46, a2[k / 6]};
}
const Zona kZonaMarco[4] = {
    {180, 199, 12, 31}, {201, 220, 12, 31}, {180, 199, 33, 52}, {201, 220, 33, 52}};
// Forward, back, down, up, with where each copy lands on the screen (x = d + X, y = a + Y).
struct Arte {
  Zona z;
  int n;
  int X[2], Y[2];
};
const Arte kArte[4] = {{{279, 316, 11, 29}, 1, {238, 0}, {95, 0}},
                       {{276, 313, 35, 52}, 1, {238, 0}, {42, 0}},
                       {{251, 270, 14, 54}, 2, {-38, 112}, {414, 355}},
                       {{227, 245, 12, 49}, 2, {-13, 137}, {362, 305}}};

// What the pictures given to the tool hold, as interface colours 240..255 (253 transparent).
uint8_t icono_px(int k, int x, int y) {
  if (x == 0 && y == 0) return 255;    // top-left marker
  if (x == 46 || y == 46) return 254;  // the row and column never drawn
  return static_cast<uint8_t>(240 + (k + x / 10 + y) % 13);
}
uint8_t marco_px(int f, int x, int y) {
  if (x == 0 && y == 0) return 253;  // transparent
  return static_cast<uint8_t>(240 + f + (x > y ? 4 : 0));
}
uint8_t arte_px(int p, int x, int y) {
  if (x == 0 && y == 0) return 255;
  return static_cast<uint8_t>(240 + p + (x + y) % 8);
}

uint8_t colour_rgb(uint8_t idx, int c) { return static_cast<uint8_t>((idx - 240) * 16 + c * 3); }

void write_png(const std::string& path, int w, int h, uint8_t (*px)(int, int, int), int n) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = px(n, x, y);
      const bool clear = v == 253;
      for (int c = 0; c < 3; ++c) rgba.push_back(clear ? 0 : colour_rgb(v, c));
      rgba.push_back(clear ? 0 : 255);
    }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr)) << path;
}

std::string two(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

// Makes ZUMBEL2.IMG in dir with the CD tool; false when the tool is not built.
bool make_sheet_with_tool(const TempDir& src, const std::string& out) {
  std::string colores;
  for (int i = 0; i < 16; ++i)
    colores += std::to_string(colour_rgb(static_cast<uint8_t>(240 + i), 0)) + " " +
               std::to_string(colour_rgb(static_cast<uint8_t>(240 + i), 1)) + " " +
               std::to_string(colour_rgb(static_cast<uint8_t>(240 + i), 2)) + "\n";
  write_file(src / "colores.txt", colores);
  for (int k = 0; k < 18; ++k) write_png(src / ("icono" + two(k) + ".png"), 47, 47, icono_px, k);
  for (int f = 0; f < 4; ++f)
    write_png(src / ("raton" + std::to_string(f + 1) + ".png"), 20, 20, marco_px, f);
  const char* nombres[4] = {"adelante", "atras", "abajo", "arriba"};
  for (int p = 0; p < 4; ++p) {
    const Zona& z = kArte[p].z;
    write_png(src / (std::string(nombres[p]) + ".png"), z.d2 - z.d1 + 1, z.a2 - z.a1 + 1, arte_px,
              p);
  }
#ifdef ZUMBEL_CD_TOOL
  const std::string cmd = std::string(ZUMBEL_CD_TOOL) + " icons " + src.path() + " -o " + out;
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
#else
  (void)out;
  return false;
#endif
}

class Icons : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  void boot(bool mouse = true) {
    m.reset();
    m = std::make_unique<UiMachine>(mouse);
    graphics_on();
  }
};

TEST_F(Icons, SheetMadeByTheToolIsRoutedToIconsFramesArtworkAndPalette) {
  boot();
  TempDir src;
  if (!make_sheet_with_tool(src, m->cd / "ZUMBEL2.IMG")) GTEST_SKIP() << "the CD tool is not built";
  PunteroRaton = 100;
  inicializa_raton_grafico(0, 0, 618, 460);
  ASSERT_EQ(PunteroRaton, 100);
  Inicializa_Iconos();

  for (int k = 0; k < 18; ++k)
    for (int y = 0; y < 47; ++y)
      for (int x = 0; x < 47; ++x)
        ASSERT_EQ(Icono[k * 2209 + 47 * y + x], icono_px(k, x, y))
            << "icon " << k << " at " << x << "," << y;
  uint8_t* marcos[4] = {P_Raton1, P_Raton2, P_Raton3, P_Raton4};
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 400; ++i)
      ASSERT_EQ(marcos[f][i], marco_px(f, i % 20, i / 20)) << "frame " << f << " " << i;
  for (int p = 0; p < 4; ++p) {
    const Arte& a = kArte[p];
    for (int c = 0; c < a.n; ++c)
      for (int y = 0; y <= a.z.a2 - a.z.a1; ++y)
        for (int x = 0; x <= a.z.d2 - a.z.d1; ++x)
          ASSERT_EQ(px(a.z.d1 + a.X[c] + x, a.z.a1 + a.Y[c] + y), arte_px(p, x, y))
              << "piece " << p << " copy " << c << " at " << x << "," << y;
  }
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(dac[720 + 3 * i + c], colour_rgb(static_cast<uint8_t>(240 + i), c) >> 2);
  for (int i = 0; i < 720; ++i) ASSERT_EQ(dac[i], 0) << i;
}

TEST_F(Icons, EachIconShowsItsTopLeft46By46) {
  boot();
  TempDir src;
  if (!make_sheet_with_tool(src, m->cd / "ZUMBEL2.IMG")) GTEST_SKIP() << "the CD tool is not built";
  Inicializa_Iconos();
  setfillstyle(SOLID_FILL, 7);
  bar(500, 0, 639, 140);
  Coloca_Iconos_Dos_Windows();
  Coloca_Iconos(16);
  struct Case {
    int icon, left, top;
  } cases[] = {{11, 513, 12}, {17, 578, 12}, {5, 578, 77}};
  for (const auto& k : cases) {
    EXPECT_EQ(px(k.left, k.top), 255);
    EXPECT_EQ(px(k.left + 45, k.top + 45), icono_px(k.icon, 45, 45));
    EXPECT_EQ(px(k.left + 20, k.top + 7), icono_px(k.icon, 20, 7));
    EXPECT_EQ(px(k.left + 46, k.top + 10), 7) << "last column not drawn";
    EXPECT_EQ(px(k.left + 10, k.top + 46), 7) << "last row not drawn";
  }
  Coloca_Iconos(1);
  EXPECT_EQ(px(578 + 20, 77 + 7), icono_px(0, 20, 7));
}

// A sheet written byte by byte: every row literal pixels, the value telling its place, except
// where a case puts a run of its own.
struct Hoja {
  int W, H;
  std::vector<std::vector<uint8_t>> filas;  // coded bytes of each row, top row first
  uint8_t paleta[768]{};
  std::string bytes() const {
    std::string f(128, '\0');
    f[0] = 0x0A;
    f[3] = 8;
    auto put16 = [&](int at, int v) {
      f[at] = static_cast<char>(v & 0xFF);
      f[at + 1] = static_cast<char>(v >> 8);
    };
    put16(8, W - 1);
    put16(10, H - 1);
    for (const auto& fila : filas) f.append(fila.begin(), fila.end());
    f.push_back(0x0C);
    f.append(reinterpret_cast<const char*>(paleta), 768);
    return f;
  }
};

// The value of the literal pixel at (d, a): below C0h, so never a run.
uint8_t literal(int d, int a) { return static_cast<uint8_t>((d * 7 + a * 3) % 0xC0); }

Hoja hoja_literal(int W, int H) {
  Hoja h{W, H, {}, {}};
  for (int a = H; a >= 1; --a) {
    std::vector<uint8_t> fila;
    for (int d = W; d >= 1; --d) fila.push_back(literal(d, a));
    h.filas.push_back(fila);
  }
  return h;
}

TEST_F(Icons, RunIsCutAtItsRowEndAndRegionsAreFoundOnAnySheetSize) {
  boot();
  // 330 x 205: columns d 319..330 and rows a 199..205 lie outside every region.
  Hoja h = hoja_literal(330, 205);
  // Row a = 199 ends with a run of 63 pixels of colour 9 where only 20 are left: the other 43
  // are dropped, and row 198 (the top row of the first icons) starts afresh.
  auto& fila = h.filas[205 - 199];
  fila.resize(330 - 20);
  fila.push_back(0xC0 | 63);
  fila.push_back(9);
  // A byte C0h is a pixel of colour 192 (at d = 300, a = 198: icon 0's pixel (18, 0)).
  h.filas[205 - 198][330 - 300] = 0xC0;
  for (int i = 0; i < 768; ++i) h.paleta[i] = static_cast<uint8_t>(i);
  write_file(m->cd / "ZUMBEL2.IMG", h.bytes());
  PunteroRaton = 100;
  inicializa_raton_grafico(0, 0, 618, 460);
  Inicializa_Iconos();

  for (int k = 0; k < 18; ++k) {
    const Zona z = zona_icono(k);
    for (int y = 0; y < 47; ++y)
      for (int x = 0; x < 47; ++x) {
        const uint8_t want = (k == 0 && x == 18 && y == 0) ? 0xC0 : literal(z.d2 - x, z.a2 - y);
        ASSERT_EQ(Icono[k * 2209 + 47 * y + x], want) << "icon " << k << " at " << x << "," << y;
      }
  }
  EXPECT_EQ(P_Raton3[0], literal(199, 52));
  EXPECT_EQ(P_Raton3[399], literal(180, 33));
  // The forward piece is turned: its sheet corner d = 279, a = 11 is its screen top-left.
  EXPECT_EQ(px(279 + 238, 11 + 95), literal(279, 11));
  EXPECT_EQ(px(316 + 238, 29 + 95), literal(316, 29));
  for (int i = 720; i < 768; ++i) EXPECT_EQ(dac[i], static_cast<char>((i & 0xFF) >> 2)) << i;
}

// Runs of every length that cross the edges of cells, frames and pieces, on a whole sheet and
// on one cut short in the middle of a row: each pixel of a run lands where a single pixel in its
// place would, and what the file no longer holds is left as it was.
TEST_F(Icons, RunsAcrossRegionEdgesGoWhereTheirPixelsBelong) {
  for (const bool corto : {false, true}) {
    boot();
    const int W = 320, H = 200;
    Hoja h{W, H, {}, {}};
    std::vector<std::vector<int>> pix(H + 1, std::vector<int>(W + 1, -1));  // [a][d], -1 unread
    uint32_t semilla = 12345;
    auto azar = [&semilla](int n) {
      semilla = semilla * 1103515245u + 12345u;
      return static_cast<int>((semilla >> 16) % static_cast<uint32_t>(n));
    };
    const int corte = 120;  // the short file ends inside row a = corte
    for (int a = H; a >= 1; --a) {
      std::vector<uint8_t> fila;
      for (int d = W; d >= 1;) {
        const int n = 1 + azar(63);
        const auto c = static_cast<uint8_t>(azar(256));
        fila.push_back(static_cast<uint8_t>(0xC0 | n));
        fila.push_back(c);
        if (!corto || a > corte || d > 160)
          for (int i = 0; i < n && d - i >= 1; ++i) pix[a][d - i] = c;
        d -= n;
      }
      if (corto && a == corte) {
        // Cut after the run that covers d = 160: keep the bytes of the runs written so far.
        int d = W;
        size_t bytes = 0;
        while (d > 160) {
          d -= fila[bytes] & 0x3F;
          bytes += 2;
        }
        fila.resize(bytes);
      }
      h.filas.push_back(fila);
      if (corto && a == corte) break;
    }
    std::string bytes = h.bytes();
    if (corto) bytes.resize(bytes.size() - 769);  // no palette either
    write_file(m->cd / "ZUMBEL2.IMG", bytes);
    PunteroRaton = 100;
    inicializa_raton_grafico(0, 0, 618, 460);
    ASSERT_EQ(PunteroRaton, 100);
    uint8_t* marcos[4] = {P_Raton1, P_Raton2, P_Raton3, P_Raton4};
    for (uint8_t* p : marcos) std::memset(p, 77, 400);
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, 639, 479);
    Inicializa_Iconos();

    for (int k = 0; k < 18; ++k) {
      const Zona z = zona_icono(k);
      for (int i = 0; i < 2209; ++i) {
        const int v = pix[z.a2 - i / 47][z.d2 - i % 47];
        ASSERT_EQ(Icono[k * 2209 + i], v < 0 ? 0 : v) << "icon " << k << " byte " << i << corto;
      }
    }
    for (int f = 0; f < 4; ++f)
      for (int i = 0; i < 400; ++i) {
        const int v = pix[kZonaMarco[f].a2 - i / 20][kZonaMarco[f].d2 - i % 20];
        ASSERT_EQ(marcos[f][i], v < 0 ? 77 : v) << "frame " << f << " byte " << i << corto;
      }
    for (const Arte& art : kArte)
      for (int c = 0; c < art.n; ++c)
        for (int a = art.z.a1; a <= art.z.a2; ++a)
          for (int d = art.z.d1; d <= art.z.d2; ++d) {
            const int v = pix[a][d];
            ASSERT_EQ(px(d + art.X[c], a + art.Y[c]), v < 0 ? 5 : v)
                << "piece at " << d << "," << a << corto;
          }
  }
}

TEST_F(Icons, FramesAreDroppedWithoutTheAnimatedPointer) {
  struct Case {
    bool mouse;
    uint8_t mode;
  } cases[] = {{false, 100}, {true, 1}};
  for (const auto& k : cases) {
    boot(k.mouse);
    write_file(m->cd / "ZUMBEL2.IMG", hoja_literal(320, 200).bytes());
    PunteroRaton = 100;
    inicializa_raton_grafico(0, 0, 618, 460);
    ASSERT_EQ(Carga_Puntero_Animado(), 0);  // frames there, but not to be filled
    for (uint8_t* p : {P_Raton1, P_Raton2, P_Raton3, P_Raton4}) std::memset(p, 77, 484);
    PunteroRaton = k.mode;
    Inicializa_Iconos();
    for (uint8_t* p : {P_Raton1, P_Raton2, P_Raton3, P_Raton4})
      for (int i = 0; i < 400; ++i) ASSERT_EQ(p[i], 77);
    EXPECT_EQ(Icono[0], literal(318, 198));
    PunteroRaton = 100;
  }
}

TEST_F(Icons, ColocaIconosPicksByTheSelector) {
  const int expected[16] = {0, 2, 1, 3, 8, 12, 13, 10, 9, 7, 14, 16, 15, 4, 6, 5};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Icon_inx[n], expected[n]);
}

using IconsDeathTest = Icons;

TEST_F(IconsDeathTest, FailuresEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* contents;  // nullptr: no file
    bool no_memory;
    const char* message;
  } cases[] = {
      {nullptr, false, "No se encontró el archivo de iconos$"},
      {"\x0B rest", false, "El archivo de iconos, esta dañado$"},
      {"\x0A", true, "No se encontró memoria suficiente$"},
  };
  for (const auto& k : cases) {
    EXPECT_EXIT(
        {
          boot();
          m->backend->echo = true;
          if (k.contents) write_file(m->cd / "ZUMBEL2.IMG", k.contents);
          if (k.no_memory) pc::alloc_fail_after(0);
          Inicializa_Iconos();
        },
        ::testing::ExitedWithCode(1), k.message);
  }
}

}  // namespace
