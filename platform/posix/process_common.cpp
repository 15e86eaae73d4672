// What every build's starter of host programs shares: a command split into words, a program
// found on the PATH, our environment, a wait status read. The native starter is process.cpp,
// the web build's refusing one process_web.cpp.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/process.h"

extern char** environ;

namespace pc {

std::vector<std::string> host_words(const std::string& cmd) {
  std::vector<std::string> out;
  std::string w;
  for (char ch : cmd) {
    if (ch == ' ' || ch == '\t') {
      if (!w.empty()) out.push_back(w);
      w.clear();
    } else {
      w += ch;
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

std::string host_find_program(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t b = 0;
  for (size_t i = 0; i <= dirs.size(); ++i) {
    if (i < dirs.size() && dirs[i] != ':') continue;
    std::string d = dirs.substr(b, i - b);
    b = i + 1;
    std::string p = (d.empty() ? "." : d) + "/" + name;
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0)
      return p;
  }
  return "";
}

std::vector<std::string> host_environment() {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) out.emplace_back(*e);
  return out;
}

int host_exit_status(int st) {
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return 0;
}

}  // namespace pc
