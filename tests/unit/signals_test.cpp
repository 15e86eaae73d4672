// The host's requests to end, raised in a child process (a death test) so that the handlers and
// the ending stay out of the other tests.
#include "platform/posix/signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "platform/host/door.h"
#include "platform/machine/machine.h"
#include "test_machine.h"

using namespace testing_support;

namespace {

// A request while an earlier one still waits for the program's next poll: the program is in a
// step that does not poll, so the handler ends the process itself.
TEST(SignalsDeathTest, ARequestWhileAnEarlierOneWaitsEndsTheProcessAtOnce) {
  for (int second : {SIGTERM, SIGINT, SIGHUP}) {
    EXPECT_EXIT(
        {
          pc::signals_install();
          std::raise(second == SIGHUP ? SIGTERM : SIGHUP);
          std::raise(second);
          ::_exit(7);
        },
        ::testing::ExitedWithCode(128 + second), "")
        << second;
  }
}

// Taken by a poll, a request leaves the next one to the door: it waits for the following poll,
// which ends the program as a second window close does (exit status 0).
TEST(SignalsDeathTest, ARequestTakenLeavesTheNextToTheFollowingPoll) {
  EXPECT_EXIT(
      {
        TempDir cd;
        Machine m(cd.path(), "");
        pc::signals_install();
        std::raise(SIGTERM);
        if (!pc::signals_pending() || pc::door::quit_requested()) ::_exit(3);
        pc::signals_deliver();
        if (pc::signals_pending() || !pc::door::quit_requested()) ::_exit(4);
        std::raise(SIGINT);  // counted: the process goes on
        if (!pc::signals_pending()) ::_exit(5);
        pc::signals_deliver();
        ::_exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
