// The screen's offer: the buttons the program's screen offers now, as its button toolkit tells
// them while it draws a set of buttons or waits over one (a DOS program telling a driver), and
// their labels, the text the graphics kernel writes on them. The host reads them through the
// door: a game controller's hops go from one to the next, and the speech synthesiser on the
// line names the one under the pointer.
#pragma once

#include <cstdint>
#include <string>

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

// From the graphics kernel: text written in the box (left, top)-(right, bottom) is a piece of
// the label of the offered button that holds the box's middle; a solid fill takes the pieces
// whose middle it covers off the offered buttons. A button's label outlives offers of other
// buttons (a dialog over it), as the screen keeps it.
void offer_text(int left, int top, int right, int bottom, const char* text);
void offer_fill(int left, int top, int right, int bottom);

// Read by the host (through host/door.h only).
int offered_count();
OfferedButton offered_button(int i);
// Its pieces top to bottom, then left to right, one blank between; "" when none was written.
// The same text written twice (a shadow under it) is one piece.
std::string offered_label(int i);
// Back to no offer and no label (the machine's power-on).
void offer_reset();

}  // namespace pc
