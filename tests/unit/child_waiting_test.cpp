// Whether a child waits for its terminal: a child of its own session on a terminal of its own,
// asleep in each kind of wait, on the terminal or on something else (a window's program polls its
// display's socket and must not count as waiting to be typed to).
#include "platform/posix/child_waiting.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

enum class Wait { Read, Poll, Select, Epoll };

// Starts a child leading a session on a new terminal, asleep in `how` on the terminal or on a
// pipe; true when child_waits_for_input says it waits. Null when the host gives no terminal.
std::optional<bool> waits(Wait how, bool on_terminal) {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return std::nullopt;
  const std::string terminal = ::ptsname(master);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int fd = on_terminal ? slave : pipe_fds[0];
    char c;
    if (how == Wait::Read) {
      (void)!::read(fd, &c, 1);
    } else if (how == Wait::Poll) {
      pollfd p[2] = {{pipe_fds[1], 0, 0}, {fd, POLLIN, 0}};  // another descriptor before it
      ::poll(p, 2, -1);
    } else if (how == Wait::Select) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      ::select(fd + 1, &set, nullptr, nullptr, nullptr);
    } else {
      const int ep = ::epoll_create1(0);
      epoll_event e{};
      e.events = EPOLLIN;
      ::epoll_ctl(ep, EPOLL_CTL_ADD, fd, &e);
      ::epoll_wait(ep, &e, 1, -1);
    }
    ::_exit(0);
  }
  ::close(slave);
  bool said = false;
  // Asleep in its call within a moment; asked until then.
  for (int i = 0; i < 100 && !said; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    said = pc::child_waits_for_input(pid, terminal);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  return said;
}

TEST(ChildWaiting, OnlyAWaitOnTheTerminalCounts) {
  struct Case {
    Wait how;
    const char* name;
  } cases[] = {
      {Wait::Read, "read"}, {Wait::Poll, "poll"}, {Wait::Select, "select"}, {Wait::Epoll, "epoll"}};
  for (const Case& k : cases) {
    const std::optional<bool> on = waits(k.how, true);
    if (!on) GTEST_SKIP() << "no terminal on this host";
    EXPECT_TRUE(*on) << k.name << " on the terminal";
    EXPECT_FALSE(*waits(k.how, false)) << k.name << " on a pipe";
  }
}

}  // namespace
