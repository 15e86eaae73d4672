// The dialog utilities the run and install dialogs, the main menu and printing share: the
// one-line input field, the message box, the directory maker and the existence test.
#pragma once

// The input field in graphics mode, over the text style the caller set. s is edited in place
// from its end and holds at most lmax characters; numalp not 0 takes digits only. The box
// (X0, Y0)-(X1, Y1) is filled with cf, the text drawn in cc at the row RoW (12 pixels each).
// Esc, Enter or an extended key end it; the number of characters typed, before trailing blanks
// are dropped.
int InputCadenaG_T4(char* s, int numalp, int lmax, int cc, int cf, int X0, int Y0, int X1, int Y1,
                    int RoW);

// Message layout Mensaje over (200, 212)-(440, 267) until a key or click; the screen under it
// is put back and a key that closed it stays waiting. 1, or -1 without memory for the screen
// piece (no box then, the same wait). file is not used.
int Muestra_Mensaje(int Mensaje, char* file);

// Makes every missing directory of Target ("C:\JUEGOS\NUEVO", either case): 1 when all exist,
// 0 on failure. The current drive stays; the target drive's directory is its root after
// success, where the walk stopped after a failure.
int make_dir(char* Target);

// 1 when a file or directory of that name exists (relative to the current directory), else 0.
int file_exists(char* filename);

// Installs the selected program CD_in2 and comes back with the main screen rebuilt, its icon
// Curr_Item drawn.
void Init_Install(int Curr_Item);

void CD_INST_init();
