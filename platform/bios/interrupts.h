// Registration of BIOS and driver services on software interrupts and far entry points
// (used inside platform/ only).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/bios/dos.h"

namespace pc {

using IntService = std::function<void(REGS& r, SREGS& s)>;

void interrupts_register(uint8_t intno, IntService service);
void interrupts_unregister(uint8_t intno);
// A far entry point at the given address (how the XMS driver is reached).
void farcall_register(farptr_t entry, IntService service);
void interrupts_reset();

// The timer vector (8): the program's routine while one is installed, else nullptr.
interrupt_handler timer_vector();
bool interrupts_enabled();
// How many times the timer vector has been set: a routine put back and another installed
// between two looks is a new one.
uint64_t timer_vector_changes();

// Held while the platform runs the timer's routine and touches the devices it drives: excludes
// the program's disable() ... enable() and vector changes. Not acquired when this very thread
// is inside such a section (a headless pull from a wait inside it): then no tick may run.
class InterruptGate {
 public:
  InterruptGate();
  ~InterruptGate();
  InterruptGate(const InterruptGate&) = delete;
  InterruptGate& operator=(const InterruptGate&) = delete;
  bool acquired() const { return acquired_; }

 private:
  bool acquired_;
};

// Runs the program's Ctrl-Break routine (INT 23h, set with ctrlbrk). False when there is none
// or it asks for the program to be ended.
bool run_ctrlbrk_handler();

}  // namespace pc
