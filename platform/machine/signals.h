// The host's requests to end (SIGTERM, SIGINT, SIGHUP): each is taken as the user closing the
// window, so the program leaves through its own shutdown at its next wait.
#pragma once

namespace pc {

void signals_install();
// Hands the requests that came since the last look to the door (host/door.h).
void signals_deliver();

}  // namespace pc
