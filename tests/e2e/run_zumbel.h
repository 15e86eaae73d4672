// Runs the real program headless and collects what a user would see.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/posix/process.h"

namespace e2e {

struct Run {
  std::string out, err;
  int status = -1;  // exit code, or -1 when killed by a signal
};

// The program at bin with argv after its name, started by the house's one starter
// (platform/posix/process.h): in its own process group, standard input /dev/null, in cwd (empty:
// ours), with our environment.
inline pc::HostChild program(const std::string& bin, const std::vector<std::string>& args,
                             const std::string& cwd = "") {
  pc::HostChild child;
  child.file = bin;
  child.argv.push_back(bin);
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  child.cwd = cwd;
  child.env = pc::host_environment();
  return child;
}

// Starts it with its standard output on stdout_fd: its pid, or -1 when it could not start.
inline pid_t start_program(const std::string& bin, const std::vector<std::string>& args,
                           const std::string& cwd, int stdout_fd) {
  pc::HostChild child = program(bin, args, cwd);
  child.stdout_fd = stdout_fd;
  int err = 0;
  return pc::host_start(child, &err);
}

// Runs a child (or the program at bin) to its end and collects its output. A run silent for
// idle_ms is killed (a guard against a hang).
inline Run run_child(const pc::HostChild& child, int idle_ms = 60000) {
  Run r;
  using clock = std::chrono::steady_clock;
  auto heard = clock::now();
  pc::HostWatch watch;
  watch.separate_err = true;
  watch.output = [&](int stream, const char* bytes, size_t n) {
    (stream == 1 ? r.out : r.err).append(bytes, n);
    heard = clock::now();
  };
  watch.look = [&] {
    return clock::now() - heard > std::chrono::milliseconds(idle_ms) ? SIGKILL : 0;
  };
  int err = 0;
  const int st = pc::host_run(child, watch, &err);
  r.status = st >= 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}
inline Run run_program(const std::string& bin, const std::vector<std::string>& args,
                       const std::string& cwd = "", int idle_ms = 60000) {
  return run_child(program(bin, args, cwd), idle_ms);
}

// The program as built.
inline Run run_zumbel(const std::vector<std::string>& args, const std::string& cwd = "") {
  return run_program(ZUMBEL_BINARY, args, cwd);
}

// The start of an xvfb-run command line, with the virtual screen's size. Each test process starts
// its search for a free display number at its own place: tests run side by side, and two that
// search from the same number can both pick it, one then running without a server. The server
// never resets: by default it does when its last client leaves, and a program that opens the
// display, closes it and opens it again (SDL probing it, DOSBox) can meet it resetting.
inline std::string xvfb_run(const std::string& screen = "1280x1024x24") {
  return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 5000) + " -s '-screen 0 " + screen +
         " -noreset' ";
}

}  // namespace e2e
