// The catalog browser at work: Abre_Ficha_CD_in opens a catalog and reads its records, the list
// moves (Mueve_Abajo_CD_in, Pagina_Abajo, ...), Muestra_Comentario fills the detail panel,
// Imprime_Lista prints the list, and Menu_de_Edicion is the main menu's loop.
#include "app/CD_EDIT.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_CFG.h"
#include "app/CD_EXE.h"
#include "app/CD_IMG.h"
#include "app/CD_INST.h"
#include "app/CD_VOZ.h"
#include "app/ZUMBEL.h"
#include "platform/bgi/graphics.h"
#include "platform/bios/dos.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/rtl.h"
#include "sound/VOCPLAY.h"
#include "video/CD_ICONS.h"
#include "video/PCX16C.h"

dos::FILE* CD_in = nullptr;
char Fichero_Abierto = 0;
Cabecera CD_cabecera;
CD_FILE CD_in1;
CD_FILE CD_in2;
unsigned char Items_for = 1;
unsigned char Item_select = 1;

uint16_t CurrTopLineCD_in = 1;
uint8_t CurrRowCD_in = 1;
uint8_t CurrRowCD_in2 = 0;
char NEW_PUSH = 0;

void CD_EDIT_init() {
  CD_in = nullptr;
  Fichero_Abierto = 0;
  std::memset(&CD_cabecera, 0, sizeof CD_cabecera);
  std::memset(&CD_in1, 0, sizeof CD_in1);
  std::memset(&CD_in2, 0, sizeof CD_in2);
  Items_for = 1;
  Item_select = 1;
  CurrTopLineCD_in = 1;
  CurrRowCD_in = 1;
  CurrRowCD_in2 = 0;
  NEW_PUSH = 0;
}

// A field that fills its whole size without a terminator is cut to its size, so no reader of
// the record runs on into the next field.
void Termina_Campos(CD_FILE* r) {
  r->Nombre[sizeof r->Nombre - 1] = 0;
  for (auto& linea : r->Comentario) linea[sizeof linea - 1] = 0;
  r->N_Img[sizeof r->N_Img - 1] = 0;
  r->Dir_P[sizeof r->Dir_P - 1] = 0;
  r->N_Install[sizeof r->N_Install - 1] = 0;
  r->N_Exe[sizeof r->N_Exe - 1] = 0;
}

// The records the header counts (its word is that number minus one), in a width where no count
// a file gives overflows.
static int64_t Registros() { return static_cast<int64_t>(CD_cabecera.Records) + 1; }

void Nombre_Ficha_CD_in(char* buf) {
  std::snprintf(buf, 20, Items_for == 1 ? "DATOS\\CD_D%02d.dat" : "DATOS\\CD_W%02d.dat",
                Item_select);
}

void Cierra_Ficha_CD_in() {
  if (Fichero_Abierto && CD_in) dos::fclose(CD_in);
  CD_in = nullptr;
  Fichero_Abierto = 0;
}

// Clears the text fields of the ten list rows.
void Borra_Campo_Visual() {
  setfillstyle(SOLID_FILL, 253);
  for (int k = 0; k < 10; ++k) bar(16, 238 + 23 * k, 195, 252 + 23 * k);
}

// The notice boxes cover (200, 212)-(440, 267); the screen under them is saved first and put
// back afterwards. No notice is shown while the file opens: the one box that could stand there
// says that a program to install was not found, which would be wrong, and it would flash on
// every change of list or category. The saved rectangle still serves the error notice.
int Abre_Ficha_CD_in() {
  void* Fondo = farmalloc(QX_imagesize(200, 212, 440, 267));
  if (Fondo) {
    getimage(200, 212, 440, 267, Fondo);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  }

  char Nombre[20];
  Nombre_Ficha_CD_in(Nombre);
  CD_in = dos::fopen(Nombre, "r+b");
  // A CD refuses update access: the catalog is only read, so a read-only open serves.
  if (!CD_in) CD_in = dos::fopen(Nombre, "rb");
  if (!CD_in) {
    Fichero_Abierto = 0;
    Borra_Campo_Visual();
    NEW_PUSH = 0;
    if (Fondo) {
      Fichero_cd_img(kMsgErrorAbriendo);
      Espera_Tecla_o_Raton();
      Anclar_Raton();
      putimage(200, 212, Fondo, COPY_PUT);
      farfree(Fondo);
    }
    return -1;
  }
  Fichero_Abierto = 1;
  dos::rewind(CD_in);
  if (dos::fread(&CD_cabecera, 1, sizeof CD_cabecera, CD_in) < sizeof CD_cabecera) {
    farfree(Fondo);
    restorecrtmode();
    dos::printf("NO SE PUDO LEER EN EL FICHERO: INDICE");
    dos::exit(1);
  }
  dos::fseek(CD_in, kCabeceraSize, DOS_SEEK_SET);
  if (dos::fread(&CD_in1, 1, sizeof CD_in1, CD_in) < sizeof CD_in1) {
    farfree(Fondo);
    restorecrtmode();
    dos::printf("NO SE PUDO LEER EN EL FICHERO: DATOS");
    dos::exit(1);
  }
  Termina_Campos(&CD_in1);
  if (Fondo) {
    putimage(200, 212, Fondo, COPY_PUT);
    farfree(Fondo);
  }
  return 1;
}

void GetLineCD_in() {
  int32_t n = static_cast<int32_t>(CurrTopLineCD_in) + CurrRowCD_in - 1;
  dos::fseek(CD_in, kCabeceraSize + static_cast<long>(n - 1) * kRecordSize, DOS_SEEK_SET);
  // A read past the end leaves CD_in1 as it was.
  CD_FILE leido;
  if (dos::fread(&leido, 1, sizeof leido, CD_in) == sizeof leido) {
    Termina_Campos(&leido);
    CD_in1 = leido;
  }
}

void BEEP() {
  sound(440);
  delay(50);
  nosound();
}

void textxy(int x, int y, const char* P_Texto) {
  setcolor(255);
  outtextxy(x + 3, y + 1, P_Texto);
  setcolor(240);
  outtextxy(x + 2, y, P_Texto);
}

void PrintWholeScreenCD_in() {
  const uint8_t Fila = CurrRowCD_in;
  char Bajo_Fila[sizeof CD_in1.Nombre] = "";  // the name on the current row, to be spoken
  Borra_Campo_Visual();
  setusercharsize(7, 6, 1, 1);
  for (CurrRowCD_in = 1; CurrRowCD_in <= 10; ++CurrRowCD_in) {
    int32_t n = static_cast<int32_t>(CurrTopLineCD_in) + CurrRowCD_in - 1;
    if (n <= Registros()) {
      GetLineCD_in();
      textxy(15, 238 + 23 * (CurrRowCD_in - 1), CD_in1.Nombre);
      if (CurrRowCD_in == Fila) std::strcpy(Bajo_Fila, CD_in1.Nombre);
    }
  }
  CurrRowCD_in = Fila;
  Habla(Bajo_Fila);
}

void Inicializa_Apertura() {
  CurrTopLineCD_in = 1;
  CurrRowCD_in = 1;
  if (Abre_Ficha_CD_in() == -1) {
    Muestra_Comentario(-1);
    return;
  }
  PrintWholeScreenCD_in();
  GetLineCD_in();
}

void Mueve_Abajo_CD_in() {
  if (CurrTopLineCD_in < Registros() - 8) {
    ++CurrTopLineCD_in;
    PrintWholeScreenCD_in();
  } else {
    BEEP();
  }
}

void Mueve_Arriba_CD_in() {
  if (CurrTopLineCD_in > 1) {
    --CurrTopLineCD_in;
    PrintWholeScreenCD_in();
  } else {
    BEEP();
  }
}

void Linea_Capacidad(char* buf) {
  const bool instalable = !CD_in2.Alt_Install.Usar_LHA;
  const bool ejecutable = CD_in2.Typo.Ejecutable;
  const bool dibujo = CD_in2.Typo.T_Dibujo;
  if (!instalable && !ejecutable && !dibujo) {
    std::strcpy(buf, "Archivo no accesible por ZUMBEL");
    return;
  }
  std::strcpy(buf, "  ");
  if (instalable) {
    std::strcat(buf, "Instalable");
    if (ejecutable || dibujo) std::strcat(buf, ", ");
  }
  if (ejecutable) {
    std::strcat(buf, "Ejecutable");
    if (dibujo) std::strcat(buf, ", ");
  }
  if (dibujo) std::strcat(buf, "Posee Dibujo");
}

void Linea_Camino(char* buf) {
  const size_t largo = std::strlen(CD_in2.Dir_P);
  std::strcpy(buf, CD_in2.Dir_P + (largo > 34 ? largo - 34 : 0));
}

namespace {

void Limpia_Panel() {
  setfillstyle(SOLID_FILL, 240);
  bar(396, 141, 624, 410);
}

void Tira(int r) { bar(396, 165 + 11 * r, 624, 176 + 11 * r); }

}  // namespace

void Muestra_Comentario(int Ini) {
  if (Ini == -1) {
    Limpia_Panel();
    return;
  }
  if (Ini == 1) {
    CurrRowCD_in2 = 0;
    NEW_PUSH = 1;
    Limpia_Panel();
    setfillstyle(INTERLEAVE_FILL, 242);
    bar(396, 141, 624, 161);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(3, 2, 8, 5);
    const int desplaza = (228 - textwidth(CD_in2.Nombre)) / 2;
    setcolor(250);
    outtextxy(398 + desplaza, 142, CD_in2.Nombre);
    setcolor(255);
    outtextxy(397 + desplaza, 141, CD_in2.Nombre);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    for (int r = 0; r < 22; ++r) outtextxy(397, 165 + 11 * r, CD_in2.Comentario[r]);
    Frase f;
    Frase_Nueva(&f);
    Frase_Anade(&f, CD_in2.Nombre);
    for (int r = 0; r < 22; ++r) Frase_Anade(&f, CD_in2.Comentario[r]);
    Habla(&f);
    return;
  }
  if (Ini != 2) return;
  setfillstyle(SOLID_FILL, 240);
  setcolor(255);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  const int desde = CurrRowCD_in2;
  if (desde <= 10) {
    for (int r = 0; r < 22; ++r) {
      Tira(r);
      outtextxy(397, 165 + 11 * r, CD_in2.Comentario[desde + r]);
    }
    return;
  }
  int r = 0;
  for (; r <= 31 - desde; ++r) {
    Tira(r);
    outtextxy(397, 165 + 11 * r, CD_in2.Comentario[desde + r]);
  }
  for (; r <= 21; ++r) Tira(r);
  // The report: document lines 33 ("Informe:"), 35 and 36 on the rows they reach.
  setcolor(242);
  char linea[80];
  if (desde >= 12) outtextxy(397, 165 + 11 * (33 - desde), "Informe:");
  if (desde >= 14) {
    Linea_Capacidad(linea);
    outtextxy(397, 165 + 11 * (35 - desde), linea);
  }
  if (desde >= 15) {
    Linea_Camino(linea);
    outtextxy(397, 165 + 11 * (36 - desde), linea);
  }
}

int Comprueba_Impresora() {
  REGS r{};
  r.h.ah = 0x02;
  r.x.dx = 0;
  int86(0x17, &r, &r);
  return r.h.ah != 0 ? 1 : 0;
}

void Imprime_Lista(char Como) {
  (void)Como;  // 0, names only: the one layout there is
  const int tmpRow = CurrRowCD_in;
  const int tmpTop = CurrTopLineCD_in;
  if (!Comprueba_Impresora()) {
    Muestra_Mensaje(kMsgImpresora, const_cast<char*>("ZUMBEL.IMG"));
    return;
  }
  void* Imagen = farmalloc(QX_imagesize(200, 212, 440, 267));
  const char Memoria = Imagen ? 1 : 0;
  if (Memoria) {
    getimage(200, 212, 440, 267, Imagen);
    Fichero_cd_img(kMsgImprimiendo);
  }
  dos::fprintf(dos::stdprn, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF\n\r");
  dos::fprintf(dos::stdprn, "\xB3 QX & ZUMBEL \xB3\n\r");
  dos::fprintf(dos::stdprn, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\n\r");
  dos::fprintf(dos::stdprn, "\n\r");
  if (Fichero_Abierto) {
    CurrRowCD_in = 1;
    // The records the header counts as far as the file holds them and the list's 16-bit line
    // reaches: the count of a broken file must not print for ever.
    const int64_t en_fichero = (filelength(dos::fileno(CD_in)) - kCabeceraSize) / kRecordSize;
    const int64_t ultimo = std::min({Registros(), en_fichero, int64_t{0xFFFF}});
    for (int64_t linea = 1; linea <= ultimo; linea += 2) {
      CurrTopLineCD_in = static_cast<uint16_t>(linea);
      GetLineCD_in();
      dos::fprintf(dos::stdprn, "%-26s           \xB3 ", CD_in1.Nombre);
      if (linea + 1 <= ultimo) {
        CurrTopLineCD_in = static_cast<uint16_t>(linea + 1);
        GetLineCD_in();
        dos::fprintf(dos::stdprn, "%-26s\n\r", CD_in1.Nombre);
      }
    }
  }
  dos::fputc(0x0C, dos::stdprn);
  CurrRowCD_in = static_cast<uint8_t>(tmpRow);
  CurrTopLineCD_in = static_cast<uint16_t>(tmpTop);
  if (Memoria) {
    putimage(200, 212, Imagen, COPY_PUT);
    farfree(Imagen);
  }
}

namespace {

void Cierra_Si_Abierto() { Cierra_Ficha_CD_in(); }

// Home: nine back (not ten), or the first page.
void Pagina_Arriba() {
  if (!Fichero_Abierto) return;
  Sonido(3);
  if (CurrTopLineCD_in >= 10) {
    CurrTopLineCD_in = static_cast<uint16_t>(CurrTopLineCD_in - 9);
  } else {
    CurrTopLineCD_in = 1;
    CurrRowCD_in = 1;
  }
  PrintWholeScreenCD_in();
  GetLineCD_in();
}

// End: eleven on (not ten), held to the last record.
void Pagina_Abajo() {
  if (!Fichero_Abierto) return;
  Sonido(3);
  CurrTopLineCD_in = static_cast<uint16_t>(CurrTopLineCD_in + 11);
  if (static_cast<int32_t>(CurrTopLineCD_in) + CurrRowCD_in - 1 > CD_cabecera.Records) {
    CurrTopLineCD_in = static_cast<uint16_t>(CD_cabecera.Records);
    CurrRowCD_in = 1;
  }
  if (CurrTopLineCD_in == 0) CurrTopLineCD_in = 1;
  PrintWholeScreenCD_in();
  GetLineCD_in();
}

void Descarta_Teclas() {
  while (kbhit()) getch();
}

// Speaks line n of the panel's document, the one a scroll brought into view.
void Habla_Linea_Panel(int n) {
  char linea[80] = "";
  if (n < 32)
    std::strcpy(linea, CD_in2.Comentario[n]);
  else if (n == 33)
    std::strcpy(linea, "Informe:");
  else if (n == 35)
    Linea_Capacidad(linea);
  else if (n == 36)
    Linea_Camino(linea);
  Habla(linea);
}

}  // namespace

void Menu_de_Edicion() {
  int ok = 0;
  int Curr_Item = 1;
  char Buffer[80];
  Imprime_Bordes(1, 1, 251);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  Inicializa_Apertura();
  while (ok == 0) {
    const int resultado = Comprueba_Secuencia(1);
    const bool elegido = NEW_PUSH == 1;
    switch (resultado) {
      case -2:
        getch();
        Sonido(2);
        break;
      case -1: {
        const int codigo = getch();  // the second code the sequence put back
        if (codigo == 0x47) Pagina_Arriba();
        if (codigo == 0x4F) Pagina_Abajo();
        break;
      }
      case 0: Sonido(1); break;
      case 1:
        Sonido(4);
        Imprime_Bordes(1, 2, -1);
        Items_for = 1;
        Imprime_Bordes(1, 1, 251);
        Cierra_Si_Abierto();
        Inicializa_Apertura();
        break;
      case 2:
        Sonido(5);
        Imprime_Bordes(1, 1, -1);
        Items_for = 2;
        Imprime_Bordes(1, 2, 251);
        Cierra_Si_Abierto();
        Inicializa_Apertura();
        break;
      case 3:
        Sonido(6);
        if (Curr_Item == 16) {
          if (_XMS == 1 && file_exists(const_cast<char*>("zumbel.cr1"))) {
            SONIDO = 1;
            Carga_PCX(const_cast<char*>("zumbel.cr1"));
            SONIDO = 0;
          }
          Descarta_Teclas();
        } else {
          Item_select = static_cast<unsigned char>(Curr_Item);
          Cierra_Si_Abierto();
          Inicializa_Apertura();
        }
        break;
      case 4:
        Sonido(3);
        Curr_Item = Curr_Item == 1 ? 16 : Curr_Item - 1;
        Coloca_Iconos(Curr_Item);
        break;
      case 5:
        Sonido(3);
        Curr_Item = Curr_Item == 16 ? 1 : Curr_Item + 1;
        Coloca_Iconos(Curr_Item);
        break;
      case 6:
      case 7:
      case 8:
      case 9:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15: {
        const int k = resultado - 5;
        if (!Fichero_Abierto || static_cast<int32_t>(CurrTopLineCD_in) + k - 1 > Registros()) break;
        Sonido(3);
        CurrRowCD_in = static_cast<uint8_t>(k);
        GetLineCD_in();
        std::memcpy(&CD_in2, &CD_in1, sizeof CD_in2);
        Muestra_Comentario(1);
        break;
      }
      case 16:
        if (!elegido || CD_in2.Alt_Install.Usar_LHA) break;
        Sonido(7);
        DeInitSB();
        Init_Install(Curr_Item);
        break;
      case 17:
        if (CFG == 0) break;
        Sonido(8);
        Init_CFG();
        NEW_PUSH = 0;
        break;
      case 18:
        if (!Fichero_Abierto || !elegido || !CD_in2.Typo.Ejecutable) break;
        Sonido(9);
        DeInitSB();
        Init_EXE(Curr_Item);
        break;
      case 19: ok = 1; break;
      case 20:
        if (!Fichero_Abierto) break;
        Sonido(3);
        Mueve_Arriba_CD_in();
        break;
      case 21:
        if (!Fichero_Abierto) break;
        Sonido(3);
        Mueve_Abajo_CD_in();
        break;
      case 22:
        if (!elegido || CurrRowCD_in2 == 0) break;
        Sonido(3);
        --CurrRowCD_in2;
        Muestra_Comentario(2);
        Habla_Linea_Panel(CurrRowCD_in2);
        break;
      case 23:
        if (!elegido || CurrRowCD_in2 >= 15) break;
        Sonido(3);
        ++CurrRowCD_in2;
        Muestra_Comentario(2);
        Habla_Linea_Panel(CurrRowCD_in2 + 21);
        break;
      case 24:
        if (!elegido || !Fichero_Abierto || !CD_in2.Typo.T_Dibujo || _XMS != 1) break;
        Sonido(10);
        std::snprintf(Buffer, sizeof Buffer, "imagenes\\%s.pcx", CD_in2.N_Img);
        if (file_exists(Buffer)) Carga_PCX(Buffer);
        break;
      default: break;
    }
  }
  Cierra_Si_Abierto();
}
