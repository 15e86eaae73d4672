// The one starter of child processes (platform/posix/process.h), run for real on the host: what
// a child writes arrives on its stream, the look between polls signals the child's whole group
// once, a grandchild left holding the pipes is not waited for, a failed start says why, and a
// child held to a file size is stopped there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/posix/process.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

pc::HostChild shell(const std::string& script, const std::string& cwd = "") {
  pc::HostChild child;
  child.file = "/bin/sh";
  child.argv = {"sh", "-c", script};
  child.cwd = cwd;
  child.env = pc::host_environment();
  return child;
}

struct Ran {
  int status = -1;
  std::string out, err;
  int looks = 0;
};

Ran run(const pc::HostChild& child, bool separate_err, int signal_at_look = 0) {
  Ran r;
  pc::HostWatch watch;
  watch.separate_err = separate_err;
  watch.poll_ms = 10;
  watch.output = [&](int stream, const char* bytes, size_t n) {
    (stream == 1 ? r.out : r.err).append(bytes, n);
  };
  watch.look = [&] { return signal_at_look && ++r.looks >= signal_at_look ? SIGTERM : 0; };
  int err = 0;
  r.status = pc::host_run(child, watch, &err);
  EXPECT_EQ(err, 0);
  return r;
}

TEST(HostRun, OutputArrivesOnItsStreamAndTheStatusIsTheChilds) {
  TempDir dir;
  const std::string script = "pwd; echo uno; echo dos >&2; exit 3";
  Ran apart = run(shell(script, dir.path()), true);
  EXPECT_EQ(apart.out, dir.path() + "\nuno\n");
  EXPECT_EQ(apart.err, "dos\n");
  ASSERT_TRUE(WIFEXITED(apart.status));
  EXPECT_EQ(pc::host_exit_status(apart.status), 3);

  Ran together = run(shell(script, dir.path()), false);
  EXPECT_EQ(together.out, dir.path() + "\nuno\ndos\n");
  EXPECT_EQ(together.err, "");
}

TEST(HostRun, TheLookSignalsTheChildsWholeGroupOnceAndGoesOnLooking) {
  TempDir dir;
  // The child takes its signal and ends a little later; a grandchild that would outlive it gets
  // the signal too, so it writes nothing. The look asks for the signal at every look from the
  // third on.
  const std::string mark = dir / "grandchild";
  Ran r = run(shell("trap 'echo term; sleep 0.3; exit 5' TERM; (sleep 0.3; echo late > '" + mark +
                    "') & while :; do sleep 0.05; done"),
              true, 3);
  EXPECT_EQ(r.out, "term\n") << "one signal";
  EXPECT_EQ(pc::host_exit_status(r.status), 5);
  EXPECT_GT(r.looks, 4) << "the looks go on while the child ends";
  ::usleep(800000);
  EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST(HostRun, AGrandchildHoldingThePipesIsNotWaitedFor) {
  TempDir dir;
  const auto t0 = std::chrono::steady_clock::now();
  Ran r = run(shell("sleep 20 & echo $! > '" + dir / "pid" + "'; echo hola"), false);
  EXPECT_EQ(r.out, "hola\n");
  EXPECT_EQ(pc::host_exit_status(r.status), 0);
  // The grandchild sleeps on with the pipe open; the run ended with its parent.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15));
  const pid_t grandchild = std::stoi(read_file(dir / "pid"));
  ASSERT_GT(grandchild, 1);
  ::kill(grandchild, SIGKILL);
}

TEST(HostRun, AStartThatFailsSaysWhy) {
  struct Case {
    const char* what;
    pc::HostChild child;
    int err;
  } cases[] = {
      {"no such program", shell(""), ENOENT},
      {"no such directory", shell("true", "/nonexistent-dir-of-zumbel"), ENOENT},
  };
  cases[0].child.file = "/nonexistent-program-of-zumbel";
  for (Case& c : cases) {
    pc::HostWatch watch;
    int err = 0;
    EXPECT_EQ(pc::host_run(c.child, watch, &err), -1) << c.what;
    EXPECT_EQ(err, c.err) << c.what;
  }
}

TEST(HostRun, AChildHeldToAFileSizeIsStoppedThere) {
  TempDir dir;
  pc::HostChild child = shell("exec head -c 100 /dev/zero > '" + dir / "big" + "'");
  child.file_size_limit = 10;
  Ran r = run(child, true);
  ASSERT_TRUE(WIFSIGNALED(r.status));
  EXPECT_EQ(WTERMSIG(r.status), SIGXFSZ);
  EXPECT_EQ(std::filesystem::file_size(dir / "big"), 10u);
}

}  // namespace
