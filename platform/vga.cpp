/*
 * Keeps the emulated card's mode, bank, frame buffer and DAC in shared state, from which
 * vga_snapshot builds a picture. Setting the mode or DAC advances g_generation; writing through a
 * frame buffer pointer does not, hence vga_touch.
 */
#include "platform/vga.h"

#include <cstring>

#include "platform/realmem.h"
#include "platform/textscreen.h"

namespace pc {
namespace {

int g_mode = kModeText80x25;
int g_bank = 0;
uint8_t g_fb[kBanks * kBankSize];
uint8_t g_dac[256 * 3];
uint32_t g_generation = 0;

// Uses the bank current at the call, so a pointer obtained earlier stays in its old bank.
void* window(uint16_t off) { return g_fb + g_bank * kBankSize + off; }

}  // namespace

void vga_install() {
  g_mode = kModeText80x25;
  g_bank = 0;
  std::memset(g_fb, 0, sizeof g_fb);
  std::memset(g_dac, 0, sizeof g_dac);
  realmem_map_segment(0xA000, window);
}

int vga_mode() { return g_mode; }
void vga_set_mode(int mode) {
  g_mode = mode;
  ++g_generation;
}

uint8_t* vga_framebuffer() { return g_fb; }
int vga_bank() { return g_bank; }
void vga_set_bank(int bank) {
  // An out-of-range bank keeps the current one, so window stays inside g_fb.
  if (bank >= 0 && bank < kBanks) g_bank = bank;
}

const uint8_t* vga_dac() { return g_dac; }
void vga_set_dac(int first, int count, const uint8_t* rgb) {
  for (int i = 0; i < count && first + i < 256; ++i)
    for (int c = 0; c < 3; ++c) g_dac[(first + i) * 3 + c] = rgb[i * 3 + c] & 0x3F;
  ++g_generation;
}

void vga_snapshot(Snapshot& out) {
  // Adding 31 rounds to nearest: 32 gives 8191 / 63 = 130, and 63 gives 255.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      out.palette[i][c] = static_cast<uint8_t>((g_dac[i * 3 + c] * 255 + 31) / 63);
  out.width = kScreenW;
  out.height = g_mode == kModeText80x25 ? 400 : kScreenH;
  out.index.assign(static_cast<size_t>(out.width) * out.height, 0);
  // Other modes keep the zero-filled indices.
  if (g_mode == kModeSvga640x480x256)
    std::memcpy(out.index.data(), g_fb, static_cast<size_t>(kScreenW) * kScreenH);
}

uint32_t vga_generation() { return g_generation; }
void vga_touch() { ++g_generation; }

}  // namespace pc
