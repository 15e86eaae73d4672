// The program's start and end: ZUMBEL_init sets every module back to its load state, main runs
// the start-up steps into Menu_de_Edicion, and Termina_Zumbel frees and says goodbye.
#include "app/ZUMBEL.h"

#include <cctype>
#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_CFG.h"
#include "app/CD_EDIT.h"
#include "app/CD_EXE.h"
#include "app/CD_IMG.h"
#include "app/CD_INST.h"
#include "platform/bgi/graphics.h"
#include "platform/bios/dos.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosio.h"
#include "platform/dos/rtl.h"
#include "platform/machine/crt0.h"
#include "sound/DAC.h"
#include "sound/SB.h"
#include "sound/VOCPLAY.h"
#include "video/CD_ICONS.h"
#include "video/CD_PCX.h"
#include "video/PCX16C.h"
#include "video/SUPERVGA.h"
#include "xms/XMSSUPP.h"

char _XMS = 1;
char _VerImagen = 1;

static XmsSupp* const Bancos[5] = {&Xms_Image_Bank1, &Xms_Image_Bank2, &Xms_Image_Bank3,
                                   &Xms_Image_Bank4, &Xms_Image_Bank5};

void ZUMBEL_init_sin_bancos() {
  _XMS = 1;
  _VerImagen = 1;
  CD_EDIT_init();
  CD_CFG_init();
  CD_IMG_init();
  CD_EXE_init();
  CD_INST_init();
  MAKE_BOT_init();
  SUPERVGA_init();
  CD_PCX_init();
  PCX16C_init();
  CD_ICONS_init();
  SB_init();
  VOCPLAY_init();
  DAC_init();
}

void ZUMBEL_init() {
  ZUMBEL_init_sin_bancos();
  XMSSUPP_init();
}

void Chequea_Bancos() {
  bool error = false;
  for (XmsSupp* b : Bancos)
    if (b->lError != 0) error = true;
  if (!error) return;
  for (int n = 0; n < 5; ++n) dos::printf("Bank%d %s\n", n + 1, Bancos[n]->cError);
  _XMS = 0;
}

// The shutdown once the menu has been left: graphics, memory and the farewell texts.
static void Termina_Zumbel() {
  Libera_Raton_Animado();
  APAGA_PANTALLA(dac);
  closegraph();
  farfree(Icono);
  Icono = nullptr;
  Sonido(18);
  DeInitSB();
  for (XmsSupp* b : Bancos) FreeXms(b);
  Chequea_Bancos();
  cprintf("\n\r");
  cprintf("Gracias por utilizar mi Software\n\r");
  cprintf("\n\r");
  cprintf("¡¡¡ El autor de este programa no se hace responsable de la utilización\n\r"_cp);
  cprintf("    del mismo, para la catalogación de CD's con contenido pirata.     !!!\n\r"_cp);
  cprintf("\n\r");
}

// Ctrl-Break (the window closed): the program leaves through its normal shutdown, and a run
// dialog open then leaves no save file on C:.
static int Fin_por_Break() {
  Borra_Pantalla_CFG();
  Termina_Zumbel();
  dos::exit(0);
}

// Once the shutdown has begun, a Ctrl-Break lets it go on: running it a second time from the
// break would play the farewell and write the last lines twice.
static int Sigue_Saliendo() { return 1; }

int main(int argc, char* argv[]) {
  int L_Imagen = -1;
  const char* N_Imagen2 = nullptr;

  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] == '-' && a[1] >= '0' && a[1] <= '9' && a[2] == 0) {
      L_Imagen = a[1] - '0';
    } else if (a[0] == '-' && std::toupper(static_cast<unsigned char>(a[1])) == 'N' && a[1] != 0 &&
               a[2] == ':') {
      L_Imagen = -2;
      N_Imagen2 = a + 3;
    } else if (std::strcmp(a, "-NO_XMS") == 0) {
      _VerImagen = 0;
      // Asked not to use extended memory: the picture features, its only users, go off too.
      _XMS = 0;
    }
    if (std::strcmp(a, "-NO_SND") == 0) {
      CD_CFG1.With_Out_Sound = 1;
      Sonido_Anulado = 1;
    }
  }

  // 1. Title.
  clrscr();
  cprintf("QX & ZUMBEL\r\n\r\n");

  // 2. Options file.
  cprintf("Cargando fichero de Configuración.   "_cp);
  Abre_Ficha_CD_CFG(0);
  if (Sonido_Anulado) CD_CFG1.With_Out_Sound = 1;
  cprintf("  -->  Ok!\n\r");

  // 3. Sound device.
  if (CD_CFG1.With_Out_Sound) {
    cprintf("  -->  Sin Sonidos   Ok!\n\r");
  } else {
    cprintf("Inicializando sonidos.               ");
    switch (InitSB()) {
      case 0: cprintf("  -->  Speaker Ok!\n\r"); break;
      case 1: cprintf("  -->  Sound Blaster Ok!\n\r"); break;
      case 2: cprintf("  -->  Dac Casero    Ok!\n\r"); break;
      default: break;
    }
  }

  // 4. Sound bank.
  cprintf("Cargando estructura de sonidos.      ");
  if (Load_Snd()) {
    cprintf("  -->  Ok!\n\r");
  } else {
    CD_CFG1.With_Out_Sound = 1;
    cprintf("  -->  ERROR EN LA CARGA DE SONIDOS!\n\r");
  }

  // 5. Extended memory: find the driver for each bank.
  cprintf("Inicializando XMS...               \n\r");
  for (XmsSupp* b : Bancos) b->lError = 0;
  for (XmsSupp* b : Bancos) InitXms(b);
  GetInfo(&Xms_Image_Bank1);
  Chequea_Bancos();

  // 6. One 64 KB block per video bank.
  for (XmsSupp* b : Bancos) AllocXms(64, b);
  Chequea_Bancos();

  // 7-13. The main screen, built on a black palette, then faded in.
  Monta_Pantalla(false, L_Imagen, N_Imagen2, true, 1);

  // 14. The main menu.
  True_Push = 1;
  Sonido(0);
  ctrlbrk(Fin_por_Break);
  Menu_de_Edicion();

  ctrlbrk(Sigue_Saliendo);
  Termina_Zumbel();
  return 0;
}
