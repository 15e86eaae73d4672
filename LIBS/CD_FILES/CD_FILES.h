// The records of the files on the CD, as the system reads and writes them byte for byte: the
// catalog header and program record (the header's layout is also the options file's and the sound
// bank's), and the sound bank's directory entry. Here on their own so that the catalog, the sound
// modules and the CD tools share them without including one another.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "file records are little-endian");

#pragma pack(push, 1)

// The program flags of a record (field Typo), bit 0 first.
struct byte {
  unsigned char T_Dibujo : 1;  // has a picture (N_Img) that can be viewed
  unsigned char DOS_WINDOWS : 1;
  unsigned char Install : 1;
  unsigned char Ejecutable : 1;  // can be run from the CD
  unsigned char Tipo_de_Programa : 4;
};

// The installation method of a record (field Alt_Install), bit 0 first.
struct Install {
  unsigned char Usar_VGA_COPY : 1;
  unsigned char Usar_ARJ : 1;
  unsigned char Usar_ZIP : 1;
  unsigned char Usar_LHA : 1;  // set: the program cannot be installed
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
  int32_t Records;  // number of records minus one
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

// The sound bank: the header, then one directory entry for each of the effects.
#pragma pack(push, 1)
// One entry of the sound bank's directory.
struct CD_SND {
  char Wave_Name[13];
  char ID_code;
  uint32_t Pos;  // offset of the clip in the bank file
  uint32_t Len;  // length of the clip, its 32-byte header included
};

// The option word of the options file C:\Zumbel.CFG, bit 0 first.
struct Cd_CFG {
  uint16_t Exit_after_EXE : 1;
  uint16_t With_Out_Sound : 1;
  uint16_t Auto_Install : 1;
  uint16_t Check_Free_Size : 1;
  uint16_t Format_Always : 1;
  uint16_t Without_Backgr : 1;
  uint16_t Futura_Ampliac : 4;
  uint16_t No_Usado : 6;
};

#pragma pack(pop)
static_assert(sizeof(CD_SND) == 22);

constexpr int kEfectos = 19;
static_assert(sizeof(Cd_CFG) == 2);

// The options in memory, which every module consults directly; owned by app/CD_CFG (defined,
// read from the file and reset there).
extern Cd_CFG CD_CFG1;
// Set by "-NO_SND": no sound for the whole run, whatever the options say. The options
// themselves (shown and saved by the dialog) stay the user's.
extern char Sonido_Anulado;
