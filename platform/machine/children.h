// A child program run in wait mode: started, its output shown on the console while the window
// stays alive, waited for.
#pragma once

#include "platform/machine/host_process.h"

namespace pc {

// Runs the child with standard input /dev/null and its standard output and error shown on
// the console (console_write_host). In a window the display and the host's events go on
// meanwhile; keys typed then were the child's and are dropped afterwards. A request to end
// (window closed, SIGTERM) ends the child with SIGTERM; the program sees the request at its
// next wait. The child's exit status (128 + the signal that ended it), or -1 when it could
// not be started (*err its errno).
int child_run(HostChild child, int* err);

}  // namespace pc
