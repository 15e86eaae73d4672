// The card's memory and its window at A000h, as two mappings of one memory file: the linear view
// that the frame buffer and the planes are read from, and the 64 KB window that the program
// writes through, remapped onto a bank (INT 10h AX=4F05h). In mode 12h the window is the plane
// store itself: a map-mask change moves no mapping (a remap costs the kernel ten microseconds and
// a picture changes the mask 1,920 times), so A000h is resolved again after each change.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/devices/vga/private/vga_internal.h"
#include "platform/devices/vga/vga.h"

namespace pc {
namespace {

// Layout of the memory file: the SuperVGA banks, the four planes, and a page of scratch that a
// map mask of 0 writes into.
constexpr size_t kSvgaBytes = static_cast<size_t>(kBanks) * kBankSize;
constexpr size_t kPlaneBytes = kBankSize;
constexpr size_t kPlanesAt = kSvgaBytes;
constexpr size_t kScratchAt = kPlanesAt + kPlanes * kPlaneBytes;
constexpr size_t kTotalBytes = kScratchAt + kBankSize;

int g_fd = -1;
uint8_t* g_linear = nullptr;
uint8_t* g_window = nullptr;  // kBankSize, then an inaccessible guard of the same size
size_t g_window_at = 0;       // file offset under the window

// Mode 12h under a mask of several planes: the window shows the lowest one; the bytes that
// differ from g_shadow since then were written and belong to every plane in g_pending.
uint8_t g_pending = 0;
uint8_t g_shadow[kBankSize];
int g_window_plane = -1;
uint8_t* g_plane_window = nullptr;  // where mode 12h writes land under the current map mask

[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::abort();
}

void map_window(size_t at) {
  if (at == g_window_at) return;
  void* p = ::mmap(g_window, kBankSize, PROT_READ | PROT_WRITE,
                   MAP_SHARED | MAP_FIXED | MAP_POPULATE, g_fd, static_cast<off_t>(at));
  if (p == MAP_FAILED) fail("zumbel: video window");
  g_window_at = at;
}

}  // namespace

void vmem_init() {
  if (g_fd >= 0) return;
  g_fd = ::memfd_create("zumbel-vram", MFD_CLOEXEC);
  if (g_fd < 0 || ::ftruncate(g_fd, static_cast<off_t>(kTotalBytes)) != 0)
    fail("zumbel: video memory");
  void* lin = ::mmap(nullptr, kTotalBytes, PROT_READ | PROT_WRITE, MAP_SHARED, g_fd, 0);
  if (lin == MAP_FAILED) fail("zumbel: video memory");
  g_linear = static_cast<uint8_t*>(lin);
  // The window's address is reserved once with a guard behind it, so running off its end is
  // caught instead of writing into whatever lies there.
  void* win = ::mmap(nullptr, 2 * kBankSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (win == MAP_FAILED) fail("zumbel: video window");
  g_window = static_cast<uint8_t*>(win);
  g_window_at = static_cast<size_t>(-1);
  map_window(0);
}

uint8_t* vmem_svga() { return g_linear; }
uint8_t* vmem_plane(int p) { return g_linear + kPlanesAt + static_cast<size_t>(p) * kPlaneBytes; }
uint8_t* vmem_window() { return g_window; }
uint8_t* vmem_plane_window() { return g_plane_window; }

void vmem_clear_svga() { std::memset(g_linear, 0, kSvgaBytes); }

void vmem_clear_planes() {
  g_pending = 0;
  std::memset(g_linear + kPlanesAt, 0, kPlanes * kPlaneBytes);
}

void vmem_show_bank(int bank) {
  vmem_sync_planes();
  g_window_plane = -1;
  map_window(static_cast<size_t>(bank) * kBankSize);
}

void vmem_show_planes(uint8_t map_mask) {
  vmem_sync_planes();
  // A pointer made before the mode set writes into scratch, not into the parked 256-colour
  // screen behind it.
  map_window(kScratchAt);
  map_mask &= 0x0F;
  if (map_mask == 0) {
    g_window_plane = -1;
    g_plane_window = g_linear + kScratchAt;
    return;
  }
  int lowest = __builtin_ctz(map_mask);
  g_window_plane = lowest;
  g_plane_window = vmem_plane(lowest);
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
