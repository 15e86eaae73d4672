// The window's real audio path: SDL's disk audio driver writes what the sound device was given.
// The greeting must be there at the device's rate, as the captured bytes resampled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../unit/test_machine.h"
#include "platform/audio/resampler.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

std::vector<float> floats(const std::string& bytes) {
  std::vector<float> v(bytes.size() / sizeof(float));
  std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
  return v;
}

TEST(WindowAudio, TheGreetingReachesTheSoundCardAsTheCaptureResampled) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  TempDir c, work;
  write_file(work / "s.script", "wait 500\nkey alt+s\n");
  const std::string demo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";
  std::string cmd = "cd " + demo +
                    " && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + (work / "disk.raw") +
                    " ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() + ZUMBEL_BINARY +
                    " --drive C=" + c.path() + " --script " + (work / "s.script") +
                    " --audio-out " + (work / "cap") + " -3 > " + (work / "out") + " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << read_file(work / "out");

  // The greeting as captured, resampled as the platform resamples it for a 48000 Hz card.
  std::string wav = read_file(work / "cap/0001.wav");
  ASSERT_GT(wav.size(), 44u);
  const unsigned rate = static_cast<uint8_t>(wav[24]) | (static_cast<uint8_t>(wav[25]) << 8);
  std::vector<float> in;
  for (size_t i = 44; i < wav.size(); ++i)
    in.push_back((static_cast<uint8_t>(wav[i]) - 128) / 128.0f * 0.8f);
  // Where it starts on the card: the first sound after the silence of the start-up.
  std::vector<float> card = floats(read_file(work / "disk.raw"));
  size_t first = 0;
  while (first < card.size() && std::fabs(card[first]) < 1e-6f) ++first;
  ASSERT_LT(first, card.size());

  // The playback's first ticks may come before its first sample (the routine is on the timer
  // before the program lets it play, and a card takes a hundred ticks at a time): the
  // reference is tried with each such start, as the platform resamples for a 48000 Hz card.
  double best = -1e9;
  size_t ref_size = 0;
  for (size_t lead = 0; lead <= 130; ++lead) {
    std::vector<float> padded(lead, 0.0f);
    padded.insert(padded.end(), in.begin(), in.end());
    std::vector<float> ref;
    // The timer's true rate: the file's header holds it in whole hertz (11047 for 11047.96).
    pc::audio::Resampler r(1193180.0 / (1193180 / rate), 48000);
    r.push(padded.data(), padded.size(), ref);
    size_t ref_first = 0;
    while (ref_first < ref.size() && std::fabs(ref[ref_first]) < 1e-6f) ++ref_first;
    const size_t compare = ref.size() - ref_first;
    if (first + compare > card.size()) continue;
    for (long shift = -6; shift <= 6; ++shift) {
      long at = static_cast<long>(first) + shift;
      if (at < 0 || static_cast<size_t>(at) + compare > card.size()) continue;
      double signal = 0, noise = 0;
      for (size_t i = 0; i < compare; ++i) {
        double d = card[static_cast<size_t>(at) + i] - ref[ref_first + i];
        signal += ref[ref_first + i] * ref[ref_first + i];
        noise += d * d;
      }
      double snr = 10 * std::log10(signal / std::max(noise, 1e-20));
      if (snr > best) best = snr, ref_size = compare;
    }
  }
  EXPECT_GE(best, 45.0);
  // And the card played the greeting's length of it: a second of audio holds 48000 samples.
  EXPECT_NEAR(static_cast<double>(ref_size) / 48000,
              (static_cast<double>(wav.size()) - 44.0) / rate, 0.01);
}

}  // namespace
