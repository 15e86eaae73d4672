// The web build's starter of host programs: a page has no processes, so every start is refused
// with ENOSYS, which the callers report as a child that could not be started.
#include <cerrno>

#include "platform/posix/process.h"

namespace pc {

bool host_can_start_programs() { return false; }

pid_t host_start(const HostChild& child, int* err) {
  (void)child;
  if (err) *err = ENOSYS;
  return -1;
}

int host_wait(pid_t pid) {
  (void)pid;
  return -1;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature process.h gives every build
int host_run(HostChild child, const HostWatch& watch, int* err) {
  (void)child;
  (void)watch;
  if (err) *err = ENOSYS;
  return -1;
}

}  // namespace pc
