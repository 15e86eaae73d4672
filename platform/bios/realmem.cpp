// Real-mode addresses and host memory: MK_FP turns a segment and offset into a host pointer,
// far_address and far_to_host turn pointers into far addresses and back.
#include "platform/bios/realmem.h"

#include <cstddef>
#include <map>
#include <vector>

#include "platform/bios/bios_data.h"
#include "platform/bios/dos.h"

namespace pc {
namespace {

std::map<uint16_t, SegmentResolver> g_segments;
// Host objects given a real-mode address: segment kFirstSeg + i stands for g_objects[i].
constexpr uint16_t kFirstSeg = 0x1000;
std::vector<const void*> g_objects;

}  // namespace

void realmem_map_segment(uint16_t seg, SegmentResolver resolver) { g_segments[seg] = resolver; }

void realmem_reset() {
  g_segments.clear();
  g_objects.clear();
}

}  // namespace pc

void* MK_FP(uint16_t seg, uint16_t off) {
  if (seg == 0x0040) return pc::bios_data() + (off & 0xFF);
  auto it = pc::g_segments.find(seg);
  if (it != pc::g_segments.end()) return it->second(off);
  if (seg >= pc::kFirstSeg && seg - pc::kFirstSeg < static_cast<int>(pc::g_objects.size()))
    return const_cast<char*>(static_cast<const char*>(pc::g_objects[seg - pc::kFirstSeg])) + off;
  return nullptr;
}

farptr_t far_address(const void* p) {
  if (!p) return 0;
  // The video window and the BIOS data area keep their own addresses.
  for (const auto& [seg, resolve] : pc::g_segments) {
    auto* base = static_cast<const char*>(resolve(0));
    auto* c = static_cast<const char*>(p);
    if (base && c >= base && c < base + 0x10000)
      return make_farptr(seg, static_cast<uint16_t>(c - base));
  }
  auto* bda = reinterpret_cast<const char*>(pc::bios_data());
  auto* c = static_cast<const char*>(p);
  if (c >= bda && c < bda + 0x100) return make_farptr(0x40, static_cast<uint16_t>(c - bda));
  for (std::size_t i = 0; i < pc::g_objects.size(); ++i)
    if (pc::g_objects[i] == p) return make_farptr(static_cast<uint16_t>(pc::kFirstSeg + i), 0);
  pc::g_objects.push_back(p);
  return make_farptr(static_cast<uint16_t>(pc::kFirstSeg + pc::g_objects.size() - 1), 0);
}

void* far_to_host(farptr_t addr) {
  return MK_FP(static_cast<uint16_t>(addr >> 16), static_cast<uint16_t>(addr & 0xFFFF));
}
