// The display clock: 70 frames a second on the machine's clock. Each frame starts with its
// vertical retrace, the 49 blanking lines of the 449 a frame has in the 70 Hz timing.
#include "platform/devices/vga/vga.h"

namespace pc {
namespace {

constexpr uint64_t kFramesPerSecond = 70;
constexpr uint64_t kUsPerSecond = 1000000;
constexpr uint64_t kLinesPerFrame = 449;
constexpr uint64_t kRetraceLines = 49;

// Frame k starts at the first microsecond t with t * 70 >= k * 1e6.
uint64_t frame_start(uint64_t frame) {
  return (frame * kUsPerSecond + kFramesPerSecond - 1) / kFramesPerSecond;
}

uint64_t retrace_end(uint64_t frame) {
  return frame_start(frame) + kUsPerSecond * kRetraceLines / (kFramesPerSecond * kLinesPerFrame);
}

}  // namespace

uint64_t vga_frame_number(uint64_t t_us) { return t_us * kFramesPerSecond / kUsPerSecond; }

bool vga_in_retrace(uint64_t t_us) { return t_us < retrace_end(vga_frame_number(t_us)); }

uint64_t vga_next_frame_start(uint64_t t_us) { return frame_start(vga_frame_number(t_us) + 1); }

uint64_t vga_next_retrace_edge(uint64_t t_us) {
  uint64_t frame = vga_frame_number(t_us);
  return vga_in_retrace(t_us) ? retrace_end(frame) : frame_start(frame + 1);
}

}  // namespace pc
