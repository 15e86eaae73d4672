#include "video/PCX16C.h"

// The viewer comes with the next piece of work; until then "Ver Imagen" and the sixteenth
// icon play their effects and show nothing.
void Carga_PCX(char*) {}

void PCX16C_init() {}
