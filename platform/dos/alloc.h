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

// What the program holds of the far heap now: blocks and their bytes (tests of paths that must
// give back all they take).
struct HeapInUse {
  size_t blocks = 0;
  unsigned long bytes = 0;
  bool operator==(const HeapInUse&) const = default;
};
HeapInUse far_heap_in_use();
// Frees every block still held (a harness that catches the program's exit mid-way, so that the
// next run starts from an empty heap).
void far_heap_release_all();
}  // namespace pc
