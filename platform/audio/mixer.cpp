// The mixer at work: the devices' bytes held as levels, the timer routine run tick by tick while
// a playback streams, the ticks resampled to the host's rate, and the host's pulls and the
// program's time kept a bounded distance apart.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/capture.h"
#include "platform/audio/resampler.h"
#include "platform/bios/interrupts.h"
#include "platform/devices/lpt.h"
#include "platform/devices/pic.h"
#include "platform/devices/pit.h"
#include "platform/devices/sb_dsp.h"
#include "platform/devices/speaker.h"

namespace pc::audio {
namespace {

constexpr float kGain = 0.8f;
constexpr float kToneLevel = 0.3f;
constexpr size_t kFifoMax = 1 << 16;  // a second and more: anything beyond is a stall, dropped
// How far the program's ticks may run ahead of the host's pulls, beyond the most the host takes
// at once: a margin for pulls that come late, and a stretch refilled in one go.
constexpr uint64_t kMarginUs = 3000;
constexpr uint64_t kRefillUs = 5000;
// Without a card nothing is heard, and the stretch is longer: the host's waits are what cost.
constexpr uint64_t kRefillNoCardUs = 50000;

// A level a device holds, counted only once the device has been given a byte this playback.
struct Dac {
  float level = 0;
  bool active = false;
  void set(uint8_t b) {
    level = (static_cast<int>(b) - 128) / 128.0f;
    active = true;
  }
};

// Takes the speaker's one-shot levels (which sit off zero) down to what is heard. It starts
// from rest at the first level it is given: a step from zero to the level of silence would be
// heard as a thump at every playback, its sign and size left over from the one before.
struct DcBlock {
  float x1 = 0, y1 = 0;
  bool primed = false;
  float operator()(float x) {
    if (!primed) {
      primed = true;
      x1 = x;
    }
    float y = x - x1 + 0.995f * y1;
    x1 = x;
    y1 = y;
    return y;
  }
};

struct State {
  bool streaming = false;   // a routine of the program is on the timer vector
  uint64_t vector_set = 0;  // the setting of the vector the stream runs with
  uint32_t divisor = 0;     // channel 0's divisor the stream runs at
  int rate = 0;             // the host's output rate
  uint64_t ticks_done = 0;  // ticks run, and output samples taken, since the stream began
  uint64_t out_done = 0;
  uint64_t clock = 0;       // the program's time since the stream began, in timer input clocks
  bool holding = false;     // the program waits for the host to take output
  int host_rate = 0;        // the rate of the host's last pull (0: none yet)
  bool no_card = false;     // the host's last pull took the time alone
  size_t pull_max = 0;      // the most output the host has taken at once during a playback
  size_t lead = 0;          // output samples the ticks run ahead for the resampler's filter
  uint64_t shots_seen = 0;  // channel 2's loads when last looked at
  std::unique_ptr<Resampler> resampler;
  std::vector<float> ticks;  // one level per tick, not yet resampled
  std::vector<float> made;   // the resampler's output
  std::deque<float> fifo;    // output waiting for the host
  Dac sb, lpt;
  DcBlock speaker_dc;
  bool speaker_active = false;  // channel 2 has been given a one-shot this playback
  float speaker_level = 0;      // the last one-shot's
  double tone_phase = 0;        // sound()'s square wave, 0 ... 1
  Capture capture;
  int playbacks = 0;
};

State g;

uint32_t capture_rate() { return kPitHz / pit_divisor0(); }

void sb_byte(uint8_t b) {
  g.sb.set(b);
  g.capture.add(b, capture_rate());
}

void lpt_byte(uint8_t b) {
  g.lpt.set(b);
  g.capture.add(b, capture_rate());
}

// The ticks run so far through the resampler, into what the host takes.
void resample_ticks() {
  if (g.resampler && !g.ticks.empty()) g.resampler->push(g.ticks.data(), g.ticks.size(), g.made);
  g.ticks.clear();
  for (float v : g.made) g.fifo.push_back(v);
  g.made.clear();
  while (g.fifo.size() > kFifoMax) g.fifo.pop_front();
}

void end_stream() {
  if (g.resampler) {
    resample_ticks();
    g.resampler->flush(g.made);
    resample_ticks();
    g.resampler.reset();
  }
}

void begin_stream(uint32_t divisor, int rate) {
  end_stream();
  g.divisor = divisor;
  g.rate = rate;
  g.ticks_done = g.out_done = g.clock = 0;
  g.holding = false;
  g.resampler = std::make_unique<Resampler>(static_cast<double>(kPitHz) / divisor, rate);
  // The resampler gives an output once the input reaches half its filter past it: the ticks run
  // that much ahead of the output taken, so that the playback's first sample is the first the
  // host takes, and no pull runs short. (A timer still at the BIOS's 18.2 Hz, before the
  // program sets its rate, is no sound: its ticks are not run seconds ahead.)
  const size_t lag = static_cast<size_t>(std::ceil(g.resampler->latency()));
  g.lead = lag < static_cast<size_t>(rate / 20) ? lag : 0;
}

// Notices a routine of the program put on or taken off the timer vector since the last look
// (the host's pull or the program's own time, whichever comes first).
void follow_vector() {
  if (g.streaming && timer_vector_changes() != g.vector_set) {
    // The playback's routine was taken off (and maybe another put on) since the last look.
    g.streaming = false;
    end_stream();
    g.capture.end(capture_rate());
  }
  if (timer_vector() != nullptr && !g.streaming) {
    g.vector_set = timer_vector_changes();
    g.streaming = true;
    ++g.playbacks;
    g.sb.active = g.lpt.active = g.speaker_active = false;
    g.speaker_dc = DcBlock{};
    g.capture.begin();
  }
}

// The stream at channel 0's divisor as it stands and the host's rate: a new one when either
// changed.
void keep_stream(int rate) {
  uint32_t divisor = pit_divisor0();
  if (!g.resampler || divisor != g.divisor || rate != g.rate) begin_stream(divisor, rate);
}

// One tick of channel 0: the timer interrupt (when the controller lets it through), then the
// devices' levels as they stand after it.
void tick() {
  if (pic_timer_tick()) {
    if (interrupt_handler routine = timer_vector()) routine();
  }
  PitChannel2 c2 = pit_channel2();
  bool shot = c2.loads != g.shots_seen && c2.mode == 0;
  g.shots_seen = c2.loads;
  if (shot) g.capture.add(static_cast<uint8_t>(c2.count), capture_rate());
  float level = 0;
  if (g.sb.active) level += g.sb.level;
  if (g.lpt.active) level += g.lpt.level;
  // The speaker counts from the playback's first one-shot on, as the other devices count from
  // their first byte, and holds the last one's level until the next, as a DAC holds its byte:
  // a tick without a one-shot (before the first, after the last) is no step to be heard.
  if (shot) {
    g.speaker_active = true;
    g.speaker_level = speaker_one_shot_level(true, c2.count, g.divisor);
  }
  if (c2.mode == 0 && g.speaker_active) level += g.speaker_dc(g.speaker_level);
  g.ticks.push_back(level * kGain);
  ++g.ticks_done;
}

// Output samples the ticks run so far stand for, beyond what the host has taken.
uint64_t output_ahead() {
  const uint64_t covered = g.ticks_done * g.divisor * static_cast<uint64_t>(g.rate) / kPitHz;
  return covered > g.out_done ? covered - g.out_done : 0;
}

// The host's pull: the ticks that fall in its n samples and that the program's own time has not
// run yet (it fell behind, or does not poll), counted exactly from the stream's start.
void run_stream(size_t n, int rate) {
  keep_stream(rate);
  // A window without a card that took no output for a while pulls much at once: that is no
  // buffer the ticks need to stay ahead of.
  g.pull_max = std::max(g.pull_max, std::min(n, static_cast<size_t>(rate / 20)));
  const uint64_t target =
      (g.out_done + n + g.lead) * kPitHz / (static_cast<uint64_t>(g.divisor) * rate) +
      (g.lead > 0 ? 1 : 0);
  while (g.ticks_done < target) tick();
  g.clock = std::max(g.clock, g.ticks_done * g.divisor);
  g.out_done += n;
}

void add_tone(float* out, size_t n, int rate) {
  double hz = speaker_tone_hz();
  if (hz <= 0 || hz >= rate / 2.0) return;
  // Each sample is the square wave's average over its interval, taken at four points.
  const double step = hz / rate;
  for (size_t i = 0; i < n; ++i) {
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
      double p = g.tone_phase + step * (k + 0.5) / 4;
      sum += (p - std::floor(p)) < 0.5 ? 1.0f : -1.0f;
    }
    out[i] += kToneLevel * sum / 4;
    g.tone_phase += step;
    g.tone_phase -= std::floor(g.tone_phase);
  }
}

}  // namespace

void mixer_reset(const std::string& capture_dir, int host_rate) {
  g.streaming = false;
  g.resampler.reset();
  g.fifo.clear();
  g.made.clear();
  g.ticks.clear();
  g.host_rate = host_rate;
  g.no_card = false;
  g.pull_max = 0;
  g.holding = false;
  g.sb = g.lpt = Dac{};
  g.speaker_dc = DcBlock{};
  g.speaker_active = false;
  g.shots_seen = pit_channel2().loads;
  g.tone_phase = 0;
  g.playbacks = 0;
  if (!capture_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(capture_dir, ec);
  }
  g.capture.reset(capture_dir);
  sb_set_sample_sink(sb_byte);
  lpt_set_sink(lpt_byte);
}

void pull(float* out, size_t n, int rate) {
  if (out)
    for (size_t i = 0; i < n; ++i) out[i] = 0;
  if (rate <= 0) return;
  InterruptGate gate;
  if (!gate.acquired()) return;  // inside the program's disable(): no tick may run now
  g.host_rate = rate;
  g.no_card = out == nullptr;
  if (n == 0) return;
  follow_vector();
  if (g.streaming) run_stream(n, rate);
  if (!out) {
    // No card: the time passes, no sample is made (resampling is most of the output's cost).
    g.ticks.clear();
    g.fifo.erase(g.fifo.begin(),
                 g.fifo.begin() + static_cast<std::ptrdiff_t>(std::min(n, g.fifo.size())));
    return;
  }
  resample_ticks();
  size_t k = 0;
  for (; k < n && !g.fifo.empty(); ++k) {
    out[k] = g.fifo.front();
    g.fifo.pop_front();
  }
  add_tone(out, n, rate);
}

Ahead pass_program_time(uint64_t clocks) {
  InterruptGate gate;
  if (!gate.acquired() || g.host_rate <= 0) return {false, 0};
  follow_vector();
  if (!g.streaming) return {false, 0};
  keep_stream(g.host_rate);
  g.clock += clocks;
  // Output the host takes at once and the resampler's reach, and some more for pulls coming
  // late: below that the program's ticks go on; once they are that much further ahead, the host
  // takes some first.
  const uint64_t low = g.pull_max + g.lead + static_cast<uint64_t>(g.rate) * kMarginUs / 1000000;
  const uint64_t high =
      low + static_cast<uint64_t>(g.rate) * (g.no_card ? kRefillNoCardUs : kRefillUs) / 1000000;
  while (g.ticks_done < g.clock / g.divisor) {
    const uint64_t ahead = output_ahead();
    if (ahead >= high) g.holding = true;
    if (g.holding && ahead > low)
      return {true, std::max<uint64_t>(1, (ahead - low) * 1000000 / static_cast<uint64_t>(g.rate))};
    g.holding = false;
    tick();
  }
  return {true, 0};
}

uint32_t poll_clocks() { return std::max<uint32_t>(1, pit_divisor0() / 2); }

void mixer_finish() {
  InterruptGate gate;
  if (g.streaming) {
    g.streaming = false;
    end_stream();
    g.capture.end(capture_rate());
  }
  sb_set_sample_sink(nullptr);
  lpt_set_sink(nullptr);
}

int playbacks() { return g.playbacks; }

}  // namespace pc::audio
