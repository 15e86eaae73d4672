// The interrupt table: services registered by number and called through int86x, far entry
// points called through farcall, getvect and setvect changing a vector only between ticks, and
// the interrupt flag that disable() and enable() hold across the host's threads.
#include "platform/bios/interrupts.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace pc {
namespace {

std::map<uint8_t, IntService> g_services;
std::map<farptr_t, IntService> g_entries;
interrupt_handler g_vectors[256];
bool g_enabled = true;
int (*g_ctrlbrk)() = nullptr;

// The CPU's interrupt flag, across threads: the platform runs the timer routine holding it (the
// audio pull, on the host's audio thread in a window); the program's disable() takes it and
// enable() gives it back, so no tick comes between them.
std::mutex g_lock;
std::atomic<std::thread::id> g_owner{};

uint64_t g_timer_changes = 0;

bool held_here() { return g_owner.load() == std::this_thread::get_id(); }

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
  if (held_here()) enable();  // a program ended inside disable()
  g_enabled = true;
  g_ctrlbrk = nullptr;
}

bool run_ctrlbrk_handler() { return g_ctrlbrk && g_ctrlbrk() != 0; }

interrupt_handler timer_vector() {
  return g_vectors[8] == bios_timer_routine ? nullptr : g_vectors[8];
}

bool interrupts_enabled() { return g_enabled; }

uint64_t timer_vector_changes() { return g_timer_changes; }

InterruptGate::InterruptGate() : acquired_(!held_here()) {
  if (acquired_) g_lock.lock();
}

InterruptGate::~InterruptGate() {
  if (acquired_) g_lock.unlock();
}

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

// A vector changes between two ticks, never while its routine runs.
interrupt_handler getvect(int intno) {
  pc::InterruptGate gate;
  return pc::g_vectors[intno & 0xFF];
}
void setvect(int intno, interrupt_handler handler) {
  pc::InterruptGate gate;
  pc::g_vectors[intno & 0xFF] = handler;
  if ((intno & 0xFF) == 8) ++pc::g_timer_changes;
}
void ctrlbrk(int (*handler)()) { pc::g_ctrlbrk = handler; }
void disable() {
  if (pc::held_here()) return;
  pc::g_lock.lock();
  pc::g_owner.store(std::this_thread::get_id());
  pc::g_enabled = false;
}
void enable() {
  if (!pc::held_here()) return;
  pc::g_enabled = true;
  pc::g_owner.store(std::thread::id{});
  pc::g_lock.unlock();
}
