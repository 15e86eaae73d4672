// The mouse through the INT 33h driver: detection, range and speed, the arrow cursor of the
// driver, and the buffers of the toolkit's own animated pointer.
#include <cstdlib>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "platform/bios/dos.h"
#include "platform/dos/alloc.h"

uint8_t raton = 0;
uint8_t PunteroRaton = 0;
int16_t x_raton = 50;
int16_t y_raton = 50;
uint16_t dir_raton[64];
uint8_t* P_Raton1 = nullptr;
uint8_t* P_Raton2 = nullptr;
uint8_t* P_Raton3 = nullptr;
uint8_t* P_Raton4 = nullptr;
void* Pantalla = nullptr;

namespace {

enum FuncionRaton : uint16_t {
  kReset = 0x00,
  kMuestra = 0x01,
  kOculta = 0x02,
  kPosiciona = 0x04,
  kRangoX = 0x07,
  kRangoY = 0x08,
  kCursorGrafico = 0x09,
  kMickeys = 0x0F,
};

void Llama_Raton(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  REGS r{};
  r.x.ax = ax;
  r.x.cx = cx;
  r.x.dx = dx;
  int86(0x33, &r, &r);
}

// The arrow cursor, one row of 16 pixels per text, leftmost first: '#' white, 'o' black,
// '.' the screen left as it is. Rows 0-6 are the arrow, rows 7-15 the QX monogram.
constexpr const char* kFlecha[16] = {
    "ooooooooo.......",  // 0x007F / 0x0000
    "o######o........",  // 0x00FF / 0x7E00
    "o#####o.........",  // 0x01FF / 0x7C00
    "o#####o.........",  // 0x01FF / 0x7C00
    "o######o........",  // 0x00FF / 0x7E00
    "o##oo###o.......",  // 0x007F / 0x6700
    "ooo..o#o........",  // 0x18FF / 0x0200
    "..ooooo.ooo.ooo.", ".oo###ooo#o.o#o.", ".o#ooo#oo#ooo#o.",
    ".o#o.o#ooo#o#oo.", ".o#ooo#o.oo#oo..", ".o#o#o#ooo#o#oo.",
    ".o#oo#ooo#ooo#o.", ".oo##o#oo#o.o#o.", "..ooooooooo.ooo.",
};

// Screen mask (AND) and cursor mask (XOR) of one row: bit 15 is the leftmost pixel.
constexpr uint16_t Mascara(const char* fila, bool cursor) {
  uint16_t m = 0;
  for (int c = 0; c < 16; ++c) {
    const bool bit = cursor ? fila[c] == '#' : fila[c] == '.';
    if (bit) m = static_cast<uint16_t>(m | (0x8000u >> c));
  }
  return m;
}

static_assert(Mascara(kFlecha[0], false) == 0x007F && Mascara(kFlecha[0], true) == 0x0000);
static_assert(Mascara(kFlecha[1], false) == 0x00FF && Mascara(kFlecha[1], true) == 0x7E00);
static_assert(Mascara(kFlecha[2], false) == 0x01FF && Mascara(kFlecha[2], true) == 0x7C00);
static_assert(Mascara(kFlecha[3], false) == 0x01FF && Mascara(kFlecha[3], true) == 0x7C00);
static_assert(Mascara(kFlecha[4], false) == 0x00FF && Mascara(kFlecha[4], true) == 0x7E00);
static_assert(Mascara(kFlecha[5], false) == 0x007F && Mascara(kFlecha[5], true) == 0x6700);
static_assert(Mascara(kFlecha[6], false) == 0x18FF && Mascara(kFlecha[6], true) == 0x0200);

void Libera_Bloques() {
  farfree(P_Raton1);
  farfree(P_Raton2);
  farfree(P_Raton3);
  farfree(P_Raton4);
  farfree(Pantalla);
  P_Raton1 = P_Raton2 = P_Raton3 = P_Raton4 = nullptr;
  Pantalla = nullptr;
}

}  // namespace

void MAKE_BOT_raton_init() {
  Libera_Bloques();
  raton = 0;
  PunteroRaton = 0;
  x_raton = 50;
  y_raton = 50;
  for (auto& w : dir_raton) w = 0;
}

uint32_t QX_imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const uint32_t ancho = static_cast<uint32_t>(std::abs(right - left)) + 1;
  const uint32_t alto = static_cast<uint32_t>(std::abs(bottom - top)) + 1;
  return ancho * alto + 4;
}

void activa_raton() { Llama_Raton(kMuestra); }
void desactiva_raton() { Llama_Raton(kOculta); }

void Carga_Puntero() {
  if (PunteroRaton != 1) return;
  for (int fila = 0; fila < 16; ++fila) {
    dir_raton[fila] = Mascara(kFlecha[fila], false);
    dir_raton[16 + fila] = Mascara(kFlecha[fila], true);
  }
}

int Carga_Puntero_Animado() {
  // A new set replaces whatever an earlier initialisation left, so nothing is lost.
  Libera_Bloques();
  uint8_t** marcos[4] = {&P_Raton1, &P_Raton2, &P_Raton3, &P_Raton4};
  for (uint8_t** m : marcos) {
    *m = static_cast<uint8_t*>(farmalloc(kFrameRaton));
    if (!*m) return 1;
  }
  Pantalla = farmalloc(QX_imagesize(0, 0, 22, 22));
  return Pantalla ? 0 : 1;
}

void Libera_Raton_Animado() {
  if (PunteroRaton != 100) return;
  Libera_Bloques();
}

void inicializa_raton_grafico(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int16_t px = x_raton;
  const int16_t py = y_raton;

  REGS r{};
  r.x.ax = kReset;
  int86(0x33, &r, &r);
  raton = r.h.al;
  if (raton == 0) return;

  Llama_Raton(kMickeys, 5, 11);
  Llama_Raton(kRangoX, static_cast<uint16_t>(x1), static_cast<uint16_t>(x2));
  Llama_Raton(kRangoY, static_cast<uint16_t>(y1), static_cast<uint16_t>(y2));

  if (PunteroRaton == 100) {
    if (Carga_Puntero_Animado() == 1) {
      PunteroRaton = 1;
      Carga_Puntero();
    }
  } else {
    Carga_Puntero();
  }

  if (PunteroRaton != 100 && PunteroRaton != 0) {
    // INT 33h AX=0009h: graphics cursor, hot spot BX, CX; masks at ES:DX.
    REGS c{};
    SREGS s{};
    const farptr_t dir = far_address(dir_raton);
    c.x.ax = kCursorGrafico;
    c.x.bx = 0;
    c.x.cx = 0;
    c.x.dx = static_cast<uint16_t>(dir & 0xFFFF);
    s.es = static_cast<uint16_t>(dir >> 16);
    int86x(0x33, &c, &c, &s);
  }

  Llama_Raton(kPosiciona, static_cast<uint16_t>(px), static_cast<uint16_t>(py));
  x_raton = static_cast<int16_t>(px / 2);
  y_raton = py;

  if (PunteroRaton != 100) activa_raton();
  desactiva_raton();
}
