// Running a program from the CD: the run dialog, the screen saved around it, the child program.
#pragma once

// Runs the selected program CD_in2 and comes back with the main screen rebuilt, its icon
// Curr_Item drawn (or ends the process when the options ask for it).
void Init_EXE(int Curr_Item);

void CD_EXE_init();
