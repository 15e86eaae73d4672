// The input script on its own: when each line comes (its delivery point), key names, typed
// text, clicks, waits, pad lines and the runs that can make no progress.
#include "platform/machine/script.h"

#include <gtest/gtest.h>

#include "platform/bios/bios_data.h"
#include "platform/bios/dos.h"
#include "platform/devices/mouse.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

class ScriptTest : public ::testing::Test {
 protected:
  TempDir cd;
  std::unique_ptr<Machine> machine;
  pc::Script script;
  void SetUp() override { machine = std::make_unique<Machine>(cd.path(), ""); }
  void load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(script.load_text(text, cd.path(), &error)) << error;
  }
  // Polls 1 ms at a time with nothing read; returns the polls until the buffer holds a key.
  int polls_until_key(int limit = 1000, bool sound = false) {
    for (int i = 1; i <= limit; ++i) {
      script.on_poll(1000, !pc::kbd_empty(), sound);
      if (!pc::kbd_empty()) return i;
    }
    return -1;
  }
};

TEST_F(ScriptTest, EachLineComesAfterTwentyMillisecondsOfPolling) {
  load("# comment\nkey alt+s\n\nkey enter\n");
  EXPECT_EQ(polls_until_key(), 20);
  EXPECT_EQ(pc::kbd_pop(), 0x1F00);  // Alt+S: scan 1Fh, character 0
  EXPECT_EQ(polls_until_key(), 20);
  EXPECT_EQ(pc::kbd_pop(), 0x1C0D);
  EXPECT_FALSE(script.ended());
  polls_until_key(20);
  EXPECT_TRUE(script.ended());
}

TEST_F(ScriptTest, KeyNames) {
  struct Case {
    const char* name;
    uint16_t word;
  } cases[] = {{"alt+d", 0x2000},     {"alt+f3", 0x6A00}, {"alt+1", 0x7800}, {"left", 0x4B00},
               {"right", 0x4D00},     {"up", 0x4800},     {"down", 0x5000},  {"pgup", 0x4900},
               {"pgdn", 0x5100},      {"home", 0x4700},   {"end", 0x4F00},   {"esc", 0x011B},
               {"backspace", 0x0E08}, {"tab", 0x0F09},    {"f1", 0x3B00},    {"ctrl+n", 0x310E},
               {"a", 0x1E61},         {"A", 0x1E41},      {"space", 0x3920}, {"alt+f10", 0x7100}};
  for (const auto& k : cases) {
    load(std::string("key ") + k.name);
    ASSERT_EQ(polls_until_key(), 20) << k.name;
    EXPECT_EQ(pc::kbd_pop(), k.word) << k.name;
    script = pc::Script();
  }
}

TEST_F(ScriptTest, TypeDeliversOneCharacterPerPoint) {
  load("type C:\\júé\n");
  std::string got;
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(polls_until_key(), 20);
    got += static_cast<char>(pc::kbd_pop() & 0xFF);
  }
  EXPECT_EQ(got, "C:\\j\xA3\x82");
}

TEST_F(ScriptTest, TheLargestNumbersThatFitAreTaken) {
  std::string error;
  EXPECT_TRUE(
      script.load_text("wait 2147483647\nmove -2147483648 2147483647\nkey f12\n", "", &error))
      << error;
}

TEST_F(ScriptTest, WaitDelaysTheNextPoint) {
  load("wait 100\nkey a\n");
  EXPECT_EQ(polls_until_key(), 20 + 120);
}

TEST_F(ScriptTest, ClickPressesAtItsPointAndReleasesAtTheNext) {
  load("click 100 200 right\nkey a\n");
  for (int i = 0; i < 20; ++i) script.on_poll(1000, false, false);
  EXPECT_EQ(pc::mouse_host_buttons_held(), pc::kMouseRight);
  for (int i = 0; i < 20; ++i) script.on_poll(1000, false, false);
  EXPECT_EQ(pc::mouse_host_buttons_held(), 0);
  EXPECT_TRUE(pc::kbd_empty());
  EXPECT_EQ(polls_until_key(), 20);
}

TEST_F(ScriptTest, ReleaseLineComesAtTheNextMousePollEvenWhileAKeyWaits) {
  // The program holds off the key while the button is down; only the release can lead it on.
  load("press 100 200\nkey esc\nrelease\nkey a\n");
  for (int i = 0; i < 20; ++i) script.on_poll(1000, false, false);
  EXPECT_EQ(pc::mouse_host_buttons_held(), pc::kMouseLeft);
  EXPECT_EQ(polls_until_key(), 20);
  for (int i = 0; i < 10; ++i) script.on_poll(1000, true, false);  // keyboard polls only
  EXPECT_EQ(pc::mouse_host_buttons_held(), pc::kMouseLeft);
  script.on_poll(1000, true, false, true);
  EXPECT_EQ(pc::mouse_host_buttons_held(), 0);
  EXPECT_EQ(pc::kbd_pop(), 0x011B);
  EXPECT_EQ(polls_until_key(), 20);
  EXPECT_EQ(pc::kbd_pop(), 0x1E61);
  EXPECT_FALSE(script.ended());
}

TEST_F(ScriptTest, SoundsOneAfterAnotherWithAKeyUnreadEndTheRunAfterAThousand) {
  load("key esc\nkey a\n");
  for (int i = 0; i < 20; ++i) script.on_poll(1000, false, false);
  ASSERT_FALSE(pc::kbd_empty());
  // A program that plays sound after sound, each cut by the key it never reads: no point comes.
  for (int i = 0; i < 999; ++i) {
    script.on_poll(10, true, true);
    script.on_poll(10, true, false);
  }
  EXPECT_FALSE(script.ended());
  script.on_poll(10, true, true);
  EXPECT_TRUE(script.ended());
  EXPECT_EQ(script.stall(),
            "no line taken in 1000 playbacks (a key waits unread), after line 1 `key esc`");
}

TEST_F(ScriptTest, AKeyLeftUnreadWithOnlyMoreInputToGiveEndsTheScript) {
  load("press 100 200\nkey esc\nkey a\n");
  for (int i = 0; i < 20; ++i) script.on_poll(1000, false, false);
  EXPECT_EQ(polls_until_key(), 20);
  // Seconds of a program that reads neither the key nor sees a release: the run is stuck.
  for (int i = 0; i < 9000 && !script.ended(); ++i) script.on_poll(1000, true, false, i % 2 == 0);
  EXPECT_FALSE(script.ended());
  for (int i = 0; i < 2000 && !script.ended(); ++i) script.on_poll(1000, true, false, i % 2 == 0);
  EXPECT_TRUE(script.ended());
  EXPECT_EQ(pc::mouse_host_buttons_held(), pc::kMouseLeft);
}

TEST_F(ScriptTest, NoPointWhileSoundPlaysExceptDuringSoundLines) {
  load("during-sound key esc\nkey a\n");
  for (int i = 0; i < 20; ++i) script.on_poll(1000, false, false);  // arms the line
  EXPECT_TRUE(pc::kbd_empty());
  EXPECT_EQ(polls_until_key(5, true), 1);  // first poll of the sound
  EXPECT_EQ(pc::kbd_pop(), 0x011B);
  EXPECT_EQ(polls_until_key(500, true), -1);  // the rest of the sound delivers nothing
  EXPECT_EQ(polls_until_key(), 20);
  EXPECT_EQ(pc::kbd_pop(), 0x1E61);
}

TEST_F(ScriptTest, ADuringSoundTextLongerThanTheBufferKeepsWhatFitsAndTheLastKeysRelease) {
  // Typed all at once: the buffer keeps 15 keys, the rest is lost as on the PC; the keyboard
  // controller shows the release of the last key with a scan code (Q), not of the characters
  // without one after it.
  load("during-sound type " + std::string(40, 'a') + "bcQ\xC3\xA9\xC3\xA9\n");
  for (int i = 0; i < 20; ++i) script.on_poll(1000, false, false);
  script.on_poll(1000, false, true);
  EXPECT_EQ(pc::kbd_count(), 15);
  while (!pc::kbd_empty()) EXPECT_EQ(pc::kbd_pop(), 0x1E61);
  EXPECT_EQ(inportb(0x60), 0x10 | 0x80);
}

TEST_F(ScriptTest, ASoundBreaksTheRunOfPolls) {
  load("key a\n");
  for (int i = 0; i < 15; ++i) script.on_poll(1000, false, false);
  script.on_poll(1000, false, true);
  EXPECT_EQ(polls_until_key(), 20);
}

TEST_F(ScriptTest, BadLinesAreRefusedWithTheirNumber) {
  // Numbers too large for their field are refused as any other bad number: "f4294967301" once
  // wrapped round to F5, "wait 99999999999" ended the process.
  // clang-format off
  for (const char* bad : {"key nosuchkey", "click 10", "wait -5", "frobnicate", "move a b",
                          "during-sound wait 10", "type €", "key f13", "key f4294967301",
                          "wait 99999999999", "click 99999999999 1", "move 1 -99999999999",
                          "pad", "pad z", "pad a b", "pad guide", "pad stick 101 0 10",
                          "pad stick 0 0 -1", "pad stick 10 10", "pad hop", "pad hop north"}) {
    // clang-format on
    std::string error;
    EXPECT_FALSE(script.load_text(std::string("key a\n") + bad + "\n", "", &error)) << bad;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
}

}  // namespace
