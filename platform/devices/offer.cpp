// The screen's offer (offer.h).
#include "platform/devices/offer.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace pc {
namespace {

// Only the first g_count entries are live; those past it may be left from an earlier, longer
// offer.
OfferedButton g_buttons[kOfferMax];
int g_count = 0;

struct Piece {
  int x, y;  // the middle of its box
  std::string text;
};
using Rect = std::array<int, 4>;
// The labels of every button offered since power-on, by its rectangle.
std::map<Rect, std::vector<Piece>> g_labels;

// The key to g_labels is the rectangle alone, not the hot key, so a button offered again at the
// same corners finds its label again.
Rect rect_of(const OfferedButton& b) { return {b.left, b.up, b.right, b.down}; }

bool holds(const OfferedButton& b, int x, int y) {
  return x >= b.left && x <= b.right && y >= b.up && y <= b.down;
}

}  // namespace

// A null pointer or a negative n leaves no offer; g_labels is not touched.
void offer_buttons(const OfferedButton* buttons, int n) {
  g_count = buttons ? std::clamp(n, 0, kOfferMax) : 0;
  std::copy(buttons, buttons + g_count, g_buttons);
}

void offer_none() { g_count = 0; }

void offer_text(int left, int top, int right, int bottom, const char* text) {
  if (!text || !*text) return;
  const int x = (left + right) / 2, y = (top + bottom) / 2;
  for (int i = 0; i < g_count; ++i) {
    if (!holds(g_buttons[i], x, y)) continue;
    std::vector<Piece>& pieces = g_labels[rect_of(g_buttons[i])];
    // Text with the same middle replaces what stood there. This goes before the duplicate test, so
    // a text rewritten in place is added again, while a shadow a pixel off is dropped and the
    // first copy keeps its position.
    std::erase_if(pieces, [&](const Piece& p) { return p.x == x && p.y == y; });
    if (std::none_of(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.text == text; }))
      pieces.push_back({x, y, text});
    return;
  }
}

// Goes through the current offer only: labels of buttons not offered now stay, even under the
// fill.
void offer_fill(int left, int top, int right, int bottom) {
  for (int i = 0; i < g_count; ++i) {
    auto it = g_labels.find(rect_of(g_buttons[i]));
    if (it == g_labels.end()) continue;
    std::erase_if(it->second, [&](const Piece& p) {
      return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    });
  }
}

int offered_count() { return g_count; }

OfferedButton offered_button(int i) {
  return i >= 0 && i < g_count ? g_buttons[i] : OfferedButton{};
}

std::string offered_label(int i) {
  if (i < 0 || i >= g_count) return "";
  auto it = g_labels.find(rect_of(g_buttons[i]));
  if (it == g_labels.end()) return "";
  std::vector<Piece> pieces = it->second;
  // Any difference in y decides before x: a piece at (90, 20) comes before one at (30, 21).
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::string label;
  for (const Piece& p : pieces) {
    // The blanks that lay a text out are no part of its name, nor a line under a hot key's
    // letter written on its own.
    if (p.text.find_first_not_of(" _") == std::string::npos) continue;
    // Both searches succeed, as blank pieces were skipped above: " OK " gives from 1, to 2, hence
    // "OK".
    size_t from = p.text.find_first_not_of(' '), to = p.text.find_last_not_of(' ');
    if (!label.empty()) label += ' ';
    label += p.text.substr(from, to - from + 1);
  }
  return label;
}

void offer_reset() {
  g_count = 0;
  g_labels.clear();
}

}  // namespace pc
