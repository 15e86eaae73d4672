// Running a program from the CD: the run dialog, the screen saved around it, the child program,
// and the leaving and rebuilding of the graphical state that installing shares.
#pragma once

// Runs the selected program CD_in2 and comes back with the main screen rebuilt, its icon
// Curr_Item drawn (or ends the process when the options ask for it).
void Init_EXE(int Curr_Item);

// "X:\" with the current drive's letter and that drive's current directory ("E:\CATALOGO");
// path holds 80. Returns path.
char* current_directory(char* path);

// The run dialog's rectangle (118,160)-(521,335) into C:\ZUMBEL.TMP and back from it (the file
// deleted). 0, or 1 on failure, which also sets Exit_after_EXE in memory.
char Salva_Pantalla_CFG();
char Restaura_Pantalla_CFG();
// The program ending while the run dialog is open (a window closed): its save file is removed.
void Borra_Pantalla_CFG();

// Leaves graphics for a child program: palette faded out, graphics closed, the button set, the
// animated pointer, the icon sheet and the open catalog released.
void Desmonta_Pantalla();
// The three banner lines of the console.
void Imprime_Banner();
// The main screen built on graphics, from the graphics mode to its fade-in, the one routine of
// start-up (Vuelta false) and of the way back from a child (Vuelta true), which differ in these:
// on the way back the palette fades out instead of being cleared, the background (L_Imagen,
// N_Imagen2, see Inicializa_Dibujo) is drawn whatever the options say, and a button set that
// does not load is shown in box 112 and a key or click awaited before the process ends (exit
// 112). With Chequea_Raton the process ends (exit 1) when the animated pointer does not load.
// Curr_Item is the icon drawn.
void Monta_Pantalla(bool Vuelta, int L_Imagen, const char* N_Imagen2, bool Chequea_Raton,
                    int Curr_Item);
// Back from a child: clears the console, says so, returns to the directory curdir and rebuilds
// the main screen as at start-up (Monta_Pantalla) with the icon Curr_Item, a picture at random,
// the list's border, its font and the catalog reopened. Ends the process (exit 112) when the
// button set does not load, and (exit 1) when Chequea_Raton and the animated pointer does not.
void Regresa_a_Zumbel(const char* curdir, int Curr_Item, bool Chequea_Raton);

void CD_EXE_init();
