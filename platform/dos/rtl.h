// The rest of the DOS run-time library the system uses: process end with its exit list, the
// random generator, case-blind comparison. Names that clash with the host's live in dos::.
#pragma once

namespace dos {

// Runs the exit list (last registered first), closes the machine and ends the process; with an
// exit hook set (pc::rtl_set_exit_hook), runs the list, closes the files and calls the hook.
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

// For harnesses and tests that call a module's code in a process that must go on after the
// program ends: once set, dos::exit runs the exit list, closes the files and calls the hook
// instead of shutting the machine down and ending the process. The machine stays up; the hook
// must leave by throwing (a hook that returns ends the process as before). nullptr removes it;
// a boot removes it too, so it is set after pc::machine_boot.
using ExitHook = void (*)(int status);
void rtl_set_exit_hook(ExitHook hook);
// Ends the process without the exit list, as a headless run whose script is used up ends; with
// an exit hook set, the files are closed and the hook takes the status instead, so that a
// harness running the whole program goes on.
[[noreturn]] void rtl_end_without_list(int status);
// What closes the machine when the program ends through dos::exit (the machine's power-on sets
// its shutdown; the machine is above the run-time library).
void rtl_set_shutdown(void (*shutdown)());
}  // namespace pc
