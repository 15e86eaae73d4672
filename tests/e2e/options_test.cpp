// The options dialog of the real program on the demo CD: what reaches the options file, which
// effects are heard (--audio-out), and a SIGTERM while the dialog is open.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../unit/cd_files_fixture.h"
#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

uint32_t le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}

// The samples each effect of the demo's bank sends to the card (all but the last).
std::vector<std::string> bank_effects() {
  std::string bank = read_file(kDemo + "/ZUMBEL.SND");
  std::vector<std::string> out;
  for (size_t n = 0; n < 19; ++n) {
    const size_t entry = 147 + n * 22;
    uint32_t pos = le32(bank, entry + 14), len = le32(bank, entry + 18);
    out.push_back(bank.substr(pos + 32, len - 33));
  }
  return out;
}

// The playbacks captured, in order.
std::vector<std::string> captures(const std::string& dir) {
  std::vector<std::string> out;
  for (int i = 1;; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.wav", i);
    std::string f = read_file(dir + name);
    if (f.size() < 44) break;
    out.push_back(f.substr(44));
  }
  return out;
}

// The effects heard, by their numbers (-1: none of the bank's).
std::vector<int> heard(const std::string& dir) {
  static const std::vector<std::string> effects = bank_effects();
  std::vector<int> out;
  for (const std::string& data : captures(dir)) {
    int n = -1;
    for (int e = 0; e < 19 && n < 0; ++e)
      if (data == effects[static_cast<size_t>(e)]) n = e;
    out.push_back(n);
  }
  return out;
}

// The speaker is given timer counts, one per sample: only the lengths can be compared.
std::vector<size_t> lengths_heard(const std::string& dir) {
  std::vector<size_t> out;
  for (const std::string& data : captures(dir)) out.push_back(data.size());
  return out;
}
std::vector<size_t> lengths_of(const std::vector<int>& numbers) {
  static const std::vector<std::string> effects = bank_effects();
  std::vector<size_t> out;
  for (int n : numbers) out.push_back(effects[static_cast<size_t>(n)].size());
  return out;
}

class Options : public ::testing::Test {
 protected:
  TempDir c, work;
  const fs::file_time_type kOld = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  std::string cfg() { return c / "Zumbel.CFG"; }
  void make_cfg(uint16_t word) {
    write_file(cfg(), options_file(word));
    fs::last_write_time(cfg(), kOld);
  }
  std::vector<std::string> args(const std::string& script) {
    write_file(work / "s.script", script);
    fs::remove_all(work / "cap");
    return {"--headless",      "--drive",     "C=" + c.path(), "--script",
            work / "s.script", "--audio-out", work / "cap",    "-1"};
  }
};

TEST_F(Options, WhatReachesTheFileAndWhichEffectsAreHeard) {
  struct Case {
    const char* what;
    uint16_t before;
    const char* keys;  // after Alt+C opens the dialog; Alt+S then leaves the program
    uint16_t after;    // 0: the file is not written at all
    std::vector<int> effects;
    bool speaker = false;  // sound off at start: no card was looked for, the speaker plays
  } cases[] = {
      // A toggle, "Salvar", another toggle, "Anterior": both in the file, and nothing else.
      {"save then previous", 0x000D, "alt+n alt+s alt+d alt+a", 0x002C, {0, 8, 11, 16, 12, 14, 18}},
      {"save several times", 0x000D, "alt+o alt+s alt+s alt+a", 0x0005, {0, 8, 12, 16, 16, 14, 18}},
      // Sound off: the effect of that toggle and all after it are silent; cancelled, it is
      // read back on and the farewell is heard.
      {"save then cancel", 0x000D, "alt+e alt+s alt+c", 0, {0, 8, 18}},
      {"previous without save", 0x000D, "alt+e alt+a", 0, {0, 8, 18}},
      {"sound off saved", 0x000D, "alt+e alt+s alt+a", 0x000F, {0, 8}},
      // Off, then on again: the second toggle's effect is heard.
      {"sound off and on", 0x000D, "alt+e alt+e alt+a", 0, {0, 8, 12, 14, 18}},
      // Off in the file from the start: switched on in the dialog and saved.
      {"sound on from off", 0x000F, "alt+e alt+s alt+a", 0x000D, {12, 16, 14, 18}, true},
  };
  for (const Case& k : cases) {
    make_cfg(k.before);
    std::string script = "key alt+c\n";
    std::string keys = k.keys;
    for (size_t at = 0; at < keys.size();) {
      size_t end = std::min(keys.find(' ', at), keys.size());
      script += "key " + keys.substr(at, end - at) + "\n";
      at = end + 1;
    }
    script += "key alt+s\n";
    e2e::Run r = e2e::run_zumbel(args(script), kDemo);
    ASSERT_EQ(r.status, 0) << k.what << "\n" << r.err;
    if (k.speaker) {
      EXPECT_EQ(lengths_heard(work / "cap"), lengths_of(k.effects)) << k.what;
    } else {
      EXPECT_EQ(heard(work / "cap"), k.effects) << k.what;
    }
    if (k.after) {
      EXPECT_EQ(read_file(cfg()), options_file(k.after)) << k.what;
    } else {
      EXPECT_EQ(read_file(cfg()), options_file(k.before)) << k.what;
      EXPECT_EQ(fs::last_write_time(cfg()), kOld) << k.what << ": written";
    }
  }
}

TEST_F(Options, ASigtermInTheDialogLeavesThroughTheShutdownWithoutWritingTheFile) {
  make_cfg(0x000D);
  // Changed and saved, still open: the dialog waits (a long while) when the signal comes.
  std::vector<std::string> a = args("key alt+c\nkey alt+n\nkey alt+s\nscreenshot " +
                                    work / "open.png" + "\nwait 2000000000\n");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t pid = e2e::start_program(ZUMBEL_BINARY, a, kDemo, out[1]);
  ASSERT_GT(pid, 0);
  ::close(out[1]);
  auto t0 = std::chrono::steady_clock::now();
  while (!fs::exists(work / "open.png") &&
         std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(work / "open.png"));
  ::kill(pid, SIGTERM);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int st = pc::host_wait(pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_NE(text.find("Gracias por utilizar mi Software"), std::string::npos);
  EXPECT_EQ(heard(work / "cap").back(), 18);
  EXPECT_EQ(read_file(cfg()), options_file(0x000D));
  EXPECT_EQ(fs::last_write_time(cfg()), kOld);
}

// An options file that cannot be kept takes the dialog off the menu, without a word on the
// screen: no C: to make it on, a file too short to hold the options (left as it is), a save that
// fails (offered until then).
TEST_F(Options, AFileThatCannotBeKeptTakesTheDialogOffTheMenu) {
  const std::string short_file = options_file(0x000D).substr(0, 148);
  struct Case {
    const char* what;
    std::string drive_c;
    const char* faults;  // ZUMBEL_FAULTS, or nullptr
    std::string before;  // the keys before the main screen is looked at
  } cases[] = {
      {"no C:", c / "missing", nullptr, ""},
      {"a file of 148 bytes", c.path(), nullptr, ""},
      {"a save on a full disk", c.path(), "disk-full=C",
       "key alt+c\nkey alt+n\nkey alt+s\nkey alt+a\n"},
  };
  for (const Case& k : cases) {
    write_file(cfg(), k.faults ? options_file(0x000D) : short_file);
    write_file(work / "s.script", k.before + "screenshot " + (work / "main.png") +
                                      "\nkey alt+c\nscreenshot " + (work / "after.png") +
                                      "\nkey alt+s\n");
    if (k.faults) ::setenv("ZUMBEL_FAULTS", k.faults, 1);
    e2e::Run r = e2e::run_zumbel({"--headless", "--drive", "C=" + k.drive_c, "--script",
                                  work / "s.script", "--no-mouse", "-1", "-NO_SND"},
                                 kDemo);
    ::unsetenv("ZUMBEL_FAULTS");
    // Were the dialog open, Alt+S would save in it and the script would end inside it. No mouse:
    // the animated pointer would differ between the two shots.
    ASSERT_EQ(r.status, 0) << k.what << "\n" << r.err;
    EXPECT_NE(r.out.find("Cargando fichero de Configuración.     -->  Ok!\n\r"), std::string::npos)
        << k.what;
    EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos) << k.what;
    e2e::Screenshot main, after;
    ASSERT_TRUE(e2e::read_screenshot(work / "main.png", main)) << k.what;
    ASSERT_TRUE(e2e::read_screenshot(work / "after.png", after)) << k.what;
    EXPECT_EQ(after.index, main.index) << k.what << ": Alt+C opened something";
    EXPECT_EQ(read_file(cfg()), k.faults ? options_file(0x000D) : short_file) << k.what;
  }
}

}  // namespace
