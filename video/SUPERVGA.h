// Graphics start-up in 640 x 480 x 256 through the SuperVGA BGI driver, the frame buffer's
// 64 KB banks, and the palette fades.
#pragma once

// The palette the interface is shown with (entries 0-239 from the background picture, 240-255
// from the icon file), and the background picture's own entries 240-255 (bytes 720-767).
// Three bytes per entry, red, green, blue, 0-63 each.
extern char dac[768];
extern char newdac[768];

// Enters the 640 x 480 x 256 mode with the graphics kernel and the small font; ends the program
// with a message when it cannot.
void InicializaSVGA();
// The driver's detection routine: always its mode 2, 640 x 480 x 256.
int DetectVGA256();
// Makes the window at A000h show frame-buffer bank n (0-4).
void CHANGE_BANK(int n);
// Fades the screen from the palette to (nearly) black, one step per retrace.
void APAGA_PANTALLA(char* paleta);
// Fades the screen from black to exactly the palette, one step per retrace.
void ENCIENDE_PANTALLA(char* paleta);

// Globals back to their values at load.
void SUPERVGA_init();
