// The host's voice behind the synthesiser: each utterance is one run of the speech command,
// its text on the command's standard input. A thread of its own starts, ends and reaps the
// runs, so the program never waits for speech.
#pragma once

#include <string>
#include <vector>

namespace pc::voice {

// command: the words of the speech command (the program first, found on the host's PATH).
// lockstep: each call below returns once the thread has carried it out (headless runs, so
// that the runs start in the same order, after the same cuts, every time); otherwise at once.
void start(const std::vector<std::string>& command, bool lockstep);
// Spoken after the utterance that is running, in order.
void say(const std::string& utf8);
// Ends the running utterance (its whole process group) and drops the ones waiting.
void cut();
// Cuts, and the thread ends. Safe to call when not started.
void stop();

}  // namespace pc::voice
