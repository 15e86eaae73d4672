// A game controller as the PC's keyboard and mouse, whatever library reports it: pad events in
// (buttons, sticks, triggers, pads coming and going), door calls out. Several pads may be in
// use; any of them drives.
//
// The map: the left stick moves the pointer (faster the further it is pushed and the longer it
// is held); the right stick hops the pointer to the next button of the screen that way; A is the
// left button, Y the right one; B and Back are Esc, X and Start Enter; the D-pad the arrow keys;
// LB / RB Page Up / Page Down, LT / RT Home / End. The arrows and the page keys repeat while held.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/host/pad_hop.h"

namespace host {

// clang-format off
enum class PadButton : uint8_t {
  kA, kB, kX, kY, kBack, kStart,
  kLeftShoulder, kRightShoulder, kLeftTrigger, kRightTrigger,
  kUp, kDown, kLeft, kRight,
  kCount
};
// clang-format on
// Sticks -1 ... 1 (y grows downwards), triggers 0 ... 1.
enum class PadAxis : uint8_t { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };

// Where the pad's actions go: the PC's door in a run, a recorder in tests.
class PadOutput {
 public:
  virtual ~PadOutput() = default;
  virtual void key_down(uint16_t word) = 0;
  virtual void key_repeat(uint16_t word) = 0;
  virtual void key_up(uint16_t word) = 0;
  virtual void pointer_position(int& x, int& y) = 0;
  virtual void pointer_move(int x, int y) = 0;
  virtual uint8_t pointer_buttons_held() = 0;
  virtual void pointer_buttons(uint8_t held) = 0;
  // The buttons the screen offers now (the door's screen_buttons).
  virtual std::vector<PadRect> screen_buttons() = 0;
  // A hop landed: the button under the pointer named (the door's name_pointed).
  virtual void name_pointed() {}
};

// The PC's door (door.h).
PadOutput& door_pad_output();

class Gamepad {
 public:
  static constexpr uint64_t kNever = UINT64_MAX;
  static constexpr uint64_t kFrameUs = 16667;  // the pointer moves at 60 frames a second

  explicit Gamepad(PadOutput& out = door_pad_output()) : out_(&out) {}

  void button(int pad, PadButton b, bool down, uint64_t now_us);
  void axis(int pad, PadAxis a, float value, uint64_t now_us);
  // The pad is gone: what it held is let go.
  void removed(int pad, uint64_t now_us);

  // Time has passed: a stick off centre moves the pointer, a held key repeats, a click too short
  // for the program to see ends.
  void tick(uint64_t now_us);
  // When tick has something to do next; kNever while everything is at rest, so that the host
  // can sleep.
  uint64_t next_due_us() const;

  // `frames` frames passing with nothing else happening (the stick held as it is): what a tick
  // every kFrameUs after now_us gives, without ticking each once the frames only go round and
  // round. stop, when given, is asked every few thousand ticks; true ends the frames there. The
  // time the frames reached.
  uint64_t hold(uint64_t now_us, uint64_t frames, const std::function<bool()>& stop = {});

 private:
  struct Pad {
    uint32_t held = 0;       // PadButton bits
    float stick[4]{};        // left x, y, right x, y
    bool right_out = false;  // the right stick is out of the middle (one hop per flick)
  };

  void press(PadButton b, bool down, uint64_t now_us);
  void set_click(uint8_t bit, bool down, uint64_t now_us);
  void hop(int dx, int dy);
  void right_stick(Pad& p, uint64_t now_us);
  bool any_held(PadButton b) const;
  void left_stick(float& x, float& y) const;
  void stick_changed(uint64_t now_us);
  void move_pointer(uint64_t now_us);
  bool frames_alike(uint64_t now_us) const;

  // What the next frame's step starts from, once frames are alike.
  struct Motion {
    float px, py;
    int shown_x, shown_y, x, y;
    bool operator==(const Motion&) const = default;
  };
  Motion motion() const;

  PadOutput* out_;  // a pointer, so that the owner can be assigned
  std::map<int, Pad> pads_;
  // The key that repeats (the last repeating key pressed) and when it next does.
  uint16_t repeat_word_ = 0;
  uint64_t repeat_at_us_ = kNever;
  // A click let go too soon after its press: let go at this time.
  uint64_t release_at_us_[3] = {kNever, kNever, kNever};
  uint64_t pressed_at_us_[3]{};
  uint8_t clicks_ = 0;  // the pointer buttons the pad holds
  // The left stick: moving since, last step, where the pointer is between whole pixels.
  bool moving_ = false;
  uint64_t moving_since_us_ = 0, last_step_us_ = 0;
  float px_ = 0, py_ = 0;
  int shown_x_ = -1, shown_y_ = -1;  // the pixel last given to the door
  // The right stick held out: the next hop that way.
  int hop_dx_ = 0, hop_dy_ = 0;
  uint64_t hop_at_us_ = kNever;
};

}  // namespace host
