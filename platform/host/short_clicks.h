// The pointer's buttons as the program is to see them: a click shorter than 20 ms held down that
// long, since the program sees the mouse only when it polls and may look only now and then (a
// pointer animation between looks), as the script holds its clicks from one delivery point to
// the next. The window's and the page's backends keep their buttons here.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/host/door.h"

namespace host {

class ShortClicks {
 public:
  static constexpr uint64_t kShortestPressUs = 20000;

  uint8_t buttons() const { return buttons_; }

  // A button went down: down for the program at once.
  void press(uint8_t bit, uint64_t now_us) {
    buttons_ = static_cast<uint8_t>(buttons_ | bit);
    held_ = static_cast<uint8_t>(held_ & ~bit);
    pressed_at_us_[bit] = now_us;
  }

  // A button went up: false while it stays down for the program to see (`release_due` lets go).
  bool release(uint8_t bit, uint64_t now_us) {
    if (now_us < pressed_at_us_[bit] + kShortestPressUs) {
      held_ = static_cast<uint8_t>(held_ | bit);
      return false;
    }
    buttons_ = static_cast<uint8_t>(buttons_ & ~bit);
    return true;
  }

  // When the next held button is to go up (the backend's wait ends there); UINT64_MAX for none.
  uint64_t next_due_us() const {
    uint64_t t = UINT64_MAX;
    for (uint8_t bit : {pc::door::kLeft, pc::door::kRight})
      if (held_ & bit) t = std::min(t, pressed_at_us_[bit] + kShortestPressUs);
    return t;
  }

  // Lets go of the buttons held long enough; true when the buttons changed.
  bool release_due(uint64_t now_us) {
    bool changed = false;
    for (uint8_t bit : {pc::door::kLeft, pc::door::kRight}) {
      if (!(held_ & bit) || now_us < pressed_at_us_[bit] + kShortestPressUs) continue;
      held_ = static_cast<uint8_t>(held_ & ~bit);
      buttons_ = static_cast<uint8_t>(buttons_ & ~bit);
      changed = true;
    }
    return changed;
  }

 private:
  uint8_t buttons_ = 0;          // down for the program
  uint8_t held_ = 0;             // up on the host, still down for the program
  uint64_t pressed_at_us_[3]{};  // when each button went down, by its bit
};

}  // namespace host
