// The rest of the DOS run-time library the system uses: process end with its exit list, the
// random generator, case-blind comparison. Names that clash with the host's live in dos::.
#pragma once

namespace dos {

// Runs the exit list (last registered first), closes the machine and ends the process.
[[noreturn]] void exit(int status);
int atexit(void (*fn)());

}  // namespace dos

void randomize();     // seeds the generator from the clock
int random(int num);  // 0 .. num - 1
void srand_dos(unsigned seed);
int stricmp(const char* a, const char* b);  // folds case as DOS does for code page 850

namespace pc {
void rtl_reset();
// Tests fix the generator's seed so that a "random" background is known.
void rtl_fix_seed(bool fixed, unsigned seed);
}  // namespace pc
