// The web build has no children, so none ever waits for its terminal.
#include "platform/posix/child_waiting.h"

namespace pc {

bool child_waits_for_input(pid_t session, const std::string& terminal) {
  (void)session;
  (void)terminal;
  return false;
}

}  // namespace pc
