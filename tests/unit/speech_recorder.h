// A speech command for tests: it writes each text it is given to a log, as "PID said TEXT"
// once it has it, and "PID cut TEXT" when SIGTERM ends it, then speaks for a while (sleeps).
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_machine.h"

namespace testing_support {

// Writes the recorder into dir; the command to give is "RECORDER LOG SECONDS [deaf]" (deaf:
// it ignores SIGTERM, so only SIGKILL ends it).
inline std::string write_speech_recorder(const std::string& dir) {
  std::string path = dir + "/speech-recorder";
  write_file(path,
             "#!/bin/sh\n"
             "exec 2>/dev/null\n"  // the shell's notes on its jobs are no text spoken
             "log=$1\n"
             "text=\n"
             "if [ \"$3\" = deaf ]; then trap '' TERM; else\n"
             "  trap 'printf \"%s cut %s\\n\" $$ \"$text\" >> \"$log\"; exit 0' TERM; fi\n"
             "IFS= read -r text\n"
             "printf '%s said %s\\n' $$ \"$text\" >> \"$log\"\n"
             "sleep \"$2\" </dev/null >/dev/null 2>&1 & wait $!\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

struct Spoken {
  int pid;
  std::string what;  // "said" or "cut"
  std::string text;
  bool operator==(const Spoken&) const = default;
};

inline std::vector<Spoken> read_spoken(const std::string& log) {
  std::vector<Spoken> out;
  std::istringstream in(read_file(log));
  std::string line;
  while (std::getline(in, line)) {
    Spoken s{};
    std::istringstream words(line);
    words >> s.pid >> s.what;
    std::getline(words >> std::ws, s.text);
    out.push_back(s);
  }
  return out;
}

// The log without the pids: what was said and cut, in order.
inline std::vector<std::string> spoken_texts(const std::string& log) {
  std::vector<std::string> out;
  for (const Spoken& s : read_spoken(log)) out.push_back(s.what + " " + s.text);
  return out;
}

// Polls until the log holds at least n lines, for up to 10 s.
inline std::vector<Spoken> wait_spoken(const std::string& log, size_t n) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<Spoken> s = read_spoken(log);
  while (s.size() < n && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s = read_spoken(log);
  }
  return s;
}

// True once no process of that pid is left (ended and reaped), waiting up to 10 s for it.
inline bool process_gone(int pid) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (::kill(pid, 0) == 0 || errno != ESRCH) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace testing_support
