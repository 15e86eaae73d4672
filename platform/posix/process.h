// Starting host programs, the one starter of the house: the printer's command, the speech
// synthesiser, the children the program runs, the CD tools' helpers and the tests' runs of
// zumbel. Arguments are handed over as separate strings; no shell ever reads them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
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
  uint64_t file_size_limit = 0;  // the largest file it may write (RLIMIT_FSIZE); 0: no limit
  // stdin_fd is a terminal's slave: the child leads a session of its own with it as its
  // controlling terminal (what a terminal's programs expect: stty, job control, a hang-up).
  bool own_terminal = false;
};

// Starts the child in its own process group (session, with own_terminal) (a Ctrl-C at the
// terminal is ours; we decide what the child gets). Its pid, or -1 with *err the errno of the
// fork, chdir or exec that failed; a failed exec is reported here, not as an exit status.
pid_t host_start(const HostChild& child, int* err);

// Whether this host starts programs at all: a browser's page does not (the web build).
bool host_can_start_programs();

// Waits for the child's end (through EINTR): its wait status.
int host_wait(pid_t pid);

// What a look at a child on a terminal of its own is told, and what it sends the terminal.
struct HostLook {
  pid_t child = 0;  // the child, the leader of its session
  // Every process of the child's session asleep, one of them reading the terminal, and the
  // terminal quiet (nothing written either way) for settle_ms: the child waits for its input.
  bool waits = false;
  std::string send;  // bytes typed on the terminal after the look
};

// A child run to its end with its output on pipes, or on a pseudo-terminal, watched as it runs.
struct HostWatch {
  // What it writes, as it comes: stream 1 its standard output, 2 its error (one pipe, handed
  // over as 1, unless separate_err).
  std::function<void(int stream, const char* bytes, size_t n)> output;
  bool separate_err = false;
  int poll_ms = 50;  // how long a look waits for output
  // After every look for output while the child runs (also after a signal was sent): 0 lets it
  // go on; a signal's number is sent to its process group (and to it), the first time only.
  std::function<int()> look;
  // A terminal of its own (rows and cols not 0): the child's standard streams and controlling
  // terminal, in a session it leads; all it writes comes as stream 1, and look_terminal takes
  // the place of look.
  int rows = 0, cols = 0;
  int settle_ms = 20;  // the key reaches the reader through the kernel's queue a moment later
  std::function<int(HostLook&)> look_terminal;
};

// Runs the child (its standard streams replaced by the pipes, or by the terminal) until it ends,
// then takes what is left: a grandchild that holds them is not waited for. Its wait status, or -1
// when it could not be started (*err its errno). A run left from inside a look (an exception)
// kills the child's process group (its session, on a terminal), reaps it and closes what it had
// open.
int host_run(HostChild child, const HostWatch& watch, int* err);

// The exit status a wait status stands for: the child's own, or 128 + the signal that ended it.
int host_exit_status(int wait_status);

// Our own environment as NAME=value strings.
std::vector<std::string> host_environment();

}  // namespace pc
