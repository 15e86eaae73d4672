// The options file and its dialog: Abre_Ficha_CD_CFG reads or writes C:\Zumbel.CFG, its header
// filled by Poner_a_cero_estructura_actual_C, and Init_CFG runs the dialog's check boxes.
#include "app/CD_CFG.h"

#include <cstdio>
#include <cstring>

#include "LIBS/MAKE_BOT/MAKE_BOT.h"
#include "app/CD_EDIT.h"
#include "app/CD_IMG.h"
#include "platform/bgi/graphics.h"
#include "platform/dos/conio.h"
#include "platform/dos/cp850.h"
#include "sound/VOCPLAY.h"

Cd_CFG CD_CFG1;
CFG_str CD_cabecera1;
dos::FILE* CD_CFG = nullptr;
int CFG = 0;
char Sonido_Anulado = 0;

static const char* const kFicheroCFG = "C:\\Zumbel.CFG";

void CD_CFG_init() {
  CD_CFG1 = Cd_CFG{};
  std::memset(&CD_cabecera1, 0, sizeof CD_cabecera1);
  CD_CFG = nullptr;
  CFG = 0;
  Sonido_Anulado = 0;
}

uint16_t Cd_CFG_word(const Cd_CFG& c) {
  uint16_t w;
  std::memcpy(&w, &c, sizeof w);
  return w;
}

Cd_CFG Cd_CFG_from_word(uint16_t w) {
  Cd_CFG c;
  std::memcpy(&c, &w, sizeof c);
  return c;
}

void Poner_a_cero_estructura_actual_C() {
  std::memset(CD_cabecera1.Nombre_del_Programa, 0, sizeof CD_cabecera1.Nombre_del_Programa);
  std::memset(CD_cabecera1.Comentario_Inicial, 0, sizeof CD_cabecera1.Comentario_Inicial);
  // Typed on DOS the file shows its two header lines, rings, and stops at the SUB.
  std::snprintf(CD_cabecera1.Nombre_del_Programa, sizeof CD_cabecera1.Nombre_del_Programa,
                "%c %c %c - ZUMBEL - %c %c Fichero de Configuración %c %c"_cp, 13, 10, 7, 13, 10,
                13, 10);
  std::snprintf(CD_cabecera1.Comentario_Inicial, sizeof CD_cabecera1.Comentario_Inicial,
                "QX & ZUMBEL %c %c %c %c", 13, 10, 7, 26);
  CD_cabecera1.VerHi = 1;
  CD_cabecera1.VerLow = 0;
  CD_cabecera1.Reservado = 1;
  CD_CFG1.Exit_after_EXE = 1;
  CD_CFG1.With_Out_Sound = 0;
  CD_CFG1.Auto_Install = 1;
  CD_CFG1.Check_Free_Size = 1;
  CD_CFG1.Format_Always = 0;
  CD_CFG1.Without_Backgr = 0;
  CD_CFG1.Futura_Ampliac = 0;
}

void Abre_Ficha_CD_CFG(int R_W) {
  CFG = 1;
  CD_CFG = dos::fopen(kFicheroCFG, "r+b");
  if (!CD_CFG) {
    CD_CFG = dos::fopen(kFicheroCFG, "wb");
    if (CD_CFG) {
      Poner_a_cero_estructura_actual_C();
      CD_cabecera1.Records = 0;
      dos::fseek(CD_CFG, 0, DOS_SEEK_SET);
      dos::fwrite(&CD_cabecera1, sizeof CD_cabecera1, 1, CD_CFG);
      dos::fseek(CD_CFG, kCabeceraSize, DOS_SEEK_SET);
      dos::fwrite(&CD_CFG1, sizeof CD_CFG1, 1, CD_CFG);
      if (dos::fclose(CD_CFG) != 0) CFG = 0;
    }
    CD_CFG = dos::fopen(kFicheroCFG, "r+b");
    if (!CD_CFG) CFG = 0;
  }
  if (CFG == 1) {
    dos::rewind(CD_CFG);
    if (dos::fread(&CD_cabecera1, 1, sizeof CD_cabecera1, CD_CFG) < sizeof CD_cabecera1) CFG = 0;
  }
  if (CFG == 1) {
    dos::fseek(CD_CFG, kCabeceraSize, DOS_SEEK_SET);
    if (R_W == 0) {
      Cd_CFG leido;
      if (dos::fread(&leido, 1, sizeof leido, CD_CFG) < sizeof leido)
        CFG = 0;
      else
        CD_CFG1 = leido;
    } else if (filelength(dos::fileno(CD_CFG)) < kCfgFileSize) {
      // A short file is left as it is: writing would make a header-only file look repaired.
      CFG = 0;
    } else if (dos::fwrite(&CD_CFG1, 1, sizeof CD_CFG1, CD_CFG) < sizeof CD_CFG1) {
      CFG = 0;
    }
  }
  if (CD_CFG && dos::fclose(CD_CFG) != 0) CFG = 0;
  CD_CFG = nullptr;
}

// The check box of option bit b is button b + 4 of sequence 2.
static void Marca_Opciones() {
  const uint16_t w = Cd_CFG_word(CD_CFG1);
  for (int b = 0; b < 6; ++b)
    if (w & (1u << b)) Imprime_Bordes(2, b + 4, 248);
}

static void Borra_Panel() {
  setfillstyle(SOLID_FILL, 240);
  bar(395, 140, 625, 410);
}

void Init_CFG() {
  int Salvar = 0;
  int ok = 0;
  Abre_Ficha_CD_CFG(0);
  Borra_Panel();
  Fichero_cd_img(kOpcionesTextos);
  Imprime_Secuencia(2);
  Fichero_cd_img(kOpcionesBotones);
  Marca_Opciones();
  while (ok == 0) {
    const int resultado = Comprueba_Secuencia(2);
    switch (resultado) {
      case -2:
      case -1:
        getch();  // the key, or the second code of an extended one
        Sonido(1);
        break;
      case 0: Sonido(1); break;
      case 1:
        Sonido(15);
        Salvar = 0;
        ok = 1;
        break;
      case 2:
        Sonido(16);
        Salvar = 1;
        break;
      case 3:
        Sonido(14);
        ok = 1;
        break;
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 9: {
        // In memory at once: the effect after a sound toggle already follows the new setting.
        const uint16_t bit = static_cast<uint16_t>(1u << (resultado - 4));
        const uint16_t w = Cd_CFG_word(CD_CFG1);
        if (w & bit) {
          Imprime_Bordes(2, resultado, -1);
          CD_CFG1 = Cd_CFG_from_word(static_cast<uint16_t>(w & ~bit));
          Sonido(12);
        } else {
          CD_CFG1 = Cd_CFG_from_word(static_cast<uint16_t>(w | bit));
          Imprime_Bordes(2, resultado, 248);
          Sonido(11);
        }
        break;
      }
      case 10:
        Sonido(13);
        Imprime_Lista(0);
        break;
      default: break;
    }
  }
  Borra_Panel();
  if (Salvar == 1 && CFG == 1)
    Abre_Ficha_CD_CFG(1);
  else
    Abre_Ficha_CD_CFG(0);
}
