// The screen's offer: the buttons the program's screen offers now, as its button toolkit tells
// them while it draws a set of buttons or waits over one (a DOS program telling a driver). The
// host reads them through the door: a game controller's hops go from one to the next.
#pragma once

#include <cstdint>

namespace pc {

struct OfferedButton {
  int16_t left, up, right, down;  // both corners included
  uint8_t key_char;               // its hot key: the upper-case character, or 0
  uint8_t key_scan;               // or the second code of an extended key, or 0
};

// The most buttons one offer holds; those past it are dropped.
constexpr int kOfferMax = 64;

// The screen now offers these n buttons, in the order the program takes them (the first that
// holds the pointer wins a click).
void offer_buttons(const OfferedButton* buttons, int n);
// The screen offers no button (a message waiting for any key, a picture, the buttons freed).
void offer_none();

// Read by the host (through host/door.h only).
int offered_count();
OfferedButton offered_button(int i);
// Back to no offer (the machine's power-on).
void offer_reset();

}  // namespace pc
