// The host's requests to end (SIGTERM, SIGINT, SIGHUP), counted in the handler: the machine
// takes each as the user closing the window (machine/machine.h: signals_deliver), so the
// program leaves through its own shutdown at its next wait. A request that comes while an
// earlier one still waits to be taken ends the process from the handler at once, with exit
// status 128 + the signal's number: the program is then in a step that does not poll.
#pragma once

namespace pc {

void signals_install();
// How many requests came since the last look; they count as taken from here on.
unsigned signals_take();
// True while a request waits to be taken: a long step that does not poll stops there, so
// that the next poll takes it.
bool signals_pending();

}  // namespace pc
