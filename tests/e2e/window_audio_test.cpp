// The window's real audio path: SDL's disk audio driver writes what the sound device was given.
// The greeting must be there at the device's rate, as the captured bytes resampled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

// The icon-16 music streamed in a window, on SDL's disk driver: a tone of four pairs of blocks
// and a remainder, made in the test. Its samples reach the card back to back (no held stretch
// at a block's end while the program switches halves), for as long as they last at the timer's
// rate, and every sample is what the device was given, resampled: the bytes the rule sends (of
// every 8192, bytes 0 to 8189; the remainder, in a first half, but its last), the first of
// every second half included.
TEST(WindowAudio, StreamedMusicReachesTheCardBackToBack) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  TempDir cd, c, work;
  std::filesystem::copy(std::string(ZUMBEL_BUILD_DIR) + "/demo-cd", cd.path(),
                        std::filesystem::copy_options::recursive);
  const size_t n = 8 * 4096 + 500;
  std::string samples(n, '\0');
  for (size_t i = 0; i < n; ++i)
    samples[i] = static_cast<char>(
        128 + std::lround(100 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / 11025.0)));
  std::string header(32, '\0');
  header[24] = static_cast<char>(11025 & 0xFF);
  header[25] = static_cast<char>(11025 >> 8);
  std::filesystem::remove(cd / "ZUMBEL.cr2");
  write_file(cd / "ZUMBEL.cr2", header + samples);
  // Without the bank no effect plays, and the music goes to the Sound Blaster (with the sound
  // off it would go to the speaker), so that the card holds the music alone.
  std::filesystem::remove(cd / "ZUMBEL.SND");

  // The sixteenth icon (one to the left of the first), its music, a key to close it, and out.
  // The wait keeps the last key from the viewer's emptying of the keyboard buffer, where a
  // window's single poll can last a frame.
  write_file(work / "s.script",
             "move 300 300\nkey left\nkey alt+1\nkey space\nwait 500\nkey alt+s\n");
  std::string cmd = "cd " + cd.path() +
                    " && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + (work / "disk.raw") +
                    " ASAN_OPTIONS=detect_leaks=0 " + e2e::xvfb_run() + ZUMBEL_BINARY +
                    " --drive C=" + c.path() + " --script " + (work / "s.script") +
                    " --audio-out " + (work / "cap") + " -1 > " + (work / "out") + " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << read_file(work / "out");
  std::string wav = read_file(work / "cap/0001.wav");
  ASSERT_GT(wav.size(), 44u);
  const std::string sent = wav.substr(44);
  std::string rule;
  for (size_t p = 0; p < 4; ++p) rule += samples.substr(8192 * p, 8190);
  rule += samples.substr(4 * 8192, 499);
  EXPECT_TRUE(sent == rule) << "the capture: " << sent.size() << " bytes, " << rule.size()
                            << " due";

  std::vector<float> card = floats(read_file(work / "disk.raw"));
  size_t first = 0, last = card.size();
  while (first < card.size() && std::fabs(card[first]) < 1e-6f) ++first;
  while (last > first && std::fabs(card[last - 1]) < 1e-6f) --last;
  ASSERT_LT(first, last);
  // A stretch where the card's output holds still for more than 1 ms is the device left
  // without a byte: a 1 kHz tone never does.
  size_t still = 0, longest = 0, longest_at = 0;
  for (size_t i = first + 1; i < last; ++i) {
    still = std::fabs(card[i] - card[i - 1]) < 1e-4f ? still + 1 : 0;
    if (still > longest) longest = still, longest_at = i;
  }
  EXPECT_LE(longest, 48u) << "held for " << longest << " samples, ending at "
                          << static_cast<double>(longest_at - first) / 48000 << " s";
  const double rate = 1193180.0 / (1193180 / 11025);
  const double lasted = static_cast<double>(last - first) / 48000,
               due = static_cast<double>(sent.size()) / rate;
  EXPECT_NEAR(lasted, due, due * 0.005);

  // Every sample: the card against the bytes the device got, resampled as the platform does,
  // from each start the first ticks may give (a card's pull between the timer's setting and the
  // routine's first byte runs a few without one) and a few samples either way.
  std::vector<float> in;
  for (char b : sent) in.push_back((static_cast<uint8_t>(b) - 128) / 128.0f * 0.8f);
  double best = -1e9;
  for (size_t lead = 0; lead <= 12; ++lead) {
    std::vector<float> padded(lead, 0.0f);
    padded.insert(padded.end(), in.begin(), in.end());
    std::vector<float> ref;
    pc::audio::Resampler r(rate, 48000);
    r.push(padded.data(), padded.size(), ref);
    size_t ref_first = 0;
    while (ref_first < ref.size() && std::fabs(ref[ref_first]) < 1e-6f) ++ref_first;
    const size_t compare = ref.size() - ref_first;
    for (long shift = -6; shift <= 6; ++shift) {
      long at = static_cast<long>(first) + shift;
      if (at < 0 || static_cast<size_t>(at) + compare > card.size()) continue;
      double signal = 0, noise = 0;
      for (size_t i = 0; i < compare; ++i) {
        double d = card[static_cast<size_t>(at) + i] - ref[ref_first + i];
        signal += ref[ref_first + i] * ref[ref_first + i];
        noise += d * d;
      }
      best = std::max(best, 10 * std::log10(signal / std::max(noise, 1e-20)));
    }
  }
  EXPECT_GE(best, 60.0);
}

}  // namespace
