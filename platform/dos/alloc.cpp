// The PC's far heap: farmalloc, farcalloc, farrealloc and farfree over the host's heap, each
// live block tracked so that its use can be read and all released, and failures tests ask for.
#include "platform/dos/alloc.h"

#include <cstdlib>
#include <unordered_map>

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
std::unordered_map<void*, unsigned long>& live() {
  static std::unordered_map<void*, unsigned long> blocks;
  return blocks;
}

void* track(void* p, unsigned long bytes) {
  if (p) live()[p] = bytes;
  return p;
}
}  // namespace

HeapInUse far_heap_in_use() {
  HeapInUse h;
  for (const auto& [p, n] : live()) {
    ++h.blocks;
    h.bytes += n;
  }
  return h;
}

void far_heap_release_all() {
  for (auto& [p, n] : live()) std::free(p);
  live().clear();
}

void alloc_fail_after(int after, int n) {
  g_fail_after = after;
  g_fail_count = n;
}

}  // namespace pc

void* farmalloc(unsigned long nbytes) {
  if (pc::should_fail()) return nullptr;
  return pc::track(std::malloc(nbytes ? nbytes : 1), nbytes);
}

void* farcalloc(unsigned long nunits, unsigned long unitsz) {
  if (pc::should_fail()) return nullptr;
  return pc::track(std::calloc(nunits ? nunits : 1, unitsz ? unitsz : 1), nunits * unitsz);
}

void* farrealloc(void* block, unsigned long nbytes) {
  if (pc::should_fail()) return nullptr;
  void* p = std::realloc(block, nbytes ? nbytes : 1);
  if (p && block) pc::live().erase(block);
  return pc::track(p, nbytes);
}

void farfree(void* block) {
  if (block) pc::live().erase(block);
  std::free(block);
}
