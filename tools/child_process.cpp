// A helper run through the house's starter: looked for on PATH, given no standard input, its
// output gathered, and ended when it runs too long, writes too much or its watch says so.
#include "tools/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/posix/process.h"
#include "tools/interrupt.h"

namespace cdtools {

std::string find_on_path(const std::string& name) {
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  return pc::host_find_program(name);
}

// Over the house's one starter (platform/posix/process.h): the helper's own group, its output
// on two pipes, killed with its group when it goes too far.
ChildResult run_child(const std::vector<std::string>& argv, const ChildLimits& limits) {
  ChildResult r;
  pc::HostChild child;
  child.file = argv.empty() ? "" : find_on_path(argv[0]);
  if (child.file.empty()) {
    r.why = (argv.empty() ? std::string("nothing") : argv[0]) + " is not installed";
    return r;
  }
  child.argv = argv;
  for (std::string& e : pc::host_environment())
    if (e.compare(0, 3, "LC_") != 0 && e.compare(0, 5, "LANG=") != 0) child.env.push_back(e);
  child.env.emplace_back("LC_ALL=C");
  child.file_size_limit = limits.file_size;

  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::seconds(limits.seconds);
  auto next_watch = clock::now();
  auto stop = [&](const std::string& why) {
    if (r.why.empty()) r.why = why;
  };
  pc::HostWatch watch;
  watch.separate_err = true;
  watch.poll_ms = 50;
  watch.output = [&](int stream, const char* bytes, size_t n) {
    std::string& dst = stream == 1 ? r.out : r.err;
    if (dst.size() < limits.max_output)
      dst.append(bytes, n);
    else if (stream == 1)
      stop("too much output");
  };
  watch.look = [&] {
    if (clock::now() > deadline) stop("took longer than " + std::to_string(limits.seconds) + " s");
    if (interrupted()) stop("interrupted");
    if (limits.watch && r.why.empty() && clock::now() >= next_watch) {
      next_watch = clock::now() + std::chrono::milliseconds(50);
      std::string why = limits.watch();
      if (!why.empty()) stop(why);
    }
    return r.why.empty() ? 0 : SIGKILL;
  };
  int err = 0;
  const int st = pc::host_run(child, watch, &err);
  if (st < 0) {
    r.why = "cannot start " + argv[0];
    return r;
  }
  stop_if_interrupted();  // the child was ended for it: the run stops here
  if (WIFEXITED(st)) {
    r.status = WEXITSTATUS(st);
    if (r.status == 127 && r.why.empty() && r.out.empty()) r.why = "cannot start " + argv[0];
  } else if (r.why.empty()) {
    r.why = WTERMSIG(st) == SIGXFSZ ? "a file went over the size limit"
                                    : std::string("ended by signal ") + strsignal(WTERMSIG(st));
  }
  return r;
}

}  // namespace cdtools
