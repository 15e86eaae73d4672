// Configuration: the options file C:\Zumbel.CFG and the options dialog.
#pragma once

#include <cstdint>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/dosio.h"

using CFG_str = Cabecera;

constexpr long kCfgFileSize = 149;

// CD_CFG1 and Sonido_Anulado are declared with the option word in LIBS/CD_FILES/CD_FILES.h,
// for the modules that consult them; they are this module's, defined and reset here.
extern CFG_str CD_cabecera1;
extern dos::FILE* CD_CFG;
extern int CFG;

uint16_t Cd_CFG_word(const Cd_CFG& c);
Cd_CFG Cd_CFG_from_word(uint16_t w);

void Abre_Ficha_CD_CFG(int R_W);
void Poner_a_cero_estructura_actual_C();

// The options dialog over the detail panel: the six options as check boxes, " Cancelar",
// "  Salvar", " Anterior" and the print button. Returns when the user leaves it.
void Init_CFG();

void CD_CFG_init();
