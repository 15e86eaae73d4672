// The input script: lines of keys, text, mouse actions, waits and screenshots, each carried out
// at its own delivery point, so that a run driven by it is the same every time.
//
// A delivery point is reached once the program has polled for input for 20 ms of the machine's
// time in a row without finding a key while no sound plays ("wait MS" makes the next point come
// MS later). "during-sound LINE" carries LINE out at the first input poll of the next sound.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/host/gamepad.h"

namespace pc {

class Script {
 public:
  // Reads a script file; false with a message naming the line when a line is not understood. A
  // request to end (posix/signals.h) stops the reading, with the lines read so far.
  bool load_file(const std::string& path, const std::string& base_dir, std::string* error);
  bool load_text(const std::string& text, const std::string& base_dir, std::string* error);

  // An input poll that took elapsed_us of the machine's time. key_waiting: the keyboard buffer
  // holds a key (then only a release, a click's or a "release" line, can still come: at the next
  // mouse poll, or at the next point). mouse_poll: the program looked at the mouse.
  void on_poll(uint64_t elapsed_us, bool key_waiting, bool sound_playing, bool mouse_poll = false);

  // True once every line has been carried out and another delivery point was reached, or once
  // the run can make no progress: the program goes on polling but takes no line for 10 s of
  // the machine's time beyond what a "wait" asks (time while no sound plays), or over 1,000
  // playbacks in a row.
  bool ended() const { return ended_; }
  // Why it ended, for the line on standard error: "" when the script was used up, else what
  // the program was doing and the last line carried out.
  const std::string& stall() const { return stall_; }
  bool empty() const { return lines_.empty(); }

 private:
  // clang-format off
  enum class Op {
    Key, Type, Click, Press, Release, Move, Wait, Screenshot, DuringSound, PadButton, PadStick, PadHop
  };
  // clang-format on
  struct Line {
    Op op;
    uint16_t key = 0;
    std::string text;  // Type: code page 850 bytes; Screenshot: file path
    int x = 0, y = 0;
    bool right = false;
    host::PadButton pad = host::PadButton::kA;  // PadButton
    float sx = 0, sy = 0;                       // PadStick: the push; PadHop: the way
    int frames = 0;                             // PadStick
    uint32_t ms = 0;
    std::vector<Line> inner;  // DuringSound: the line to deliver
    int number = 0;
    std::string source;  // the line as written, for the no-progress message
  };

  bool load_lines(std::istream& in, const std::string& base_dir, std::string* error);
  static bool parse_line(const std::string& raw, const std::string& base_dir, Line& out,
                         std::string& error);
  void delivery_point();
  void carry_out(const Line& line);
  bool release_due() const;
  void progress();  // a line, or a release, was carried out
  void check_progress(bool key_waiting, bool sound_playing);
  void deliver_release();
  void let_go();  // the click or pad button held since the last point

  std::vector<Line> lines_;
  size_t next_ = 0;
  size_t type_pos_ = 0;           // next character of the Type line being delivered
  bool release_pending_ = false;  // a click pressed at the last point releases at this one
  bool pad_release_ = false;      // ... and that click was the pad's button pad_held_
  host::PadButton pad_held_ = host::PadButton::kA;
  host::Gamepad pad_;
  uint64_t now_us_ = 0;        // the machine's time as the polls tell it, for the pad
  uint64_t pad_clock_us_ = 0;  // the time a stick line's frames reached, never run back
  bool during_sound_armed_ = false;
  Line during_sound_;
  uint64_t idle_us_ = 0;
  uint64_t threshold_us_ = 20000;
  // Since the last line or release carried out: the machine's time without sound, and playbacks.
  uint64_t stalled_us_ = 0;
  int stalled_playbacks_ = 0;
  bool was_playing_ = false;
  bool button_down_ = false;  // a press (a click's, a "press" line's, a pad button) not let go
  std::string stall_;
  bool ended_ = false;
};

}  // namespace pc
