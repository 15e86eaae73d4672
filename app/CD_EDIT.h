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

// The list of program names, ten rows from CurrTopLineCD_in, and the catalog's first page.
void Inicializa_Apertura();
void PrintWholeScreenCD_in();
void Mueve_Abajo_CD_in();
void Mueve_Arriba_CD_in();
// The speaker's short beep: 440 Hz for 50 ms.
void BEEP();
// Black text with a white shadow one pixel right and below.
void textxy(int x, int y, const char* P_Texto);

// The detail panel of the selected program CD_in2: -1 clears it, 1 shows a new selection from
// the top, 2 redraws the comment scrolled to CurrRowCD_in2.
void Muestra_Comentario(int Ini);
// The panel's report lines for CD_in2 (capability and the path's tail); buf holds 80.
void Linea_Capacidad(char* buf);
void Linea_Camino(char* buf);

// Printing: 1 when the printer answers; the open catalog's names, two a line.
int Comprueba_Impresora();
void Imprime_Lista(char Como);

// The main menu: takes the user's choices on the main screen until "    Salir".
void Menu_de_Edicion();

void CD_EDIT_init();
