// Runs a host program as zumbel runs a DOS child: argv[0] as given, the DOS arguments as separate
// words, standard input /dev/null, in a chosen directory, with zumbel's drive variables in the
// environment instead of ours. Standard output and error are collected; a child that outlives
// its time is killed.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/posix/process.h"

namespace cdtest {

struct DosRun {
  int status = -1;  // exit status, or -1 when killed by a signal or not started
  std::string out, err;
};

struct DosChild {
  std::string file;                         // the executable
  std::string arg0 = "VOID";                // what zumbel passes as argv[0]
  std::vector<std::string> args;            // argv[1...]
  std::string cwd;                          // "" : ours
  std::map<std::string, std::string> vars;  // ZUMBEL_DRIVE_<L>, ZUMBEL_CWD, and any others
  int timeout_s = 60;
};

inline DosRun dos_run(const DosChild& c) {
  std::vector<std::string> env;
  for (const std::string& s : pc::host_environment()) {
    std::string name = s.substr(0, s.find('='));
    if (name.rfind("ZUMBEL_DRIVE_", 0) == 0 || name == "ZUMBEL_CWD" || c.vars.count(name)) continue;
    env.push_back(s);
  }
  for (const auto& [name, value] : c.vars) env.push_back(name + "=" + value);

  pc::HostChild child;
  child.file = c.file;
  child.argv.push_back(c.arg0);
  child.argv.insert(child.argv.end(), c.args.begin(), c.args.end());
  child.cwd = c.cwd;
  child.env = env;
  // The house's one starter (platform/posix/process.h): its own group, so that a timeout ends
  // its children too.
  DosRun r;
  bool killed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.timeout_s);
  pc::HostWatch watch;
  watch.separate_err = true;
  watch.output = [&](int stream, const char* bytes, size_t n) {
    (stream == 1 ? r.out : r.err).append(bytes, n);
  };
  watch.look = [&] {
    killed = std::chrono::steady_clock::now() >= deadline;
    return killed ? SIGKILL : 0;
  };
  int err = 0;
  const int st = pc::host_run(child, watch, &err);
  r.status = st >= 0 && !killed && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace cdtest
