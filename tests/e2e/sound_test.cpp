// The demo CD's effects as the sound devices receive them: the greeting when the main screen
// is up and the farewell after it, captured with --audio-out, byte for byte against the bank.
#include <gtest/gtest.h>

#include <filesystem>

#include "../unit/test_machine.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8) |
         (static_cast<uint8_t>(s[at + 2]) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24);
}

// Effect n's samples in the bank, and the rate its header asks for.
struct Clip {
  std::string samples;
  unsigned rate = 0;
};
Clip effect(int n) {
  std::string bank = read_file(kDemo + "/ZUMBEL.SND");
  const size_t entry = 147 + static_cast<size_t>(n) * 22;
  uint32_t pos = le32(bank, entry + 14), len = le32(bank, entry + 18);
  Clip c;
  c.rate = static_cast<uint8_t>(bank[pos + 24]) | (static_cast<uint8_t>(bank[pos + 25]) << 8);
  c.samples = bank.substr(pos + 32, len - 32);
  return c;
}

struct Capture {
  unsigned rate = 0;
  std::string data;
};
std::vector<Capture> captures(const std::string& dir) {
  std::vector<Capture> all;
  for (int i = 1;; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.wav", i);
    std::string f = read_file(dir + name);
    if (f.size() < 44) break;
    all.push_back({le32(f, 24), f.substr(44)});
  }
  return all;
}

class Sound : public ::testing::Test {
 protected:
  TempDir c, work;
  e2e::Run run(const std::string& script, std::vector<std::string> extra = {}) {
    write_file(work / "s.script", script);
    std::vector<std::string> args = {"--headless",      "--drive",     "C=" + c.path(), "--script",
                                     work / "s.script", "--audio-out", work / "cap",    "-1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::run_zumbel(args, kDemo);
  }
};

TEST_F(Sound, TheGreetingAndTheFarewellReachTheDevice) {
  e2e::Run r = run("key alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto caps = captures(work / "cap");
  ASSERT_EQ(caps.size(), 2u);
  const Clip hello = effect(0), bye = effect(18);
  // Each clip sends all its samples but the last, at the rate the timer gives for it.
  EXPECT_EQ(caps[0].data, hello.samples.substr(0, hello.samples.size() - 1));
  EXPECT_EQ(caps[0].rate, 1193180u / (1193180u / hello.rate));
  EXPECT_EQ(caps[1].data, bye.samples.substr(0, bye.samples.size() - 1));
}

TEST_F(Sound, SilentWithNoSndAndWithSoundOffInTheOptions) {
  e2e::Run r = run("key alt+s\n", {"-NO_SND"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(captures(work / "cap").empty());
  write_file(c / "Zumbel.CFG", std::string(147, '\0') + std::string("\x02\x00", 2));
  r = run("key alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(captures(work / "cap").empty());
}

// Without the bank the start-up says so and goes on; no effect is tried after that, the greeting
// and the farewell included.
TEST_F(Sound, WithoutTheBankNothingIsEverHeard) {
  TempDir cd;
  std::filesystem::copy(kDemo, cd.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(cd / "ZUMBEL.SND");
  write_file(work / "s.script", "key right\nkey alt+1\nkey alt+f1\nkey pgdn\nkey alt+s\n");
  e2e::Run r = e2e::run_zumbel({"--headless", "--drive", "C=" + c.path(), "--script",
                                work / "s.script", "--audio-out", work / "cap", "-1"},
                               cd.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Cargando estructura de sonidos.        -->  ERROR EN LA CARGA DE "
                       "SONIDOS!\n\r"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
  EXPECT_TRUE(captures(work / "cap").empty());
}

TEST_F(Sound, AKeyDuringAnEffectCutsItShort) {
  // The greeting plays before the menu's first wait; the line is armed there and cuts the
  // farewell, at its first look for a key.
  e2e::Run r = run("during-sound key esc\nkey alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto caps = captures(work / "cap");
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_EQ(caps[0].data.size(), effect(0).samples.size() - 1);
  // Cut at its first look for a key: half a tick in, before its first byte or just after it.
  EXPECT_LT(caps[1].data.size(), 2u);
  EXPECT_NE(r.out.find("Gracias por utilizar mi Software"), std::string::npos);
}

TEST_F(Sound, EveryDeviceGetsTheEffect) {
  const Clip hello = effect(0);
  struct Case {
    const char* card;
    const char* line;
  } cases[] = {{"sb", "Sound Blaster Ok!"}, {"lpt", "Dac Casero    Ok!"}, {"none", "Speaker Ok!"}};
  for (const Case& k : cases) {
    std::filesystem::remove_all(work / "cap");
    e2e::Run r = run("key alt+s\n", {"--sound-card", k.card});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(k.line), std::string::npos) << k.card;
    auto caps = captures(work / "cap");
    ASSERT_EQ(caps.size(), 2u) << k.card;
    // The speaker is given timer counts (short for high samples), the others the samples.
    EXPECT_EQ(caps[0].data.size(), hello.samples.size() - 1) << k.card;
    if (std::string(k.card) != "none") {
      EXPECT_EQ(caps[0].data, hello.samples.substr(0, hello.samples.size() - 1));
    }
  }
}

// The effects a walk on the main screen plays, by their lengths in the bank.
TEST_F(Sound, RefusedCommandsPlayNothingAndTheOptionsDialogDropsTheSelection) {
  e2e::Run r = run(
      // Nothing picked: run, install, picture, comment forward and back are refused.
      "key alt+e\nkey alt+i\nkey alt+v\nkey pgdn\nkey pgup\n"
      // A row past the end of a short catalog: Windows category 8 holds two programs.
      "key alt+w\nkey left\nkey left\nkey left\nkey left\nkey left\nkey left\nkey left\n"
      "key left\nkey left\nkey alt+1\nkey alt+f5\n"
      // A pick, then the options dialog and back: the comment keys are refused again.
      "key alt+f1\nkey pgdn\nkey alt+c\nkey alt+a\nkey pgdn\nkey alt+s\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<size_t> heard;
  for (const Capture& cap : captures(work / "cap")) heard.push_back(cap.data.size());
  auto len = [](int n) { return effect(n).samples.size() - 1; };
  std::vector<size_t> expected = {len(0), len(5)};         // greeting, the Windows list
  for (int i = 0; i < 9; ++i) expected.push_back(len(3));  // icons 1 -> 16 -> ... -> 8
  expected.push_back(len(6));                              // category 8 opened
  expected.insert(expected.end(), {len(3), len(3), len(8), len(14), len(18)});
  EXPECT_EQ(heard, expected);
}

}  // namespace
