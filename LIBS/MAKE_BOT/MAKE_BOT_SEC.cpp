// Choosing a button of a sequence by hot key or click, and the waits for a key or a mouse
// button that draw the animated pointer meanwhile.
#include <cctype>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "platform/bgi/graphics.h"
#include "platform/bios/dos.h"
#include "platform/dos/conio.h"

namespace {

// True while Comprueba_Secuencia waits: its wait offers the sequence, any other wait no button.
bool En_Secuencia = false;

void Ofrece_Espera() {
  if (!En_Secuencia) Ofrece_Secuencia(0);
}

struct Lectura {
  uint8_t Que;  // 0 none, 1 right only, 2 left only, 3 both
  int16_t x, y;
};

// INT 33h AX=0003h: buttons in BX (bit 0 left, bit 1 right), position in CX, DX.
Lectura Lee_Raton() {
  REGS r{};
  r.x.ax = 3;
  int86(0x33, &r, &r);
  const uint8_t que = static_cast<uint8_t>(((r.x.bx & 1) << 1) | ((r.x.bx & 2) >> 1));
  return {que, static_cast<int16_t>(r.x.cx), static_cast<int16_t>(r.x.dx)};
}

// A key waits when the BIOS keyboard buffer's head and tail differ; the key is not taken.
bool Tecla_Esperando() { return peek(0x40, 0x1A) != peek(0x40, 0x1C); }

uint8_t* Marco(int n) {
  switch (n) {
    case 1: return P_Raton1;
    case 2: return P_Raton2;
    case 3: return P_Raton3;
    default: return P_Raton4;
  }
}

// The area under the pointer, 22 x 22 from (x, y). At the lowest position (y = 460) it would
// reach two rows below the screen: the rectangle asked of getimage stops at the last line and
// column, so the piece saved is smaller there and putimage at the same corner puts back
// exactly what was covered (the kernel would read pixels below the screen as 0 and clip them
// on the way back; asking only for what is on the screen keeps the saved piece exact).
void Guarda_Fondo(int x, int y) {
  if (!Pantalla) return;
  const int right = x + 21 > getmaxx() ? getmaxx() : x + 21;
  const int bottom = y + 21 > getmaxy() ? getmaxy() : y + 21;
  getimage(x, y, right, bottom, Pantalla);
}

void Repone_Fondo() {
  if (Pantalla) putimage(x_raton, y_raton, Pantalla, COPY_PUT);
}

void Dibuja_Marco(const uint8_t* marco, int x, int y) {
  if (!marco) return;
  for (int r = 0; r < 20; ++r)
    for (int k = 0; k < 20; ++k) {
      const uint8_t c = marco[r * 20 + k];
      if (c != 253) putpixel(x + k, y + r, c);
    }
}

void Pulsa_y_Suelta(const Make_Boton& b, bool con_raton) {
  Push = 1;
  Imprime_Boton_i(b);
  if (con_raton)
    Anclar_Raton();
  else
    delay(50);
  if (Push == 1 && True_Push == 1) Deprime_Image(b);
  Push = 0;
  Imprime_Boton(0, b);
}

}  // namespace

void MAKE_BOT_sec_init() { En_Secuencia = false; }

// Frames 1, 1, 2, 2, 3, 3, 4, 4, 4, 3, 3, 2, 2, then again from the second 1: step 0 is the
// first drawing of a wait and step 14 comes back to it.
int Avanza_Vez_Raton(uint8_t& Vez_Raton) {
  static constexpr uint8_t kMarco[15] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 3, 3, 2, 2, 1};
  if (Vez_Raton <= 1 || Vez_Raton >= 14) {
    Vez_Raton = 2;
    return 1;
  }
  const int marco = kMarco[Vez_Raton];
  ++Vez_Raton;
  return marco;
}

int Espera_Tecla_o_Raton() {
  Ofrece_Espera();
  if (PunteroRaton != 100) return Espera_TeclaRaton();
  if (raton) desactiva_raton();
  uint8_t Vez_Raton = 0;
  uint8_t Que = 0;
  for (;;) {
    if (raton) {
      const Lectura l = Lee_Raton();
      Que = l.Que;
      if (l.x != x_raton || l.y != y_raton) {
        if (Vez_Raton == 0)
          Vez_Raton = 1;
        else
          Repone_Fondo();
        x_raton = l.x;
        y_raton = l.y;
        Guarda_Fondo(x_raton, y_raton);
        Dibuja_Marco(Marco(Avanza_Vez_Raton(Vez_Raton)), x_raton, y_raton);
      }
    }
    if (Que != 0 || Tecla_Esperando()) break;
  }
  if (Vez_Raton != 0) Repone_Fondo();
  return Que;
}

int Espera_TeclaRaton() {
  Ofrece_Espera();
  if (!raton) {
    while (!Tecla_Esperando()) {
    }
    return 0;
  }
  activa_raton();
  uint8_t Que = 0;
  for (;;) {
    const Lectura l = Lee_Raton();
    x_raton = l.x;
    y_raton = l.y;
    Que = l.Que;
    if (Que != 0 || Tecla_Esperando()) break;
  }
  desactiva_raton();
  return Que;
}

void Anclar_Raton() {
  if (!raton) return;
  while (Lee_Raton().Que != 0) {
  }
}

int Comprueba_Secuencia(int Sec_num) {
  if (!memoria_asignada || Sec_num < 1 || Sec_num > Secuencias + 1) return 0;
  const int primero = P_Sec(Sec_num - 1);
  const int n = n_Botones_Secuencia[Sec_num - 1];

  Ofrece_Secuencia(Sec_num);
  En_Secuencia = true;
  const int Que = Espera_Tecla_o_Raton();
  En_Secuencia = false;
  if (Que == 0) {
    const int key = getch();
    const int key2 = key == 0 ? getch() : 0;
    if (key < 128) {
      const int mayuscula = std::toupper(key);
      for (int i = 0; i < n; ++i) {
        const Make_Boton& b = Botones[primero + i];
        if (b.Isc == mayuscula && b.Sc == key2) {
          Pulsa_y_Suelta(b, false);
          return i + 1;
        }
      }
    }
    if (key == 0) {
      ungetch(key2);
      return -1;
    }
    ungetch(key);
    return -2;
  }

  for (int i = 0; i < n; ++i) {
    const Make_Boton b = Botones[primero + i];
    if (b.Left <= x_raton && x_raton <= b.Right && b.Up <= y_raton && y_raton <= b.Down) {
      Pulsa_y_Suelta(b, true);
      return i + 1;
    }
  }
  return 0;
}
