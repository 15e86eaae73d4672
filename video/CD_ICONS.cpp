// Decoding the icon sheet in one pass, each pixel routed by its place on the sheet: d, the
// column counted from the right edge (1 the rightmost), and a, the row counted from the bottom
// (1 the lowest).
#include "video/CD_ICONS.h"

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "platform/bgi/graphics.h"
#include "platform/dos/alloc.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "video/SUPERVGA.h"

uint8_t* Icono = nullptr;
char Icon_inx[16] = {0, 2, 1, 3, 8, 12, 13, 10, 9, 7, 14, 16, 15, 4, 6, 5};

namespace {

struct Region {
  int d_min, d_max, a_min, a_max;
  bool contiene(int d, int a) const { return d >= d_min && d <= d_max && a >= a_min && a <= a_max; }
};

constexpr Region kMarcos[4] = {
    {180, 199, 12, 31},  // P_Raton1
    {201, 220, 12, 31},  // P_Raton2
    {180, 199, 33, 52},  // P_Raton3
    {201, 220, 33, 52},  // P_Raton4
};

// The artwork is drawn straight to the screen at (d + X, a + Y), so each piece comes out turned
// through 180 degrees. The forward and back pieces and the first up piece sit, with the offsets
// chosen here, inside their button's face clear of its bevel: the forward and back arrows
// centred, the first up arrow placed in its button exactly as the second one is in its own, so
// that the two list arrows and the two panel arrows look alike.
struct Pieza {
  Region r;
  int x1, y1;
  bool doble;
  int x2, y2;
};
constexpr Pieza kPiezas[] = {
    {{279, 316, 11, 29}, 238, 95, false, 0, 0},      // forward, button 508-562 x 103-127
    {{276, 313, 35, 52}, 238, 42, false, 0, 0},      // back, button 508-562 x 73-99
    {{251, 270, 14, 54}, -38, 414, true, 112, 355},  // down, buttons at 210 x 425, 360 x 365
    {{227, 245, 12, 49}, -13, 362, true, 137, 305},  // up, buttons at 210 x 370, 360 x 310
};

uint8_t* Marco(int n) {
  uint8_t* const marcos[4] = {P_Raton1, P_Raton2, P_Raton3, P_Raton4};
  return marcos[n];
}

struct Destinos {
  int icono[kIconos]{};  // next byte of each icon
  int marco[4]{};        // next byte of each pointer frame
};

// The icon whose cell holds (d, a), or -1. Icon k = 6 * row group + column group; the groups
// step by 48 from the top right, and cell k spans d from 318 - 48 (k % 6) down by 46 and a from
// 198 - 48 (k / 6) down by 46. Worked out from the grid instead of trying the eighteen cells in
// turn for each of the sheet's 64,000 pixels (the same answer: no two cells overlap).
int Icono_En(int d, int a) {
  const int od = 318 - d, oa = 198 - a;
  if (od < 0 || oa < 0 || od % 48 > 46 || oa % 48 > 46) return -1;
  const int k = 6 * (oa / 48) + od / 48;
  return od / 48 < 6 && k < kIconos ? k : -1;
}

void Encamina(int d, int a, uint8_t c, Destinos& siguiente) {
  if (const int k = Icono_En(d, a); k >= 0) {
    if (siguiente.icono[k] < kBytesIcono) Icono[k * kBytesIcono + siguiente.icono[k]++] = c;
    return;
  }
  for (int n = 0; n < 4; ++n)
    if (kMarcos[n].contiene(d, a)) {
      uint8_t* m = Marco(n);
      if (raton != 0 && PunteroRaton == 100 && m && siguiente.marco[n] < 400)
        m[siguiente.marco[n]++] = c;
      return;
    }
  for (const Pieza& p : kPiezas)
    if (p.r.contiene(d, a)) {
      putpixel(d + p.x1, a + p.y1, c);
      if (p.doble) putpixel(d + p.x2, a + p.y2, c);
      return;
    }
}

[[noreturn]] void Falla(const char* mensaje, bool cierra) {
  if (cierra)
    closegraph();
  else
    restorecrtmode();
  dos::printf("%s", mensaje);
  dos::exit(1);
}

void Dibuja_Icono(int k, int left, int top) {
  if (!Icono || k < 0 || k >= kIconos) return;
  const uint8_t* p = Icono + k * kBytesIcono;
  for (int y = 0; y < kLadoIcono - 1; ++y)
    for (int x = 0; x < kLadoIcono - 1; ++x) putpixel(left + x, top + y, p[kLadoIcono * y + x]);
}

}  // namespace

void CD_ICONS_init() {
  farfree(Icono);
  Icono = nullptr;
}

void Inicializa_Iconos() {
  Icono = static_cast<uint8_t*>(farcalloc(kIconos * kBytesIcono, 1));
  if (!Icono) Falla("No se encontró memoria suficiente"_cp, true);
  dos::FILE* f = dos::fopen("ZUMBEL2.IMG", "rb");
  if (!f) Falla("No se encontró el archivo de iconos"_cp, false);
  if (dos::fgetc(f) != 0x0A) Falla("El archivo de iconos, esta dañado"_cp, false);

  dos::getw(f);   // version and encoding
  dos::fgetc(f);  // bits per pixel
  const int Xmin = static_cast<int16_t>(dos::getw(f));
  const int Ymin = static_cast<int16_t>(dos::getw(f));
  const int Xmax = static_cast<int16_t>(dos::getw(f));
  const int Ymax = static_cast<int16_t>(dos::getw(f));
  dos::fseek(f, 128, DOS_SEEK_SET);
  const int W = Xmax - Xmin + 1;
  const int H = Ymax - Ymin + 1;

  // A run is cut at the end of its row; a file that ends early leaves the rest unrouted.
  Destinos siguiente;
  bool fin = false;
  for (int a = H; a >= 1 && !fin; --a) {
    int d = W;
    while (d >= 1) {
      const int b = dos::fgetc(f);
      if (b < 0) {
        fin = true;
        break;
      }
      int cuenta = 1;
      int valor = b;
      if (b > 0xC0) {
        cuenta = b & 0x3F;
        valor = dos::fgetc(f);
        if (valor < 0) {
          fin = true;
          break;
        }
      }
      for (; cuenta > 0 && d >= 1; --cuenta, --d)
        Encamina(d, a, static_cast<uint8_t>(valor), siguiente);
    }
  }

  dos::fgetc(f);  // palette marker
  uint8_t paleta[768] = {};
  dos::fread(paleta, 1, sizeof paleta, f);
  for (int i = 720; i < 768; ++i) dac[i] = static_cast<char>(paleta[i] >> 2);
  dos::fclose(f);
}

void Coloca_Iconos_Dos_Windows() {
  Dibuja_Icono(11, 513, 12);
  Dibuja_Icono(17, 578, 12);
}

void Coloca_Iconos(int Start_Icon) {
  if (Start_Icon < 1 || Start_Icon > 16) return;
  Dibuja_Icono(Icon_inx[Start_Icon - 1], 578, 77);
}
