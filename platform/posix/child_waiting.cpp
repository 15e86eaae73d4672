// Whether a child waits for its terminal, read from /proc: each process's state and the system
// call it sleeps in, and the file a read of it reads.
#include "platform/posix/child_waiting.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

bool is_terminal(const std::string& dir, long fd, const std::string& terminal) {
  char link[256];
  const ssize_t n = ::readlink((dir + "/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
  return n > 0 && std::string(link, static_cast<size_t>(n)) == terminal;
}

// Bytes of the process's memory; false when they cannot be read (another user's process, or a
// kernel that refuses).
bool read_memory(const std::string& dir, unsigned long at, void* out, size_t n) {
  const int fd = ::open((dir + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
  ::close(fd);
  return got == static_cast<ssize_t>(n);
}

// Whether a call that waits on several descriptors waits on the terminal for input: read from
// the call's arguments (poll's array and select's set in the process's memory, epoll's set from
// its fdinfo). One that cannot be looked at counts, as the terminal may be among them.
bool waits_on_terminal(const std::string& dir, long nr, const unsigned long* arg,
                       const std::string& terminal) {
  constexpr size_t kMany = 4096;  // more descriptors than any child polls: not looked at
  bool poll_call = nr == SYS_ppoll;
  bool select_call = nr == SYS_pselect6;
  bool epoll_call = nr == SYS_epoll_pwait;
#ifdef SYS_poll
  poll_call = poll_call || nr == SYS_poll;
#endif
#ifdef SYS_select
  select_call = select_call || nr == SYS_select;
#endif
#ifdef SYS_epoll_wait
  epoll_call = epoll_call || nr == SYS_epoll_wait;
#endif
  if (poll_call) {
    if (arg[1] > kMany) return true;
    std::vector<pollfd> fds(arg[1]);
    if (!fds.empty() && !read_memory(dir, arg[0], fds.data(), fds.size() * sizeof(pollfd)))
      return true;
    for (const pollfd& p : fds)
      if ((p.events & POLLIN) && p.fd >= 0 && is_terminal(dir, p.fd, terminal)) return true;
    return false;
  }
  if (select_call) {
    if (arg[0] > kMany) return true;
    if (arg[1] == 0) return false;  // no descriptor read: a timer
    std::vector<unsigned char> set((arg[0] + 7) / 8);
    if (!set.empty() && !read_memory(dir, arg[1], set.data(), set.size())) return true;
    for (size_t fd = 0; fd < arg[0]; ++fd)
      if ((set[fd / 8] >> (fd % 8) & 1) && is_terminal(dir, static_cast<long>(fd), terminal))
        return true;
    return false;
  }
  if (epoll_call) {
    // Lines "tfd: N events: HEX data: ...", one per descriptor in the set.
    std::ifstream info(dir + "/fdinfo/" + std::to_string(arg[0]));
    if (!info) return true;
    std::string line;
    while (std::getline(info, line)) {
      long fd = -1;
      unsigned events = 0;
      if (std::sscanf(line.c_str(), "tfd: %ld events: %x", &fd, &events) == 2 &&
          (events & POLLIN) && is_terminal(dir, fd, terminal))
        return true;
    }
    return false;
  }
  return true;
}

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
      // A read counts when it is of the terminal (a read of a pipe waits on another process),
      // a poll, select or epoll when the terminal is among what it waits to read (a window's
      // program polls its display's socket).
      unsigned long arg[6] = {};
      std::istringstream rest(end);
      for (unsigned long& a : arg) rest >> std::hex >> a;
      if (nr == SYS_read || nr == SYS_readv) {
        if (is_terminal(dir, static_cast<long>(arg[0]), terminal)) reader = true;
      } else if (waits_on_terminal(dir, nr, arg, terminal)) {
        reader = true;
      }
    } else if (!child_call(nr)) {
      others_wait = false;
      break;
    }
  }
  ::closedir(d);
  return reader && others_wait;
}

}  // namespace pc
