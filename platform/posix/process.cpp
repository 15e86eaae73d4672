// How a host program is started: its words found on PATH, its environment, its standard streams
// wired or watched, fork and exec with no shell, and its status waited for.
#include "platform/posix/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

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

}  // namespace

int host_run(HostChild child, const HostWatch& watch, int* err) {
  *err = 0;
  int out[2], errs[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0) {
    *err = errno;
    return -1;
  }
  if (watch.separate_err && ::pipe2(errs, O_CLOEXEC) != 0) {
    *err = errno;
    ::close(out[0]);
    ::close(out[1]);
    return -1;
  }
  child.stdout_fd = out[1];
  child.stderr_fd = watch.separate_err ? errs[1] : out[1];
  const pid_t pid = host_start(child, err);
  ::close(out[1]);
  if (errs[1] >= 0) ::close(errs[1]);
  int fds[2] = {out[0], errs[0]};
  if (pid < 0) {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
    return -1;
  }
  for (int fd : fds)
    if (fd >= 0) ::fcntl(fd, F_SETFL, O_NONBLOCK);

  bool signalled = false;
  int status = 0;
  for (;;) {
    pollfd p[2];
    nfds_t n = 0;
    for (int fd : fds)
      if (fd >= 0) p[n++] = pollfd{fd, POLLIN, 0};
    ::poll(p, n, watch.poll_ms);
    for (int i = 0; i < 2; ++i) take_output(fds[i], i + 1, watch);
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) break;
    // The look goes on after the signal: it may be what paces the loop (a window's time).
    const int sig = watch.look ? watch.look() : 0;
    if (sig && !signalled) {
      ::kill(-pid, sig);
      ::kill(pid, sig);
      signalled = true;
    }
  }
  // A child that left a grandchild holding the pipes is not waited for beyond its own end.
  for (int i = 0; i < 2; ++i) {
    take_output(fds[i], i + 1, watch);
    if (fds[i] >= 0) ::close(fds[i]);
  }
  return status;
}

int host_exit_status(int st) {
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return 0;
}

}  // namespace pc
