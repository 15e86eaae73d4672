// The catalog browser: the catalog files and their records, the program list, the detail
// panel, the main menu loop and printing.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/dosio.h"

static_assert(std::endian::native == std::endian::little, "file records are little-endian");

#pragma pack(push, 1)

// The program flags of a record (field Typo), bit 0 first.
struct byte {
  unsigned char T_Dibujo : 1;          // has a picture (N_Img) that can be viewed
  unsigned char DOS_WINDOWS : 1;
  unsigned char Install : 1;
  unsigned char Ejecutable : 1;        // can be run from the CD
  unsigned char Tipo_de_Programa : 4;
};

// The installation method of a record (field Alt_Install), bit 0 first.
struct Install {
  unsigned char Usar_VGA_COPY : 1;
  unsigned char Usar_ARJ : 1;
  unsigned char Usar_ZIP : 1;
  unsigned char Usar_LHA : 1;          // set: the program cannot be installed
  unsigned char Usar_XCopy : 1;
  unsigned char Usar_Install_P : 1;
  unsigned char Manual_Automatico : 1;
  unsigned char Reservado : 1;
};

// The 147-byte header of catalog files (also of the options file and the sound bank).
struct Cabecera {
  char Nombre_del_Programa[70];
  char Comentario_Inicial[70];
  char VerHi;
  char VerLow;
  char Reservado;
  int32_t Records;                     // number of records minus one
};

// One program of the catalog, 1259 bytes.
struct CD_FILE {
  byte Typo;
  char Nombre[27];
  char Comentario[32][36];
  char N_Img[9];
  char Dir_P[51];
  Install Alt_Install;
  char N_Install[9];
  char N_Exe[9];
};

#pragma pack(pop)

static_assert(sizeof(byte) == 1 && sizeof(Install) == 1);
static_assert(sizeof(Cabecera) == 147);
static_assert(sizeof(CD_FILE) == 1259);
static_assert(offsetof(CD_FILE, Comentario) == 28 && offsetof(CD_FILE, N_Img) == 1180 &&
              offsetof(CD_FILE, Dir_P) == 1189 && offsetof(CD_FILE, Alt_Install) == 1240 &&
              offsetof(CD_FILE, N_Install) == 1241 && offsetof(CD_FILE, N_Exe) == 1250);
static_assert(offsetof(Cabecera, Records) == 143);

constexpr long kCabeceraSize = 147;
constexpr long kRecordSize = 1259;

// Catalog state.
extern dos::FILE* CD_in;
extern char Fichero_Abierto;
extern Cabecera CD_cabecera;
extern CD_FILE CD_in1;
extern CD_FILE CD_in2;
extern unsigned char Items_for;      // 1 DOS list, 2 Windows list
extern unsigned char Item_select;    // category 1..15

// List and panel state.
extern uint16_t CurrTopLineCD_in;
extern uint8_t CurrRowCD_in;
extern uint8_t CurrRowCD_in2;
extern char NEW_PUSH;

// The catalog file name for Items_for and Item_select ("DATOS\CD_D01.dat"); buf holds 20.
void Nombre_Ficha_CD_in(char* buf);
int Abre_Ficha_CD_in();
// Clears the ten list rows' text fields (solid, colour 253).
void Borra_Campo_Visual();
void GetLineCD_in();
// Closes the open catalog, if any.
void Cierra_Ficha_CD_in();
// Bounds every text field of a record read from a file to its size.
void Termina_Campos(CD_FILE* r);

// The main menu: takes the user's choices on the main screen until "    Salir".
void Menu_de_Edicion();

void CD_EDIT_init();
