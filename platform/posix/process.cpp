// How a host program is started: its standard streams wired or watched, fork and exec with no
// shell, and its status waited for (its words, PATH and environment: process_common.cpp).
#include "platform/posix/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "platform/posix/child_waiting.h"

extern char** environ;

namespace pc {

bool host_can_start_programs() { return true; }

// fork + execve; a pipe closed by a successful exec brings back the error of one that failed.
pid_t host_start(const HostChild& child, int* err) {
  *err = 0;
  std::vector<char*> argv, envp;
  std::vector<std::string> args = child.argv, env = child.env;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  int null_fd = -1;
  if (child.stdin_fd < 0) {
    null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_fd < 0) {
      *err = errno;
      return -1;
    }
  }
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    *err = errno;
    if (null_fd >= 0) ::close(null_fd);
    return -1;
  }
  const int in = child.stdin_fd >= 0 ? child.stdin_fd : null_fd;
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (child.own_terminal)
      ::setsid();
    else
      ::setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &dfl, nullptr);
    // The three standard streams, through descriptors above the report pipe, so that one
    // source cannot be overwritten by the move of another.
    int fds[3] = {in, child.stdout_fd, child.stderr_fd};
    int high[3];
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) {
      high[i] = ::fcntl(fds[i], F_DUPFD_CLOEXEC, report[1] + 1);
      ok = high[i] >= 0;
    }
    for (int i = 0; i < 3 && ok; ++i) ok = ::dup2(high[i], i) == i;
    if (ok && child.own_terminal) ok = ::ioctl(0, TIOCSCTTY, 0) == 0;
    if (ok && !child.cwd.empty()) ok = ::chdir(child.cwd.c_str()) == 0;
    if (ok && child.file_size_limit) {
      const rlimit rl{static_cast<rlim_t>(child.file_size_limit),
                      static_cast<rlim_t>(child.file_size_limit)};
      ok = ::setrlimit(RLIMIT_FSIZE, &rl) == 0;
    }
    if (ok) {
      if (report[1] > 3) ::close_range(3, static_cast<unsigned>(report[1]) - 1, 0);
      ::close_range(static_cast<unsigned>(report[1]) + 1, ~0u, 0);
      ::execve(child.file.c_str(), argv.data(), envp.data());
    }
    int e = errno;
    ssize_t ignored = ::write(report[1], &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  int fork_errno = errno;
  ::close(report[1]);
  if (null_fd >= 0) ::close(null_fd);
  if (pid < 0) {
    ::close(report[0]);
    *err = fork_errno;
    return -1;
  }
  int e = 0;
  ssize_t r;
  do r = ::read(report[0], &e, sizeof e);
  while (r < 0 && errno == EINTR);
  ::close(report[0]);
  if (r == static_cast<ssize_t>(sizeof e)) {
    host_wait(pid);
    *err = e;
    return -1;
  }
  return pid;
}

int host_wait(pid_t pid) {
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  return st;
}

namespace {

// Hands over what a pipe holds, without waiting; closes it (fd -1) at its end.
void take_output(int& fd, int stream, const HostWatch& watch) {
  char buf[65536];
  while (fd >= 0) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      if (watch.output) watch.output(stream, buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    ::close(fd);
    fd = -1;
  }
}

// What a run holds while the child runs: a run left from inside a look (an exception) kills
// the child's group, reaps it and closes its pipes or terminal.
struct Running {
  int fds[2] = {-1, -1};  // what the child writes: its output and error, or the terminal
  int slave = -1;         // ours holds the terminal's slave, so that its output is read to the end
  pid_t pid = -1;
  bool reaped = false;
  Running() = default;
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  ~Running() {
    if (pid > 0 && !reaped) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      host_wait(pid);
    }
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
    if (slave >= 0) ::close(slave);
  }
};

// A pseudo-terminal of rows x cols: its master (non-blocking) and slave, the slave's path.
bool open_terminal(int rows, int cols, Running* run, std::string* path) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return false;
  run->fds[0] = master;
  const char* name =
      ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
  if (!name) return false;
  *path = name;
  run->slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (run->slave < 0) return false;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(run->slave, TIOCSWINSZ, &ws);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  return true;
}

// Hands over what a terminal's master holds, without waiting; true when there was something.
// (Its reads fail with EIO once no one holds the slave; ours does while the child runs.)
bool take_terminal(int fd, const HostWatch& watch) {
  char buf[4096];
  bool any = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      if (watch.output) watch.output(1, buf, static_cast<size_t>(n));
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return any;
  }
}

void send_terminal(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    at += static_cast<size_t>(w);
  }
}

int run_on_terminal(HostChild child, const HostWatch& watch, int* err) {
  using Clock = std::chrono::steady_clock;
  Running run;
  std::string terminal;
  if (!open_terminal(watch.rows, watch.cols, &run, &terminal)) {
    *err = errno;
    return -1;
  }
  const int master = run.fds[0];
  child.stdin_fd = child.stdout_fd = child.stderr_fd = run.slave;
  child.own_terminal = true;
  run.pid = host_start(child, err);
  if (run.pid < 0) return -1;
  const pid_t pid = run.pid;

  bool signalled = false, waits = false;
  auto active = Clock::now();
  const auto settle = std::chrono::milliseconds(watch.settle_ms);
  int status = 0;
  for (;;) {
    // While the child waits, a millisecond at a time: the caller's time must not run ahead of
    // a child's own timeout.
    pollfd p{master, POLLIN, 0};
    ::poll(&p, 1, waits ? std::min(watch.poll_ms, 1) : watch.poll_ms);
    if (take_terminal(master, watch)) active = Clock::now(), waits = false;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) {
      run.reaped = true;
      break;
    }
    if (!waits && Clock::now() - active >= settle) waits = child_waits_for_input(pid, terminal);
    HostLook look;
    look.child = pid;
    look.waits = waits;
    const int sig = watch.look_terminal ? watch.look_terminal(look) : 0;
    if (sig && !signalled) {
      ::kill(-pid, sig);
      signalled = true;
    }
    if (!look.send.empty()) {
      send_terminal(master, look.send);
      active = Clock::now(), waits = false;
    }
  }
  // A grandchild that keeps the terminal is not waited for beyond the child's own end.
  take_terminal(master, watch);
  return status;
}

}  // namespace

int host_run(HostChild child, const HostWatch& watch, int* err) {
  *err = 0;
  if (watch.rows > 0 && watch.cols > 0) return run_on_terminal(std::move(child), watch, err);
  Running run;
  int out[2], errs[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0) {
    *err = errno;
    return -1;
  }
  run.fds[0] = out[0];
  if (watch.separate_err && ::pipe2(errs, O_CLOEXEC) != 0) {
    *err = errno;
    ::close(out[1]);
    return -1;
  }
  run.fds[1] = errs[0];
  child.stdout_fd = out[1];
  child.stderr_fd = watch.separate_err ? errs[1] : out[1];
  run.pid = host_start(child, err);
  ::close(out[1]);
  if (errs[1] >= 0) ::close(errs[1]);
  if (run.pid < 0) return -1;
  const pid_t pid = run.pid;
  int* fds = run.fds;
  for (int i = 0; i < 2; ++i)
    if (fds[i] >= 0) ::fcntl(fds[i], F_SETFL, O_NONBLOCK);

  bool signalled = false;
  int status = 0;
  for (;;) {
    pollfd p[2];
    nfds_t n = 0;
    for (int i = 0; i < 2; ++i)
      if (fds[i] >= 0) p[n++] = pollfd{fds[i], POLLIN, 0};
    ::poll(p, n, watch.poll_ms);
    for (int i = 0; i < 2; ++i) take_output(fds[i], i + 1, watch);
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) {
      run.reaped = true;
      break;
    }
    // The look goes on after the signal: it may be what paces the loop (a window's time).
    const int sig = watch.look ? watch.look() : 0;
    if (sig && !signalled) {
      // To the child itself only when its group is not formed yet: both would reach a shell
      // twice, its trap then running twice.
      if (::kill(-pid, sig) != 0) ::kill(pid, sig);
      signalled = true;
    }
  }
  // A child that left a grandchild holding the pipes is not waited for beyond its own end.
  for (int i = 0; i < 2; ++i) take_output(fds[i], i + 1, watch);
  return status;
}

}  // namespace pc
