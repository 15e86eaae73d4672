// The printer at work: INT 17h's print, initialise and status calls and the PRN stream, each
// byte passed to the sink (a file opened to append, or a command on a pipe), a failure said once.
#include "platform/devices/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/bios/interrupts.h"
#include "platform/devices/printer_text.h"
#include "platform/dos/dosio.h"
#include "platform/posix/process.h"

namespace pc {
namespace {

// A command that takes no byte for this long is given up, so a print never hangs the program.
constexpr int kPipeWaitMs = 10000;
// How long the shutdown waits for a command to finish its job; after that it is left running.
constexpr int kShutdownWaitMs = 2000;

struct Sink {
  std::string named;  // as --printer gives it: a host path, or "|CMD"
  bool command = false;
  bool raw = false;  // the PC's bytes as they are; else readable text (printer_text.h)
  PrinterText text;
  bool started = false;  // opened or run (or tried): only ever once
  bool failed = false;   // said so on standard error; every byte from then on is dropped
  int fd = -1;
  pid_t child = -1;
};

Sink g_sink;

bool have_sink() { return !g_sink.named.empty(); }

void say(const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "zumbel: printer '%s': %s\n", g_sink.named.c_str(), why.c_str());
}

void fail(const std::string& why) {
  if (g_sink.failed) return;
  g_sink.failed = true;
  say(why + "; the printed bytes are dropped");
  if (g_sink.fd >= 0) ::close(g_sink.fd);
  g_sink.fd = -1;
}

std::string reason(int err) { return std::strerror(err); }

// A write that would raise SIGPIPE (the command gone) or SIGXFSZ (a file at its size limit) gets
// EPIPE or EFBIG instead: the signal it raised is taken back, one pending before is kept.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGPIPE);
    sigaddset(&set_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
    sigpending(&before_);
  }
  ~SignalsHeld() {
    sigset_t now;
    sigpending(&now);
    for (int sig : {SIGPIPE, SIGXFSZ}) {
      if (!sigismember(&now, sig) || sigismember(&before_, sig) || sigismember(&old_, sig))
        continue;
      sigset_t one;
      sigemptyset(&one);
      sigaddset(&one, sig);
      timespec zero{};
      sigtimedwait(&one, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t set_, old_, before_;
};

// False, errno set, when the sink takes no more.
bool write_all(int fd, const char* p, size_t n) {
  SignalsHeld held;
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pollfd pfd{fd, POLLOUT, 0};
      int r = ::poll(&pfd, 1, kPipeWaitMs);
      if (r > 0 || (r < 0 && errno == EINTR)) continue;  // a reader gone shows as EPIPE next
      if (r == 0) errno = ETIMEDOUT;
      return false;
    }
    if (w == 0) errno = EIO;
    return false;
  }
  return true;
}

void open_file() {
  g_sink.fd = ::open(g_sink.named.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (g_sink.fd < 0) fail("cannot open it (" + reason(errno) + ")");
}

// The command's standard input a pipe; its chatter ("request id is ...") goes to standard
// error, since standard output is the console.
void start_command() {
  std::vector<std::string> w = host_words(g_sink.named.substr(1));
  if (w.empty()) return fail("names no command");
  HostChild child;
  child.file = host_find_program(w[0]);
  if (child.file.empty()) return fail("cannot run it (" + reason(ENOENT) + ")");
  child.argv = w;
  child.env = host_environment();
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return fail("cannot run it (" + reason(errno) + ")");
  child.stdin_fd = in[0];
  child.stdout_fd = 2;
  int err = 0;
  pid_t pid = host_start(child, &err);
  ::close(in[0]);
  if (pid < 0) {
    ::close(in[1]);
    return fail("cannot run it (" + reason(err) + ")");
  }
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  g_sink.fd = in[1];
  g_sink.child = pid;
}

// The bytes as the sink gets them: raw, or through the text form.
void send(const char* bytes, size_t n) {
  if (g_sink.failed || g_sink.fd < 0 || n == 0) return;
  if (write_all(g_sink.fd, bytes, n)) return;
  int e = errno;
  if (e == EPIPE)
    fail("the command stopped taking the bytes");
  else if (e == ETIMEDOUT)
    fail("the command took nothing for " + std::to_string(kPipeWaitMs / 1000) + " s");
  else
    fail("cannot write (" + reason(e) + ")");
}

void print(const char* bytes, size_t n) {
  if (!have_sink() || n == 0) return;
  if (!g_sink.started) {
    g_sink.started = true;
    if (g_sink.command)
      start_command();
    else
      open_file();
  }
  if (g_sink.failed || g_sink.fd < 0) return;
  if (g_sink.raw) return send(bytes, n);
  const std::string text = g_sink.text.feed(std::string_view(bytes, n));
  send(text.data(), text.size());
}

uint8_t status() { return have_sink() ? kPrnNotBusy | kPrnSelected : 0; }

void service(REGS& r, SREGS&) {
  // Only LPT1 is named in the BIOS data area; for another port the BIOS returns at once.
  if (r.x.dx != 0) return;
  switch (r.h.ah) {
    case kPrnPrintChar: {
      if (!have_sink()) {
        r.h.ah = kPrnTimeOut;
        return;
      }
      char ch = static_cast<char>(r.h.al);
      print(&ch, 1);
      r.h.ah = status();
      return;
    }
    case kPrnInitialise:
    case kPrnReadStatus: r.h.ah = status(); return;
    default: return;
  }
}

void prn_stream(const char* bytes, size_t n) { print(bytes, n); }

void wait_for_child() {
  int st = 0;
  for (int waited = 0;; waited += 10) {
    pid_t r = ::waitpid(g_sink.child, &st, WNOHANG);
    if (r == g_sink.child) break;
    if (r < 0 && errno != EINTR) return;
    if (waited >= kShutdownWaitMs) return;  // init takes it when it ends
    timespec ten_ms{0, 10 * 1000 * 1000};
    ::nanosleep(&ten_ms, nullptr);
  }
  if (g_sink.failed) return;
  if (WIFEXITED(st) && WEXITSTATUS(st) != 0)
    say("the command ended with status " + std::to_string(WEXITSTATUS(st)));
  else if (WIFSIGNALED(st))
    say(std::string("the command was ended by ") + strsignal(WTERMSIG(st)));
}

}  // namespace

void printer_install(const std::string& sink, bool raw) {
  printer_shutdown();
  g_sink.named = sink;
  g_sink.command = !sink.empty() && sink[0] == '|';
  g_sink.raw = raw;
  interrupts_register(0x17, service);
  dos::set_printer_sink(prn_stream);
}

void printer_shutdown() {
  if (!g_sink.raw) {
    const std::string end = g_sink.text.finish();
    send(end.data(), end.size());
  }
  if (g_sink.fd >= 0) ::close(g_sink.fd);
  g_sink.fd = -1;
  if (g_sink.child > 0) wait_for_child();
  g_sink = Sink{};
}

}  // namespace pc
