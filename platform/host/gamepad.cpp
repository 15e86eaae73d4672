// The pad map at work: buttons as keys (repeating as the PC keyboard's do) or mouse clicks, the
// left stick moving the pointer on a speed ramp, the right stick's hops, timed on the host's clock.
#include "platform/host/gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/devices/vga/snapshot.h"
#include "platform/host/door.h"
#include "platform/host/pc_keys.h"

namespace host {
namespace {

namespace door = pc::door;

// The map. A key action stands for that key (held as long as the button); a click action for a
// pointer button.
struct Action {
  uint16_t key = 0;
  bool repeats = false;
  uint8_t click = 0;
};

constexpr uint16_t word(uint8_t scan, uint8_t ch = 0) { return pc::key_word(scan, ch); }

Action action(PadButton b) {
  switch (b) {
    case PadButton::kA: return {0, false, door::kLeft};
    case PadButton::kY: return {0, false, door::kRight};
    case PadButton::kB:
    case PadButton::kBack: return {word(pc::kScanEsc, 0x1B)};
    case PadButton::kX:
    case PadButton::kStart: return {word(pc::kScanEnter, 0x0D)};
    case PadButton::kLeftShoulder: return {word(pc::kScanPgUp), true};
    case PadButton::kRightShoulder: return {word(pc::kScanPgDn), true};
    case PadButton::kLeftTrigger: return {word(pc::kScanHome), true};
    case PadButton::kRightTrigger: return {word(pc::kScanEnd), true};
    case PadButton::kUp: return {word(pc::kScanUp), true};
    case PadButton::kDown: return {word(pc::kScanDown), true};
    case PadButton::kLeft: return {word(pc::kScanLeft), true};
    case PadButton::kRight: return {word(pc::kScanRight), true};
    case PadButton::kCount: break;
  }
  return {};
}

constexpr uint32_t bit_of(PadButton b) { return 1u << static_cast<unsigned>(b); }

// A held key repeats as a PC keyboard's does by default: after half a second, then ten times a
// second.
constexpr uint64_t kRepeatDelayUs = 500000, kRepeatEveryUs = 100000;
// A press shorter than this is held this long, as the window holds the mouse's: the program
// looks at the buttons only now and then.
constexpr uint64_t kShortestClickUs = 20000;
// Stick travel within this of the middle is the stick's own slack, not a push.
constexpr float kDeadZone = 0.2f;
// Pointer speed at full push, pixels a second: from the first to the fastest over the ramp, so
// that a short push places the pointer finely and a long one crosses the screen in a second.
constexpr float kSlowPx = 300, kFastPx = 900;
constexpr uint64_t kRampUs = 700000;
// No step longer than this, should a tick come late.
constexpr uint64_t kLongestStepUs = 100000;
// The right stick: out past kHopOut is a hop, back within kHopIn arms the next; held out, it
// hops again after kHopDelayUs, then every kHopEveryUs.
constexpr float kHopOut = 0.6f, kHopIn = 0.3f;
constexpr uint64_t kHopDelayUs = 400000, kHopEveryUs = 200000;
// Triggers press past half way and let go below a third (no flutter at the point).
constexpr float kTriggerOn = 0.5f, kTriggerOff = 0.33f;

class DoorOutput final : public PadOutput {
 public:
  void key_down(uint16_t w) override { door::key_down(w); }
  void key_repeat(uint16_t w) override { door::key_repeat(w); }
  void key_up(uint16_t w) override { door::key_up(w); }
  void pointer_position(int& x, int& y) override { door::pointer_position(x, y); }
  void pointer_move(int x, int y) override { door::pointer_move(x, y); }
  uint8_t pointer_buttons_held() override { return door::pointer_buttons_held(); }
  void pointer_buttons(uint8_t held) override { door::pointer_buttons(held); }
  std::vector<PadRect> screen_buttons() override {
    std::vector<PadRect> out;
    for (const door::ScreenButton& b : door::screen_buttons())
      out.push_back({b.left, b.up, b.right, b.down});
    return out;
  }
  void name_pointed() override { door::name_pointed(); }
};

}  // namespace

PadOutput& door_pad_output() {
  static DoorOutput out;
  return out;
}

bool Gamepad::any_held(PadButton b) const {
  return std::any_of(pads_.begin(), pads_.end(),
                     [&](const auto& p) { return (p.second.held & bit_of(b)) != 0; });
}

void Gamepad::button(int pad, PadButton b, bool down, uint64_t now_us) {
  if (b >= PadButton::kCount) return;
  Pad& p = pads_[pad];
  if (((p.held & bit_of(b)) != 0) == down) return;
  bool before = any_held(b);
  p.held = down ? p.held | bit_of(b) : p.held & ~bit_of(b);
  // Two pads holding one button are one press.
  if (any_held(b) != before) press(b, down, now_us);
}

void Gamepad::press(PadButton b, bool down, uint64_t now_us) {
  Action a = action(b);
  if (a.click) return set_click(a.click, down, now_us);
  if (!a.key) return;
  if (down) {
    out_->key_down(a.key);
    if (a.repeats) repeat_word_ = a.key, repeat_at_us_ = now_us + kRepeatDelayUs;
  } else {
    out_->key_up(a.key);
    if (repeat_word_ == a.key) repeat_word_ = 0, repeat_at_us_ = kNever;
  }
}

void Gamepad::set_click(uint8_t bit, bool down, uint64_t now_us) {
  if (down) {
    clicks_ |= bit;
    pressed_at_us_[bit] = now_us;
    release_at_us_[bit] = kNever;
    out_->pointer_buttons(static_cast<uint8_t>(out_->pointer_buttons_held() | bit));
  } else if (now_us < pressed_at_us_[bit] + kShortestClickUs) {
    release_at_us_[bit] = pressed_at_us_[bit] + kShortestClickUs;
  } else {
    clicks_ &= static_cast<uint8_t>(~bit);
    release_at_us_[bit] = kNever;
    out_->pointer_buttons(static_cast<uint8_t>(out_->pointer_buttons_held() & ~bit));
  }
}

void Gamepad::axis(int pad, PadAxis a, float value, uint64_t now_us) {
  Pad& p = pads_[pad];
  value = std::clamp(value, -1.0f, 1.0f);
  switch (a) {
    case PadAxis::kLeftTrigger:
    case PadAxis::kRightTrigger: {
      PadButton b = a == PadAxis::kLeftTrigger ? PadButton::kLeftTrigger : PadButton::kRightTrigger;
      bool held = (p.held & bit_of(b)) != 0;
      if (!held && value >= kTriggerOn) button(pad, b, true, now_us);
      if (held && value < kTriggerOff) button(pad, b, false, now_us);
      return;
    }
    case PadAxis::kLeftX:
    case PadAxis::kLeftY:
      // The way so far was made at the old push.
      if (moving_) move_pointer(now_us);
      p.stick[static_cast<int>(a)] = value;
      stick_changed(now_us);
      return;
    case PadAxis::kRightX:
    case PadAxis::kRightY:
      p.stick[static_cast<int>(a)] = value;
      right_stick(p, now_us);
      return;
  }
}

void Gamepad::removed(int pad, uint64_t now_us) {
  auto it = pads_.find(pad);
  if (it == pads_.end()) return;
  for (unsigned b = 0; b < static_cast<unsigned>(PadButton::kCount); ++b)
    button(pad, static_cast<PadButton>(b), false, now_us);
  for (PadAxis a : {PadAxis::kLeftX, PadAxis::kLeftY, PadAxis::kRightX, PadAxis::kRightY})
    axis(pad, a, 0, now_us);
  pads_.erase(pad);
}

// The most pushed of the pads' left sticks.
void Gamepad::left_stick(float& x, float& y) const {
  x = y = 0;
  float most = 0;
  for (const auto& [id, p] : pads_) {
    float m = std::hypot(p.stick[0], p.stick[1]);
    if (m > most) most = m, x = p.stick[0], y = p.stick[1];
  }
}

void Gamepad::stick_changed(uint64_t now_us) {
  float x, y;
  left_stick(x, y);
  bool pushed = std::hypot(x, y) > kDeadZone;
  if (pushed && !moving_) {
    moving_ = true;
    moving_since_us_ = last_step_us_ = now_us;
    int cx, cy;
    out_->pointer_position(cx, cy);
    px_ = static_cast<float>(cx) + 0.5f, py_ = static_cast<float>(cy) + 0.5f;
    shown_x_ = cx, shown_y_ = cy;
  } else if (!pushed) {
    moving_ = false;
  }
}

void Gamepad::move_pointer(uint64_t now_us) {
  float dt = static_cast<float>(std::min(now_us - last_step_us_, kLongestStepUs)) / 1e6f;
  last_step_us_ = now_us;
  int cx, cy;
  out_->pointer_position(cx, cy);
  // The mouse or the program moved it meanwhile: go on from there.
  if (cx != shown_x_ || cy != shown_y_)
    px_ = static_cast<float>(cx) + 0.5f, py_ = static_cast<float>(cy) + 0.5f;
  float x, y;
  left_stick(x, y);
  float m = std::hypot(x, y);
  if (m <= kDeadZone) return;
  float push = std::min(1.0f, (m - kDeadZone) / (1 - kDeadZone));
  float ramp = std::min(1.0f, static_cast<float>(now_us - moving_since_us_) / kRampUs);
  float speed = push * push * (kSlowPx + (kFastPx - kSlowPx) * ramp);
  px_ = std::clamp(px_ + x / m * speed * dt, 0.0f, pc::kScreenW - 0.01f);
  py_ = std::clamp(py_ + y / m * speed * dt, 0.0f, pc::kScreenH - 0.01f);
  int nx = static_cast<int>(px_), ny = static_cast<int>(py_);
  shown_x_ = cx, shown_y_ = cy;
  if (nx == cx && ny == cy) return;
  out_->pointer_move(nx, ny);
  // The driver keeps the pointer within its own range: travel beyond it would be lost time.
  out_->pointer_position(shown_x_, shown_y_);
  if (shown_x_ != nx) px_ = static_cast<float>(shown_x_) + 0.5f;
  if (shown_y_ != ny) py_ = static_cast<float>(shown_y_) + 0.5f;
}

void Gamepad::right_stick(Pad& p, uint64_t now_us) {
  float x = p.stick[2], y = p.stick[3];
  float m = std::hypot(x, y);
  if (!p.right_out && m >= kHopOut) {
    p.right_out = true;
    hop_dx_ = std::fabs(x) >= std::fabs(y) ? (x > 0 ? 1 : -1) : 0;
    hop_dy_ = hop_dx_ ? 0 : (y > 0 ? 1 : -1);
    hop(hop_dx_, hop_dy_);
    hop_at_us_ = now_us + kHopDelayUs;
  } else if (p.right_out && m < kHopIn) {
    p.right_out = false;
    hop_at_us_ = kNever;
  }
}

void Gamepad::hop(int dx, int dy) {
  std::vector<PadRect> buttons = out_->screen_buttons();
  int x, y;
  out_->pointer_position(x, y);
  if (auto to = pad_hop_target(buttons, x, y, dx, dy)) {
    out_->pointer_move(to->x, to->y);
    px_ = static_cast<float>(to->x) + 0.5f, py_ = static_cast<float>(to->y) + 0.5f;
    out_->pointer_position(shown_x_, shown_y_);
    out_->name_pointed();
  }
}

void Gamepad::tick(uint64_t now_us) {
  for (uint8_t bit : {door::kLeft, door::kRight})
    if (release_at_us_[bit] <= now_us) set_click(bit, false, now_us);
  if (repeat_word_ && repeat_at_us_ <= now_us) {
    out_->key_repeat(repeat_word_);
    repeat_at_us_ = now_us + kRepeatEveryUs;
  }
  if (moving_ && now_us >= last_step_us_ + kFrameUs) move_pointer(now_us);
  if (hop_at_us_ <= now_us) {
    hop(hop_dx_, hop_dy_);
    hop_at_us_ = now_us + kHopEveryUs;
  }
}

uint64_t Gamepad::next_due_us() const {
  uint64_t due = std::min({release_at_us_[door::kLeft], release_at_us_[door::kRight], hop_at_us_});
  if (repeat_word_) due = std::min(due, repeat_at_us_);
  if (moving_) due = std::min(due, last_step_us_ + kFrameUs);
  return due;
}

// From here on every frame is the same step of the motion alone: no click, key repeat or hop
// waits, and the stick either rests or pushes at its full speed-up, a frame after the last step.
bool Gamepad::frames_alike(uint64_t now_us) const {
  if (repeat_word_ || hop_at_us_ != kNever || release_at_us_[door::kLeft] != kNever ||
      release_at_us_[door::kRight] != kNever)
    return false;
  return !moving_ || (now_us - moving_since_us_ >= kRampUs && last_step_us_ == now_us);
}

Gamepad::Motion Gamepad::motion() const {
  Motion m{px_, py_, shown_x_, shown_y_, 0, 0};
  out_->pointer_position(m.x, m.y);
  return m;
}

// Frames alike make the motion a fixed function of itself (the output puts the pointer where it
// is asked, within its range), so once the motion comes back to where it was it goes round that
// loop for good: the pointer stopped against an edge, a push too small to move it any more, or
// a slow push that creeps a pixel past the driver's range and is put back. Brent's search finds
// the loop; whole rounds of it are skipped, the rest ticked. Only the counts of events handed to
// the door differ, which the machine reads as "something happened" and nothing more.
uint64_t Gamepad::hold(uint64_t now_us, uint64_t frames, const std::function<bool()>& stop) {
  constexpr uint64_t kAskEvery = 4096;
  uint64_t ticked = 0;
  auto step = [&] {
    tick(now_us += kFrameUs);
    --frames;
    return ++ticked % kAskEvery != 0 || !stop || !stop();
  };
  while (frames > 0 && !frames_alike(now_us))
    if (!step()) return now_us;
  Motion mark = motion();
  uint64_t round = 0, power = 1;
  while (frames > 0) {
    if (!step()) return now_us;
    const Motion m = motion();
    if (m == mark) {
      const uint64_t skipped = frames / (round + 1) * (round + 1);
      now_us += skipped * kFrameUs;
      frames -= skipped;
      if (moving_) last_step_us_ = now_us;
      while (frames > 0)
        if (!step()) return now_us;
      return now_us;
    }
    if (++round == power) {
      mark = m;
      power *= 2;
      round = 0;
    }
  }
  return now_us;
}

}  // namespace host
