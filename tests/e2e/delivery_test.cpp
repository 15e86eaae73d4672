// Every headless run ends: the script's next line comes whatever the program does meanwhile,
// sounds included, and a run that can take no line ends with status 90 and a line saying why.
// On the demo CD, with its sounds: a held button cuts each effect at once, and the program may
// play one after another while it stays down.
#include <gtest/gtest.h>

#include <filesystem>

#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Delivery : public ::testing::Test {
 protected:
  TempDir c, work;
  // The demo CD headless under a hang guard: a run that outlives it is killed (status 124).
  e2e::Run run(const std::string& script, const std::vector<std::string>& extra = {}) {
    write_file(work / "s.script", script);
    std::vector<std::string> args = {
        "60",      ZUMBEL_BINARY,   "--headless", "--cd",           kDemo,
        "--drive", "C=" + c.path(), "--script",   work / "s.script"};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::run_program("/usr/bin/timeout", args);
  }
};

TEST_F(Delivery, AClickOutsideEveryButtonIsReleasedThoughEachEffectIsCutByIt) {
  struct Case {
    const char* where;
    const char* script;
  } cases[] = {
      {"the main screen's background", "click 300 100\n"},
      {"the run dialog's outside", "key alt+f1\nkey alt+e\nclick 5 5\nkey alt+c\n"},
      {"the install dialog's outside", "key alt+f1\nkey alt+i\nclick 5 5\nkey alt+c\n"},
      {"the options dialog's outside", "key alt+c\nclick 5 5\nkey alt+c\n"},
      {"the click that closes a picture", "key alt+f1\nkey alt+v\nclick 300 100\n"},
      {"a press and then a release line", "press 300 100\nrelease\n"},
      {"a press dragged, then released", "press 297 232\nmove 35 115\nrelease\n"},
  };
  for (const Case& k : cases) {
    for (int round = 0; round < 2; ++round) {
      const std::string audio = work / ("audio" + std::to_string(round));
      fs::remove_all(c.path());
      fs::create_directories(c.path());
      e2e::Run r = run(std::string(k.script) + "key alt+s\n", {"--audio-out", audio});
      ASSERT_EQ(r.status, 0) << k.where << "\n" << r.err;
      EXPECT_TRUE(has(r.out, "Gracias por utilizar mi Software")) << k.where;
    }
    // The same script gives the same sounds every time.
    std::vector<std::string> first, second;
    for (const auto& e : fs::directory_iterator(work / "audio0"))
      first.push_back(read_file(e.path().string()));
    for (const auto& e : fs::directory_iterator(work / "audio1"))
      second.push_back(read_file(e.path().string()));
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second) << k.where;
    fs::remove_all(work / "audio0");
    fs::remove_all(work / "audio1");
  }
}

TEST_F(Delivery, ARunThatTakesNoLineEndsWithStatus90AndSaysWhy) {
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    const char* says;
  } cases[] = {
      // The button stays down and the key behind it is never read (the playbacks' rule is
      // shown in the script's unit test).
      {"silent",
       {"-NO_SND"},
       "zumbel: script ended while waiting for input: no line taken for 10 s of the machine's "
       "time (a key waits unread), after line 2 `key alt+s`\n"},
  };
  for (const Case& k : cases) {
    fs::remove_all(c.path());
    fs::create_directories(c.path());
    e2e::Run r = run("press 300 100\nkey alt+s\nkey alt+s\n", k.extra);
    EXPECT_EQ(r.status, 90) << k.what << "\n" << r.err;
    EXPECT_TRUE(has(r.err, k.says)) << k.what << "\n" << r.err;
  }
}

}  // namespace
