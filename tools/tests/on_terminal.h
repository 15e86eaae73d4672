// A program run on a pseudo-terminal of its own, as a user at a keyboard would run it: keys
// typed reach its standard input through the terminal (echo and line editing included), what
// it writes is collected, and whether it still runs can be asked at any moment. Many can run
// side by side; one left running is killed when its Terminal goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cdtest {

class Terminal {
 public:
  // Starts file in cwd with the variables added to our environment (an empty value removes one).
  Terminal(const std::string& file, const std::string& cwd,
           const std::map<std::string, std::string>& vars = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string s = *e;
      if (!vars.count(s.substr(0, s.find('=')))) env.push_back(s);
    }
    for (const auto& [name, value] : vars)
      if (!value.empty()) env.push_back(name + "=" + value);
    winsize size{25, 80, 0, 0};
    pid_ = ::forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      std::vector<char*> envp;
      for (auto& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::string arg0 = file.substr(file.rfind('/') + 1);
      char* argv[] = {arg0.data(), nullptr};
      ::execve(file.c_str(), argv, envp.data());
      ::_exit(127);
    }
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() {
    if (running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }

  bool started() const { return pid_ > 0 && fd_ >= 0; }

  // Keys as typed: a line is its text and "\n" (the terminal makes Enter of it).
  void type(const std::string& keys) {
    take();
    if (fd_ >= 0 && ::write(fd_, keys.data(), keys.size()) < 0) return;
  }

  // Whether it still runs, after what it wrote until now has been taken.
  bool running() {
    take();
    if (status_ != kRunning || pid_ <= 0) return false;
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    take();
    return false;
  }

  // Waits up to ms for it to end; its exit status, or kRunning when it still runs.
  int wait_end(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return running() ? kRunning : status_;
  }

  const std::string& output() {
    take();
    return out_;
  }

  static constexpr int kRunning = -2;

 private:
  void take() {
    char buf[4096];
    for (;;) {
      ssize_t n = fd_ >= 0 ? ::read(fd_, buf, sizeof buf) : -1;
      if (n <= 0) return;
      out_.append(buf, static_cast<size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = kRunning;
  std::string out_;
};

}  // namespace cdtest
