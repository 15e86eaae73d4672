// The planar transfer of a 16-colour picture to the mode 12h screen, 480 rows.
#pragma once

// buffer: the rows one after another, each the four planes' 80 bytes, plane 0 first.
void VUELCA_PANTALLA_B(const void* buffer);

// The transfer both sizes share: rows of 320 bytes to A000h, plane by plane under the
// sequencer's map mask.
void Vuelca_Planos(const void* buffer, int filas);
