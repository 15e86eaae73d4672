// The screen's offer (offer.h).
#include "platform/devices/offer.h"

#include <algorithm>

namespace pc {
namespace {

OfferedButton g_buttons[kOfferMax];
int g_count = 0;

}  // namespace

void offer_buttons(const OfferedButton* buttons, int n) {
  g_count = buttons ? std::clamp(n, 0, kOfferMax) : 0;
  std::copy(buttons, buttons + g_count, g_buttons);
}

void offer_none() { g_count = 0; }

int offered_count() { return g_count; }

OfferedButton offered_button(int i) {
  return i >= 0 && i < g_count ? g_buttons[i] : OfferedButton{};
}

void offer_reset() { g_count = 0; }

}  // namespace pc
