// The sound output's resampler measured as a listener would hear it: tones at the rate a DOS
// program's timer gives for 11025 Hz, taken to the host's 48000 and 44100 in pieces of odd
// sizes, must come out clean, in tune, at their level and of the right length.
#include "platform/audio/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/tone_fit.h"

using pc::audio::Resampler;
using testing_support::fit_tone_middle;
using testing_support::sine;

namespace {

constexpr double kDosRate = 1193180.0 / 108;  // what a program asking for 11025 Hz gets
constexpr double kAmplitude = 0.5;
constexpr double kSkip = 0.1;  // seconds left off each end: the filter's start and tail

// Fed in pieces of 37, 1000, none (a null pointer) and 1 sample, round and round, then flushed:
// every way a piece can end inside the filter's blocks.
std::vector<float> resample_in_pieces(Resampler& r, const std::vector<float>& in) {
  static const size_t kPieces[] = {37, 1000, 0, 1};
  std::vector<float> out;
  size_t at = 0;
  for (size_t i = 0; at < in.size(); ++i) {
    size_t n = std::min(kPieces[i % 4], in.size() - at);
    r.push(n ? in.data() + at : nullptr, n, out);
    at += n;
  }
  r.flush(out);
  return out;
}

struct ToneCase {
  double freq, out_rate;
};

class ResamplerTone : public testing::TestWithParam<ToneCase> {};

TEST_P(ResamplerTone, ComesOutCleanInTuneAtItsLevelAndOfItsLength) {
  const auto [freq, out_rate] = GetParam();
  std::vector<float> in = sine(freq, kDosRate, 11048, kAmplitude);  // about a second
  Resampler r(kDosRate, out_rate);
  std::vector<float> out = resample_in_pieces(r, in);

  EXPECT_NEAR(double(out.size()), double(in.size()) * out_rate / kDosRate, 4);
  auto fit = fit_tone_middle(out, out_rate, kSkip);
  EXPECT_GE(fit.snr_db(), 45) << "images, noise or a glitch at a piece's edge";
  EXPECT_LE(std::fabs(fit.pitch_error(freq)), 1e-4) << fit.freq << " Hz";
  EXPECT_LE(std::fabs(fit.gain_db(kAmplitude)), 0.1) << "the passband does not reach the tone";
}

INSTANTIATE_TEST_SUITE_P(ResamplerFromDosRate, ResamplerTone,
                         testing::Values(ToneCase{5000, 48000}, ToneCase{5000, 44100},
                                         ToneCase{1000, 48000}, ToneCase{1000, 44100}),
                         [](const auto& p) {
                           return std::to_string(int(p.param.freq)) + "HzTo" +
                                  std::to_string(int(p.param.out_rate));
                         });

// Every tone a DOS program's effects hold, up to 5.3 kHz, from the timer's rates for 11025 and
// 22050 Hz: each image (the input rate minus and plus the tone) far below hearing next to the
// tone, and the tone itself at its level up to 5 kHz.
TEST(Resampler, ImagesOfEveryToneTo5300HzAre70DbDownAndThePassbandIsFlatTo5000Hz) {
  for (const double in_rate : {kDosRate, 1193180.0 / 54}) {
    for (double f = 100; f <= 5300; f += f < 4800 ? 300 : 100) {
      std::vector<float> in = sine(f, in_rate, static_cast<size_t>(in_rate), kAmplitude);
      Resampler r(in_rate, 48000);
      std::vector<float> out = resample_in_pieces(r, in);
      const size_t skip = 4800, n = out.size() - 2 * skip;
      const float* middle = out.data() + skip;
      const double gain =
          20 *
          std::log10(testing_support::fit_at(middle, n, 48000, f, false).amplitude / kAmplitude);
      if (f <= 5000) {
        EXPECT_LE(std::fabs(gain), 0.5) << f << " Hz from " << in_rate;
      }
      const std::vector<float> rest = testing_support::without_tone(middle, n, 48000, f);
      for (const double image : {in_rate - f, in_rate + f}) {
        if (image >= 24000) continue;
        const double a = testing_support::fit_at(rest.data(), n, 48000, image, false).amplitude;
        EXPECT_LE(20 * std::log10(a / kAmplitude), -70)
            << f << " Hz from " << in_rate << ": its image at " << image << " Hz";
      }
    }
  }
}

TEST(Resampler, SameRateGivesTheInputBack) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<float> in(5000);
  for (float& x : in) x = noise(rng);  // every frequency up to Nyquist
  Resampler r(kDosRate, kDosRate);
  std::vector<float> out = resample_in_pieces(r, in);
  ASSERT_EQ(out.size(), in.size());
  for (size_t k = 0; k < in.size(); ++k) ASSERT_NEAR(out[k], in[k], 1e-6f) << "at " << k;
}

TEST(Resampler, AfterAFlushANewSignalComesOutAsFromANewResampler) {
  std::vector<float> in = sine(1000, kDosRate, 3000, kAmplitude);
  Resampler r(kDosRate, 48000);
  std::vector<float> nothing;
  r.flush(nothing);  // with nothing in yet
  std::vector<float> first = resample_in_pieces(r, in);
  r.flush(nothing);  // once more, with nothing left
  std::vector<float> second = resample_in_pieces(r, in);
  EXPECT_TRUE(nothing.empty());
  EXPECT_GT(first.size(), 12000u);
  EXPECT_EQ(second, first);
}

TEST(Resampler, DelayIsWhatTheFlushStillGives) {
  std::vector<float> in = sine(1000, kDosRate, 2000, kAmplitude);
  Resampler r(kDosRate, 48000);
  std::vector<float> out;
  r.push(in.data(), in.size(), out);
  double owed = r.delay();
  EXPECT_GT(owed, 0);
  std::vector<float> tail;
  r.flush(tail);
  EXPECT_NEAR(double(tail.size()), owed, 1);
  EXPECT_EQ(r.delay(), 0);
}

TEST(Resampler, RatesItCannotTakeGiveNothingAndNeverHang) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double bad[][2] = {{nan, 48000},    {11025, nan}, {inf, 48000}, {0, 48000},
                           {-11025, 48000}, {11025, 0},   {1, 1e6},     {1e6, 1}};
  std::vector<float> in = sine(1000, kDosRate, 100);
  for (const auto& rates : bad) {
    Resampler r(rates[0], rates[1]);
    std::vector<float> out;
    r.push(in.data(), in.size(), out);
    r.flush(out);
    EXPECT_TRUE(out.empty()) << rates[0] << " -> " << rates[1];
    EXPECT_EQ(r.delay(), 0);
  }
}

TEST(Resampler, GivesItsOutputAsSteadilyAsTheInputComes) {
  // A sound card's pull takes what there is: output held back and then given in a burst would
  // leave gaps. Once the input has reached half the filter, each piece yields its share.
  Resampler r(kDosRate, 48000);
  std::vector<float> in = sine(1000, kDosRate, 11048, kAmplitude), out;
  const size_t piece = 11;  // what 1 ms of a headless run feeds
  size_t before = 0;
  for (size_t at = 0; at + piece <= in.size(); at += piece) {
    r.push(in.data() + at, piece, out);
    const double share = piece * 48000 / kDosRate;
    if (at >= 200) {
      ASSERT_NEAR(double(out.size() - before), share, 1.0) << "at input " << at;
    }
    before = out.size();
  }
  EXPECT_LT(r.delay(), 48000 * 0.005) << "more than 5 ms owed";
}

}  // namespace
