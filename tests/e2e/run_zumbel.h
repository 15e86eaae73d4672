// Runs the real program headless and collects what a user would see.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace e2e {

struct Run {
  std::string out, err;
  int status = -1;  // exit code, or -1 when killed by a signal
};

// The program at bin, argv after its name; cwd: where to start it (empty: stay). Its output is
// read until it ends or has been silent for idle_ms.
inline Run run_program(const std::string& bin, const std::vector<std::string>& args,
                       const std::string& cwd = "", int idle_ms = 60000) {
  int out_pipe[2], err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    std::string name = bin;
    argv.push_back(name.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  Run r;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  char buf[4096];
  while (open_fds > 0) {
    if (::poll(fds, 2, idle_ms) <= 0) break;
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
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The program as built.
inline Run run_zumbel(const std::vector<std::string>& args, const std::string& cwd = "") {
  return run_program(ZUMBEL_BINARY, args, cwd);
}

// The start of an xvfb-run command line, with the virtual screen's size. Each test process starts
// its search for a free display number at its own place: tests run side by side, and two that
// search from the same number can both pick it, one then running without a server. The server
// never resets: by default it does when its last client leaves, and a program that opens the
// display, closes it and opens it again (SDL probing it, DOSBox) can meet it resetting.
inline std::string xvfb_run(const std::string& screen = "1280x1024x24") {
  return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 5000) + " -s '-screen 0 " + screen +
         " -noreset' ";
}

}  // namespace e2e
