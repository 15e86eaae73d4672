#include "app/CD_EXE.h"

// The run dialog and the child program come with the next piece of work; until then choosing
// "  Ejecutar" plays its effect and changes nothing.
void Init_EXE(int) {}

void CD_EXE_init() {}
