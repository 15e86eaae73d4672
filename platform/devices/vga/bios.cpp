// The video BIOS, INT 10h: mode set and query (AH=00h, 0Fh), the DAC registers (AX=1010h,
// 1012h, 1015h, 1017h) and the VESA calls the SuperVGA driver uses (AX=4F02h, 4F03h, 4F05h).
#include <cstdint>

#include "platform/bios/dos.h"
#include "platform/bios/interrupts.h"
#include "platform/devices/vga/private/vga_internal.h"
#include "platform/devices/vga/vga.h"

namespace pc {
namespace {

enum VideoFunction : uint8_t {
  kSetMode = 0x00,
  kGetMode = 0x0F,
  kPalette = 0x10,  // AL: subfunction
  kVesa = 0x4F,     // AL: subfunction
};

enum PaletteFunction : uint8_t {
  kSetDacRegister = 0x10,
  kSetDacBlock = 0x12,
  kGetDacRegister = 0x15,
  kGetDacBlock = 0x17,
};

enum VesaFunction : uint8_t { kVesaSetMode = 0x02, kVesaGetMode = 0x03, kVesaWindow = 0x05 };
constexpr uint16_t kVesaOk = 0x004F;
constexpr uint16_t kVesaFailed = 0x014F;
constexpr uint16_t kVesaNoClear = 0x8000;
constexpr uint8_t kBiosNoClear = 0x80;

void palette(REGS& r, SREGS& s) {
  int first = r.x.bx & 0xFF;
  switch (r.h.al) {
    case kSetDacRegister: {
      uint8_t rgb[3] = {r.h.dh, r.h.ch, r.h.cl};
      vga_set_dac(first, 1, rgb);
      break;
    }
    case kSetDacBlock:
      if (auto* table = static_cast<const uint8_t*>(far_to_host(make_farptr(s.es, r.x.dx))))
        vga_set_dac(first, r.x.cx, table);
      break;
    case kGetDacRegister: {
      const uint8_t* e = vga_dac() + first * 3;
      r.h.dh = e[0];
      r.h.ch = e[1];
      r.h.cl = e[2];
      break;
    }
    case kGetDacBlock:
      if (auto* table = static_cast<uint8_t*>(far_to_host(make_farptr(s.es, r.x.dx))))
        for (int i = 0; i < r.x.cx * 3 && first * 3 + i < 768; ++i)
          table[i] = vga_dac()[first * 3 + i];
      break;
    default: break;
  }
}

void vesa(REGS& r) {
  switch (r.h.al) {
    case kVesaSetMode:
      if ((r.x.bx & 0x1FF) != kModeSvga640x480x256) {
        r.x.ax = kVesaFailed;
        return;
      }
      vga_set_mode(kModeSvga640x480x256, !(r.x.bx & kVesaNoClear));
      break;
    case kVesaGetMode: r.x.bx = static_cast<uint16_t>(vga_mode()); break;
    case kVesaWindow:
      // BH 0 sets, 1 reads the position of window BL (only window A, in 64 KB steps).
      if (r.h.bl != 0) {
        r.x.ax = kVesaFailed;
        return;
      }
      if (r.h.bh == 0)
        vga_set_bank(r.x.dx);
      else
        r.x.dx = static_cast<uint16_t>(vga_bank());
      break;
    default: r.x.ax = kVesaFailed; return;
  }
  r.x.ax = kVesaOk;
}

void service(REGS& r, SREGS& s) {
  switch (r.h.ah) {
    case kSetMode: {
      int mode = r.h.al & 0x7F;
      if (mode == kModeText80x25 || mode == kModeVga640x480x16)
        vga_set_mode(mode, !(r.h.al & kBiosNoClear));
      break;
    }
    case kGetMode:
      // The VESA mode has no BIOS number of its own; the SuperVGA BIOSes answer one of theirs.
      r.h.al = static_cast<uint8_t>(vga_mode() == kModeSvga640x480x256 ? 0x62 : vga_mode());
      r.h.ah = 80;
      r.h.bh = 0;
      break;
    case kPalette: palette(r, s); break;
    case kVesa: vesa(r); break;
    default: break;
  }
}

}  // namespace

void vga_bios_install() { interrupts_register(0x10, service); }

}  // namespace pc
