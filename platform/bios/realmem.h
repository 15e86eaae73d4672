// Real-mode memory as the platform's devices see it (used inside platform/ only).
#pragma once

#include <cstdint>

namespace pc {

// A device that owns a segment's memory (the video window at A000h) answers for it here.
using SegmentResolver = void* (*)(uint16_t off);
void realmem_map_segment(uint16_t seg, SegmentResolver resolver);
void realmem_reset();

}  // namespace pc
