// Decoding the icon sheet in one pass, each row routed by the places on the sheet: d, the
// column counted from the right edge (1 the rightmost), and a, the row counted from the bottom
// (1 the lowest).
#include "video/CD_ICONS.h"

#include <cstring>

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

// A stretch of one row, d_min..d_max, that goes to one place: icon k, pointer frame n or
// piece p (one of the three at most is set, none for pixels that go nowhere).
struct Tramo {
  int d_min, d_max;
  int icono = -1, marco = -1, pieza = -1;
};

// The icon cells in row a: icon k = 6 * row group + column group; the groups step by 48 from
// the top right, and cell k spans d from 318 - 48 (k % 6) down by 46 and a from 198 - 48
// (k / 6) down by 46. No two cells overlap, and a pixel in a cell goes to its icon whatever
// else lies there; the pointer frames come next and the artwork last.
int Tramos_De_Fila(int a, Tramo* t) {
  int n = 0;
  const int oa = 198 - a;
  if (oa >= 0 && oa % 48 <= 46)
    for (int c = 0; c < 6; ++c)
      if (const int k = 6 * (oa / 48) + c; k < kIconos)
        t[n++] = {318 - 48 * c - 46, 318 - 48 * c, k};
  for (int m = 0; m < 4; ++m)
    if (kMarcos[m].a_min <= a && a <= kMarcos[m].a_max)
      t[n++] = {kMarcos[m].d_min, kMarcos[m].d_max, -1, m};
  for (int p = 0; p < 4; ++p)
    if (kPiezas[p].r.a_min <= a && a <= kPiezas[p].r.a_max)
      t[n++] = {kPiezas[p].r.d_min, kPiezas[p].r.d_max, -1, -1, p};
  return n;
}

// Up to `limite` bytes into a buffer filled in order: those that fit.
void Llena(uint8_t* destino, int& siguiente, int limite, const uint8_t* bytes, int cuenta) {
  const int n = siguiente + cuenta <= limite ? cuenta : limite - siguiente;
  if (n <= 0) return;
  std::memcpy(destino + siguiente, bytes, static_cast<size_t>(n));
  siguiente += n;
}

// No place on the sheet lies further from its right edge than this: a row's pixels beyond it
// go nowhere and are not kept.
constexpr int kDMax = 320;

// The pixels of row a read so far, d from its start down to d_fin + 1, sent where their places
// say; fila holds those of d <= kDMax in the order read (fila[kDMax - d] is pixel d). No two
// stretches of a row
// overlap (the cells lie above the frames and the artwork, the frames and the pieces side by
// side) and no two go to the same place, so each takes its share of the row on its own.
void Encamina_Fila(const uint8_t* fila, int W, int d_fin, int a, Destinos& siguiente) {
  Tramo t[kIconos + 8];
  const int n = Tramos_De_Fila(a, t);
  for (int i = 0; i < n; ++i) {
    const int hi = t[i].d_max < W ? t[i].d_max : W;
    const int lo = t[i].d_min > d_fin + 1 ? t[i].d_min : d_fin + 1;
    if (lo > hi) continue;
    const uint8_t* bytes = fila + (kDMax - hi);
    const int cuenta = hi - lo + 1;
    if (t[i].icono >= 0) {
      Llena(Icono + t[i].icono * kBytesIcono, siguiente.icono[t[i].icono], kBytesIcono, bytes,
            cuenta);
    } else if (t[i].marco >= 0) {
      uint8_t* m = Marco(t[i].marco);
      if (raton != 0 && PunteroRaton == 100 && m)
        Llena(m, siguiente.marco[t[i].marco], 400, bytes, cuenta);
    } else {
      const Pieza& p = kPiezas[t[i].pieza];
      for (int k = 0; k < cuenta; ++k) {
        const int d = hi - k;
        putpixel(d + p.x1, a + p.y1, bytes[k]);
        if (p.doble) putpixel(d + p.x2, a + p.y2, bytes[k]);
      }
    }
  }
}

// The sheet's bytes through a block buffer: one call into the file layer per 4 KB, not per byte.
struct Lector {
  explicit Lector(dos::FILE* fichero) : f(fichero) {}
  dos::FILE* f;
  uint8_t bloque[4096];
  size_t pos = 0, fin = 0;
  long antes = 0;  // bytes of the blocks before this one
  int Byte() {
    if (pos == fin) {
      antes += static_cast<long>(fin);
      fin = dos::fread(bloque, 1, sizeof bloque, f);
      pos = 0;
      if (fin == 0) return -1;
    }
    return bloque[pos++];
  }
  long Dados() const { return antes + static_cast<long>(pos); }
};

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

  // A run is cut at the end of its row; a file that ends early leaves the rest unrouted. Each
  // row is decoded whole, then routed.
  Destinos siguiente;
  Lector l(f);
  // A run is at most 63 pixels: each is stored as 64 bytes from its first, the excess into the
  // pixels the next runs store or, at the row's end, into the 64 spare bytes (a call to memset
  // for every run of a few pixels cost more than the decoding). Only pixels read are routed.
  constexpr size_t kRun = 64;
  uint8_t fila[kDMax + kRun];
  bool fin = false;
  for (int a = H; a >= 1 && !fin; --a) {
    int d = W;
    while (d >= 1) {
      const int b = l.Byte();
      if (b < 0) {
        fin = true;
        break;
      }
      int cuenta = 1;
      int valor = b;
      if (b > 0xC0) {
        cuenta = b & 0x3F;
        valor = l.Byte();
        if (valor < 0) {
          fin = true;
          break;
        }
      }
      if (cuenta > d) cuenta = d;
      const int arriba = d < kDMax ? d : kDMax;  // the run's first kept pixel
      if (arriba > d - cuenta) std::memset(fila + (kDMax - arriba), valor, kRun);
      d -= cuenta;
    }
    Encamina_Fila(fila, W, d, a, siguiente);
  }

  // The block reader has read ahead: the palette follows the last byte it gave out.
  dos::fseek(f, 128 + l.Dados(), DOS_SEEK_SET);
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
