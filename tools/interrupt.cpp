// The interrupt signals caught into a flag, and the check a long run makes between its steps
// to stop there.
#include "tools/interrupt.h"

#include <csignal>
#include <initializer_list>

namespace cdtools {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void on_signal(int sig) { g_signal = sig; }

}  // namespace

void catch_interrupts() {
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;  // file copies go on; the scan looks at the flag between steps
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

bool interrupted() { return g_signal != 0; }
int interrupted_status() { return g_signal ? 128 + g_signal : 0; }

void stop_if_interrupted() {
  if (interrupted()) throw Interrupted{};
}

}  // namespace cdtools
