// The host's requests to end (SIGTERM, SIGINT, SIGHUP): each is taken as the user closing the
// window, so the program leaves through its own shutdown at its next wait. A request that comes
// while an earlier one still waits to be taken ends the process from the handler at once, with
// exit status 128 + the signal's number: the program is then in a step that does not poll.
#pragma once

namespace pc {

void signals_install();
// Hands the requests that came since the last look to the door (host/door.h).
void signals_deliver();
// True while a request waits to be handed over: a long step that does not poll stops there, so
// that the next poll takes it.
bool signals_pending();

}  // namespace pc
