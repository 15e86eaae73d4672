// The far heap of the run-time library.
#pragma once

#include <cstddef>

void* farmalloc(unsigned long nbytes);
void* farcalloc(unsigned long nunits, unsigned long unitsz);
void* farrealloc(void* block, unsigned long nbytes);
void farfree(void* block);

namespace pc {
// Makes the next n allocations fail after `after` more have succeeded (tests of the out of
// memory paths); n = 0 turns it off.
void alloc_fail_after(int after, int n = 1);
}  // namespace pc
