// Sample playback as the output devices receive it: each case plays a clip made in the test
// and looks at the bytes the device was given (the --audio-out capture of that playback).
#include "sound/VOCPLAY.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "app/CD_CFG.h"
#include "app/ZUMBEL.h"
#include "platform/audio/resampler.h"
#include "platform/bios/bios_data.h"
#include "platform/devices/mouse.h"
#include "platform/dos/alloc.h"
#include "platform/dos/dosio.h"
#include "platform/host/door.h"
#include "sound/SB.h"
#include "sound/SPEAKER.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

// A clip: 24 bytes, the rate, 6 bytes, then the samples.
std::string clip(uint16_t rate, const std::string& samples) {
  std::string c(32, '\0');
  c[24] = static_cast<char>(rate & 0xFF);
  c[25] = static_cast<char>(rate >> 8);
  return c + samples;
}

std::string ramp(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return s;
}

// Bytes that never repeat at the stream buffer's 8192 (as a ramp would), so that a byte taken
// from the wrong block shows.
std::string noise(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>(x >> 24);
  }
  return s;
}

// Where two byte strings first differ (npos when equal), for a message that stays short.
size_t first_difference(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? std::string::npos : n;
}

struct Wav {
  uint32_t rate = 0;
  std::string data;
};

Wav read_wav(const std::string& path) {
  std::string f = read_file(path);
  Wav w;
  if (f.size() < 44) return w;
  w.rate = static_cast<uint8_t>(f[24]) | (static_cast<uint8_t>(f[25]) << 8) |
           (static_cast<uint8_t>(f[26]) << 16);
  w.data = f.substr(44);
  return w;
}

// A machine whose user does something once the virtual clock reaches a given time (a key, the
// mouse), and whose sound card keeps what it was given.
class ActingBackend final : public host::VirtualClock {
 public:
  ActingBackend(uint64_t at_us, std::function<void()> act, std::vector<float>* card)
      : at_us_(at_us), act_(std::move(act)), card_(card) {}
  void idle_poll() override {
    host::VirtualClock::idle_poll();
    act_when_due();
  }
  void sound_wait(uint64_t t_us) override {
    host::VirtualClock::sound_wait(t_us);
    act_when_due();
  }

 protected:
  void heard(const float* samples, size_t n) override {
    card_->insert(card_->end(), samples, samples + n);
  }

 private:
  void act_when_due() {
    if (act_ && now_us() >= at_us_) std::exchange(act_, nullptr)();
  }
  uint64_t at_us_;
  std::function<void()> act_;
  std::vector<float>* card_;
};

class Playback : public ::testing::Test {
 protected:
  TempDir cd, out;
  std::vector<float> card;  // what the host's sound card played since power-on
  void boot(bool sound_blaster = true, uint64_t act_at_us = 0,
            std::function<void()> act = nullptr) {
    card.clear();
    pc::MachineConfig config;
    config.cd_dir = config.start_dir = cd.path();
    config.sound_blaster = sound_blaster;
    config.audio_out = out.path();
    pc::machine_boot(config, std::make_unique<ActingBackend>(act_at_us, std::move(act), &card));
    ZUMBEL_init();
    if (sound_blaster) InitSB();
  }
  // The clip the playback keeps for next time goes, as the program's exit list frees it.
  void TearDown() override {
    DeInitSB();
    pc::machine_shutdown();
  }
  // The captures of the playbacks so far, in order.
  std::vector<Wav> captures() {
    float one = 0;
    pc::door::audio_pull(&one, 1, 48000);  // the pull after a playback closes its capture
    std::vector<Wav> all;
    for (int i = 1;; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "/%04d.wav", i);
      if (!std::filesystem::exists(out.path() + name)) break;
      all.push_back(read_wav(out.path() + name));
    }
    return all;
  }
};

// One table: what is played, and what the Sound Blaster is given. Streamed, of every 8192 bytes
// 0 to 8189 are sent in order: a second half starts on the first half's last byte, which the
// routine sends while the next block is read into the first half (the read takes the drive's
// time), and ends two bytes short of its own.
TEST_F(Playback, TheDeviceGetsTheSamplesAtTheRateTheTimerGives) {
  struct Case {
    const char* name;
    uint16_t rate;
    size_t samples;
    bool streamed;
    int result;
    std::vector<std::pair<size_t, size_t>> sent;  // the samples sent: [first, first + count), ...
    uint32_t rate_got;
  } cases[] = {
      {"a clip of N samples sends N - 1", 11025, 100, false, 0, {{0, 99}}, 11047},
      {"a clip of one sample sends it", 11025, 1, false, 0, {{0, 1}}, 11047},
      {"22050 Hz", 22050, 50, false, 0, {{0, 49}}, 22095},
      {"rate 1999 from memory", 1999, 20, false, 0, {{0, 19}}, 11047},
      {"rate 1999 streamed", 1999, 20, true, 0, {{0, 19}}, 8062},
      {"a streamed clip under a block is one block", 8000, 1000, true, 0, {{0, 999}}, 8007},
      {"8192 streamed samples send 0 to 8189", 11025, 8192, true, 0, {{0, 8190}}, 11047},
      {"12288 streamed samples: the third block in the first half",
       11025,
       12288,
       true,
       0,
       {{0, 8190}, {8192, 4095}},
       11047},
      {"five blocks and a remainder: 0 to 8189 of every 8192, the remainder two short",
       11025,
       5 * 4096 + 1000,
       true,
       0,
       {{0, 8190}, {8192, 8190}, {16384, 5 * 4096 + 1000 - 2 - 16384}},
       11047},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boot();
    std::string samples = noise(c.samples);
    write_file(cd / "C.WAV", clip(c.rate, samples));
    int r = c.streamed ? PlayLongWav("C.WAV", 0, -1) : PlayWav("C.WAV", 0, -1);
    EXPECT_EQ(r, c.result);
    auto caps = captures();
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0].rate, c.rate_got);
    std::string sent;
    for (auto [first, count] : c.sent) sent += samples.substr(first, count);
    EXPECT_EQ(first_difference(caps[0].data, sent), std::string::npos)
        << caps[0].data.size() << " bytes sent, " << sent.size() << " due";
    DeInitSB();
    pc::machine_shutdown();
    std::filesystem::remove_all(out.path());
    std::filesystem::create_directories(out.path());
  }
}

// A clip streamed through the two halves of the buffer: the card plays what the device was
// given back to back, every sample: the device's bytes resampled, with no tick between two
// halves that sends nothing (the program switches halves between two ticks, as on the PC).
// The same run again gives the same output.
TEST_F(Playback, AStreamedClipReachesTheCardBackToBack) {
  const size_t n = 5 * 4096 + 1000;  // five blocks and a remainder: three second halves
  std::vector<float> first_run;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    boot();
    write_file(cd / "M.WAV", clip(11025, noise(n)));
    ASSERT_EQ(PlayLongWav("M.WAV", 0, -1), 0);
    delay(100);  // the card takes what the playback left
    auto caps = captures();
    ASSERT_EQ(caps.size(), 1u);
    ASSERT_EQ(caps[0].data.size(), n - 6);  // two bytes left out of each pair of halves

    std::vector<float> levels;
    for (char b : caps[0].data) levels.push_back((static_cast<uint8_t>(b) - 128) / 128.0f * 0.8f);
    std::vector<float> ref;
    pc::audio::Resampler resampler(1193180.0 / 108, 48000);
    resampler.push(levels.data(), levels.size(), ref);
    auto first_sound = [](const std::vector<float>& v) {
      size_t i = 0;
      while (i < v.size() && v[i] == 0.0f) ++i;
      return i;
    };
    const size_t at = first_sound(card), ref_at = first_sound(ref);
    // Up to the filter's reach before the last byte: what follows depends on how long the
    // device holds that byte after the playback.
    const size_t compare = ref.size() - ref_at - static_cast<size_t>(resampler.latency()) - 2;
    ASSERT_GE(card.size(), at + compare);
    size_t bad = 0, first_bad = 0;
    for (size_t i = 0; i < compare; ++i) {
      if (std::fabs(card[at + i] - ref[ref_at + i]) > 1e-5f && bad++ == 0) first_bad = i;
    }
    EXPECT_EQ(bad, 0u) << "first at output sample " << first_bad << " of " << compare;
    if (run == 0) first_run = card;
    if (run == 1) {
      EXPECT_TRUE(card == first_run) << "the same run twice, the same output";
    }
    DeInitSB();
    pc::machine_shutdown();
    std::filesystem::remove_all(out.path());
    std::filesystem::create_directories(out.path());
  }
}

TEST_F(Playback, EmptyAndBrokenClipsAreSilentAndNothingIsReadPastTheData) {
  boot();
  write_file(cd / "C.WAV", clip(11025, ramp(10)));
  EXPECT_EQ(PlayWav("C.WAV", 0, 32), -1);  // the header alone: empty
  EXPECT_EQ(PlayLongWav("C.WAV", 0, 32), 2);
  EXPECT_EQ(PlayWav("C.WAV", 0, 20), -1);     // under the header
  EXPECT_EQ(PlayWav("C.WAV", 500, 100), -1);  // a position past the end
  EXPECT_EQ(PlayLongWav("C.WAV", 500, 100), 2);
  EXPECT_EQ(PlayWav("NOFILE.WAV", 0, -1), -1);
  EXPECT_TRUE(captures().empty());
  // A length past the end plays what there is.
  EXPECT_EQ(PlayWav("C.WAV", 0, 5000), 0);
  auto caps = captures();
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_EQ(caps[0].data, ramp(10).substr(0, 9));
}

// Each way a clip fails gives its result, and every path that opened the clip closes it again:
// no handle issued while they ran is still open afterwards.
TEST_F(Playback, EachFailureGivesItsResultAndLeavesNoFileOpen) {
  boot();
  write_file(cd / "C.WAV", clip(11025, ramp(10)));
  write_file(cd / "PROBE", "x");
  auto probe = [] {
    dos::FILE* f = dos::fopen("PROBE", "rb");
    const int h = f ? dos::fileno(f) : -1;
    dos::fclose(f);
    return h;
  };
  struct Case {
    const char* what;
    std::function<int()> call;
    int want;
  } cases[] = {
      {"missing file", [] { return PlayWav("NOFILE.WAV", 0, -1); }, -1},
      {"missing file, streamed", [] { return PlayLongWav("NOFILE.WAV", 0, -1); }, 2},
      {"empty clip", [] { return PlayWav("C.WAV", 0, 32); }, -1},
      {"empty clip, streamed", [] { return PlayLongWav("C.WAV", 0, 32); }, 2},
      {"no memory to hold it",
       [] {
         pc::alloc_fail_after(0);
         return CargaWav("C.WAV", 0, -1);
       },
       3},
      {"no memory to hold it, played",
       [] {
         pc::alloc_fail_after(0);
         return PlayWav("C.WAV", 0, -1);
       },
       -1},
      {"no memory to stream it",
       [] {
         pc::alloc_fail_after(0);
         return PlayLongWav("C.WAV", 0, -1);
       },
       3},
      {"played whole", [] { return PlayWav("C.WAV", 0, -1); }, 0},
  };
  for (const Case& k : cases) {
    const int before = probe();
    EXPECT_EQ(k.call(), k.want) << k.what;
    pc::alloc_fail_after(0, 0);
    const int after = probe();
    ASSERT_GT(after, before) << k.what;
    for (int h = before + 1; h < after; ++h) EXPECT_EQ(filelength(h), -1) << k.what;
  }
}

// The directory's lengths are unsigned words read as signed: from 80000000h up they are below
// the clip header (-1 alone means the whole file) and give no samples, those that once wrapped
// round to the whole rest of the bank when the header's 32 bytes were taken off included.
TEST_F(Playback, LengthsThatReadAsNegativeHaveNoSamples) {
  boot();
  write_file(cd / "C.WAV", clip(11025, ramp(100)));
  for (int32_t len : {INT32_MIN, INT32_MIN + 31, INT32_MIN + 32, -2}) {
    EXPECT_EQ(CargaWav("C.WAV", 0, len), 2) << len;
    EXPECT_EQ(T_Real, 0) << len;
    EXPECT_EQ(PlayWav("C.WAV", 0, len), -1) << len;
    EXPECT_EQ(PlayLongWav("C.WAV", 0, len), 2) << len;
  }
  EXPECT_TRUE(captures().empty());
}

TEST_F(Playback, ABankShorterThanItsDirectoryLeavesEveryEffectSilent) {
  boot();
  // The header and four and a half entries, the file ending there: effect 1 points past the
  // end, the effects from 5 on are never read.
  std::string bank(147 + 4 * 22 + 11, '\0');
  bank[147 + 22 + 14] = static_cast<char>(0xF0);
  bank[147 + 22 + 18] = 42;
  write_file(cd / "ZUMBEL.SND", bank);
  ASSERT_EQ(Load_Snd(), 1);
  EXPECT_EQ(CD_Snd[5].Len, 0u);
  for (int n = 0; n < kEfectos; ++n) Sonido(static_cast<char>(n));
  EXPECT_TRUE(captures().empty());
}

TEST_F(Playback, TheSameEffectTwiceReadsTheBankOnce) {
  boot();
  write_file(cd / "B.SND", std::string(100, 'x') + clip(11025, ramp(40)));
  EXPECT_EQ(PlayWav("B.SND", 100, 72), 0);
  write_file(cd / "B.SND", std::string(100, 'x') + clip(11025, std::string(40, 'z')));
  EXPECT_EQ(PlayWav("B.SND", 100, 72), 0);  // the clip held in memory, not the file's new bytes
  auto caps = captures();
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_EQ(caps[1].data, caps[0].data);
  EXPECT_EQ(caps[1].data, ramp(40).substr(0, 39));
}

TEST_F(Playback, WhenTheClipCannotBeHeldWholeItIsStreamed) {
  boot();
  write_file(cd / "ZUMBEL.SND", std::string(147 + 19 * 22, '\0') + clip(11025, ramp(300)));
  Load_Snd();
  CD_Snd[4].Pos = 147 + 19 * 22;
  CD_Snd[4].Len = 332;
  pc::alloc_fail_after(0);  // the clip's buffer
  Sonido(4);
  auto caps = captures();
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_EQ(caps[0].rate, 11047u);
  EXPECT_EQ(caps[0].data, ramp(300).substr(0, 299));
}

TEST_F(Playback, AKeyStopsTheEffectAndTheCallerSeesNoKey) {
  boot(true, 30000, [] { pc::door::key_down(0x1E61); });
  write_file(cd / "ZUMBEL.SND", std::string(147 + 19 * 22, '\0') + clip(11025, ramp(20000)));
  Load_Snd();
  CD_Snd[3].Pos = 147 + 19 * 22;
  CD_Snd[3].Len = 20032;
  pc::door::key_down(0x1C0D);  // typed before the effect: thrown away too
  Sonido(3);
  EXPECT_TRUE(pc::kbd_empty());
  auto caps = captures();
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_GT(caps[0].data.size(), 0u);
  EXPECT_LT(caps[0].data.size(), 2000u);  // stopped in its first tenth of a second
}

TEST_F(Playback, TheLeftButtonStopsItAtOnce) {
  boot();
  write_file(cd / "C.WAV", clip(11025, ramp(20000)));
  pc::door::pointer_buttons(pc::door::kLeft);
  EXPECT_EQ(PlayWav("C.WAV", 0, -1), 0);
  auto caps = captures();
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_LE(caps[0].data.size(), 23u);  // the ticks of the first look at the mouse, at most
  pc::door::pointer_buttons(0);
}

TEST_F(Playback, EffectsThatAreNotPlayed) {
  boot();
  write_file(cd / "ZUMBEL.SND", std::string(147 + 19 * 22, '\0') + clip(11025, ramp(30)));
  Load_Snd();
  for (int n = 0; n < kEfectos; ++n) {
    CD_Snd[n].Pos = 147 + 19 * 22;
    CD_Snd[n].Len = 62;
  }
  pc::door::key_down(0x1E61);
  Sonido(-1);
  Sonido(19);
  Sonido(100);
  EXPECT_FALSE(pc::kbd_empty());  // the keyboard untouched
  CD_CFG1.With_Out_Sound = 1;
  Sonido(2);
  EXPECT_FALSE(pc::kbd_empty());
  CD_CFG1.With_Out_Sound = 0;
  Sonido_Anulado = 1;  // "-NO_SND" for the whole run
  Sonido(2);
  EXPECT_TRUE(captures().empty());
  Sonido_Anulado = 0;
  Sonido(2);
  EXPECT_EQ(captures().size(), 1u);
}

TEST_F(Playback, TheSpeakerAndTheParallelPortDac) {
  boot(false);
  write_file(cd / "C.WAV", clip(11025, std::string("\x00\x80\xFF\x40", 4)));
  SB_SPK = 0;
  EXPECT_EQ(PlayWav("C.WAV", 0, -1), 0);
  SB_SPK = 2;
  EXPECT_EQ(PlayWav("C.WAV", 0, -1), 0);
  SB_SPK = 3;
  EXPECT_EQ(PlayWav("C.WAV", 0, -1), -1);
  auto caps = captures();
  ASSERT_EQ(caps.size(), 2u);
  // The speaker is given the timer counts of the samples.
  EXPECT_EQ(caps[0].data, std::string("\x40\x20\x01", 3));
  EXPECT_EQ(caps[1].data, std::string("\x00\x80\xFF", 3));
  // Speaker and timer are back as the BIOS keeps them.
  EXPECT_EQ(inportb(0x61) & 3, 0);
}

TEST(SpeakerTable, HighSamplesGiveShortCounts) {
  struct Case {
    int sample, count;
  } cases[] = {{0, 64},   {9, 64},   {10, 63}, {112, 48}, {113, 47}, {128, 32},
               {142, 18}, {143, 17}, {200, 6}, {245, 1},  {255, 1}};
  for (const Case& c : cases) EXPECT_EQ(TablaSpeaker[c.sample], c.count) << c.sample;
  for (int s = 1; s < 256; ++s) EXPECT_LE(TablaSpeaker[s], TablaSpeaker[s - 1]) << s;
}

}  // namespace
