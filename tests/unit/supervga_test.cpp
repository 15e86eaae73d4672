// Graphics start-up, banks and the palette fades, watched at the card's ports.
#include "video/SUPERVGA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/bios/bios_data.h"
#include "platform/bios/dos.h"
#include "platform/bios/ports.h"
#include "platform/devices/vga/vga.h"
#include "platform/host/pc_keys.h"
#include "platform/machine/machine.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

// Every pass of a fade as the DAC's ports see it: the values written after the index, and the
// machine's time at the first of them.
struct Pass {
  std::vector<uint8_t> values;
  uint64_t at_us = 0;
};
std::vector<Pass> g_passes;

void watch_dac_ports() {
  g_passes.clear();
  pc::ports_register(0x3C8, 0x3C9, nullptr, [](uint16_t port, uint8_t v) {
    if (port == 0x3C8) {
      EXPECT_EQ(v, 0) << "every pass starts at entry 0";
      g_passes.emplace_back();
      return;
    }
    ASSERT_FALSE(g_passes.empty());
    Pass& p = g_passes.back();
    if (p.values.empty()) p.at_us = pc::machine_time_us();
    p.values.push_back(v);
  });
}

class SuperVga : public ::testing::Test {
 protected:
  TempDir cd;
  Machine machine{cd.path(), ""};
  char paleta[768];

  void SetUp() override {
    SUPERVGA_init();
    // Every component value 0..63, and 63 and 62 where the last fade-out step shows.
    for (int i = 0; i < 768; ++i) paleta[i] = static_cast<char>(i % 64);
    paleta[0] = 63;
    paleta[1] = 62;
  }

  std::vector<uint8_t> stepped(int s) const {
    std::vector<uint8_t> out(768);
    for (int i = 0; i < 768; ++i) out[i] = static_cast<uint8_t>(std::max(0, paleta[i] - s));
    return out;
  }

  // Each pass's values go out at the start of a retrace, one pass per frame.
  static void expect_one_pass_per_frame() {
    for (size_t k = 0; k < g_passes.size(); ++k) {
      EXPECT_TRUE(pc::vga_in_retrace(g_passes[k].at_us)) << "pass " << k;
      if (k > 0) {
        EXPECT_EQ(pc::vga_frame_number(g_passes[k].at_us),
                  pc::vga_frame_number(g_passes[k - 1].at_us) + 1)
            << "pass " << k;
      }
    }
  }
};

TEST_F(SuperVga, FadeOutIs63PassesFromThePaletteToNearlyBlack) {
  watch_dac_ports();
  APAGA_PANTALLA(paleta);
  ASSERT_EQ(g_passes.size(), 63u);
  for (const Pass& p : g_passes) ASSERT_EQ(p.values.size(), 768u);
  EXPECT_EQ(g_passes.front().values, stepped(0)) << "the first pass shows the palette unchanged";
  EXPECT_EQ(g_passes[1].values, stepped(1));
  EXPECT_EQ(g_passes.back().values, stepped(62));
  EXPECT_EQ(g_passes.back().values[0], 1) << "63 ends at 1";
  EXPECT_EQ(g_passes.back().values[1], 0) << "62 ends at 0";
  expect_one_pass_per_frame();
}

TEST_F(SuperVga, FadeInIs64PassesFromBlackToThePalette) {
  watch_dac_ports();
  ENCIENDE_PANTALLA(paleta);
  ASSERT_EQ(g_passes.size(), 64u);
  EXPECT_EQ(g_passes.front().values, std::vector<uint8_t>(768, 0));
  EXPECT_EQ(g_passes[62].values, stepped(1));
  EXPECT_EQ(g_passes.back().values, stepped(0));
  expect_one_pass_per_frame();
}

TEST_F(SuperVga, FadesLeaveTheHardwarePaletteAtTheirLastStep) {
  ENCIENDE_PANTALLA(paleta);
  std::vector<uint8_t> dac(pc::vga_dac(), pc::vga_dac() + 768);
  EXPECT_EQ(dac, stepped(0));
  uint64_t start = pc::machine_time_us();
  APAGA_PANTALLA(paleta);
  dac.assign(pc::vga_dac(), pc::vga_dac() + 768);
  EXPECT_EQ(dac, stepped(62));
  // 63 frames of the 70 Hz display.
  EXPECT_NEAR(static_cast<double>(pc::machine_time_us() - start), 63e6 / 70, 1e6 / 70);
}

TEST_F(SuperVga, ChangeBankMovesTheWindow) {
  InicializaSVGA();
  ASSERT_EQ(pc::vga_mode(), pc::kModeSvga640x480x256);
  for (int bank = 0; bank < 5; ++bank) {
    CHANGE_BANK(bank);
    EXPECT_EQ(pc::vga_bank(), bank);
    static_cast<uint8_t*>(MK_FP(0xA000, 0x100))[0] = static_cast<uint8_t>(bank + 1);
  }
  for (int bank = 0; bank < 5; ++bank)
    EXPECT_EQ(pc::vga_framebuffer()[bank * 0x10000 + 0x100], bank + 1);
  EXPECT_EQ(DetectVGA256(), 2);
}

int other_driver_answers() { return 0; }

TEST_F(SuperVga, ModeThatCannotStartEndsWithTheSpanishPrompt) {
  // A fresh process, so that the other driver is the first in the kernel's table.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string console;
        pc::MachineConfig config = machine.config;
        pc::machine_boot(config, std::make_unique<RecordingBackend>(&console, true));
        installuserdriver("OTRO", other_driver_answers);
        pc::kbd_push(pc::key_for_char('x'));
        InicializaSVGA();
      },
      ::testing::ExitedWithCode(1), "Graphics error: [^\n]+\nPresione una tecla para finalizar:");
}

}  // namespace
