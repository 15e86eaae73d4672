// The picture viewer: the main screen parked in the five extended-memory banks, a 16-colour
// picture in mode 12h or a 256-colour one through the background loader, and everything back.
#include "video/PCX16C.h"

#include <algorithm>
#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "platform/bgi/graphics.h"
#include "platform/bios/dos.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "sound/VOCPLAY.h"
#include "video/640X400.h"
#include "video/640X480.h"
#include "video/CD_PCX.h"
#include "video/SUPERVGA.h"
#include "xms/XMSSUPP.h"

int colores[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
char Old_Dac[768];
char SONIDO = 0;

namespace {

XmsSupp* const Bancos[5] = {&Xms_Image_Bank1, &Xms_Image_Bank2, &Xms_Image_Bank3, &Xms_Image_Bank4,
                            &Xms_Image_Bank5};

// The header, and the picture's width and height in 16-bit arithmetic as the file gives them.
bool Lee_Dimensiones(dos::FILE* f, PCX_HEADER* h, uint16_t* Ancho, uint16_t* Alto) {
  std::memset(h, 0, sizeof *h);
  const bool entera = dos::fread(h, sizeof *h, 1, f) == 1;
  *Ancho = static_cast<uint16_t>(h->Xmax - h->Xmin + 1);
  *Alto = static_cast<uint16_t>(h->Ymax - h->Ymin + 1);
  return entera;
}

// The screen to extended memory (Move2Xms) or back (Move2Con), one 64 KB bank at a time.
void Mueve_Pantalla(void (*mueve)(XmsSupp*)) {
  for (int b = 0; b < 5; ++b) {
    CHANGE_BANK(b);
    SetConPntr(MK_FP(0xA000, 0), Bancos[b]);
    ChkErr();
    mueve(Bancos[b]);
    ChkErr();
  }
}

}  // namespace

void PCX16C_init() {
  std::memset(Old_Dac, 0, sizeof Old_Dac);
  SONIDO = 0;
}

void ChkErr() {
  bool error = false;
  for (XmsSupp* b : Bancos)
    if (b->lError != 0) error = true;
  if (!error) return;
  closegraph();
  for (int n = 0; n < 5; ++n) dos::printf("Bank%d %s\n", n + 1, Bancos[n]->cError);
  dos::printf("Cambiando Bancos, Hemos salido con los codigos: %d, %d, %d, %d",
              Xms_Image_Bank1.lError, Xms_Image_Bank2.lError, Xms_Image_Bank3.lError,
              Xms_Image_Bank4.lError);
  dos::exit(1);
}

void asigna_modo_video(char modo) {
  REGS r{};
  r.h.ah = 0;
  r.h.al = static_cast<uint8_t>(modo);
  int86(0x10, &r, &r);
}

int Lee_Cabecera(const char* dibujo) {
  dos::FILE* f = dos::fopen(dibujo, "rb");
  if (!f) return -2;
  PCX_HEADER h;
  uint16_t Ancho, Alto;
  Lee_Dimensiones(f, &h, &Ancho, &Alto);
  dos::fclose(f);
  const bool dieciseis = static_cast<signed char>(h.bits_pixel) <= 4;
  if (Ancho == 640 && Alto == 480) return dieciseis ? 1 : 2;
  if (Ancho == 640 && Alto == 400) return dieciseis ? 3 : 4;
  if (Ancho == 320 && Alto == 200 && !dieciseis) return 5;
  return -1;
}

int lee_dibujo(const char* dibujo) {
  dos::FILE* f = dos::fopen(dibujo, "rb");
  if (!f) return -2;
  PCX_HEADER h;
  uint16_t Ancho, Alto;
  Lee_Dimensiones(f, &h, &Ancho, &Alto);
  // The transfer sends 480 or 400 whole rows of 320 bytes: the buffer holds them all, so a
  // header that names another size (the file changed since it was classified) is never read
  // past.
  const int filas = Alto == 480 ? 480 : 400;
  const uint32_t tamanyo =
      std::min(static_cast<uint32_t>(Alto) * Ancho / 2, static_cast<uint32_t>(filas) * 320);
  auto* buffer = static_cast<uint8_t*>(farmalloc(static_cast<uint32_t>(filas) * 320));
  if (!buffer) return dos::fclose(f) != 0 ? -2 : -1;

  // The file's bytes through a block buffer: one call into the file layer per block, not one
  // per byte, which cost more than the decoding.
  uint8_t bloque[4096];
  size_t pos = 0, fin = 0;
  auto Lee_Byte = [&]() -> int {
    if (pos == fin) {
      fin = dos::fread(bloque, 1, sizeof bloque, f);
      pos = 0;
      if (fin == 0) return -1;
    }
    return bloque[pos++];
  };
  // Runs go on across the end of a row; nothing is stored past the buffer, and what a file
  // that ends early leaves unsaid stays black.
  uint32_t n = 0;
  while (n < tamanyo) {
    const int c = Lee_Byte();
    if (c < 0) break;
    if (c > 0xC0) {
      const int v = Lee_Byte();
      if (v < 0) break;
      const uint32_t k = std::min(static_cast<uint32_t>(c & 0x3F), tamanyo - n);
      std::memset(buffer + n, v, k);
      n += k;
    } else {
      buffer[n++] = static_cast<uint8_t>(c);
    }
  }
  std::memset(buffer + n, 0, static_cast<size_t>(filas) * 320 - n);
  if (dos::fclose(f) != 0) {
    farfree(buffer);
    return -2;
  }

  // The 16 colours to their DAC registers, one at a time, six bits each.
  for (char& c : h.paleta_16) c = static_cast<char>(static_cast<uint8_t>(c) >> 2);
  for (int p = 0; p < 16; ++p) {
    REGS r{};
    SREGS s{};
    const farptr_t entrada = far_address(h.paleta_16 + 3 * p);
    r.x.ax = 0x1012;
    r.x.bx = static_cast<uint16_t>(colores[p]);
    r.x.cx = 1;
    s.es = static_cast<uint16_t>(entrada >> 16);
    r.x.dx = static_cast<uint16_t>(entrada & 0xFFFF);
    int86x(0x10, &r, &r, &s);
  }

  if (filas == 480)
    VUELCA_PANTALLA_B(buffer);
  else
    VUELCA_PANTALLA(buffer);
  farfree(buffer);
  return 0;
}

void reinicializa_raton_grafico(int x1, int y1, int x2, int y2) {
  if (!raton) return;
  REGS r{};
  r.x.ax = 0x0F;
  r.x.cx = 5;
  r.x.dx = 11;
  int86(0x33, &r, &r);
  r.x.ax = 0x07;
  r.x.cx = static_cast<uint16_t>(x1);
  r.x.dx = static_cast<uint16_t>(x2);
  int86(0x33, &r, &r);
  r.x.ax = 0x08;
  r.x.cx = static_cast<uint16_t>(y1);
  r.x.dx = static_cast<uint16_t>(y2);
  int86(0x33, &r, &r);
}

void Carga_PCX(char* Imagen) {
  // 1-2. The main screen and its palette put aside.
  Mueve_Pantalla(Move2Xms);
  std::memcpy(Old_Dac, dac, sizeof Old_Dac);

  // 3. The picture, until a key or click.
  switch (Lee_Cabecera(Imagen)) {
    case 1:
    case 3:
      asigna_modo_video(0x12);
      lee_dibujo(Imagen);
      PunteroRaton = 1;
      Espera_Tecla_o_Raton();
      PunteroRaton = 100;
      InicializaSVGA();
      break;
    case 2:
    case 4:
      cleardevice();
      Inicializa_Dibujo(-2, Imagen);
      // The picture's own last 16 colours, which the loader keeps apart for the interface.
      std::memcpy(dac + 720, newdac + 720, 48);
      ENCIENDE_PANTALLA(dac);
      PunteroRaton = 1;
      if (SONIDO == 1) {
        // The music stops at a key or a click; only a key closes the picture.
        PlayLongWav("ZUMBEL.cr2", 0, -1);
        getch();
      } else {
        Espera_Tecla_o_Raton();
      }
      PunteroRaton = 100;
      while (kbhit()) getch();
      break;
    default: break;
  }

  // 4-6. The main screen back as it was.
  Mueve_Pantalla(Move2Con);
  std::memcpy(dac, Old_Dac, sizeof Old_Dac);
  ENCIENDE_PANTALLA(dac);
  reinicializa_raton_grafico(0, 0, 618, 460);
}
