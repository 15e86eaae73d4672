#include "platform/machine/children.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/bios/bios_data.h"
#include "platform/dos/conio.h"
#include "platform/host/door.h"
#include "platform/machine/machine.h"
#include "platform/machine/signals.h"

namespace pc {
namespace {

// Reads what the child wrote, without waiting; false once the pipe is closed.
bool take_output(int fd) {
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      console_write_host(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;
  }
}

}  // namespace

int child_run(HostChild child, int* err) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    *err = errno;
    return -1;
  }
  child.stdout_fd = out[1];
  child.stderr_fd = out[1];
  pid_t pid = host_start(child, err);
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    return -1;
  }
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);

  const bool window = machine_booted() && !machine_config().headless;
  bool open = true, ended = false, stopped = false;
  int status = 0;
  while (!ended || open) {
    if (open) {
      // Headless, nothing else needs us: wait on the child's output. In a window the host's
      // wait below paces the loop.
      pollfd p{out[0], POLLIN, 0};
      ::poll(&p, 1, window ? 0 : 50);
      open = take_output(out[0]);
    }
    if (!ended) {
      pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid || (r < 0 && errno == ECHILD)) ended = true;
    }
    // A child that left a grandchild holding the pipe is not waited for beyond its own end.
    if (ended && open) {
      take_output(out[0]);
      open = false;
    }
    if (!ended && machine_booted()) {
      signals_deliver();
      if (door::quit_requested() && !stopped) {
        ::kill(-pid, SIGTERM);
        stopped = true;
      }
    }
    if (!ended && window) machine_pass_time(10);
  }
  ::close(out[0]);
  if (window)
    while (!kbd_empty()) kbd_pop();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

}  // namespace pc
