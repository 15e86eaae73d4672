// The PC's clock for its sound: the timer's routine run at channel 0's rate, counted in the
// output samples the host pulls; the interrupt controller and disable() holding it off; the
// speaker's tone.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/bios/dos.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

int g_calls = 0;
void counting_routine() {
  ++g_calls;
  outportb(0x20, 0x20);
}
void forgetful_routine() { ++g_calls; }  // never ends the interrupt

void set_divisor(unsigned d) {
  outportb(0x43, 0x36);
  outportb(0x40, static_cast<uint8_t>(d));
  outportb(0x40, static_cast<uint8_t>(d >> 8));
}

std::vector<float> pull(size_t n, int rate = 48000) {
  std::vector<float> out(n);
  pc::audio::pull(out.data(), n, rate);
  return out;
}

class AudioClock : public ::testing::Test {
 protected:
  TempDir cd;
  Machine m{cd.path(), ""};
  void SetUp() override { g_calls = 0; }
  void TearDown() override { setvect(8, nullptr); }
};

TEST_F(AudioClock, TheRoutineRunsAtChannelZerosRateInOutputSamples) {
  struct Case {
    unsigned divisor;
    int rate;
    int calls_per_second;
  } cases[] = {{108, 48000, 11047}, {108, 44100, 11047}, {54, 48000, 22095}, {148, 22050, 8062}};
  for (const Case& c : cases) {
    g_calls = 0;
    interrupt_handler old = getvect(8);
    setvect(8, counting_routine);
    set_divisor(c.divisor);
    // Seconds of output in pulls of odd sizes: the count does not drift with their size.
    auto one_second = [&] {
      size_t left = static_cast<size_t>(c.rate);
      for (size_t n : {1u, 511u, 37u, 1024u}) {
        while (left >= n) {
          pull(n, c.rate);
          left -= n;
        }
      }
    };
    one_second();
    const int first = g_calls;
    one_second();
    EXPECT_NEAR(g_calls - first, c.calls_per_second, 1) << c.divisor << " at " << c.rate;
    // The ticks run ahead of the output by the resampler's reach (half its filter, 48 ticks
    // up from these rates), and no further.
    EXPECT_GE(first, c.calls_per_second) << c.divisor << " at " << c.rate;
    EXPECT_LE(first, c.calls_per_second + 51) << c.divisor << " at " << c.rate;
    setvect(8, old);
  }
}

// A window without a sound card takes the output's time alone: the routine runs as often, and
// nothing is written where no samples were asked for.
TEST_F(AudioClock, AHostWithoutACardTakesTheTimeAlone) {
  setvect(8, counting_routine);
  set_divisor(108);
  pull(48000);
  const int with_card = g_calls;
  for (int i = 0; i < 10; ++i) pc::audio::pull(nullptr, 4800, 48000);
  EXPECT_NEAR(g_calls - with_card, 11047, 1);
}

TEST_F(AudioClock, WithoutTheEndOfInterruptNoFurtherTickComes) {
  setvect(8, forgetful_routine);
  set_divisor(108);
  pull(4800);
  EXPECT_EQ(g_calls, 1);
  outportb(0x20, 0x20);
  pull(4800);
  EXPECT_EQ(g_calls, 2);
}

TEST_F(AudioClock, DisableHoldsTheTicksOff) {
  setvect(8, counting_routine);
  set_divisor(108);
  disable();
  pull(4800);  // this very thread is inside disable(): nothing may run
  EXPECT_EQ(g_calls, 0);
  // Another thread's pull (a window's audio callback) waits for enable().
  std::thread host([] { pull(4800); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(g_calls, 0);
  enable();
  host.join();
  // The ticks of the 4800 samples, and the resampler's reach ahead of them.
  EXPECT_GE(g_calls, 1104);
  EXPECT_LE(g_calls, 1105 + 51);
}

TEST_F(AudioClock, SoundAndNosoundGiveTheSpeakersTone) {
  sound(440);
  std::vector<float> tone = pull(48000);
  nosound();
  std::vector<float> after = pull(4800);
  // Count the square wave's rising edges over the second.
  int edges = 0;
  for (size_t i = 1; i < tone.size(); ++i) edges += tone[i - 1] <= 0 && tone[i] > 0;
  EXPECT_NEAR(edges, 440, 2);
  for (float v : after) ASSERT_EQ(v, 0.0f);
}

}  // namespace
