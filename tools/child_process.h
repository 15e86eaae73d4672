// Running a helper program (giftopnm, bmptopnm) without a shell: an argument vector, no
// standard input, its output collected, and limits that end it when it goes too far. Started
// by the house's one starter of child processes (platform/posix/process.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cdtools {

struct ChildLimits {
  int seconds = 120;             // wall time before it is killed
  uint64_t file_size = 0;        // largest file it may write (RLIMIT_FSIZE); 0: no limit
  size_t max_output = 64 << 20;  // bytes of standard output kept; more kills it
  // Asked every 50 ms while it runs; an empty answer lets it go on, else the child is killed
  // and the answer becomes ChildResult::why.
  std::function<std::string()> watch;
};

struct ChildResult {
  int status = -1;  // exit code, or -1 when it did not end by itself
  std::string out, err;
  std::string why;  // set when it was killed or could not start
  bool ok() const { return status == 0 && why.empty(); }
};

// argv[0] is looked up on PATH. The child runs with LC_ALL=C so that listings read the same
// everywhere.
ChildResult run_child(const std::vector<std::string>& argv, const ChildLimits& limits = {});

// The program's full path on PATH, or empty.
std::string find_on_path(const std::string& name);

}  // namespace cdtools
