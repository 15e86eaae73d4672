// The card's memory: the SuperVGA banks, mode 12h's four planes and a page of scratch, in one
// block, and what A000h shows of it. The window is resolved, not mapped: A000h is the selected
// bank (INT 10h AX=4F05h) or the plane the map mask selects, so a change of either is a pointer
// move, where remapping a 64 KB window cost the kernel some ten microseconds each time (a
// 16-colour picture changes the map mask 1,920 times).
#include <cstdlib>
#include <cstring>

#include "platform/devices/fresh_memory.h"
#include "platform/devices/vga/private/vga_internal.h"
#include "platform/devices/vga/vga.h"

namespace pc {
namespace {

// Layout of the memory: the SuperVGA banks, the four planes, and a page of scratch that a map
// mask of 0 writes into.
constexpr size_t kSvgaBytes = static_cast<size_t>(kBanks) * kBankSize;
constexpr size_t kPlaneBytes = kBankSize;
constexpr size_t kPlanesAt = kSvgaBytes;
constexpr size_t kScratchAt = kPlanesAt + kPlanes * kPlaneBytes;
constexpr size_t kTotalBytes = kScratchAt + kBankSize;

// Held to the process's end. Fresh from the system, so that power-on touches none: the
// SuperVGA banks are made present when the mode is first set (a 640 x 480 picture fills all
// but one of their pages), the planes' pages when first drawn on.
FreshMemory* g_block = nullptr;
uint8_t* g_memory = nullptr;
uint8_t* g_window = nullptr;  // what A000h:0000 is now

// Mode 12h under a mask of several planes: A000h is the lowest one; the bytes that differ from
// g_shadow since then were written and belong to every plane in g_pending.
uint8_t g_pending = 0;
uint8_t g_shadow[kBankSize];
int g_window_plane = -1;

// The banks hold only zeros: no one was handed a pointer to write through since power-on, so a
// clear need not write them (the first mode set). Not set again by a clear: a pointer handed
// out before it (the graphics kernel keeps one) may write after it.
bool g_svga_zero = false;

}  // namespace

void vmem_power_on() {
  if (!g_memory) {
    g_block = new FreshMemory(kTotalBytes);
    g_memory = g_block->data();
    if (!g_memory) std::abort();
  } else {
    std::memset(g_memory, 0, kTotalBytes);
  }
  g_pending = 0;
  g_window = g_memory;
  g_svga_zero = true;
}

uint8_t* vmem_svga() { return g_memory; }
uint8_t* vmem_svga_to_write() {
  g_svga_zero = false;
  return g_memory;
}
uint8_t* vmem_plane(int p) { return g_memory + kPlanesAt + static_cast<size_t>(p) * kPlaneBytes; }
uint8_t* vmem_window() {
  if (g_window < g_memory + kSvgaBytes) g_svga_zero = false;
  return g_window;
}

void vmem_clear_svga() {
  // What a 640 x 480 picture covers is made present now; the rest comes when written.
  g_block->populate(0, static_cast<size_t>(kScreenW) * kScreenH);
  if (!g_svga_zero) std::memset(g_memory, 0, kSvgaBytes);
}

void vmem_clear_planes() {
  g_pending = 0;
  std::memset(g_memory + kPlanesAt, 0, kPlanes * kPlaneBytes);
}

void vmem_show_bank(int bank) {
  vmem_sync_planes();
  g_window_plane = -1;
  g_pending = 0;
  g_window = g_memory + static_cast<size_t>(bank) * kBankSize;
}

void vmem_show_planes(uint8_t map_mask) {
  vmem_sync_planes();
  map_mask &= 0x0F;
  if (map_mask == 0) {
    g_window_plane = -1;
    g_window = g_memory + kScratchAt;
    return;
  }
  int lowest = __builtin_ctz(map_mask);
  g_window_plane = lowest;
  g_window = vmem_plane(lowest);
  g_pending = static_cast<uint8_t>(map_mask & ~(1u << lowest));
  if (g_pending) std::memcpy(g_shadow, vmem_plane(lowest), kBankSize);
}

// A byte written with the value the lowest plane already held is not seen here; with the planes
// alike (after a mode set, or a clear under mask 0Fh) that changes nothing.
void vmem_sync_planes() {
  if (!g_pending || g_window_plane < 0) return;
  const uint8_t* src = vmem_plane(g_window_plane);
  for (size_t i = 0; i < kBankSize; ++i) {
    if (src[i] == g_shadow[i]) continue;
    g_shadow[i] = src[i];
    for (int q = 0; q < kPlanes; ++q)
      if (g_pending & (1u << q)) vmem_plane(q)[i] = src[i];
  }
}

}  // namespace pc
