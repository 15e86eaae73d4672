// The host's door into the PC: what a backend hands in arrives where the program looks.
#include "platform/host/door.h"

#include <gtest/gtest.h>

#include "platform/bios/bios_data.h"
#include "platform/bios/dos.h"
#include "platform/devices/mouse.h"
#include "platform/host/pc_keys.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

class Door : public ::testing::Test {
 protected:
  TempDir cd;
  Machine m{cd.path(), ""};
};

TEST_F(Door, AHeldKeyRepeatsOnlyIntoAnEmptyBuffer) {
  const uint16_t down = pc::key_word(pc::kScanDown, 0);
  EXPECT_TRUE(pc::door::key_down(down));
  EXPECT_FALSE(pc::door::key_repeat(down));  // the program has not taken the first yet
  EXPECT_FALSE(pc::door::key_repeat(down));
  EXPECT_EQ(pc::kbd_count(), 1);
  EXPECT_EQ(pc::kbd_pop(), down);
  EXPECT_TRUE(pc::door::key_repeat(down));
  EXPECT_EQ(pc::kbd_count(), 1);
}

TEST_F(Door, KeysReachTheBufferAndTheControllersPort) {
  const uint16_t alt_s = pc::key_word(0x1F, 0);
  pc::door::key_down(alt_s);
  EXPECT_EQ(inportb(0x60), 0x1F);
  pc::door::key_up(alt_s);
  EXPECT_EQ(inportb(0x60), 0x9F);  // the break code
  EXPECT_EQ(pc::kbd_pop(), alt_s);
}

TEST_F(Door, TypedTextComesInCodePage850AndDropsWhatItLacks) {
  pc::door::type_text("añ€Ç");
  EXPECT_EQ(pc::kbd_pop() & 0xFF, 'a');
  EXPECT_EQ(pc::kbd_pop() & 0xFF, 0xA4);  // ñ
  EXPECT_EQ(pc::kbd_pop() & 0xFF, 0x80);  // Ç; the euro sign has no place in code page 850
  EXPECT_TRUE(pc::kbd_empty());
}

TEST_F(Door, PointerAndPicture) {
  pc::door::pointer_move(100, 200);
  pc::door::pointer_buttons(pc::door::kRight);
  EXPECT_EQ(pc::door::pointer_buttons_held(), pc::kMouseRight);
  pc::Snapshot s;
  pc::door::picture(s);
  EXPECT_EQ(s.width, 640);  // text mode after power-on: 640 x 400, 16 colours
  EXPECT_EQ(s.height, 400);
  EXPECT_EQ(s.colours, 16);
  EXPECT_FALSE(pc::door::quit_requested());
  pc::door::request_quit();
  EXPECT_TRUE(pc::door::quit_requested());
}

}  // namespace
