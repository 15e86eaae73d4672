#include "platform/machine/signals.h"

#include <csignal>

#include "platform/host/door.h"

namespace pc {
namespace {

volatile std::sig_atomic_t g_requests = 0;
std::sig_atomic_t g_delivered = 0;

// Only counts: the rest happens at the program's next wait, outside the handler.
extern "C" void on_signal(int) { g_requests = g_requests + 1; }

}  // namespace

void signals_install() {
  g_requests = 0;
  g_delivered = 0;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, on_signal);
}

void signals_deliver() {
  while (g_delivered < g_requests) {
    ++g_delivered;
    door::request_quit();
  }
}

}  // namespace pc
