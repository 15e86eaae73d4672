// The emulated VGA card through the program's own ways in: ports, INT 10h and the window at
// A000h; what the display shows through snapshots.
#include "platform/devices/vga/vga.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "platform/bios/dos.h"
#include "platform/devices/vga/private/vga_internal.h"
#include "platform/dos/conio.h"
#include "platform/dos/cp850.h"
#include "platform/machine/machine.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

class Vga : public ::testing::Test {
 protected:
  TempDir cd;
  Machine machine{cd.path(), ""};

  static void set_mode_bios(uint8_t mode) {
    REGS r{};
    r.h.ah = 0x00;
    r.h.al = mode;
    int86(0x10, &r, &r);
  }
  static void set_bank(int bank) {
    REGS r{};
    r.x.ax = 0x4F05;
    r.x.bx = 0;
    r.x.dx = static_cast<uint16_t>(bank);
    int86(0x10, &r, &r);
    EXPECT_EQ(r.x.ax, 0x004F);
  }
  static uint8_t* window(uint16_t off) { return static_cast<uint8_t*>(MK_FP(0xA000, off)); }
  static pc::Snapshot snapshot() {
    pc::Snapshot s;
    pc::vga_snapshot(s);
    return s;
  }
};

TEST_F(Vga, DacPortsWriteThreeComponentsPerEntryAndMoveOn) {
  const uint8_t red12 = pc::vga_dac()[36];
  outportb(0x3C8, 10);
  const uint8_t values[] = {1, 2, 3, 0x7F, 40, 63, 9};  // six bits kept; the 7th starts entry 12
  for (uint8_t v : values) outportb(0x3C9, v);
  const uint8_t* dac = pc::vga_dac();
  EXPECT_EQ(dac[30], 1);
  EXPECT_EQ(dac[31], 2);
  EXPECT_EQ(dac[32], 3);
  EXPECT_EQ(dac[33], 0x3F);
  EXPECT_EQ(dac[34], 40);
  EXPECT_EQ(dac[35], 63);
  EXPECT_EQ(dac[36], red12) << "an entry is written only after its blue";

  // Reading back: index through 3C7h, the same auto-increment.
  outportb(0x3C7, 11);
  EXPECT_EQ(inportb(0x3C7), 3) << "DAC in read mode";
  EXPECT_EQ(inportb(0x3C9), 0x3F);
  EXPECT_EQ(inportb(0x3C9), 40);
  EXPECT_EQ(inportb(0x3C9), 63);
  outportb(0x3C8, 255);
  for (int i = 0; i < 3; ++i) outportb(0x3C9, 5);
  for (int i = 0; i < 3; ++i) outportb(0x3C9, 6);  // the index wraps to entry 0
  EXPECT_EQ(dac[255 * 3], 5);
  EXPECT_EQ(dac[0], 6);
}

TEST_F(Vga, BiosLoadsAndReadsDacBlocks) {
  uint8_t table[4 * 3];
  for (int i = 0; i < 12; ++i) table[i] = static_cast<uint8_t>(10 + i);
  farptr_t addr = far_address(table);
  REGS r{};
  SREGS s{};
  r.x.ax = 0x1012;
  r.x.bx = 100;
  r.x.cx = 4;
  s.es = static_cast<uint16_t>(addr >> 16);
  r.x.dx = static_cast<uint16_t>(addr);
  int86x(0x10, &r, &r, &s);
  EXPECT_EQ(0, std::memcmp(pc::vga_dac() + 300, table, sizeof table));

  r.x.ax = 0x1015;
  r.x.bx = 102;
  int86(0x10, &r, &r);
  EXPECT_EQ(r.h.dh, 16);
  EXPECT_EQ(r.h.ch, 17);
  EXPECT_EQ(r.h.cl, 18);

  uint8_t back[6]{};
  addr = far_address(back);
  r.x.ax = 0x1017;
  r.x.bx = 101;
  r.x.cx = 2;
  s.es = static_cast<uint16_t>(addr >> 16);
  r.x.dx = static_cast<uint16_t>(addr);
  int86x(0x10, &r, &r, &s);
  EXPECT_EQ(0, std::memcmp(back, table + 3, 6));
}

TEST_F(Vga, WindowFollowsTheBankOntoTheFrameBuffer) {
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  struct Case {
    int bank;
    uint16_t off;
    uint8_t value;
  } cases[] = {{0, 0, 11}, {0, 0xFFFF, 12}, {1, 0, 13}, {3, 0x1234, 14}, {4, 45055, 15}};
  for (const auto& c : cases) {
    set_bank(c.bank);
    window(c.off)[0] = c.value;
  }
  const uint8_t* fb = pc::vga_framebuffer();
  for (const auto& c : cases)
    EXPECT_EQ(fb[c.bank * 0x10000 + c.off], c.value) << c.bank << ":" << c.off;

  // A000h resolved again after a bank change is the new bank; a pointer taken before it still
  // writes where it pointed (the old bank), as the card's window does not move under it here.
  uint8_t* before = window(5);
  set_bank(2);
  window(5)[0] = 77;
  before[1] = 78;
  EXPECT_EQ(fb[2 * 0x10000 + 5], 77);
  EXPECT_EQ(fb[5], 0);
  EXPECT_EQ(fb[4 * 0x10000 + 6], 78);

  // Bank 4: 45,056 bytes on the screen; the last visible pixel is its byte 45055.
  pc::Snapshot s = snapshot();
  ASSERT_EQ(s.width * s.height, 307200);
  EXPECT_EQ(s.index[639 + 479 * 640], 15);
  EXPECT_EQ(4 * 0x10000 + 45056, 307200);

  // Reading the bank back; a bank the card does not have leaves the window where it was.
  REGS r{};
  r.x.ax = 0x4F05;
  r.x.bx = 0x0100;
  int86(0x10, &r, &r);
  EXPECT_EQ(r.x.dx, 2);
  pc::vga_set_bank(7);
  EXPECT_EQ(pc::vga_bank(), 2);
}

TEST_F(Vga, BusyWaitOnRetraceLetsTimePassOneFramePerRetrace) {
  // The usual wait: end of any retrace, then the start of the next. Headless time is virtual,
  // so the loop ends only because reading the port moves the clock on.
  auto wait_retrace = [] {
    int reads = 0;
    while (inportb(0x3DA) & 8) ++reads;
    while (!(inportb(0x3DA) & 8)) ++reads;
    return reads;
  };
  wait_retrace();
  uint64_t start = pc::machine_time_us();
  uint64_t frame = pc::vga_frame_number(start);
  EXPECT_TRUE(pc::vga_in_retrace(start));
  for (int i = 1; i <= 70; ++i) {
    int reads = wait_retrace();
    EXPECT_LE(reads, 4) << "each read that finds no change waits for the next one";
    uint64_t now = pc::machine_time_us();
    EXPECT_TRUE(pc::vga_in_retrace(now));
    EXPECT_EQ(pc::vga_frame_number(now), frame + static_cast<uint64_t>(i));
  }
  // 70 frames: one second of the display clock.
  uint64_t took = pc::machine_time_us() - start;
  EXPECT_GE(took, 990000u);
  EXPECT_LE(took, 1010000u);
}

TEST_F(Vga, RetraceIsTheFirstPartOfEveryFrame) {
  for (uint64_t frame : {0ull, 1ull, 69ull, 70ull, 12345ull}) {
    uint64_t start = (frame * 1000000 + 69) / 70;
    EXPECT_EQ(pc::vga_frame_number(start), frame);
    EXPECT_TRUE(pc::vga_in_retrace(start));
    uint64_t end = pc::vga_next_retrace_edge(start);
    EXPECT_NEAR(static_cast<double>(end - start), 1559.0, 1.0);
    EXPECT_FALSE(pc::vga_in_retrace(end));
    EXPECT_EQ(pc::vga_next_retrace_edge(end), ((frame + 1) * 1000000 + 69) / 70);
  }
}

TEST_F(Vga, Mode12hWritesGoToThePlanesOfTheMapMask) {
  set_mode_bios(0x12);
  ASSERT_EQ(pc::vga_mode(), pc::kModeVga640x480x16);
  // Pixel values 1..15 at x = 1..15 of row 0, plane by plane, as the picture copy does it.
  uint8_t bytes[4][2]{};
  for (int x = 1; x < 16; ++x)
    for (int plane = 0; plane < 4; ++plane)
      if (x & (1 << plane))
        bytes[plane][x / 8] = static_cast<uint8_t>(bytes[plane][x / 8] | (0x80 >> (x % 8)));
  for (int plane = 0; plane < 4; ++plane) {
    outport(0x3C4, static_cast<uint16_t>(0x0002 | (0x11 << plane) << 8));
    uint8_t* p = window(0);  // good until the mask changes again
    for (int i = 0; i < 2; ++i) {
      volatile uint8_t latch = p[i];  // read before write
      (void)latch;
      p[i] = bytes[plane][i];
    }
  }
  // Row 1 through all four planes at once; row 2 through none.
  outport(0x3C4, 0x0F02);
  window(0)[80] = 0xFF;
  outport(0x3C4, 0x0002);
  window(0)[160] = 0xFF;

  pc::Snapshot s = snapshot();
  ASSERT_EQ(s.height, 480);
  const int kRegister[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(s.index[x], kRegister[x]) << "pixel value " << x;
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.index[640 + x], 63);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.index[1280 + x], 0);
  EXPECT_EQ(pc::vga_plane(3)[80], 0xFF);

  // The palette is the whole DAC: what the picture viewer loads into register 20 shows value 6.
  REGS r{};
  r.x.ax = 0x1010;
  r.x.bx = 20;
  r.h.dh = 63;
  r.h.ch = 0;
  r.h.cl = 0;
  int86(0x10, &r, &r);
  s = snapshot();
  EXPECT_EQ(s.palette[s.index[6]][0], 255);
  EXPECT_EQ(s.palette[s.index[6]][1], 0);
}

TEST_F(Vga, ModeSetClearsAndLoadsTheDefaultColours) {
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  pc::vga_framebuffer()[1000] = 9;
  set_mode_bios(0x12);
  set_mode_bios(0x03);
  EXPECT_EQ(pc::vga_mode(), pc::kModeText80x25);
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  EXPECT_EQ(pc::vga_framebuffer()[1000], 0);
  // Colour 6 of the text mode is brown through DAC register 20, as on the EGA.
  set_mode_bios(0x03);
  const uint8_t* dac = pc::vga_dac();
  EXPECT_EQ(dac[20 * 3 + 0], 42);
  EXPECT_EQ(dac[20 * 3 + 1], 21);
  EXPECT_EQ(dac[20 * 3 + 2], 0);
  // Bit 7 of the mode number keeps the memory.
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  pc::vga_framebuffer()[5] = 3;
  REGS r{};
  r.x.ax = 0x4F02;
  r.x.bx = 0x8101;
  int86(0x10, &r, &r);
  EXPECT_EQ(r.x.ax, 0x004F);
  EXPECT_EQ(pc::vga_framebuffer()[5], 3);
}

// Every way of writing the banks is cleared by the next mode set, the first one after power-on
// included: through A000h, through a pointer to the frame buffer taken before an earlier mode
// set (as the graphics kernel keeps one), beyond the visible picture.
TEST_F(Vga, AModeSetClearsWhateverWroteTheBanks) {
  struct Case {
    const char* what;
    void (*write)();
  } cases[] = {{"through A000h before any mode set", [] { window(0x1234)[0] = 7; }},
               {"through a pointer kept across a mode set",
                [] {
                  uint8_t* kept = pc::vga_framebuffer();
                  pc::vga_set_mode(pc::kModeSvga640x480x256);
                  kept[0x1234] = 7;
                }},
               {"through A000h in the last bank, past the picture", [] {
                  pc::vga_set_mode(pc::kModeSvga640x480x256);
                  pc::vga_set_bank(4);
                  window(0xFFFF)[0] = 7;
                  pc::vga_set_bank(0);
                  window(0x1234)[0] = 7;
                }}};
  for (const Case& k : cases) {
    Machine again{cd.path(), ""};  // powered on afresh: the banks all zero, never written
    k.write();
    pc::vga_set_mode(pc::kModeSvga640x480x256);
    pc::vga_set_bank(4);
    EXPECT_EQ(window(0xFFFF)[0], 0) << k.what;
    pc::vga_set_bank(0);
    EXPECT_EQ(window(0x1234)[0], 0) << k.what;
  }
}

TEST_F(Vga, TextModeShowsTheConsoleWithTheFont) {
  clrscr();
  cprintf("Hola ñ\r\n"_cp);
  pc::Snapshot s = snapshot();
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 400);
  auto cell_matches = [&](int col, int row, uint8_t ch) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        bool on = pc::kVgaFont8x16[ch * 16 + y] & (0x80 >> x);
        if (s.index[(row * 16 + y) * 640 + col * 8 + x] != (on ? 7 : 0)) return false;
      }
    return true;
  };
  EXPECT_TRUE(cell_matches(0, 0, 'H'));
  EXPECT_TRUE(cell_matches(3, 0, 'a'));
  EXPECT_TRUE(cell_matches(5, 0, 0xA4));  // ñ in code page 850
  EXPECT_TRUE(cell_matches(0, 1, ' '));
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) lit += s.index[y * 640 + x] == 7;
  EXPECT_GT(lit, 20) << "the font has a real H";
  // The 16 text colours as the palette: grey 7 and white 15.
  EXPECT_EQ(s.palette[7][0], 170);
  EXPECT_EQ(s.palette[15][2], 255);
  EXPECT_EQ(s.palette[6][1], 85);
}

TEST_F(Vga, ChangesMadeThroughTheWindowAreFound) {
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  pc::vga_check_changes();
  EXPECT_FALSE(pc::vga_check_changes());
  window(100)[0] = 1;
  uint32_t g = pc::vga_generation();
  EXPECT_TRUE(pc::vga_check_changes());
  EXPECT_NE(pc::vga_generation(), g);
  EXPECT_FALSE(pc::vga_check_changes());
}

// Whatever the change: a byte at either end of the picture, a byte put back as it was, two
// stretches swapped (same bytes, other places), in the 256-colour mode and in the planes.
TEST_F(Vga, EveryKindOfChangeIsFound) {
  struct Case {
    int mode;
    const char* what;
    void (*change)(uint8_t* fb);
  } cases[] = {{pc::kModeSvga640x480x256, "first byte", [](uint8_t* fb) { fb[0] ^= 0x80; }},
               {pc::kModeSvga640x480x256, "last byte", [](uint8_t* fb) { fb[640 * 480 - 1] = 7; }},
               {pc::kModeSvga640x480x256, "two words swapped",
                [](uint8_t* fb) {
                  for (int i = 0; i < 8; ++i) std::swap(fb[1000 + i], fb[1032 + i]);
                }},
               {pc::kModeSvga640x480x256, "two bytes swapped in a word",
                [](uint8_t* fb) { std::swap(fb[5000], fb[5001]); }},
               {pc::kModeVga640x480x16, "a plane's byte", [](uint8_t*) {
                  pc::vga_set_map_mask(0x08);
                  window(38399)[0] = 0x55;
                }}};
  for (const Case& k : cases) {
    pc::vga_set_mode(k.mode);
    uint8_t* fb = pc::vga_framebuffer();
    for (int i = 0; i < 640 * 480; ++i) fb[i] = static_cast<uint8_t>(i * 7 + i / 640);
    fb[5000] = 1, fb[5001] = 2;
    pc::vga_check_changes();
    ASSERT_FALSE(pc::vga_check_changes()) << k.what;
    k.change(fb);
    EXPECT_TRUE(pc::vga_check_changes()) << k.what;
    EXPECT_FALSE(pc::vga_check_changes()) << k.what;
  }
  // A change undone between two looks is none; undone after a look, it is one again.
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  uint8_t* fb = pc::vga_framebuffer();
  pc::vga_check_changes();
  fb[70000] = 9;
  fb[70000] = 0;
  EXPECT_FALSE(pc::vga_check_changes());
  fb[70000] = 9;
  EXPECT_TRUE(pc::vga_check_changes());
  fb[70000] = 0;
  EXPECT_TRUE(pc::vga_check_changes());
}

}  // namespace
