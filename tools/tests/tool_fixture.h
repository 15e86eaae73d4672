// Helpers for the tools' tests: a scratch directory, and running zumbel-cd itself.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace cdtest {

// Gives a test its own directory under /tmp, removed when the Scratch object goes out of scope,
// and runs shell commands whose output is captured in files there and read back as strings.
inline std::filesystem::path scratch_dir() {
  // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
  char tmpl[] = "/tmp/zumbel-cd-test-XXXXXX";
  char* dir = mkdtemp(tmpl);
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

struct Scratch {
  std::filesystem::path dir = scratch_dir();
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

inline void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Run {
  int status = -1;
  std::string out, err;
};

// Runs a shell command line, capturing standard output and standard error.
inline Run run(const std::string& cmd, const Scratch& tmp) {
  Run r;
  std::string out = tmp / "stdout.txt", err = tmp / "stderr.txt";
  // The parentheses make the redirections cover the whole command line, even several commands.
  int st = std::system(("( " + cmd + " ) >" + out + " 2>" + err).c_str());
  // A command ended by a signal has no exit status and gives -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

inline bool have_program(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace cdtest
