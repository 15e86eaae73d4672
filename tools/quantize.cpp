// Reducing a picture's colours: its colours counted, split into at most the given number of
// boxes, each box's colours taking their mean, and every pixel given its box's index.
#include "tools/quantize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace cdtools {
namespace {

// Turns a picture's pixels into palette indices by the first of three routes that fits: reuse the
// file's own indices, list the exact colours, or merge colours by median cut. The last two handle
// colours as 0xRRGGBB integers, which can be hashed and sorted, and ignore alpha. They share a map
// from colour to index, which must cover every colour in the picture before the final loop reads
// it. Indices are stored in a byte, so max_colors must lie between 1 and 256.
uint32_t key(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }
Rgb unkey(uint32_t k) {
  return {static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)};
}
int channel(uint32_t k, int axis) { return static_cast<int>((k >> (16 - 8 * axis)) & 0xFF); }

// longest and range are worked out from colors by measure(), so it must run again whenever colors
// changes.
struct Box {
  std::vector<std::pair<uint32_t, uint32_t>> colors;  // colour, pixel count
  int longest = 0;
  int range = 0;
  void measure() {
    // Starting below zero lets a box of one colour, whose range is 0, still set longest; on a tie
    // the earlier axis stays.
    range = -1;
    for (int axis = 0; axis < 3; ++axis) {
      int lo = 255, hi = 0;
      for (auto [c, n] : colors) {
        lo = std::min(lo, channel(c, axis));
        hi = std::max(hi, channel(c, axis));
      }
      if (hi - lo > range) {
        range = hi - lo;
        longest = axis;
      }
    }
  }
  Rgb mean() const {
    std::array<uint64_t, 3> sum{};
    uint64_t total = 0;
    for (auto [c, n] : colors) {
      for (int axis = 0; axis < 3; ++axis) sum[axis] += uint64_t(channel(c, axis)) * n;
      total += n;
    }
    // Adding half the total rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. The
    // box must not be empty, or this divides by zero.
    auto avg = [&](int a) { return static_cast<uint8_t>((sum[a] + total / 2) / total); };
    return {avg(0), avg(1), avg(2)};
  }
};

// Splits the colours into at most max_colors boxes; each colour takes its box's mean.
std::vector<Rgb> median_cut(std::unordered_map<uint32_t, uint32_t>& hist, int max_colors,
                            std::unordered_map<uint32_t, uint8_t>& map) {
  std::vector<Box> boxes(1);
  boxes[0].colors.assign(hist.begin(), hist.end());
  // A hash table's order is unspecified; sorting makes the starting order depend on the colours
  // alone.
  std::sort(boxes[0].colors.begin(), boxes[0].colors.end());
  boxes[0].measure();
  while (static_cast<int>(boxes.size()) < max_colors) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
      if (boxes[i].colors.size() > 1 && (best < 0 || boxes[i].range > boxes[best].range)) best = i;
    if (best < 0) break;
    Box& b = boxes[best];
    int axis = b.longest;
    std::sort(b.colors.begin(), b.colors.end(),
              [axis](auto x, auto y) { return channel(x.first, axis) < channel(y.first, axis); });
    uint64_t total = 0;
    for (auto [c, n] : b.colors) total += n;
    uint64_t half = 0;
    size_t cut = 0;
    // Cuts at the median pixel, not the median colour, and leaves at least one colour on the
    // right. Counts 2, 2, 2, 2 cut after the second; with 5, 1, 1, 1 the first already exceeds
    // half, so cut stays 0 and is raised to 1 below.
    while (cut < b.colors.size() - 1 && half + b.colors[cut].second <= total / 2)
      half += b.colors[cut++].second;
    if (cut == 0) cut = 1;
    Box other;
    other.colors.assign(b.colors.begin() + static_cast<long>(cut), b.colors.end());
    b.colors.resize(cut);
    b.measure();
    other.measure();
    // This may move the boxes in memory and leave b dangling, so b is finished with first.
    boxes.push_back(std::move(other));
  }
  std::vector<Rgb> palette;
  for (const Box& b : boxes) {
    for (auto [c, n] : b.colors) map[c] = static_cast<uint8_t>(palette.size());
    palette.push_back(b.mean());
  }
  return palette;
}

}  // namespace

Indexed to_indexed(const Image& img, int max_colors) {
  Indexed out;
  out.w = img.w;
  out.h = img.h;
  size_t pixels = static_cast<size_t>(img.w) * img.h;
  if (img.indexed &&
      std::all_of(img.index.begin(), img.index.end(), [&](uint8_t i) { return i < max_colors; })) {
    out.px = img.index;
    out.palette = img.palette;
    // Every index is below max_colors, so the entries cut off are ones no pixel uses.
    if (static_cast<int>(out.palette.size()) > max_colors)
      out.palette.resize(static_cast<size_t>(max_colors));
    return out;
  }
  std::unordered_map<uint32_t, uint32_t> hist;
  std::vector<uint32_t> order;
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t k = key({img.rgba[4 * i], img.rgba[4 * i + 1], img.rgba[4 * i + 2]});
    // A new key starts at 0, so the old count is 0 just once per colour and order keeps first
    // appearances.
    if (hist[k]++ == 0) order.push_back(k);
  }
  std::unordered_map<uint32_t, uint8_t> map;
  if (static_cast<int>(order.size()) <= max_colors) {
    for (uint32_t k : order) {
      map[k] = static_cast<uint8_t>(out.palette.size());
      out.palette.push_back(unkey(k));
    }
  } else {
    out.palette = median_cut(hist, max_colors, map);
  }
  out.px.resize(pixels);
  for (size_t i = 0; i < pixels; ++i)
    out.px[i] = map[key({img.rgba[4 * i], img.rgba[4 * i + 1], img.rgba[4 * i + 2]})];
  return out;
}

}  // namespace cdtools
