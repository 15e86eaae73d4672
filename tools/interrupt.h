// Ctrl-C, SIGTERM and SIGHUP during a long run (a scan): noted instead of ending the process at
// once, so that it stops at its next step and its scratch directory is removed on the way out.
#pragma once

namespace cdtools {

void catch_interrupts();
bool interrupted();
// The exit status a shell gives a program ended by that signal: 128 + its number (0 before).
int interrupted_status();
// Thrown once a signal has come; not an Error, so that no step takes it for its own failure
// and goes on.
struct Interrupted {};
void stop_if_interrupted();

}  // namespace cdtools
