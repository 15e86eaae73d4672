#include "platform/bios/interrupts.h"

#include <map>

namespace pc {
namespace {

std::map<uint8_t, IntService> g_services;
std::map<farptr_t, IntService> g_entries;
interrupt_handler g_vectors[256];
bool g_enabled = true;
int (*g_ctrlbrk)() = nullptr;

// The BIOS's own timer routine: it only counts ticks. Kept as a distinct address so that
// getvect(8) before any setvect gives something that can be put back.
void bios_timer_routine() {}

}  // namespace

void interrupts_register(uint8_t intno, IntService service) {
  g_services[intno] = std::move(service);
}
void interrupts_unregister(uint8_t intno) { g_services.erase(intno); }
void farcall_register(farptr_t entry, IntService service) { g_entries[entry] = std::move(service); }

void interrupts_reset() {
  g_services.clear();
  g_entries.clear();
  for (auto& v : g_vectors) v = nullptr;
  g_vectors[8] = bios_timer_routine;
  g_enabled = true;
  g_ctrlbrk = nullptr;
}

bool run_ctrlbrk_handler() { return g_ctrlbrk && g_ctrlbrk() != 0; }

interrupt_handler timer_vector() {
  return g_vectors[8] == bios_timer_routine ? nullptr : g_vectors[8];
}

bool interrupts_enabled() { return g_enabled; }

}  // namespace pc

int int86x(int intno, REGS* in, REGS* out, SREGS* segs) {
  REGS r = *in;
  SREGS s{};
  if (segs) s = *segs;
  auto it = pc::g_services.find(static_cast<uint8_t>(intno));
  if (it != pc::g_services.end()) it->second(r, s);
  *out = r;
  if (segs) *segs = s;
  return r.x.ax;
}

int int86(int intno, REGS* in, REGS* out) { return int86x(intno, in, out, nullptr); }

void farcall(farptr_t entry, REGS* regs, SREGS* segs) {
  SREGS s{};
  if (segs) s = *segs;
  auto it = pc::g_entries.find(entry);
  if (it != pc::g_entries.end()) it->second(*regs, s);
  if (segs) *segs = s;
}

interrupt_handler getvect(int intno) { return pc::g_vectors[intno & 0xFF]; }
void setvect(int intno, interrupt_handler handler) { pc::g_vectors[intno & 0xFF] = handler; }
void ctrlbrk(int (*handler)()) { pc::g_ctrlbrk = handler; }
void disable() { pc::g_enabled = false; }
void enable() { pc::g_enabled = true; }
