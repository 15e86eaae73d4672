// The voice's own thread: texts queued and each spoken by one run of the speech command, its
// text on standard input; a cut drops the queue and ends the run speaking, ended runs reaped.
#include "platform/devices/synth/private/voice.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/posix/process.h"

namespace pc::voice {
namespace {

using namespace std::chrono_literals;

// A cut utterance gets SIGTERM, and SIGKILL when it has not ended after this.
constexpr auto kTermGrace = 300ms;
// How long a run is given to take its text before a cut may reach it.
constexpr auto kTakeLimit = 2s;
// A finished run is reaped at the latest this long after it ends.
constexpr auto kReapEvery = 50ms;
// The longest a lockstep call waits for the thread (an utterance queued behind one that is
// still speaking waits for it): a run never hangs on speech.
constexpr auto kLockstepLimit = 5s;

struct State {
  std::mutex m;
  std::condition_variable wake;  // to the thread: work, or stop
  std::condition_variable done;  // from the thread: a request carried out
  std::deque<std::string> waiting;
  bool cut_pending = false;
  bool stopping = false;
  unsigned long long asked = 0, carried_out = 0;  // requests, for lockstep
  std::vector<std::string> command;
  bool lockstep = false;
  bool failed = false;  // said once on standard error; nothing more is spoken
  pid_t running = -1;   // the thread's alone
  std::thread thread;
};

State g;

bool reaped(pid_t pid, bool block) {
  int st;
  for (;;) {
    pid_t r = ::waitpid(pid, &st, block ? 0 : WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno == EINTR) continue;
    return r < 0;  // not our child any more: nothing to wait for
  }
}

// SIGTERM to the run's process group (the command and whatever it started), SIGKILL when the
// command has not ended in time; then SIGKILL to what is left of the group, such as a child it
// started while it was ending.
void end_run(pid_t pid) {
  ::kill(-pid, SIGTERM);
  auto until = std::chrono::steady_clock::now() + kTermGrace;
  while (!reaped(pid, false)) {
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(-pid, SIGKILL);
      reaped(pid, true);
      break;
    }
    std::this_thread::sleep_for(2ms);
  }
  ::kill(-pid, SIGKILL);
}

bool has_ended(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid == pid;
}

// Until the run has read the whole text (or ended): a cut then always finds the text taken,
// so what was said is the same every time, however fast the program goes on.
void wait_taken(int fd, pid_t pid) {
  auto until = std::chrono::steady_clock::now() + kTakeLimit;
  for (;;) {
    int unread = 0;
    if (::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0 || has_ended(pid)) return;
    if (std::chrono::steady_clock::now() >= until) return;
    std::this_thread::sleep_for(1ms);
  }
}

void fail(const std::string& why) {
  g.failed = true;
  std::fprintf(stderr, "zumbel: speech command '%s': %s; nothing more is spoken\n",
               g.command.empty() ? "" : g.command[0].c_str(), why.c_str());
}

// The text goes on standard input, not as an argument: a text beginning with '-' is then
// never read as one of the command's options, and its length has no limit.
pid_t begin_run(const std::string& text) {
  HostChild child;
  child.file = host_find_program(g.command[0]);
  if (child.file.empty()) {
    fail("not found");
    return -1;
  }
  child.argv = g.command;
  child.env = host_environment();
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return -1;
  // Standard output is the program's console: the command's chatter must not reach it.
  int null_out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  child.stdin_fd = in[0];
  child.stdout_fd = null_out >= 0 ? null_out : 2;
  int err = 0;
  pid_t pid = host_start(child, &err);
  ::close(in[0]);
  if (null_out >= 0) ::close(null_out);
  if (pid < 0) {
    ::close(in[1]);
    fail(std::string("cannot run it (") + std::strerror(err) + ")");
    return -1;
  }
  // A command that ends without reading gives EPIPE here (SIGPIPE is blocked in this thread).
  std::string line = text + "\n";
  const char* p = line.data();
  size_t n = line.size();
  while (n > 0) {
    ssize_t w = ::write(in[1], p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    p += w;
    n -= static_cast<size_t>(w);
  }
  wait_taken(in[1], pid);
  ::close(in[1]);
  return pid;
}

void carried_out() {
  ++g.carried_out;
  g.done.notify_all();
}

void run() {
  // Every signal stays with the main thread; SIGPIPE, blocked here, becomes EPIPE.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock lock(g.m);
  for (;;) {
    if (g.cut_pending) {
      g.cut_pending = false;
      pid_t pid = g.running;
      g.running = -1;
      lock.unlock();
      if (pid > 0) end_run(pid);
      lock.lock();
      carried_out();
      continue;
    }
    if (g.running > 0 && reaped(g.running, false)) g.running = -1;
    if (!g.waiting.empty() && g.running < 0) {
      std::string text = std::move(g.waiting.front());
      g.waiting.pop_front();
      if (!g.failed) {
        lock.unlock();
        pid_t pid = begin_run(text);
        lock.lock();
        // A cut asked for meanwhile finds it running and ends it.
        g.running = pid;
      }
      carried_out();
      continue;
    }
    if (g.stopping) break;
    if (g.running > 0)
      g.wake.wait_for(lock, kReapEvery);
    else
      g.wake.wait(lock);
  }
  if (g.running > 0) {
    pid_t pid = g.running;
    g.running = -1;
    lock.unlock();
    end_run(pid);
  }
}

// Called with the lock held, after a request was added.
void ask(std::unique_lock<std::mutex>& lock) {
  const unsigned long long mine = ++g.asked;
  g.wake.notify_one();
  if (g.lockstep) g.done.wait_for(lock, kLockstepLimit, [&] { return g.carried_out >= mine; });
}

}  // namespace

void start(const std::vector<std::string>& command, bool lockstep) {
  stop();
  g.command = command;
  g.lockstep = lockstep;
  g.failed = command.empty();
  g.thread = std::thread(run);
}

void say(const std::string& utf8) {
  if (!g.thread.joinable()) return;
  std::unique_lock lock(g.m);
  g.waiting.push_back(utf8);
  ask(lock);
}

void cut() {
  if (!g.thread.joinable()) return;
  std::unique_lock lock(g.m);
  // The dropped ones count as carried out: lockstep waits for nothing that will not come.
  g.carried_out += g.waiting.size();
  g.waiting.clear();
  g.cut_pending = true;
  ask(lock);
}

void stop() {
  if (!g.thread.joinable()) return;
  {
    std::lock_guard lock(g.m);
    g.carried_out += g.waiting.size();
    g.waiting.clear();
    g.cut_pending = true;
    g.stopping = true;
  }
  g.wake.notify_one();
  g.thread.join();
  std::lock_guard lock(g.m);
  g.cut_pending = false;
  g.stopping = false;
  g.asked = g.carried_out = 0;
  g.command.clear();
  g.failed = false;
}

}  // namespace pc::voice
