// Breaks the seam: the window library's header in a module.
#include <SDL.h>

int Prueba_Ventana() { return SDL_Init(0); }
