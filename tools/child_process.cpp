#include "tools/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;
#include "tools/interrupt.h"

namespace cdtools {

std::string find_on_path(const std::string& name) {
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t colon = p.find(':', start);
    std::string dir =
        p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty()) {
      std::string full = dir + "/" + name;
      if (::access(full.c_str(), X_OK) == 0 && !std::filesystem::is_directory(full)) return full;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

ChildResult run_child(const std::vector<std::string>& argv, const ChildLimits& limits) {
  ChildResult r;
  std::string prog = argv.empty() ? "" : find_on_path(argv[0]);
  if (prog.empty()) {
    r.why = (argv.empty() ? std::string("nothing") : argv[0]) + " is not installed";
    return r;
  }
  // Everything the child needs is made before fork: after it only async-signal-safe calls.
  std::vector<std::string> env_store;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG=", 5) != 0)
      env_store.emplace_back(*e);
  env_store.emplace_back("LC_ALL=C");
  std::vector<char*> envp;
  for (auto& s : env_store) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  av.push_back(nullptr);

  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    r.why = "cannot make a pipe";
    return r;
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    r.why = "cannot make a pipe";
    return r;
  }
  int devnull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  pid_t pid = ::fork();
  if (pid < 0) {
    r.why = "cannot start " + argv[0];
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], devnull}) ::close(fd);
    return r;
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    if (devnull >= 0) ::dup2(devnull, 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    if (limits.file_size) {
      rlimit rl{static_cast<rlim_t>(limits.file_size), static_cast<rlim_t>(limits.file_size)};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    ::execve(prog.c_str(), av.data(), envp.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (devnull >= 0) ::close(devnull);

  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::seconds(limits.seconds);
  auto kill_child = [&](const std::string& why) {
    if (r.why.empty()) r.why = why;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  };
  auto next_watch = clock::now();
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  char buf[65536];
  while (open_fds > 0) {
    int n = ::poll(fds, 2, 50);
    if (n < 0 && errno != EINTR) break;
    for (int i = 0; i < 2 && n > 0; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
        continue;
      }
      std::string& dst = i == 0 ? r.out : r.err;
      if (dst.size() < limits.max_output)
        dst.append(buf, static_cast<size_t>(got));
      else if (i == 0)
        kill_child("too much output");
    }
    if (clock::now() > deadline)
      kill_child("took longer than " + std::to_string(limits.seconds) + " s");
    if (interrupted()) kill_child("interrupted");
    if (limits.watch && r.why.empty() && clock::now() >= next_watch) {
      next_watch = clock::now() + std::chrono::milliseconds(50);
      std::string why = limits.watch();
      if (!why.empty()) kill_child(why);
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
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
