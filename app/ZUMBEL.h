// The application shell: start-up with its console progress lines, the command line, the order
// of initialisation, the hand-over to the main menu, and the shutdown.
#pragma once

extern char _XMS;        // 1 while extended memory is usable for the picture viewer
extern char _VerImagen;  // cleared by "-NO_XMS"

// The five banks' error check: prints every bank's text and clears _XMS when any has failed.
void Chequea_Bancos();

// Every module's globals back to their values at load (tests start from here).
void ZUMBEL_init();
// The same but for the extended-memory banks, which a process that allocates them once (the
// fuzz targets) keeps across runs.
void ZUMBEL_init_sin_bancos();
