// The XMS driver's entry point: version, free memory, allocating and freeing blocks in host
// memory and moving between them and conventional memory, with the driver's error codes.
#include "platform/devices/xms_driver.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/bios/interrupts.h"
#include "platform/devices/fresh_memory.h"

namespace pc {
namespace {

// A block's bytes are fresh pages, zero without being written: a block costs the host only the
// pages the program goes on to use.
struct Block {
  bool used = false;
  FreshMemory data;
  uint32_t kb = 0;
};
Block g_blocks[kXmsHandles + 1];  // handles 1..kXmsHandles
unsigned g_total_kb = 0;

unsigned free_kb() {
  unsigned used = 0;
  for (const auto& b : g_blocks)
    if (b.used) used += b.kb;
  return g_total_kb > used ? g_total_kb - used : 0;
}

void fail(REGS& r, uint8_t code) {
  r.x.ax = 0;
  r.h.bl = code;
}

uint32_t read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// One side of a move: a block with an offset, or conventional memory at a real-mode address.
uint8_t* side(uint16_t handle, uint32_t offset, uint32_t len, bool& bad_handle, bool& bad_offset) {
  bad_handle = bad_offset = false;
  if (handle == 0) {
    auto* p = static_cast<uint8_t*>(far_to_host(offset));
    if (!p) bad_offset = true;
    return p;
  }
  if (handle > kXmsHandles || !g_blocks[handle].used) {
    bad_handle = true;
    return nullptr;
  }
  Block& b = g_blocks[handle];
  if (offset > b.data.size() || len > b.data.size() - offset) {
    bad_offset = true;
    return nullptr;
  }
  return b.data.data() + offset;
}

void move(REGS& r, SREGS& s) {
  // DS:SI holds the move structure.
  auto* m = static_cast<const uint8_t*>(far_to_host(make_farptr(s.ds, r.x.si)));
  if (!m) return fail(r, kXmsInvalidLength);
  uint32_t len = read32(m);
  uint16_t src_h = read16(m + 4);
  uint32_t src_off = read32(m + 6);
  uint16_t dst_h = read16(m + 10);
  uint32_t dst_off = read32(m + 12);
  if (len & 1) return fail(r, kXmsInvalidLength);
  bool bad_h, bad_o;
  uint8_t* src = side(src_h, src_off, len, bad_h, bad_o);
  if (bad_h) return fail(r, kXmsInvalidSourceHandle);
  if (bad_o) return fail(r, kXmsInvalidSourceOffset);
  uint8_t* dst = side(dst_h, dst_off, len, bad_h, bad_o);
  if (bad_h) return fail(r, kXmsInvalidDestHandle);
  if (bad_o) return fail(r, kXmsInvalidDestOffset);
  // Conventional memory is reached through a 64 KB segment.
  if ((src_h == 0 || dst_h == 0) && len > 0x10000) return fail(r, kXmsInvalidLength);
  std::memmove(dst, src, len);
  r.x.ax = 1;
  r.h.bl = 0;
}

void entry(REGS& r, SREGS& s) {
  switch (r.h.ah) {
    case kXmsGetVersion:
      r.x.ax = 0x0300;  // XMS 3.00
      r.x.bx = 0x0350;  // driver revision 3.50
      r.x.dx = 0;       // no high memory area is offered
      break;
    case kXmsQueryFree: {
      unsigned f = free_kb();
      r.x.ax = static_cast<uint16_t>(std::min(f, 0xFFFFu));
      r.x.dx = static_cast<uint16_t>(std::min(f, 0xFFFFu));
      r.h.bl = f == 0 ? kXmsOutOfMemory : 0;
      break;
    }
    case kXmsAllocate: {
      unsigned kb = r.x.dx;
      if (kb > free_kb()) return fail(r, kXmsOutOfMemory);
      for (int h = 1; h <= kXmsHandles; ++h) {
        if (g_blocks[h].used) continue;
        FreshMemory bytes(static_cast<size_t>(kb) * 1024);
        if (!bytes.data()) return fail(r, kXmsOutOfMemory);
        g_blocks[h].used = true;
        g_blocks[h].kb = kb;
        g_blocks[h].data = std::move(bytes);
        r.x.ax = 1;
        r.x.dx = static_cast<uint16_t>(h);
        return;
      }
      return fail(r, kXmsOutOfHandles);
    }
    case kXmsFree: {
      unsigned h = r.x.dx;
      if (h == 0 || h > kXmsHandles || !g_blocks[h].used) return fail(r, kXmsInvalidHandle);
      g_blocks[h] = Block{};
      r.x.ax = 1;
      r.h.bl = 0;
      break;
    }
    case kXmsMove: move(r, s); break;
    default: fail(r, kXmsNotImplemented);
  }
}

}  // namespace

void xms_install(unsigned kb) {
  for (auto& b : g_blocks) b = Block{};
  g_total_kb = kb;
  if (kb == 0) {
    interrupts_unregister(0x2F);
    return;
  }
  interrupts_register(0x2F, [](REGS& r, SREGS& s) {
    if (r.x.ax == 0x4300) {
      r.h.al = 0x80;  // a driver is installed
    } else if (r.x.ax == 0x4310) {
      s.es = static_cast<uint16_t>(kXmsEntryPoint >> 16);
      r.x.bx = static_cast<uint16_t>(kXmsEntryPoint & 0xFFFF);
    }
  });
  farcall_register(kXmsEntryPoint, entry);
}

}  // namespace pc
