// Runs a host program as zumbel runs a DOS child: argv[0] as given, the DOS arguments as separate
// words, standard input /dev/null, in a chosen directory, with zumbel's drive variables in the
// environment instead of ours. Standard output and error are collected; a child that outlives
// its time is killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace cdtest {

struct DosRun {
  int status = -1;  // exit status, or -1 when killed by a signal or not started
  std::string out, err;
};

struct DosChild {
  std::string file;                         // the executable
  std::string arg0 = "VOID";                // what zumbel passes as argv[0]
  std::vector<std::string> args;            // argv[1...]
  std::string cwd;                          // "" : ours
  std::map<std::string, std::string> vars;  // ZUMBEL_DRIVE_<L>, ZUMBEL_CWD, and any others
  int timeout_s = 60;
};

inline DosRun dos_run(const DosChild& c) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    std::string name = s.substr(0, s.find('='));
    if (name.rfind("ZUMBEL_DRIVE_", 0) == 0 || name == "ZUMBEL_CWD" || c.vars.count(name)) continue;
    env.push_back(s);
  }
  for (const auto& [name, value] : c.vars) env.push_back(name + "=" + value);

  int out_pipe[2], err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // its own group, so that a timeout ends its children too
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    if (!c.cwd.empty() && ::chdir(c.cwd.c_str()) != 0) ::_exit(126);
    std::vector<std::string> words{c.arg0};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv, envp;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    ::execve(c.file.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  DosRun r;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  char buf[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.timeout_s);
  bool killed = false;
  while (open_fds > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    int ready = left > 0 ? ::poll(fds, 2, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ::kill(-pid, SIGKILL);
      killed = true;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = !killed && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace cdtest
