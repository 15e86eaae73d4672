// Whether a host child waits for its terminal: every process of its session asleep, one of them
// in a read of the terminal, or a poll, select or epoll wait with the terminal among what it
// waits to read, the rest reading or waiting for their own children.
// Headless, the script's lines reach a child only then, so they come at the same points of its
// run every time.
#pragma once

#include <sys/types.h>

#include <string>

namespace pc {

// The session a child leads (its pid) and its terminal's device path. False while any of its
// processes runs, sleeps on a timer, or cannot be looked at.
bool child_waits_for_input(pid_t session, const std::string& terminal);

}  // namespace pc
