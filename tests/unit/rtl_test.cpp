// The run-time library's end of a program: the exit list, the files closed, and the exit hook
// that lets a harness or test go on after the program ends.
#include "platform/dos/rtl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dos/dosio.h"
#include "platform/machine/machine.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

std::vector<int> g_ran;
void first() { g_ran.push_back(1); }
void second() { g_ran.push_back(2); }

struct Ended {
  int status;
};
[[noreturn]] void throw_status(int status) { throw Ended{status}; }

TEST(ExitHook, TheListRunsTheFilesCloseAndTheHookGetsTheStatusWithTheMachineUp) {
  TempDir cd, c;
  Machine m(cd.path(), c.path());
  g_ran.clear();
  dos::atexit(first);
  dos::atexit(second);
  dos::FILE* f = dos::fopen("C:\\OUT.DAT", "wb");
  ASSERT_NE(f, nullptr);
  const int handle = dos::fileno(f);
  ASSERT_EQ(dos::fwrite("abc", 1, 3, f), 3u);
  pc::rtl_set_exit_hook(throw_status);
  int status = -1;
  try {
    dos::exit(7);
  } catch (const Ended& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 7);
  EXPECT_EQ(g_ran, (std::vector<int>{2, 1}));  // last registered first
  EXPECT_EQ(filelength(handle), -1) << "the file was left open";
  EXPECT_EQ(read_file(c / "OUT.DAT"), "abc");
  EXPECT_TRUE(pc::machine_booted());
  // The list ran once: a second end finds it empty.
  g_ran.clear();
  EXPECT_THROW(dos::exit(0), Ended);
  EXPECT_TRUE(g_ran.empty());
}

// A headless run whose script is used up ends without the exit list, as the process would; a
// harness running the whole program in-process takes that end through the hook too.
TEST(ExitHook, AHeadlessScriptUsedUpGivesTheHookStatus90WithoutTheList) {
  TempDir cd, c, dir;
  write_file(dir / "s.script", "move 1 1\n");
  pc::MachineConfig config;
  config.cd_dir = cd.path();
  config.start_dir = cd.path();
  config.drives.emplace_back('C', c.path());
  config.headless = true;
  config.script = dir / "s.script";
  std::string console;
  pc::machine_boot(config, std::make_unique<RecordingBackend>(&console));
  pc::rtl_set_exit_hook(throw_status);
  g_ran.clear();
  dos::atexit(first);
  dos::FILE* f = dos::fopen("C:\\OUT.DAT", "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dos::fwrite("abc", 1, 3, f), 3u);
  int status = -1, polls = 0;
  try {
    for (; polls < 1000; ++polls) pc::machine_input_poll();
  } catch (const Ended& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 90);
  EXPECT_EQ(polls, 39) << "the line at the 20th poll, the end at the 40th";
  EXPECT_TRUE(g_ran.empty()) << "the exit list ran";
  EXPECT_EQ(read_file(c / "OUT.DAT"), "abc") << "the file was left open";
}

TEST(ExitHookDeathTest, ABootRemovesTheHook) {
  EXPECT_EXIT(
      {
        TempDir cd;
        Machine m(cd.path(), "");
        pc::rtl_set_exit_hook(throw_status);
        pc::machine_shutdown();
        Machine again(cd.path(), "");
        dos::exit(5);
      },
      ::testing::ExitedWithCode(5), "");
}

}  // namespace
