// Where a hop lands (pad_hop.h).
#include "platform/host/pad_hop.h"

#include <algorithm>
#include <limits>

namespace host {

std::optional<PadPoint> pad_hop_target(const std::vector<PadRect>& buttons, int x, int y, int dx,
                                       int dy) {
  std::optional<PadPoint> best;
  long best_score = std::numeric_limits<long>::max();
  for (const PadRect& b : buttons) {
    if (b.contains(x, y)) continue;
    int cx = (b.left + b.right) / 2, cy = (b.up + b.down) / 2;
    long along = static_cast<long>(cx - x) * dx + static_cast<long>(cy - y) * dy;
    if (along <= 0) continue;
    // How far the pointer lies beside the button, across the hop (0 when level with it).
    long across =
        dx != 0 ? std::max({b.up - y, y - b.down, 0}) : std::max({b.left - x, x - b.right, 0});
    long score = along + 2 * across;
    if (score < best_score) best_score = score, best = PadPoint{cx, cy};
  }
  return best;
}

}  // namespace host
