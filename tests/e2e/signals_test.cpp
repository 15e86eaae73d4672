// SIGTERM, SIGINT and SIGHUP (as window closes) while each dialog, wait or long script step of
// the demo CD is under way: the program leaves through its own shutdown, with the farewell, and
// exit status 0; a second request that comes before the program could take the first ends it at
// once.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;
using std::chrono::steady_clock;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";
const std::string kFarewell = "Gracias por utilizar mi Software";

struct Ended {
  int status = -1;    // the exit status; -1 when a signal ended it
  bool hung = false;  // still running at the guard's time: killed
  std::string out;
};

// zumbel headless on the demo CD with C: at c and the script, standard output on a pipe.
struct Running {
  pid_t pid = -1;
  int out = -1;
  steady_clock::time_point started = steady_clock::now();
};

Running start(const std::string& script, const std::string& c) {
  write_file(c + "/s.script", script);
  Running r;
  int out[2];
  if (::pipe(out) != 0) std::abort();
  std::string drive = "C=" + c, s = c + "/s.script";
  r.pid = e2e::start_program(ZUMBEL_BINARY,
                             {"--headless", "--drive", drive, "--script", s, "-1", "-NO_SND"},
                             kDemo, out[1]);
  // A pid of -1 must never reach kill(): it would signal every process we may signal.
  if (r.pid < 0) {
    std::fprintf(stderr, "cannot start %s\n", ZUMBEL_BINARY);
    std::abort();
  }
  ::close(out[1]);
  r.out = out[0];
  return r;
}

// Until the script's screenshot is written (at most 30 s), and a little more, so that the
// program is in the line after it.
void await_screenshot(const std::string& shot) {
  auto t0 = steady_clock::now();
  while (!fs::exists(shot) && steady_clock::now() - t0 < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Its output to the end and its status. A run still going 20 s after it started ignored what it
// was sent: it is killed, and hung says so (a guard against a hang, not a measure of speed).
Ended finish(Running& r) {
  Ended e;
  const auto guard = r.started + std::chrono::seconds(20);
  char buf[4096];
  for (;;) {
    if (!e.hung) {
      const auto left = guard - steady_clock::now();
      pollfd p{r.out, POLLIN, 0};
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
      if (ms <= 0 || ::poll(&p, 1, static_cast<int>(ms)) == 0) {
        e.hung = true;
        ::kill(r.pid, SIGKILL);
      }
    }
    ssize_t n = ::read(r.out, buf, sizeof buf);
    if (n <= 0) break;
    e.out.append(buf, static_cast<size_t>(n));
  }
  ::close(r.out);
  int st = pc::host_wait(r.pid);
  e.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return e;
}

// Runs the demo CD with the script, which ends in a screenshot and a very long wait, and sends
// SIGTERM once the screenshot is there.
Ended sigterm_at(const std::string& script, const std::string& c, const std::string& shot) {
  fs::remove(shot);
  Running r = start(script + "screenshot " + shot + "\nwait 2000000000\n", c);
  await_screenshot(shot);
  ::kill(r.pid, SIGTERM);
  return finish(r);
}

TEST(Signals, ASigtermInsideEachDialogLeavesThroughTheShutdown) {
  struct Case {
    const char* where;
    const char* script;
  } cases[] = {
      {"the main screen", ""},
      {"the run dialog", "key alt+f1\nkey alt+e\n"},
      {"the install dialog", "key right\nkey right\nkey alt+1\nkey alt+f1\nkey alt+i\n"},
      {"the install dialog's target field",
       "key right\nkey right\nkey alt+1\nkey alt+f1\nkey alt+i\ntype C:\\DESTINO\n"},
      {"the options dialog", "key alt+c\n"},
      {"a message box", "key right\nkey right\nkey right\nkey right\nkey right\nkey alt+1\n"},
      {"a 16-colour picture", "key alt+f4\nkey alt+v\n"},
      {"a 256-colour picture", "key alt+f3\nkey alt+v\n"},
      {"the icon-16 picture after its music", "key left\nkey alt+1\n"},
  };
  for (const Case& k : cases) {
    TempDir c;
    write_file(c / "Zumbel.CFG", options_file(0));
    Ended e = sigterm_at(k.script, c.path(), c / "shot.png");
    EXPECT_EQ(e.status, 0) << k.where << "\n" << e.out;
    EXPECT_NE(e.out.find(kFarewell), std::string::npos) << k.where;
    EXPECT_FALSE(fs::exists(c / "ZUMBEL.TMP")) << k.where;
  }
}

// Steps that took minutes of real time without a poll: the stick held for 2^31 frames (at full
// push into the pointer's range, slowly against it, and barely pushed, creeping for a long
// while), then a wait of 23 days; and a script of a million lines being read. A SIGTERM in each
// leads out through the shutdown at once.
TEST(Signals, ASigtermInALongScriptStepLeavesThroughTheShutdown) {
  struct Case {
    const char* what;
    std::string step;
    bool marked;  // the signal goes once the screenshot before the step is there; else at 0.3 s
  } cases[] = {
      {"a stick held for ever", "pad stick 100 100 2147483647\n", true},
      {"a slow stick held for ever", "pad stick 30 10 2147483647\n", true},
      {"a stick just past its slack, creeping", "pad stick 20 2 2147483647\n", true},
      {"a million lines being read",
       [] {
         std::string lines;
         for (int i = 0; i < 1000000; ++i) lines += "move 1 1\n";
         return lines;
       }(),
       false},
  };
  for (const Case& k : cases) {
    TempDir c;
    write_file(c / "Zumbel.CFG", options_file(0));
    const std::string shot = c / "shot.png";
    Running r = start("screenshot " + shot + "\n" + k.step + "wait 2000000000\n", c.path());
    if (k.marked)
      await_screenshot(shot);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(r.pid, SIGTERM);
    Ended e = finish(r);
    EXPECT_FALSE(e.hung) << k.what;
    EXPECT_EQ(e.status, 0) << k.what << "\n" << e.out;
    EXPECT_NE(e.out.find(kFarewell), std::string::npos) << k.what;
  }
}

// Stopped, the program can take no request: as in a step that never polls. Two requests come
// meanwhile (two kinds, as two of one kind would be one pending signal); once it runs on, the
// second ends the process at once with 128 + its signal's number (which of them runs second is
// the kernel's choice), before any farewell.
TEST(Signals, ASecondRequestBeforeTheFirstIsTakenEndsTheProcessAtOnce) {
  TempDir c;
  write_file(c / "Zumbel.CFG", options_file(0));
  const std::string shot = c / "shot.png";
  Running r = start("screenshot " + shot + "\nwait 2000000000\n", c.path());
  await_screenshot(shot);
  ::kill(r.pid, SIGSTOP);
  int st = 0;
  ASSERT_EQ(::waitpid(r.pid, &st, WUNTRACED), r.pid);
  ASSERT_TRUE(WIFSTOPPED(st));
  ::kill(r.pid, SIGHUP);
  ::kill(r.pid, SIGTERM);
  ::kill(r.pid, SIGCONT);
  Ended e = finish(r);
  EXPECT_FALSE(e.hung);
  EXPECT_TRUE(e.status == 128 + SIGHUP || e.status == 128 + SIGTERM) << e.status << "\n" << e.out;
  EXPECT_EQ(e.out.find(kFarewell), std::string::npos);
}

}  // namespace
