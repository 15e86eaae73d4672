// Starting host programs: the printer's command and the children the program runs. Arguments
// are handed over as separate strings; no shell ever reads them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pc {

// A command line split at blanks and tabs (no quoting: a shell is never involved).
std::vector<std::string> host_words(const std::string& cmd);

// The executable a command name stands for: itself when it holds a '/', else the first
// executable file of that name on the host's PATH. "" when there is none.
std::string host_find_program(const std::string& name);

struct HostChild {
  std::string file;               // the executable (a path, see host_find_program)
  std::vector<std::string> argv;  // argv[0] first
  std::string cwd;                // "" : ours
  std::vector<std::string> env;   // NAME=value, the whole environment
  int stdin_fd = -1;              // -1: /dev/null
  int stdout_fd = 1;
  int stderr_fd = 2;
};

// Starts the child in its own process group (a Ctrl-C at the terminal is ours; we decide
// what the child gets). Its pid, or -1 with *err the errno of the fork, chdir or exec that
// failed; a failed exec is reported here, not as an exit status.
pid_t host_start(const HostChild& child, int* err);

// Our own environment as NAME=value strings.
std::vector<std::string> host_environment();

}  // namespace pc
