// The background picture: a 640 x 480 x 256 PCX file decoded straight into the frame buffer,
// bank by bank, with its colours put into dac (0-239) and newdac (240-255).
#pragma once

#include "platform/dos/dosio.h"

// Width and height from the header, then the decoder's per-row and row counters.
extern int ancho;
extern int alto;
extern char bits_pixel;
// The write position in the video window.
extern unsigned char* dir_vga;

// Chooses the picture (L_Imagen -1: zumbel00.PCX to zumbel08.PCX at random; 0-9: that number;
// -2: the file N_Imagen2), checks it and decodes it. Ends the program with a message when the
// file is missing or is not a 640 x 480 x 256 PCX picture.
void Inicializa_Dibujo(int L_Imagen, const char* N_Imagen2);
// Decodes the pixel data and palette of a checked file into the screen and closes it.
void dibujo_640_x_480_256_c(dos::FILE* handle);

// Globals back to their values at load.
void CD_PCX_init();
