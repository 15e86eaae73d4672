// What every backend does alike: time passed from microseconds, the wait for sound, and the
// console's output on standard output, its last line ended at the close.
#include "platform/host/host.h"

#include <cstdio>

namespace host {

void Backend::pass_time_us(uint64_t us) {
  if (us > 0) pass_time(static_cast<uint32_t>((us + 999) / 1000));
}

void Backend::sound_wait(uint64_t t_us) {
  const uint64_t now = now_us();
  if (t_us > now) pass_time_us(t_us - now);
}

namespace {
// Text since the last line feed on standard output ("\r" alone starts none: "\n\r" ends a line).
bool g_line_open = false;
}  // namespace

void Backend::console_output(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  // Each write is seen at once, also through a pipe (the start-up lines while the program runs).
  std::fflush(stdout);
  for (char c : utf8)
    if (c == '\n')
      g_line_open = false;
    else if (c != '\r')
      g_line_open = true;
}

void Backend::console_end() {
  if (!g_line_open) return;
  g_line_open = false;
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace host
