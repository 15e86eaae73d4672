// fuzz_program's runs: the whole program, headless, in this process, on a copy of the demo CD
// with a C: of its own, one run per input from the same state (README.md says why in-process).
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/program_input.h"

namespace fuzz {

struct ProgramRun {
  int status = -1;
  uint64_t end_us = 0;  // the machine's time when the program ended
  // The machine's time while no sound played, and the playbacks.
  uint64_t silent_us = 0;
  int playbacks = 0;
  uint64_t console = 0;  // FNV-1a of the console's output (UTF-8, as standard output has it)
  // A host program ran (a program of the CD, a tool of Z:): what it printed is its own, and
  // the demo CD's games throw dice (/dev/urandom) and show the date.
  bool child_ran = false;
  // With fingerprints asked: the screen at the end, and C:'s files (names and bytes).
  uint64_t screen = 0, c_files = 0;
};

// The workspace, made once per process: /dev/shm/zumbel-fuzz-program-PID-XXXXXX holding cd/
// (the demo CD, copied), tools/drive-z/ (drive Z:'s install tools, copied), c/ (C:), tmp/
// (TMPDIR for everything the run starts) and the script; removed when the process ends
// through exit().
void program_setup();
const std::string& program_root();

// One run. Aborts, so that libFuzzer keeps the input, when the run passes its budget of the
// machine's time (program_run.cpp), when anything outside C: changed, or when C:\ZUMBEL.CFG is
// left at a size other than 149 bytes. C: is emptied afterwards.
ProgramRun run_program(const ProgramInput& in, bool fingerprints);

}  // namespace fuzz
