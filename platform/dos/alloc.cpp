#include "platform/dos/alloc.h"

#include <cstdlib>

namespace pc {
namespace {
int g_fail_after = -1;
int g_fail_count = 0;

bool should_fail() {
  if (g_fail_count <= 0) return false;
  if (g_fail_after > 0) {
    --g_fail_after;
    return false;
  }
  --g_fail_count;
  return true;
}
}  // namespace

void alloc_fail_after(int after, int n) {
  g_fail_after = after;
  g_fail_count = n;
}

}  // namespace pc

void* farmalloc(unsigned long nbytes) {
  if (pc::should_fail()) return nullptr;
  return std::malloc(nbytes ? nbytes : 1);
}

void* farcalloc(unsigned long nunits, unsigned long unitsz) {
  if (pc::should_fail()) return nullptr;
  return std::calloc(nunits ? nunits : 1, unitsz ? unitsz : 1);
}

void* farrealloc(void* block, unsigned long nbytes) {
  if (pc::should_fail()) return nullptr;
  return std::realloc(block, nbytes ? nbytes : 1);
}

void farfree(void* block) { std::free(block); }
