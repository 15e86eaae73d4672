// The program's entry. As with SDL's main, the platform owns the process entry point: it reads
// the host options, powers the emulated PC on, and then calls the program's main with the
// arguments the program is meant to see.
#pragma once

#define main dos_main
int dos_main(int argc, char* argv[]);
