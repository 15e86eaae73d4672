#include "app/CD_EDIT.h"

#include <cstdio>
#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_IMG.h"
#include "platform/bgi/graphics.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/rtl.h"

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

void Menu_de_Edicion() {
  int ok = 0;
  while (ok == 0) {
    int resultado = Comprueba_Secuencia(1);
    switch (resultado) {
      case -2:
      case -1:
        getch();  // the key the sequence left for us
        break;
      case 19:  // "    Salir"
        ok = 1;
        break;
      default: break;
    }
  }
}
