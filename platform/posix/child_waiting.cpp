// Whether a child waits for its terminal, read from /proc: each process's state and the system
// call it sleeps in, and the file a read of it reads.
#include "platform/posix/child_waiting.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pc {
namespace {

std::string slurp(const std::string& path) {
  std::string s;
  if (FILE* f = std::fopen(path.c_str(), "re")) {
    char buf[512];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    s.assign(buf, n);
    std::fclose(f);
  }
  return s;
}

bool input_call(long nr) {
  switch (nr) {
    case SYS_read:
    case SYS_readv:
    case SYS_pselect6:
    case SYS_ppoll:
    case SYS_epoll_pwait:
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
#endif
      return true;
    default: return false;
  }
}

bool child_call(long nr) { return nr == SYS_wait4 || nr == SYS_waitid; }

}  // namespace

bool child_waits_for_input(pid_t session, const std::string& terminal) {
  DIR* d = ::opendir("/proc");
  if (!d) return false;
  bool reader = false, others_wait = true;
  while (dirent* e = ::readdir(d)) {
    if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
    const std::string dir = std::string("/proc/") + e->d_name;
    const std::string stat = slurp(dir + "/stat");
    // pid (comm) state ppid pgrp session ...: the fields after the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0, pgrp = 0, sid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d %d", &state, &ppid, &pgrp, &sid) != 4 ||
        sid != session)
      continue;
    if (state == 'Z' || state == 'X') continue;  // ended: waits for nothing
    if (state != 'S') {
      others_wait = false;
      break;
    }
    const std::string call = slurp(dir + "/syscall");
    char* end = nullptr;
    const long nr = std::strtol(call.c_str(), &end, 10);
    if (end == call.c_str()) {  // "running", or not to be looked at
      others_wait = false;
      break;
    }
    if (input_call(nr)) {
      // A read counts when it is of the terminal (a read of a pipe waits on another process);
      // a poll's descriptors cannot be looked at, and count.
      long fd = -1;
      if (nr == SYS_read || nr == SYS_readv) fd = std::strtol(end, nullptr, 16);
      char link[256];
      const ssize_t n =
          fd < 0 ? -1
                 : ::readlink((dir + "/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
      if (fd < 0 || (n > 0 && std::string(link, static_cast<size_t>(n)) == terminal)) reader = true;
    } else if (!child_call(nr)) {
      others_wait = false;
      break;
    }
  }
  ::closedir(d);
  return reader && others_wait;
}

}  // namespace pc
