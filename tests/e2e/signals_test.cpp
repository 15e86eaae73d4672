// A SIGTERM (as a window close) while each dialog or wait of the demo CD is open: the program
// leaves through its own shutdown, with the farewell, and exit status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

struct Ended {
  int status = -1;
  std::string out;
};

// Runs the demo CD with the script, which ends in a screenshot and a very long wait, and sends
// SIGTERM once the screenshot is there.
Ended sigterm_at(const std::string& script, const std::string& c, const std::string& shot) {
  fs::remove(shot);
  write_file(c + "/s.script", script + "screenshot " + shot + "\nwait 2000000000\n");
  int out[2];
  if (::pipe(out) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    if (::chdir(kDemo.c_str()) != 0) ::_exit(127);
    std::string bin = ZUMBEL_BINARY, drive = "C=" + c, s = c + "/s.script";
    std::vector<std::string> a{bin, "--headless", "--drive", drive, "--script", s, "-1", "-NO_SND"};
    std::vector<char*> argv;
    for (auto& x : a) argv.push_back(x.data());
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  auto t0 = std::chrono::steady_clock::now();
  while (!fs::exists(shot) && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(pid, SIGTERM);
  Ended e;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) e.out.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  e.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return e;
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
    EXPECT_NE(e.out.find("Gracias por utilizar mi Software"), std::string::npos) << k.where;
    EXPECT_FALSE(fs::exists(c / "ZUMBEL.TMP")) << k.where;
  }
}

}  // namespace
