// What the host hears of the PC speaker: a clip played through it (as the speaker module plays
// it, a one-shot of channel 2 per sample) starts and ends without a thump, whatever was played
// before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/ZUMBEL.h"
#include "platform/host/door.h"
#include "sound/SB.h"
#include "sound/VOCPLAY.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

// A headless clock that keeps every output sample it pulls.
class Listening final : public host::Backend {
 public:
  explicit Listening(std::vector<float>* heard) : heard_(heard) {}
  uint64_t now_us() override { return now_us_; }
  void idle_poll() override { advance(1000); }
  void pass_time(uint32_t ms) override { advance(static_cast<uint64_t>(ms) * 1000); }
  void pass_time_us(uint64_t us) override { advance(us); }

 private:
  void advance(uint64_t us) {
    now_us_ += us;
    const uint64_t due = now_us_ * 48000 / 1000000 - pulled_;
    std::vector<float> out(due);
    pc::door::audio_pull(out.data(), due, 48000);
    heard_->insert(heard_->end(), out.begin(), out.end());
    pulled_ += due;
  }
  std::vector<float>* heard_;
  uint64_t now_us_ = 0, pulled_ = 0;
};

std::string clip(const std::string& samples) {
  std::string c(32, '\0');
  c[24] = static_cast<char>(11025 & 0xFF);
  c[25] = static_cast<char>(11025 >> 8);
  return c + samples;
}

class SpeakerSound : public ::testing::Test {
 protected:
  TempDir cd;
  std::vector<float> heard;
  int clips_ = 0;
  void SetUp() override {
    pc::MachineConfig config;
    config.cd_dir = config.start_dir = cd.path();
    config.sound_blaster = false;
    pc::machine_boot(config, std::make_unique<Listening>(&heard));
    ZUMBEL_init();
    SB_SPK = 0;  // the speaker
  }
  void TearDown() override {
    DeInitSB();
    pc::machine_shutdown();
  }
  // The output from the start of a playback of the clip to 50 ms after it. Each clip has a
  // name of its own: the same name again would play the clip kept from before.
  std::vector<float> play(const std::string& samples) {
    const std::string name = "C" + std::to_string(++clips_) + ".WAV";
    write_file(cd / name, clip(samples));
    const size_t from = heard.size();
    EXPECT_EQ(PlayWav(name.c_str(), 0, -1), 0);
    delay(50);
    return {heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end()};
  }
};

float loudest(const std::vector<float>& v, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) m = std::max(m, std::fabs(v[i]));
  return m;
}

TEST_F(SpeakerSound, SilenceIsSilentFromItsFirstSampleAfterAnythingElse) {
  // Silence, then silence after a loud clip and after one that ends high: each time nothing.
  std::string loud(2205, '\0');
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 10) % 2 ? '\xF0' : '\x10';
  const std::string silence(2205, '\x80');
  for (const std::string& before : {std::string(), loud, std::string(1000, '\xFF')}) {
    if (!before.empty()) play(before);
    std::vector<float> out = play(silence);
    ASSERT_GT(out.size(), 9600u);
    EXPECT_LT(loudest(out, 0, out.size()), 0.01f) << "after " << before.size() << " samples";
  }
}

TEST_F(SpeakerSound, ATonesStartIsNoLouderThanTheToneItself) {
  // A 1 kHz tone of a quarter of full scale: its first 10 ms are as loud as the rest, no more.
  std::string tone(4410, '\0');
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<char>(
        128 + std::lround(32 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / 11047.0)));
  play(std::string(1000, '\xFF'));  // leaves the filter far from rest, if it kept its state
  std::vector<float> out = play(tone);
  const float start = loudest(out, 0, 480), middle = loudest(out, 4800, 9600);
  EXPECT_GT(middle, 0.05f);
  EXPECT_LT(start, middle * 1.1f) << "start " << start << ", middle " << middle;
}

}  // namespace
