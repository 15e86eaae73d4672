// The headless machine: a window's close taken as a Ctrl-Break at the next wait, the BIOS
// keyboard buffer, and the console's output.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/bios/bios_data.h"
#include "platform/bios/dos.h"
#include "platform/bios/textscreen.h"
#include "platform/dos/conio.h"
#include "platform/dos/dosio.h"
#include "platform/host/door.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

// A host whose user closes the window after a few polls.
class ClosingBackend final : public host::Backend {
 public:
  uint64_t now_us() override { return now_; }
  void idle_poll() override {
    now_ += 1000;
    if (++polls == 5) pc::door::request_quit();
  }
  void pass_time(uint32_t ms) override { now_ += ms * 1000ull; }
  int polls = 0;

 private:
  uint64_t now_ = 0;
};

int g_breaks = 0;
int count_break() {
  ++g_breaks;
  pc::kbd_push(0x011B);  // leads the waiting program on
  return 1;              // go on
}

TEST(Machine, ClosingTheWindowRunsTheBreakRoutineOnceAtTheNextWait) {
  TempDir cd;
  pc::MachineConfig config;
  config.cd_dir = cd.path();
  config.start_dir = cd.path();
  pc::machine_boot(config, std::make_unique<ClosingBackend>());
  ctrlbrk(count_break);
  g_breaks = 0;
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(g_breaks, 1);
  pc::kbd_push('x');
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(kbhit(), 0);
  EXPECT_EQ(g_breaks, 1);
  pc::machine_shutdown();
}

// A host on its own clock that sleeps each empty poll to the time it is given, and keeps how
// long that was.
class SleepingBackend final : public host::Backend {
 public:
  uint64_t now_us() override { return now_; }
  void idle_poll() override { idle_until(now_ + 1000); }
  void idle_until(uint64_t t_us) override {
    waits.push_back(t_us - now_);
    now_ = t_us;
  }
  void pass_time(uint32_t ms) override { now_ += ms * 1000ull; }
  std::vector<uint64_t> waits;

 private:
  uint64_t now_ = 0;
};

// A program polling in a loop costs the host a wake-up a frame; one that has just taken a key
// or seen the mouse buttons change is acting on it (emptying the buffer before an effect), and
// its next poll gives the host 1 ms at most, so that what it does next is not a frame late.
TEST(Machine, AnEmptyPollWaitsForTheNextFrameButNotJustAfterTheProgramTookInput) {
  TempDir cd;
  pc::MachineConfig config;
  config.cd_dir = config.start_dir = cd.path();
  auto owned = std::make_unique<SleepingBackend>();
  SleepingBackend* host = owned.get();
  pc::machine_boot(config, std::move(owned));
  EXPECT_EQ(kbhit(), 0);
  EXPECT_EQ(kbhit(), 0);
  ASSERT_EQ(host->waits.size(), 2u);
  EXPECT_GT(host->waits[1], 1000u) << "a loop of empty polls waits for the frame";
  pc::kbd_push('x');
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(kbhit(), 0);
  EXPECT_EQ(kbhit(), 0);
  pc::door::pointer_buttons(pc::door::kLeft);
  EXPECT_EQ(kbhit(), 0);
  EXPECT_EQ(kbhit(), 0);
  ASSERT_EQ(host->waits.size(), 6u);
  EXPECT_LE(host->waits[2], 1000u) << "just after the key was taken";
  EXPECT_GT(host->waits[3], 1000u);
  EXPECT_LE(host->waits[4], 1000u) << "just after the button went down";
  EXPECT_GT(host->waits[5], 1000u);
  pc::door::pointer_buttons(0);
  pc::machine_shutdown();
}

TEST(Machine, KeyboardBufferHoldsFifteenKeysAndGivesExtendedKeysInTwoReads) {
  TempDir cd;
  Machine m(cd.path(), "");
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc::kbd_push(static_cast<uint16_t>('a' + i)));
  EXPECT_FALSE(pc::kbd_push('z'));
  EXPECT_NE(peek(0x40, 0x1A), peek(0x40, 0x1C));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(getch(), 'a' + i);
  EXPECT_EQ(peek(0x40, 0x1A), peek(0x40, 0x1C));
  pc::kbd_push(0x4B00);  // Left arrow
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(getch(), 0x4B);
  // A key put back comes first, in front of those waiting.
  pc::kbd_push('b');
  ungetch('a');
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(getch(), 'b');
}

}  // namespace

namespace {

TEST(Console, StandardOutputKeepsBytesButTheScreenStartsEachLineAtTheLeft) {
  TempDir cd;
  Machine m(cd.path(), "");
  clrscr();
  dos::printf("Bank1 %s\n", "x");
  dos::printf("Bank2");
  cprintf("\nZ");  // the direct console does not add a carriage return
  EXPECT_EQ(m.console, "Bank1 x\nBank2\nZ");
  const pc::TextCell* cells = pc::text_cells();
  EXPECT_EQ(cells[0].ch, 'B');
  EXPECT_EQ(cells[pc::kTextCols].ch, 'B');
  EXPECT_EQ(cells[2 * pc::kTextCols + 5].ch, 'Z');
}

}  // namespace
