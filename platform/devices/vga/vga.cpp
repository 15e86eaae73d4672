// The VGA card as a whole: its mode, the DAC, the bank and map mask that place the window at
// A000h, what the display shows (snapshots), and the look for changes at every retrace that
// tells a window when to show the picture again.
#include "platform/devices/vga/vga.h"

#include <algorithm>
#include <cstring>

#include "platform/bios/realmem.h"
#include "platform/bios/textscreen.h"
#include "platform/clock/clock.h"
#include "platform/devices/vga/private/vga_internal.h"

namespace pc {
namespace {

int g_mode = kModeText80x25;
int g_bank = 0;
uint8_t g_map_mask = 0x0F;
uint8_t g_dac[256 * 3];
uint32_t g_generation = 0;

// What the display showed at the last look, to find changes made through the window: a digest
// of the picture's bytes, not a copy, so a look reads the picture once and the host keeps no
// second 300 KB of it (the copy's first pages were a tenth of the start-up).
struct Digest {
  uint64_t lane[8];
  size_t bytes;
  bool operator==(const Digest&) const = default;
};
Digest g_seen{};
int g_seen_mode = -1;
uint32_t g_seen_text = 0;
uint64_t g_frame = 0;
uint32_t g_shown_generation = 0;

// The attribute controller's palette as the BIOS loads it for the 16-colour modes.
constexpr uint8_t kAttribute[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

void* window(uint16_t off) { return vmem_window() + off; }

// Eight chains of 8-byte words, each word mixed into its chain as (chain ^ word) * odd and a
// shift: each step is one-to-one in the chain for a given word, so a change to any one word
// always changes its chain's end; several changes go unseen with a chance of about 2^-64. Eight
// chains side by side keep the multiplier busy.
Digest digest(const uint8_t* p, size_t n) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
  Digest d{{1, 2, 3, 4, 5, 6, 7, 8}, n};
  size_t i = 0;
  for (; i + 64 <= n; i += 64)
    for (int k = 0; k < 8; ++k) {
      uint64_t w;
      std::memcpy(&w, p + i + 8 * k, 8);
      d.lane[k] = (d.lane[k] ^ w) * kOdd;
      d.lane[k] ^= d.lane[k] >> 29;
    }
  for (; i < n; ++i) d.lane[0] = (d.lane[0] ^ p[i]) * kOdd;
  return d;
}

// The 64 colours of the EGA palette: register bits 0-2 are blue, green, red at two thirds,
// bits 3-5 the same at one third.
void ega_colour(int reg, uint8_t rgb[3]) {
  for (int c = 0; c < 3; ++c) {
    int bit = 2 - c;  // red is bit 2 (and 5), blue bit 0 (and 3)
    rgb[c] = static_cast<uint8_t>(((reg >> bit) & 1) * 42 + ((reg >> (bit + 3)) & 1) * 21);
  }
}

void load_default_palette(int mode) {
  std::memset(g_dac, 0, sizeof g_dac);
  if (mode == kModeSvga640x480x256) {
    // The 16 colours of the text mode first, then a grey ramp.
    static constexpr uint8_t kGrey[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                          28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) {
      ega_colour(kAttribute[i], g_dac + i * 3);
      for (int c = 0; c < 3; ++c) g_dac[(16 + i) * 3 + c] = kGrey[i];
    }
  } else {
    for (int reg = 0; reg < 64; ++reg) ega_colour(reg, g_dac + reg * 3);
  }
}

uint8_t eight_bits(uint8_t six) { return static_cast<uint8_t>((six * 255 + 31) / 63); }

void place_window() {
  if (g_mode == kModeVga640x480x16)
    vmem_show_planes(g_map_mask);
  else
    vmem_show_bank(g_bank);
}

// At the start of every frame: if the picture changed, the host shows it (a window presents
// it; headless does nothing), so a window presents at most once per retrace.
void on_clock(uint64_t now_us) {
  uint64_t frame = vga_frame_number(now_us);
  if (frame == g_frame) return;
  g_frame = frame;
  vga_check_changes();
  if (g_generation == g_shown_generation || !machine_booted()) return;
  g_shown_generation = g_generation;
  machine_display_changed();
  if (machine_times_first_picture() && g_mode == kModeSvga640x480x256) {
    const uint8_t* fb = vmem_svga();
    if (std::any_of(fb, fb + kScreenW * kScreenH, [](uint8_t c) { return c != 0; }))
      machine_picture_shown();
  }
}

}  // namespace

void vga_install() {
  vmem_power_on();
  g_bank = 0;
  g_map_mask = 0x0F;
  g_mode = kModeText80x25;
  load_default_palette(g_mode);
  place_window();
  g_seen = Digest{};
  g_seen_mode = -1;
  g_frame = vga_frame_number(machine_time_us());
  ++g_generation;
  g_shown_generation = g_generation - 1;
  realmem_map_segment(0xA000, window);
  vga_ports_install();
  vga_bios_install();
  machine_add_clock_listener(on_clock);
}

int vga_mode() { return g_mode; }

void vga_set_mode(int mode, bool clear) {
  vmem_sync_planes();
  g_mode = mode;
  g_map_mask = 0x0F;
  if (clear) {
    if (mode == kModeSvga640x480x256)
      vmem_clear_svga();
    else if (mode == kModeVga640x480x16)
      vmem_clear_planes();
    else
      text_clear();
  }
  load_default_palette(mode);
  place_window();
  ++g_generation;
}

uint8_t* vga_framebuffer() { return vmem_svga_to_write(); }
int vga_bank() { return g_bank; }

void vga_set_bank(int bank) {
  if (bank < 0 || bank >= kBanks) return;
  g_bank = bank;
  if (g_mode != kModeVga640x480x16) vmem_show_bank(bank);
}

const uint8_t* vga_plane(int p) {
  vmem_sync_planes();
  return vmem_plane(p & 3);
}

uint8_t vga_map_mask() { return g_map_mask; }

void vga_set_map_mask(uint8_t mask) {
  g_map_mask = mask & 0x0F;
  if (g_mode == kModeVga640x480x16) vmem_show_planes(g_map_mask);
}

int vga_attribute_register(int pixel) { return kAttribute[pixel & 15]; }

const uint8_t* vga_dac() { return g_dac; }

void vga_set_dac(int first, int count, const uint8_t* rgb) {
  for (int i = 0; i < count && first + i < 256; ++i)
    for (int c = 0; c < 3; ++c) g_dac[(first + i) * 3 + c] = rgb[i * 3 + c] & 0x3F;
  ++g_generation;
}

void vga_snapshot(Snapshot& out) {
  std::memset(out.palette, 0, sizeof out.palette);
  out.width = kScreenW;
  if (g_mode == kModeText80x25) {
    out.height = kTextScreenH;
    out.colours = 16;
    out.index.assign(static_cast<size_t>(kScreenW) * kTextScreenH, 0);
    vga_render_text(out.index.data());
    for (int i = 0; i < 16; ++i)
      for (int c = 0; c < 3; ++c) out.palette[i][c] = eight_bits(g_dac[kAttribute[i] * 3 + c]);
    return;
  }
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) out.palette[i][c] = eight_bits(g_dac[i * 3 + c]);
  out.height = kScreenH;
  out.colours = 256;
  out.index.assign(static_cast<size_t>(kScreenW) * kScreenH, 0);
  if (g_mode == kModeSvga640x480x256) {
    std::memcpy(out.index.data(), vmem_svga(), out.index.size());
  } else if (g_mode == kModeVga640x480x16) {
    const uint8_t* planes[kPlanes];
    for (int p = 0; p < kPlanes; ++p) planes[p] = vga_plane(p);
    uint8_t* dst = out.index.data();
    for (int byte = 0; byte < kPlaneVisible; ++byte) {
      for (int bit = 7; bit >= 0; --bit) {
        int value = 0;
        for (int p = 0; p < kPlanes; ++p) value |= ((planes[p][byte] >> bit) & 1) << p;
        *dst++ = kAttribute[value];
      }
    }
  }
}

uint32_t vga_generation() { return g_generation; }
void vga_touch() { ++g_generation; }

bool vga_check_changes() {
  bool changed = false;
  if (g_mode != g_seen_mode) {
    g_seen_mode = g_mode;
    g_seen = Digest{};
    changed = true;
  }
  if (g_mode == kModeText80x25) {
    if (text_generation() != g_seen_text) changed = true;
    g_seen_text = text_generation();
  } else {
    const uint8_t* now = vmem_svga();
    size_t n = static_cast<size_t>(kScreenW) * kScreenH;
    if (g_mode == kModeVga640x480x16) {
      vmem_sync_planes();
      now = vmem_plane(0);
      n = static_cast<size_t>(kPlanes) * kBankSize;  // the planes lie one after the other
    }
    const Digest d = digest(now, n);
    if (!(d == g_seen)) {
      g_seen = d;
      changed = true;
    }
  }
  if (changed) ++g_generation;
  return changed;
}

}  // namespace pc
