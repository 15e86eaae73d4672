// The game controller's map and pointer motion, fed pad events and watched at its output.
#include "platform/host/gamepad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::Gamepad;
using host::PadAxis;
using host::PadButton;

constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00;

// What reached the PC, as lines ("down 011B", "repeat 5000", "buttons 1", "move 10 20").
class Recorder final : public host::PadOutput {
 public:
  std::vector<std::string> log;
  int x = 320, y = 240;
  int max_x = 639, max_y = 479;  // the driver's range
  uint8_t held = 0;
  std::vector<host::PadRect> buttons;

  void key_down(uint16_t w) override { log.push_back("down " + hex(w)); }
  void key_repeat(uint16_t w) override { log.push_back("repeat " + hex(w)); }
  void key_up(uint16_t w) override { log.push_back("up " + hex(w)); }
  void pointer_position(int& px, int& py) override { px = x, py = y; }
  void pointer_move(int px, int py) override {
    x = std::min(px, max_x), y = std::min(py, max_y);
    log.push_back("move " + std::to_string(px) + " " + std::to_string(py));
  }
  uint8_t pointer_buttons_held() override { return held; }
  void pointer_buttons(uint8_t h) override {
    held = h;
    log.push_back("buttons " + std::to_string(h));
  }
  std::vector<host::PadRect> screen_buttons() override { return buttons; }

  static std::string hex(uint16_t w) {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", w);
    return b;
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST(Gamepad, EachButtonStandsForItsKeyOrPointerButton) {
  struct Case {
    PadButton b;
    std::vector<std::string> press, release;
  } cases[] = {
      {PadButton::kA, {"buttons 1"}, {"buttons 0"}},
      {PadButton::kY, {"buttons 2"}, {"buttons 0"}},
      {PadButton::kB, {"down 011B"}, {"up 011B"}},
      {PadButton::kBack, {"down 011B"}, {"up 011B"}},
      {PadButton::kX, {"down 1C0D"}, {"up 1C0D"}},
      {PadButton::kStart, {"down 1C0D"}, {"up 1C0D"}},
      {PadButton::kLeftShoulder, {"down 4900"}, {"up 4900"}},
      {PadButton::kRightShoulder, {"down 5100"}, {"up 5100"}},
      {PadButton::kUp, {"down 4800"}, {"up 4800"}},
      {PadButton::kDown, {"down 5000"}, {"up 5000"}},
      {PadButton::kLeft, {"down 4B00"}, {"up 4B00"}},
      {PadButton::kRight, {"down 4D00"}, {"up 4D00"}},
  };
  for (const Case& c : cases) {
    Recorder out;
    Gamepad pad(out);
    pad.button(1, c.b, true, 1000000);
    EXPECT_EQ(out.take(), c.press) << static_cast<int>(c.b);
    pad.button(1, c.b, false, 1100000);
    EXPECT_EQ(out.take(), c.release) << static_cast<int>(c.b);
  }
}

TEST(Gamepad, TriggersPressPastHalfWayAsHomeAndEndWithoutFlutter) {
  Recorder out;
  Gamepad pad(out);
  pad.axis(1, PadAxis::kLeftTrigger, 0.4f, 0);
  EXPECT_TRUE(out.take().empty());
  pad.axis(1, PadAxis::kLeftTrigger, 0.6f, 1000);
  pad.axis(1, PadAxis::kLeftTrigger, 0.45f, 2000);  // wavering near the point: still held
  pad.axis(1, PadAxis::kLeftTrigger, 0.7f, 3000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"down " + Recorder::hex(kHome)}));
  pad.axis(1, PadAxis::kLeftTrigger, 0.1f, 4000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"up " + Recorder::hex(kHome)}));
  pad.axis(1, PadAxis::kRightTrigger, 1.0f, 5000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"down " + Recorder::hex(kEnd)}));
}

TEST(Gamepad, AHeldDpadRepeatsAfterHalfASecondUntilLetGoAndEnterNever) {
  Recorder out;
  Gamepad pad(out);
  EXPECT_EQ(pad.next_due_us(), Gamepad::kNever);
  pad.button(1, PadButton::kDown, true, 0);
  out.take();
  EXPECT_EQ(pad.next_due_us(), 500000u);
  pad.tick(499000);
  EXPECT_TRUE(out.take().empty());
  pad.tick(500000);
  pad.tick(550000);
  pad.tick(600000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"repeat 5000", "repeat 5000"}));
  pad.button(1, PadButton::kDown, false, 650000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"up 5000"}));
  EXPECT_EQ(pad.next_due_us(), Gamepad::kNever);  // nothing left to wake for
  pad.tick(2000000);
  EXPECT_TRUE(out.take().empty());

  pad.button(1, PadButton::kX, true, 3000000);
  EXPECT_EQ(pad.next_due_us(), Gamepad::kNever);
  pad.tick(5000000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"down 1C0D"}));
}

TEST(Gamepad, ATapTooShortForTheProgramIsHeldTwentyMilliseconds) {
  Recorder out;
  Gamepad pad(out);
  pad.button(1, PadButton::kA, true, 100000);
  pad.button(1, PadButton::kA, false, 101000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"buttons 1"}));
  EXPECT_EQ(pad.next_due_us(), 120000u);
  pad.tick(119000);
  EXPECT_TRUE(out.take().empty());
  pad.tick(120000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"buttons 0"}));
  EXPECT_EQ(pad.next_due_us(), Gamepad::kNever);
}

TEST(Gamepad, AClickKeepsTheMousesOtherButton) {
  Recorder out;
  out.held = 2;  // the mouse's right button is down
  Gamepad pad(out);
  pad.button(1, PadButton::kA, true, 0);
  pad.button(1, PadButton::kA, false, 100000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"buttons 3", "buttons 2"}));
}

// Frames of the stick held at (x, y) from t, one tick a frame; the time after them.
uint64_t hold_stick(Gamepad& pad, float x, float y, int frames, uint64_t t) {
  pad.axis(1, PadAxis::kLeftX, x, t);
  pad.axis(1, PadAxis::kLeftY, y, t);
  for (int i = 0; i < frames; ++i) pad.tick(t += Gamepad::kFrameUs);
  return t;
}

TEST(Gamepad, TheStickMovesThePointerEachFrameFasterTheLongerItIsHeld) {
  Recorder out;
  out.x = 100, out.y = 200;
  Gamepad pad(out);
  uint64_t t = hold_stick(pad, 1.0f, 0, 15, 0);
  int first = out.x - 100;  // a quarter second
  EXPECT_GT(first, 20);
  EXPECT_EQ(out.y, 200);  // straight right
  EXPECT_EQ(pad.next_due_us(), t + Gamepad::kFrameUs);
  size_t moves = out.take().size();
  EXPECT_GE(moves, 14u);  // one a frame, not one a tick only at the end
  int x = out.x;
  t = hold_stick(pad, 1.0f, 0, 15, t);
  EXPECT_GT(out.x - x, first);  // the next quarter second goes further
  // Half way out is slower than full out: the push counts more than linearly.
  Recorder half_out;
  half_out.x = 100;
  Gamepad half(half_out);
  hold_stick(half, 0.5f, 0, 15, 0);
  EXPECT_LT(half_out.x - 100, first / 2);
  EXPECT_GT(half_out.x - 100, 0);
}

TEST(Gamepad, TheStickStopsAtTheScreensEdgesAndIsStillWithinItsSlack) {
  Recorder out;
  out.x = 600, out.y = 20;
  Gamepad pad(out);
  hold_stick(pad, 1.0f, -1.0f, 120, 0);
  EXPECT_EQ(out.x, 639);
  EXPECT_EQ(out.y, 0);
  // Back towards the middle: it leaves the corner at once, without travel lost beyond it.
  hold_stick(pad, -1.0f, 1.0f, 2, 3000000);
  EXPECT_LT(out.x, 639);
  EXPECT_GT(out.y, 0);
  hold_stick(pad, 0, 0, 0, 4000000);
  EXPECT_EQ(pad.next_due_us(), Gamepad::kNever);  // let go: the host may sleep

  // A stick resting a little off the middle moves nothing and asks for no frames.
  Recorder still;
  Gamepad idle(still);
  idle.axis(1, PadAxis::kLeftX, 0.15f, 0);
  idle.axis(1, PadAxis::kLeftY, -0.1f, 0);
  EXPECT_EQ(idle.next_due_us(), Gamepad::kNever);
  idle.tick(1000000);
  EXPECT_TRUE(still.log.empty());
}

TEST(Gamepad, TheStickGoesOnFromWhereverTheMouseOrTheDriverPutThePointer) {
  Recorder out;
  out.x = 100, out.y = 100;
  Gamepad pad(out);
  uint64_t t = hold_stick(pad, 1.0f, 0, 5, 0);
  out.x = 400, out.y = 300;  // the mouse moved it meanwhile
  hold_stick(pad, 1.0f, 0, 1, t);
  EXPECT_GT(out.x, 400);
  EXPECT_LT(out.x, 440);
  EXPECT_EQ(out.y, 300);
  // The driver's range ends at 618: pushing on past it and back leaves it at once.
  Recorder edge;
  edge.x = 600, edge.max_x = 618;
  Gamepad p2(edge);
  t = hold_stick(p2, 1.0f, 0, 60, 0);
  EXPECT_EQ(edge.x, 618);
  hold_stick(p2, -1.0f, 0, 1, t);
  EXPECT_LT(edge.x, 618);
}

// The log with each run of one line repeated kept once: a pointer held against an edge is asked
// to move there again at every frame.
std::vector<std::string> runs(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& l : log)
    if (out.empty() || out.back() != l) out.push_back(l);
  return out;
}

TEST(Gamepad, HoldingFramesEndsJustAsTickingEveryFrameDoes) {
  struct Push {
    const char* what;
    float x, y;
    int from_x, from_y, max_x, max_y;
  } pushes[] = {
      {"full push into the screen's corner", 1.0f, 1.0f, 320, 240, 639, 479},
      {"up and left into the other corner", -1.0f, -0.8f, 320, 240, 639, 479},
      {"full push into the driver's range", 1.0f, 1.0f, 320, 240, 618, 460},
      {"a slow push creeping past the driver's range and put back", 0.3f, 0, 600, 240, 618, 479},
      {"slower still: a long way round", 0.21f, 0, 610, 240, 618, 479},
      {"one way stopped, the other still going", 1.0f, 0.3f, 320, 10, 639, 479},
      {"a push too small to move the pointer", 0.2f, 0.01f, 320, 240, 639, 479},
      {"a push that moves it only once fully sped up", 0.2f, 0.02f, 320, 240, 639, 479},
      {"within the slack", 0.15f, 0.1f, 320, 240, 639, 479},
      {"at rest", 0, 0, 320, 240, 639, 479},
  };
  const uint64_t frame_counts[] = {0, 1, 30, 43, 500, 9973, 200000};
  for (const Push& p : pushes) {
    for (uint64_t frames : frame_counts) {
      Recorder each, held;
      for (Recorder* r : {&each, &held})
        r->x = p.from_x, r->y = p.from_y, r->max_x = p.max_x, r->max_y = p.max_y;
      Gamepad ticked(each), fast(held);
      const uint64_t t0 = 1000000;
      uint64_t t = hold_stick(ticked, p.x, p.y, static_cast<int>(frames), t0);
      fast.axis(1, PadAxis::kLeftX, p.x, t0);
      fast.axis(1, PadAxis::kLeftY, p.y, t0);
      const std::string at = std::string(p.what) + ", " + std::to_string(frames) + " frames";
      ASSERT_EQ(fast.hold(t0, frames), t) << at;
      EXPECT_EQ(runs(held.take()), runs(each.take())) << at;
      EXPECT_EQ(fast.next_due_us(), ticked.next_due_us()) << at;
      // The state left behind (where the pointer is between pixels, the speed-up, the last
      // step) shows in what a push the other way does next.
      for (Gamepad* g : {&ticked, &fast}) hold_stick(*g, -0.7f, 0.5f, 50, t + 5000);
      EXPECT_EQ(held.take(), each.take()) << at;
      EXPECT_EQ(held.x, each.x) << at;
      EXPECT_EQ(held.y, each.y) << at;
    }
  }
}

TEST(Gamepad, HoldingEndlessFramesAgainstAnEdgeTicksOnlyTillTheyGoRoundAndStopsWhenAsked) {
  Recorder out;
  out.max_x = 618, out.max_y = 460;
  Gamepad pad(out);
  pad.axis(1, PadAxis::kLeftX, 1.0f, 0);
  pad.axis(1, PadAxis::kLeftY, 1.0f, 0);
  const uint64_t frames = 2147483647;
  EXPECT_EQ(pad.hold(0, frames), frames * Gamepad::kFrameUs);
  EXPECT_EQ(out.x, 618);
  EXPECT_EQ(out.y, 460);
  EXPECT_LT(out.take().size(), 200u);  // the way to the corner and a few rounds, not a frame each

  // A push that never settles (a key repeating meanwhile) is ticked through; stop is asked on
  // the way and ends it where it was asked.
  pad.button(1, PadButton::kDown, true, frames * Gamepad::kFrameUs);
  int asked = 0;
  const uint64_t from = frames * Gamepad::kFrameUs;
  const uint64_t reached = pad.hold(from, frames, [&] { return ++asked == 3; });
  EXPECT_EQ(asked, 3);
  EXPECT_GT(reached, from);
  EXPECT_LT(reached, from + 20000 * Gamepad::kFrameUs);
}

TEST(Gamepad, AnyPadDrivesAndAPadPulledOutLetsGoOfWhatItHeld) {
  Recorder out;
  Gamepad pad(out);
  pad.button(1, PadButton::kA, true, 0);
  pad.button(2, PadButton::kA, true, 10000);  // both hold it: one press
  pad.button(1, PadButton::kA, false, 100000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"buttons 1"}));
  pad.button(2, PadButton::kDown, true, 100000);
  pad.axis(2, PadAxis::kLeftX, 1.0f, 200000);
  out.take();
  pad.removed(2, 200000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"buttons 0", "up 5000"}));
  EXPECT_EQ(pad.next_due_us(), Gamepad::kNever);  // no repeat, no motion left
  pad.removed(7, 300000);                         // never seen: nothing
  EXPECT_TRUE(out.take().empty());
}

TEST(Gamepad, TheRightStickHopsOncePerFlickAndAgainWhileHeldOut) {
  Recorder out;
  out.x = 50, out.y = 50;
  out.buttons = {{100, 40, 140, 60}, {200, 40, 240, 60}, {300, 40, 340, 60}};
  Gamepad pad(out);
  pad.axis(1, PadAxis::kRightX, 0.7f, 0);
  pad.axis(1, PadAxis::kRightX, 0.9f, 10000);  // further out: the same flick
  EXPECT_EQ(out.take(), (std::vector<std::string>{"move 120 50"}));
  pad.axis(1, PadAxis::kRightX, 0.1f, 20000);
  pad.axis(1, PadAxis::kRightX, 0.8f, 30000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"move 220 50"}));
  EXPECT_EQ(pad.next_due_us(), 430000u);
  pad.tick(430000);  // held out: on to the next
  EXPECT_EQ(out.take(), (std::vector<std::string>{"move 320 50"}));
  pad.tick(630000);  // none further right: the pointer stays
  EXPECT_TRUE(out.take().empty());
  pad.axis(1, PadAxis::kRightX, 0, 700000);
  EXPECT_EQ(pad.next_due_us(), Gamepad::kNever);
  // Up and left: the stick's larger part decides the way.
  pad.axis(1, PadAxis::kRightX, -0.9f, 800000);
  pad.axis(1, PadAxis::kRightY, -0.3f, 800000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"move 220 50"}));
}

}  // namespace
