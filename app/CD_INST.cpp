// The dialog utilities: the input field of the install dialog, the message boxes, the maker of
// an install target's directories and the existence test.
#include "app/CD_INST.h"

#include <cctype>
#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_EDIT.h"
#include "app/CD_EXE.h"
#include "app/CD_IMG.h"
#include "platform/bgi/graphics.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/dir.h"
#include "platform/dos/dosio.h"
#include "platform/dos/process.h"
#include "platform/dos/rtl.h"
#include "sound/VOCPLAY.h"

namespace {

// The field's box and its text, without cursor.
void Pinta_Campo(const char* s, int cc, int cf, int X0, int Y0, int X1, int Y1, int y) {
  setfillstyle(SOLID_FILL, cf);
  bar(X0, Y0, X1, Y1);
  setcolor(cc);
  outtextxy(X0, y, s);
}

// The block cursor right after the text.
void Pinta_Cursor(const char* s, int Color, int X0, int y) {
  setcolor(Color);
  outtextxy(X0 + textwidth(s), y, "\xFE");
}

}  // namespace

void CD_INST_init() {
  // Nothing to reset: the utilities keep no state between calls.
}

int InputCadenaG_T4(char* s, int numalp, int lmax, int cc, int cf, int X0, int Y0, int X1, int Y1,
                    int RoW) {
  const int y = Y0 + 12 * RoW;
  int i = static_cast<int>(std::strlen(s));
  int c;

  // The cursor is blue on entry; once the text is edited it is drawn in colour 4.
  Pinta_Campo(s, cc, cf, X0, Y0, X1, Y1, y);
  if (i < lmax) Pinta_Cursor(s, 250, X0, y);
  do {
    c = getch();
    const bool valido = numalp ? c >= '0' && c <= '9' : c >= 32 && c <= 254;
    if (c == 8 && i > 0) {
      s[--i] = 0;
      Pinta_Campo(s, cc, cf, X0, Y0, X1, Y1, y);
      Pinta_Cursor(s, 4, X0, y);
    } else if (valido && i < lmax) {
      s[i++] = static_cast<char>(c);
      s[i] = 0;
      Pinta_Campo(s, cc, cf, X0, Y0, X1, Y1, y);
      if (i < lmax) Pinta_Cursor(s, 4, X0, y);
    } else if (c != 27) {
      // Enter and extended keys end the field too, with the beep.
      BEEP();
    }
  } while (c != 27 && c != 13 && c != 0);

  const int Tecleados = i;
  while (i > 0 && s[i - 1] == ' ') s[--i] = 0;
  // Keys typed ahead, and the second code of an extended key, are not the caller's.
  while (kbhit()) getch();
  Pinta_Campo(s, cc, cf, X0, Y0, X1, Y1, y);
  return Tecleados;
}

int Muestra_Mensaje(int Mensaje, char* file) {
  (void)file;
  void* Imagen = farmalloc(QX_imagesize(200, 212, 440, 267));
  if (!Imagen) {
    Espera_Tecla_o_Raton();
    Anclar_Raton();
    return -1;
  }
  getimage(200, 212, 440, 267, Imagen);
  Fichero_cd_img(static_cast<uint8_t>(Mensaje));
  Espera_Tecla_o_Raton();
  Anclar_Raton();
  putimage(200, 212, Imagen, COPY_PUT);
  farfree(Imagen);
  return 1;
}

int make_dir(char* Target) {
  char Buffer[80];
  char Crear_Dir[14];
  char CurrDriver;
  unsigned char Contador;
  char ok = 0;
  int Resultado = 1;

  // A target that does not fit Buffer is refused, and so is one shorter than "X:\", which has
  // no drive prefix to walk from.
  const size_t Largo = std::strlen(Target);
  if (Largo < 3 || Largo >= sizeof Buffer) return 0;

  CurrDriver = static_cast<char>(getdisk());
  std::strcpy(Buffer, Target);
  for (char* p = Buffer; *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  if (Buffer[Largo - 1] == '\\') return 0;

  // A component longer than a DOS name (8 + dot + 3) does not fit Crear_Dir: refused before
  // anything is made.
  int Letras = 0;
  for (const char* p = Buffer + 3; *p; ++p) {
    Letras = *p == '\\' ? 0 : Letras + 1;
    if (Letras > 12) return 0;
  }

  const int Unidad = Buffer[0] - 'A';
  setdisk(Unidad);
  if (getdisk() != Unidad) return 0;

  if (dos::chdir("\\") != 0) ok = 2;
  Contador = 3;
  while (ok == 0) {
    int n = 0;
    while (Buffer[Contador] != '\\' && Buffer[Contador] != 0) Crear_Dir[n++] = Buffer[Contador++];
    Crear_Dir[n] = 0;
    if (Buffer[Contador] == 0)
      ok = 1;
    else
      ++Contador;
    if (!file_exists(Crear_Dir) && dos::mkdir(Crear_Dir) != 0) {
      ok = 2;
      break;
    }
    dos::chdir(Crear_Dir);
  }
  if (ok == 2)
    Resultado = 0;
  else if (dos::chdir("\\") != 0)
    Resultado = 0;

  setdisk(CurrDriver);
  if (getdisk() != CurrDriver) Resultado = 0;
  return Resultado;
}

int file_exists(char* filename) { return dos::access(filename, 0) == 0 ? 1 : 0; }

namespace {

// The install tools: looked up on the DOS search path, else taken from the CD's own tool
// directory (its first letter becomes the current drive's).
const char* Herramienta(char* Buffer, const char* Nombre, const char* Fija) {
  const char* Ptr = searchpath(Nombre);
  std::strcpy(Buffer, Ptr ? Ptr : Fija);
  if (!Ptr) Buffer[0] = static_cast<char>('A' + getdisk());
  return Buffer;
}

}  // namespace

void Init_Install(int Curr_Item) {
  char D_Target[80] = "";
  char Buffer[200];
  char Origen[80];
  char curdir[80];
  int ok = 0;
  int inst = 0;
  const Install& Metodo = CD_in2.Alt_Install;

  // 1. The program's directory must be on the CD.
  std::strcpy(Buffer, CD_in2.Dir_P);
  Buffer[0] = static_cast<char>('A' + getdisk());
  if (!file_exists(Buffer)) {
    Muestra_Mensaje(113, Buffer);
    Sonido(-1);
    return;
  }

  // 2. The screen under the dialog, in three pieces.
  void* C_Texto = farmalloc(QX_imagesize(200, 212, 440, 267));
  void* C_Aceptar = farmalloc(QX_imagesize(200, 270, 280, 295));
  void* C_Cancelar = farmalloc(QX_imagesize(360, 270, 440, 295));
  if (!C_Texto || !C_Aceptar || !C_Cancelar) {
    closegraph();
    cprintf("\n\rSALIENDO");
    // The kilobytes the three pieces need together (13500 + 2110 + 2110 bytes), rounded up:
    // what the text says is missing.
    cprintf("\n\rImposible encontrar %ldKbytes en el Heap", 18L);
    dos::exit(5);
  }
  getimage(200, 212, 440, 267, C_Texto);
  getimage(200, 270, 280, 295, C_Aceptar);
  getimage(360, 270, 440, 295, C_Cancelar);

  // 3. The dialog.
  Fichero_cd_img(20);
  Imprime_Secuencia(4);
  Fichero_cd_img(21);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  if (Metodo.Usar_Install_P) {
    setcolor(241);
    outtextxy(215, 243, "   - USAR INSTALADOR PROPIO -");
  }

  // 4. Until Aceptar or Cancelar; a typed key opens the target field (Enter too, which never
  // accepts).
  while (ok != 1) {
    switch (Comprueba_Secuencia(4)) {
      case 1:
        Sonido(14);
        inst = 1;
        ok = 1;
        break;
      case 2:
        Sonido(15);
        inst = 0;
        ok = 1;
        break;
      case 0: Sonido(2); break;
      case -1: getch(); break;
      case -2: {
        const int Tecla = getch();
        if (Tecla == 14) {
          Sonido(15);
          inst = 0;
          ok = 1;
        } else if (((Tecla >= 32 && Tecla <= 126) || (Tecla >= 9 && Tecla <= 13)) &&
                   !Metodo.Usar_Install_P) {
          if (Tecla != 13) ungetch(Tecla);
          InputCadenaG_T4(D_Target, 0, Metodo.Usar_VGA_COPY ? 1 : 35, 241, 240, 215, 243, 427, 254,
                          0);
        }
        break;
      }
      default:
        Sonido(1);
        while (kbhit()) getch();
        break;
    }
  }

  // 5-6. The catalog back under the dialog.
  putimage(200, 212, C_Texto, COPY_PUT);
  putimage(200, 270, C_Aceptar, COPY_PUT);
  putimage(360, 270, C_Cancelar, COPY_PUT);
  farfree(C_Texto);
  farfree(C_Aceptar);
  farfree(C_Cancelar);
  if (inst != 1) return;

  // 7. The target, made where missing. One shorter than "X:\" (the one-character field of a
  // VGA copy gives one) names no directory: make_dir refuses it and nothing is torn down.
  if (!Metodo.Usar_Install_P && !file_exists(D_Target) && make_dir(D_Target) != 1) return;

  // 8. Out of graphics, to the console.
  current_directory(curdir);
  Desmonta_Pantalla();
  Imprime_Banner();
  cprintf("INSTALANDO PROGRAMA: [%s]\n\r", CD_in2.Nombre);

  // 9. In the program's directory on the CD.
  std::strcpy(Buffer, CD_in2.Dir_P);
  Buffer[0] = static_cast<char>('A' + getdisk());
  dos::chdir(Buffer);
  std::strcpy(Origen, Buffer);
  std::strcat(Origen, "\\*.*");

  // 10. The first method whose bit is set.
  char Herr[80];
  if (Metodo.Usar_XCopy) {
    Herramienta(Herr, "xcopy.exe", "E:\\zumbel\\compress\\xcopy ");
    std::strcat(D_Target, "\\*.*");
    if (spawnl(P_WAIT, Herr, "VOID", Origen, D_Target, "/s", "/e", "/y", nullptr) == -1) {
      dos::printf("Imposible instalar %s, XCOPY no acepta parametrizaje", Herr);
      getch();
    }
  } else if (Metodo.Usar_Install_P) {
    std::strcpy(Origen, Buffer);
    std::strcat(Origen, "\\");
    std::strcat(Origen, CD_in2.N_Install);
    if (spawnl(P_WAIT, Origen, nullptr) == -1) {
      dos::printf("Imposible ejecutar %s, el archivo no esta disponible", Buffer);
      getch();
    }
  } else if (Metodo.Usar_ARJ) {
    std::strcpy(Origen, Buffer);
    std::strcat(Origen, "\\*.arj");
    Herramienta(Herr, "ARJ.EXE", "E:\\zumbel\\compress\\ARJ");
    if (spawnl(P_WAIT, Herr, "VOID", "x", "-va", Origen, D_Target, nullptr) == -1) {
      dos::printf("Imposible instalar %s, ARJ no ejecutable.", CD_in2.Nombre);
      getch();
    }
  } else if (Metodo.Usar_ZIP) {
    std::strcpy(Origen, Buffer);
    std::strcat(Origen, "\\*.zip");
    Herramienta(Herr, "PKUNZIP.EXE", "E:\\zumbel\\compress\\PKUNZIP");
    if (spawnl(P_WAIT, Herr, "VOID", "-$", "-d", Origen, D_Target, nullptr) == -1) {
      dos::printf("Imposible instalar %s, ZIP no ejecutable.", CD_in2.Nombre);
      getch();
    }
  }

  // 11. Back to the main screen, rebuilt from scratch.
  Regresa_a_Zumbel(curdir, Curr_Item, true);
}
