// The catalog browser: the catalog files and their records, the program list, the detail
// panel, the main menu loop and printing.
#pragma once

#include <cstdint>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/dosio.h"

// Catalog state.
extern dos::FILE* CD_in;
extern char Fichero_Abierto;
extern Cabecera CD_cabecera;
extern CD_FILE CD_in1;
extern CD_FILE CD_in2;
extern unsigned char Items_for;    // 1 DOS list, 2 Windows list
extern unsigned char Item_select;  // category 1..15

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
