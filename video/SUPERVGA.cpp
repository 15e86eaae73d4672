// 640 x 480 x 256 graphics: InicializaSVGA starts the SuperVGA driver, CHANGE_BANK selects a
// 64 KB bank, and APAGA_PANTALLA and ENCIENDE_PANTALLA fade the palette out and in.
#include "video/SUPERVGA.h"

#include <cstring>

#include "platform/bgi/graphics.h"
#include "platform/bios/dos.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"

char dac[768];
char newdac[768];

void SUPERVGA_init() {
  std::memset(dac, 0, sizeof dac);
  std::memset(newdac, 0, sizeof newdac);
}

int DetectVGA256() { return 2; }

void InicializaSVGA() {
  int Gd = DETECT, Gm;
  int errorcode;

  installuserdriver("Svga256", DetectVGA256);
  registerfarbgidriver(Svga256_driver_image);
  errorcode = registerfarbgifont(small_font_image);
  if (errorcode < 0) {
    dos::printf("Graphics error: %s\n", grapherrormsg(errorcode));
    dos::printf("Press any key to halt:");
    getch();
    dos::exit(1);
  }
  initgraph(&Gd, &Gm, "");
  errorcode = graphresult();
  if (errorcode != grOk) {
    dos::printf("Graphics error: %s\n", grapherrormsg(errorcode));
    dos::printf("Presione una tecla para finalizar:");
    getch();
    dos::exit(1);
  }
}

// VESA window control: INT 10h AX=4F05h, BH=0 (set), BL=0 (window A), DX=window position in
// its granularity, taken to be 64 KB.
void CHANGE_BANK(int n) {
  REGS r;
  r.x.ax = 0x4F05;
  r.x.bx = 0;
  r.x.dx = static_cast<uint16_t>(n);
  int86(0x10, &r, &r);
}

// One step of a fade: from DAC entry 0, at the start of a vertical retrace, every component
// lowered by s (not below 0).
static void Paso_Fundido(const char* paleta, int s) {
  int i, v;
  outportb(0x3C8, 0);
  while (inportb(0x3DA) & 8) {
  }
  while (!(inportb(0x3DA) & 8)) {
  }
  for (i = 0; i < 768; i++) {
    v = paleta[i] - s;
    outportb(0x3C9, static_cast<uint8_t>(v > 0 ? v : 0));
  }
}

void APAGA_PANTALLA(char* paleta) {
  int s;
  for (s = 0; s < 63; s++) Paso_Fundido(paleta, s);
}

void ENCIENDE_PANTALLA(char* paleta) {
  int s;
  for (s = 63; s >= 0; s--) Paso_Fundido(paleta, s);
}
