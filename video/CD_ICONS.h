// The icon sheet ZUMBEL2.IMG: the 18 category and catalog icons, the four frames of the
// animated pointer, the artwork of the arrow buttons and the interface colours 240-255.
#pragma once

#include <cstdint>

constexpr int kIconos = 18;
constexpr int kLadoIcono = 47;
constexpr int kBytesIcono = kLadoIcono * kLadoIcono;  // 2209

// 18 icons of 47 x 47, row after row. Whoever frees it (farfree, before the next
// Inicializa_Iconos and at shutdown) sets it back to nullptr.
extern uint8_t* Icono;
extern char Icon_inx[16];  // the icon shown for each value 1..16 of the category selector

// Reads the sheet; ends the program when it cannot.
void Inicializa_Iconos();
// The fixed DOS and Windows icons on their buttons.
void Coloca_Iconos_Dos_Windows();
// The icon of category selector value Start_Icon (1..16).
void Coloca_Iconos(int Start_Icon);

// Frees the icon buffer if one is held.
void CD_ICONS_init();
