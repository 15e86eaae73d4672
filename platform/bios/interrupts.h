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

// Runs the program's Ctrl-Break routine (INT 23h, set with ctrlbrk). False when there is none
// or it asks for the program to be ended.
bool run_ctrlbrk_handler();

}  // namespace pc
