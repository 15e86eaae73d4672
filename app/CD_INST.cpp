// The dialog utilities: the input field of the install dialog, the message boxes, the maker of
// an install target's directories and the existence test.
#include "app/CD_INST.h"

#include <cctype>
#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_EDIT.h"
#include "app/CD_IMG.h"
#include "platform/bgi/graphics.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/dir.h"
#include "platform/dos/dosio.h"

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

// The install dialog and its tools come with the next piece of work; until then choosing
// "  Instalar" plays its effect and changes nothing.
void Init_Install(int) {}
