// The XMS driver (version 3.00): found through INT 2Fh AX=4300h/4310h, called at its far entry
// point with the function in AH. Extended memory blocks live in host memory.
#pragma once

#include <cstdint>

#include "platform/bios/dos.h"

namespace pc {

// XMS function numbers (AH) the driver serves.
enum XmsFunction : uint8_t {
  kXmsGetVersion = 0x00,
  kXmsQueryFree = 0x08,
  kXmsAllocate = 0x09,
  kXmsFree = 0x0A,
  kXmsMove = 0x0B,
};

// The standard XMS error codes (BL).
enum XmsError : uint8_t {
  kXmsNotImplemented = 0x80,
  kXmsOutOfMemory = 0xA0,
  kXmsOutOfHandles = 0xA1,
  kXmsInvalidHandle = 0xA2,
  kXmsInvalidSourceHandle = 0xA3,
  kXmsInvalidSourceOffset = 0xA4,
  kXmsInvalidDestHandle = 0xA5,
  kXmsInvalidDestOffset = 0xA6,
  kXmsInvalidLength = 0xA7,
};

constexpr farptr_t kXmsEntryPoint = make_farptr(0xFE00, 0x0010);
constexpr int kXmsHandles = 32;

// kb = 0: no driver answers INT 2Fh.
void xms_install(unsigned kb);

}  // namespace pc
