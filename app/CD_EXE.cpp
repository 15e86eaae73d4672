// The run dialog, the screen save file around it, and the way out to a child program and back.
#include "app/CD_EXE.h"

#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_CFG.h"
#include "app/CD_EDIT.h"
#include "app/CD_IMG.h"
#include "app/CD_INST.h"
#include "platform/bgi/graphics.h"
#include "platform/bios/dos.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dir.h"
#include "platform/dos/dosio.h"
#include "platform/dos/process.h"
#include "platform/dos/rtl.h"
#include "sound/VOCPLAY.h"
#include "video/CD_ICONS.h"
#include "video/CD_PCX.h"
#include "video/SUPERVGA.h"

namespace {

const char kFicheroTemporal[] = "C:\\ZUMBEL.TMP";
// The save file holds the screen under the run dialog: set from the save until the restore.
bool g_Guardada = false;

// The dialog's rectangle in four quadrants split at x = 320 and y = 248 (the shared column and
// row belong to both sides).
struct Bloque {
  int16_t x0, y0, x1, y1;
};
constexpr Bloque kBloques[4] = {
    {118, 160, 320, 248}, {320, 160, 521, 248}, {118, 248, 320, 335}, {320, 248, 521, 335}};

// The heap could not hold a block: graphics closed and the message, as the caller cannot go on
// drawing into a buffer that is not there.
void Falta_Heap() {
  closegraph();
  dos::printf("No hay suficiente espacion en el HEAP o C:\\\n");
}

// One buffer serves every block: allocated for the first, resized for each of the others.
void* Buffer_Bloque(void* Buffer, int n) {
  const auto& b = kBloques[n];
  const uint32_t size = QX_imagesize(b.x0, b.y0, b.x1, b.y1);
  return n == 0 ? farmalloc(size) : farrealloc(Buffer, size);
}

char Fallo() {
  CD_CFG1.Exit_after_EXE = 1;
  return 1;
}

}  // namespace

void CD_EXE_init() { g_Guardada = false; }

char* current_directory(char* path) {
  std::strcpy(path, "X:\\");
  path[0] = static_cast<char>('A' + getdisk());
  getcurdir(0, path + 3);
  return path;
}

char Salva_Pantalla_CFG() {
  dos::FILE* f = dos::fopen(kFicheroTemporal, "wb");
  if (!f) return Fallo();
  void* Buffer = nullptr;
  bool Escrito = true;
  for (int n = 0; n < 4; ++n) {
    void* Nuevo = Buffer_Bloque(Buffer, n);
    if (!Nuevo) {
      farfree(Buffer);
      Falta_Heap();
      dos::fclose(f);
      dos::unlink(kFicheroTemporal);
      return Fallo();
    }
    Buffer = Nuevo;
    const auto& b = kBloques[n];
    const uint32_t size = QX_imagesize(b.x0, b.y0, b.x1, b.y1);
    getimage(b.x0, b.y0, b.x1, b.y1, Buffer);
    // A full disk leaves a file that would bring garbage back: it is given up at once.
    if (dos::fwrite(Buffer, size, 1, f) != 1) {
      Escrito = false;
      break;
    }
    if (n < 3) dos::fseek(f, static_cast<long>(size), DOS_SEEK_CUR);
  }
  farfree(Buffer);
  if (dos::fclose(f) != 0) Escrito = false;
  if (!Escrito) {
    dos::unlink(kFicheroTemporal);
    return Fallo();
  }
  g_Guardada = true;
  return 0;
}

void Borra_Pantalla_CFG() {
  if (g_Guardada) dos::unlink(kFicheroTemporal);
  g_Guardada = false;
}

char Restaura_Pantalla_CFG() {
  g_Guardada = false;
  dos::FILE* f = dos::fopen(kFicheroTemporal, "rb");
  if (!f) return Fallo();
  void* Buffer = nullptr;
  bool Leido = true;
  for (int n = 0; n < 4; ++n) {
    void* Nuevo = Buffer_Bloque(Buffer, n);
    if (!Nuevo) {
      farfree(Buffer);
      Falta_Heap();
      dos::fclose(f);
      return Fallo();
    }
    Buffer = Nuevo;
    const auto& b = kBloques[n];
    const uint32_t size = QX_imagesize(b.x0, b.y0, b.x1, b.y1);
    // A block that does not come back whole is not drawn: what follows it is not the screen.
    if (dos::fread(Buffer, 1, size, f) != size) {
      Leido = false;
      break;
    }
    putimage(b.x0, b.y0, Buffer, COPY_PUT);
    if (n < 3) dos::fseek(f, static_cast<long>(size), DOS_SEEK_CUR);
  }
  farfree(Buffer);
  if (dos::fclose(f) != 0) Leido = false;
  if (dos::unlink(kFicheroTemporal) != 0) Leido = false;
  return Leido ? 0 : Fallo();
}

void Desmonta_Pantalla() {
  APAGA_PANTALLA(dac);
  closegraph();
  Libera_Memoria();
  Libera_Raton_Animado();
  farfree(Icono);
  Icono = nullptr;
  Cierra_Ficha_CD_in();
}

void Imprime_Banner() {
  cprintf("┌─────────────┐\n\r"_cp);
  cprintf("│ QX & ZUMBEL │\n\r"_cp);
  cprintf("└─────────────┘\n\r"_cp);
}

// INT 10h AX=1012h: loads all 256 DAC registers from a palette.
static void Carga_Paleta(char* paleta) {
  REGS r{};
  SREGS sr{};
  farptr_t tabla = far_address(paleta);
  r.x.ax = 0x1012;
  r.x.bx = 0;
  r.x.cx = 256;
  sr.es = static_cast<uint16_t>(tabla >> 16);
  r.x.dx = static_cast<uint16_t>(tabla & 0xFFFF);
  int86x(0x10, &r, &r, &sr);
}

void Monta_Pantalla(bool Vuelta, int L_Imagen, const char* N_Imagen2, bool Chequea_Raton,
                    int Curr_Item) {
  // Graphics, and a black palette for everything drawn until the fade-in: at start-up the DAC
  // is cleared at once; on the way back the last palette fades out.
  InicializaSVGA();
  if (Vuelta) {
    APAGA_PANTALLA(dac);
  } else {
    std::memset(dac, 0, sizeof dac);
    Carga_Paleta(dac);
  }

  // The background: the options may leave it out at start-up, never on the way back.
  if (Vuelta || !CD_CFG1.Without_Backgr) Inicializa_Dibujo(L_Imagen, N_Imagen2);

  // The button set; on the way back a failure is shown on the screen first.
  if (Fichero_cd_img(0) != 1) {
    if (Vuelta) {
      Fichero_cd_img(112);
      Espera_Tecla_o_Raton();
    }
    closegraph();
    cprintf("\n\rError en la CARGA DE BOTONES");
    dos::exit(112);
  }

  // The main screen's frames, buttons and labels.
  Fichero_cd_img(1);
  Imprime_Secuencia(1);
  Fichero_cd_img(2);

  // The mouse and the animated pointer.
  PunteroRaton = 100;
  inicializa_raton_grafico(0, 0, 618, 460);
  if (Chequea_Raton && PunteroRaton != 100) {
    closegraph();
    cprintf("Memoria_Insuficiente para el RATON\n\r");
    dos::exit(1);
  }

  // Icons, then the screen fades in.
  Inicializa_Iconos();
  Coloca_Iconos_Dos_Windows();
  Coloca_Iconos(Curr_Item);
  ENCIENDE_PANTALLA(dac);
}

void Regresa_a_Zumbel(const char* curdir, int Curr_Item, bool Chequea_Raton) {
  clrscr();
  Imprime_Banner();
  cprintf("Regresando a ZUMBEL...\n\r");
  dos::chdir(curdir);

  // A picture at random, whatever the options say about backgrounds.
  Monta_Pantalla(true, -1, "NADA", Chequea_Raton, Curr_Item);
  // The border goes round the list that is shown (the DOS or the Windows one), as the menu
  // draws it.
  Imprime_Bordes(1, Items_for == 2 ? 2 : 1, 251);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  Inicializa_Apertura();
  True_Push = 1;
}

void Init_EXE(int Curr_Item) {
  char Buffer[80];
  char curdir[80];
  ffblk ffblk;
  int ok = 0;
  int exe = 0;

  // 1. The program must be on the CD, under any extension.
  std::strcpy(Buffer, CD_in2.Dir_P);
  Buffer[0] = static_cast<char>('A' + getdisk());
  std::strcat(Buffer, "\\");
  std::strcat(Buffer, CD_in2.N_Exe);
  std::strcat(Buffer, ".*");
  if (findfirst(Buffer, &ffblk, 0) != 0) {
    Muestra_Mensaje(114, Buffer);
    Sonido(-1);
    return;
  }

  // 2. The confirmation dialog over the catalog.
  Salva_Pantalla_CFG();
  Fichero_cd_img(10);
  Imprime_Secuencia(3);
  Fichero_cd_img(11);
  while (ok != 1) {
    switch (Comprueba_Secuencia(3)) {
      case 1:
        exe = 1;
        ok = 1;
        break;
      case 2:
        exe = 0;
        ok = 1;
        break;
      case 0: Sonido(1); break;
      case -1: getch(); break;
      case -2:
        switch (getch()) {
          case 13:
            Sonido(14);
            exe = 1;
            ok = 1;
            break;
          case 14:
            Sonido(15);
            exe = 0;
            ok = 1;
            break;
          default: Sonido(2); break;
        }
        break;
      default:
        while (kbhit()) getch();
        break;
    }
  }

  // 3-4. The catalog back under the dialog.
  const char ERROR_SALVA = Restaura_Pantalla_CFG();
  if (exe != 1) {
    if (ERROR_SALVA == 1) {
      Desmonta_Pantalla();
      dos::printf("Ha ocurrido un ERROR en el fichero Temporal ZUMBEL.TMP");
      dos::exit(2);
    }
    return;
  }

  // 5-6. Out of graphics, to the console.
  current_directory(curdir);
  Desmonta_Pantalla();
  Imprime_Banner();
  cprintf("EJECUTANDO PROGRAMA: [%s]\n\r", Buffer);

  // 7-8. The program runs in its own directory, with an empty command tail.
  std::strcpy(Buffer, CD_in2.Dir_P);
  Buffer[0] = static_cast<char>('A' + getdisk());
  dos::chdir(Buffer);
  if (spawnl(P_WAIT, CD_in2.N_Exe, nullptr) == -1) {
    // 9. It would not start: said, one key, and back whatever the options say.
    dos::printf("Imposible ejecutar %s, el archivo no esta disponible", Buffer);
    getch();
  } else if (CD_CFG1.Exit_after_EXE) {
    // 10. The user asked not to come back.
    clrscr();
    Imprime_Banner();
    cprintf("No se regresera a ZUMBEL a petición del usuario...\n\r"_cp);
    dos::exit(1);
  }

  // 11. Back to the main screen, rebuilt from scratch.
  Regresa_a_Zumbel(curdir, Curr_Item, false);
}
