// The end signals' handler and its count: installed at start-up, counted as they come, and
// taken by the machine.
#include "platform/posix/signals.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace pc {
namespace {

volatile std::sig_atomic_t g_requests = 0;
volatile std::sig_atomic_t g_delivered = 0;  // read by the handler

// Counts, and ends the process only when the program has not taken the request before this one:
// _exit is all a handler may do of the shutdown, the rest happens at the program's next wait.
extern "C" void on_signal(int sig) {
  if (g_requests > g_delivered) ::_exit(128 + sig);
  g_requests = g_requests + 1;
}

}  // namespace

void signals_install() {
  g_requests = 0;
  g_delivered = 0;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, on_signal);
}

unsigned signals_take() {
  unsigned taken = 0;
  while (g_delivered < g_requests) {
    g_delivered = g_delivered + 1;
    ++taken;
  }
  return taken;
}

bool signals_pending() { return g_delivered < g_requests; }

}  // namespace pc
