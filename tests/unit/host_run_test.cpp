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
#include <iterator>
#include <stdexcept>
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

// On a terminal of its own: the child leads a session with it as its controlling terminal, its
// output comes as stream 1, a look is told when it waits for its terminal and what it sends is
// typed there; a look that throws ends the run with the child's session killed and the terminal
// closed.
pc::HostWatch on_terminal(std::string* out) {
  pc::HostWatch watch;
  watch.rows = 25;
  watch.cols = 80;
  watch.poll_ms = 5;
  watch.output = [out](int stream, const char* bytes, size_t n) {
    EXPECT_EQ(stream, 1);
    out->append(bytes, n);
  };
  return watch;
}

TEST(HostRun, OnATerminalTheChildWaitsForItAndGetsWhatTheLookTypes) {
  std::string out;
  pc::HostWatch watch = on_terminal(&out);
  int waits = 0;
  watch.look_terminal = [&](pc::HostLook& look) {
    if (look.waits && waits++ == 0) look.send = "hola\r";
    return 0;
  };
  int err = 0;
  const int st = pc::host_run(shell("stty size; tty -s && echo tty; set -- $(cat /proc/$$/stat); [ "
                                    "\"$6\" -eq $$ ] && echo leads; "
                                    "read x; echo \"[$x]\"; exit 4"),
                              watch, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(pc::host_exit_status(st), 4);
  EXPECT_EQ(out, "25 80\r\ntty\r\nleads\r\nhola\r\n[hola]\r\n");
  EXPECT_EQ(waits, 1) << "it waits once, for its line";
}

TEST(HostRun, ALookThatThrowsKillsTheChildsSessionAndClosesItsTerminal) {
  TempDir dir;
  std::string out;
  pc::HostWatch watch = on_terminal(&out);
  watch.look_terminal = [&](pc::HostLook& look) {
    if (look.waits) throw std::runtime_error("the script is used up");
    return 0;
  };
  const auto fds_before = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator());
  int err = 0;
  // A grandchild in the session reads the terminal too.
  EXPECT_THROW(pc::host_run(shell("sh -c 'echo $$ > \"$0\"; read y' '" + dir / "pid" +
                                  "' < /dev/tty & echo $$ > '" + dir / "child" +
                                  "'; while [ ! -s '" + dir / "pid" + "' ]; do :; done; read x"),
                            watch, &err),
               std::runtime_error);
  const auto fds_after = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                       std::filesystem::directory_iterator());
  EXPECT_EQ(fds_after, fds_before) << "the terminal is closed";
  const pid_t child = std::stoi(read_file(dir / "child"));
  EXPECT_NE(::waitpid(child, nullptr, WNOHANG), 0) << "reaped";
  // The grandchild in the child's session is killed too (it was a child of init's once the
  // child went: it may take a moment to be reaped there).
  const pid_t grandchild = std::stoi(read_file(dir / "pid"));
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    const std::string stat = read_file("/proc/" + std::to_string(grandchild) + "/stat");
    gone = stat.empty() || stat.find(") Z ") != std::string::npos;
    if (!gone) ::usleep(20000);
  }
  EXPECT_TRUE(gone);
  if (!gone) ::kill(grandchild, SIGKILL);
}

}  // namespace
