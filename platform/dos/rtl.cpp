// The rest of the run-time library at work: exit with its atexit list, randomize and random
// (with a seed tests can fix), and stricmp.
#include "platform/dos/rtl.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosio.h"

namespace pc {
namespace {

std::vector<void (*)()> g_exit_list;
uint32_t g_seed = 1;
bool g_seed_fixed = false;
unsigned g_fixed_seed = 0;
ExitHook g_exit_hook = nullptr;
void (*g_shutdown)() = nullptr;

}  // namespace

void rtl_reset() {
  g_exit_list.clear();
  g_exit_hook = nullptr;
}
void rtl_set_exit_hook(ExitHook hook) { g_exit_hook = hook; }
void rtl_set_shutdown(void (*shutdown)()) { g_shutdown = shutdown; }

void rtl_end_without_list(int status) {
  if (g_exit_hook) {
    dos::close_all_files();
    g_exit_hook(status);
  }
  std::fflush(stdout);
  std::exit(status);
}
void rtl_fix_seed(bool fixed, unsigned seed) {
  g_seed_fixed = fixed;
  g_fixed_seed = seed;
}

}  // namespace pc

namespace dos {

void exit(int status) {
  // Functions registered while the list runs are not run.
  std::vector<void (*)()> list;
  list.swap(pc::g_exit_list);
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
  close_all_files();
  if (pc::g_exit_hook) pc::g_exit_hook(status);
  if (pc::g_shutdown) pc::g_shutdown();
  std::fflush(stdout);
  std::exit(status);
}

int atexit(void (*fn)()) {
  if (pc::g_exit_list.size() >= 32) return -1;  // the run-time library's table holds 32
  pc::g_exit_list.push_back(fn);
  return 0;
}

}  // namespace dos

void srand_dos(unsigned seed) { pc::g_seed = seed; }

void randomize() {
  srand_dos(pc::g_seed_fixed ? pc::g_fixed_seed
                             : static_cast<unsigned>(std::time(nullptr)) ^
                                   static_cast<unsigned>(pc::machine_time_us()));
}

// A linear congruential generator like the run-time library's, 15 bits out.
int random(int num) {
  if (num <= 0) return 0;
  pc::g_seed = pc::g_seed * 22695477u + 1u;
  int r = static_cast<int>((pc::g_seed >> 16) & 0x7FFF);
  return static_cast<int>((static_cast<long>(r) * num) / 0x8000);
}

int stricmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = cp850::to_upper(static_cast<uint8_t>(*a));
    int cb = cp850::to_upper(static_cast<uint8_t>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}
