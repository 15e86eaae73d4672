// Child programs, as the DOS run-time library starts them (the names of its process.h).
//
// The program is looked for as written, then with ".COM" and ".EXE" when its name has no
// extension, relative to the DOS current directory and without regard to case. What it is
// decides how it runs: a host executable (exec bit, ELF or "#!") directly; a DOS one (MZ, or a
// .COM file) through the DOS runner; a Windows one (NE or PE behind the MZ stub) through the
// Windows runner. Every child starts in the host directory of the DOS current directory, with
// ZUMBEL_DRIVE_<letter> (the host directory of each mapped drive) and ZUMBEL_CWD (the DOS
// current directory) in its environment; its arguments are the command tail's words, never
// read by a shell.
#pragma once

#include <string>

enum { P_WAIT = 0 };

// Runs path with the arguments arg0, arg1, ... (a null pointer ends them; arg0 is the name the
// child is given, the rest make its command tail joined by blanks) and waits for it. The
// child's exit status, or -1 when it cannot be started: not found, not a program, no runner
// for its kind, a tail longer than DOS's 126 characters, a mode other than P_WAIT.
int spawnl(int mode, const char* path, const char* arg0, ...);

namespace pc {

// The runners of DOS and Windows children (part of machine/machine.h's MachineConfig, handed
// over at power-on): commands (words split at blanks, no shell); empty: none.
struct ChildRunners {
  std::string dos_runner;
  std::string win_runner;
  bool dos_runner_given = false;  // else the defaults are picked from what is installed
  bool win_runner_given = false;
  // Picks the runners not given (machine/host_defaults.h), run at the first child that needs a
  // runner: a run that starts none looks nothing up on the PATH. Null: nothing to pick.
  void (*pick_defaults)(ChildRunners& runners) = nullptr;
  std::string runner_dir;  // where the shipped DOS runner lies, for pick_defaults
};
void process_setup(const ChildRunners& runners);

// How a found file runs (for tests and the runners).
enum class ProgramKind { NotProgram, Host, Dos, Windows };
ProgramKind program_kind(const char* host_path, bool com_name);

}  // namespace pc
