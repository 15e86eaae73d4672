// Configuration: the options file C:\Zumbel.CFG and the options dialog.
#pragma once

#include <cstdint>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/dosio.h"

#pragma pack(push, 1)
// The option word, bit 0 first.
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
static_assert(sizeof(Cd_CFG) == 2);

using CFG_str = Cabecera;

constexpr long kCfgFileSize = 149;

extern Cd_CFG CD_CFG1;
extern CFG_str CD_cabecera1;
extern dos::FILE* CD_CFG;
extern int CFG;
// Set by "-NO_SND": no sound for the whole run, whatever the options say. The options
// themselves (shown and saved by the dialog) stay the user's.
extern char Sonido_Anulado;

uint16_t Cd_CFG_word(const Cd_CFG& c);
Cd_CFG Cd_CFG_from_word(uint16_t w);

void Abre_Ficha_CD_CFG(int R_W);
void Poner_a_cero_estructura_actual_C();

// The options dialog over the detail panel: the six options as check boxes, " Cancelar",
// "  Salvar", " Anterior" and the print button. Returns when the user leaves it.
void Init_CFG();

void CD_CFG_init();
