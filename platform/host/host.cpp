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

void Backend::console_output(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  // Each write is seen at once, also through a pipe (the start-up lines while the program runs).
  std::fflush(stdout);
}

}  // namespace host
