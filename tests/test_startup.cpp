// The start-up's retry of the library's start and the line a failed step
// prints, through the same functions the program's start-up uses.
#include "library_start.h"
#include "main.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// One row of the retry table: how many tries the start may make, which call of the fake start
// returns true, and the outcome, the call count and the sleeps the test then expects.
struct RetryCase {
   const char* name;
   int tries;           // allowed
   int succeeds_on;     // the call that succeeds, 0 for none
   bool ok;
   // The calls made, which retry_start must also report as its tries.
   int calls;
   // The sleeps requested between calls, in order. No sleep follows the final call, so n calls
   // give n - 1 waits. The waits double each time: 100, 200, 400, 800.
   std::vector<int> waits;
};

}  // namespace

TEST(StartRetry, CallsUntilSuccessOrTheLastTryWithDoublingWaits)
{
   // Each row that runs out of tries lists four waits, so START_TRIES must be five. When
   // succeeds_on is 0, or lies past the tries allowed, the start never succeeds.
   const RetryCase cases[] = {
      {"first call succeeds", START_TRIES, 1, true, 1, {}},
      {"third call succeeds", START_TRIES, 3, true, 3, {100, 200}},
      {"last call succeeds", START_TRIES, START_TRIES, true, START_TRIES, {100, 200, 400, 800}},
      {"never succeeds", START_TRIES, 0, false, START_TRIES, {100, 200, 400, 800}},
      {"one try allowed, fails", 1, 0, false, 1, {}},
      {"one try allowed, later call would pass", 1, 2, false, 1, {}},
   };
   for (const RetryCase& c : cases) {
      int calls = 0;
      std::vector<int> waits;
      // The start lambda counts its calls and returns true only when the count equals succeeds_on.
      // The sleep lambda records the wait instead of sleeping, so the table runs without delay.
      StartTries made = retry_start(
         [&] { return ++calls == c.succeeds_on; }, c.tries, FIRST_RETRY_WAIT_MS,
         [&](int ms) { waits.push_back(ms); });
      EXPECT_EQ(made.ok, c.ok) << c.name;
      EXPECT_EQ(made.tries, c.calls) << c.name;
      EXPECT_EQ(calls, c.calls) << c.name;
      EXPECT_EQ(waits, c.waits) << c.name;
      // waited_ms must be the sum of the requested waits. For the third-call row that is 100 + 200
      // = 300.
      int total = 0;
      for (int ms : waits)
         total += ms;
      EXPECT_EQ(made.waited_ms, total) << c.name;
   }
}

// A failing start is reported within a bounded time: all the waits of a
// start that never succeeds add up to a second and a half.
TEST(StartRetry, AStartThatNeverSucceedsWaitsOneAndAHalfSecondsInAll)
{
   // A named display gets START_TRIES tries, so every call fails and the waits add up to 100 + 200
   // + 400 + 800 = 1500.
   StartTries made = retry_start([] { return false; }, start_tries(":0"), FIRST_RETRY_WAIT_MS,
                                 [](int) {});
   EXPECT_FALSE(made.ok);
   EXPECT_EQ(made.waited_ms, 1500);
}

TEST(StartRetry, OnlyANamedDisplayIsTriedAgain)
{
   // An unset or empty display gets a single try. Any non-empty name gets the full retry, whatever
   // its form.
   struct {
      const char* display;
      int tries;
   } cases[] = {
      {nullptr, 1}, {"", 1}, {":0", START_TRIES}, {":4711.0", START_TRIES},
      {"unix:2", START_TRIES}, {"localhost:10.0", START_TRIES},
   };
   for (const auto& c : cases)
      EXPECT_EQ(start_tries(c.display), c.tries) << (c.display ? c.display : "(unset)");
   // The named and unnamed cases would not differ if START_TRIES were 1.
   EXPECT_GT(START_TRIES, 1);
}

TEST(FailureLine, NamesTheReasonOrItsAbsenceAndTheErrno)
{
   // The texts are read at run time because they differ between platforms. They are copied into
   // strings because a later strerror call may overwrite the buffer the earlier one returned.
   const std::string refused = strerror(ECONNREFUSED);
   const std::string missing = strerror(ENOENT);
   // A null or empty reason becomes "the library gave no reason". An errno of 0 adds nothing, and
   // any other errno appends "; errno N (text)".
   struct {
      const char* reason;
      int error;
      std::string line;
   } cases[] = {
      {"Unable to find a suitable graphics driver", 0,
       "vextora: step: Unable to find a suitable graphics driver"},
      {"", 0, "vextora: step: the library gave no reason"},
      {nullptr, 0, "vextora: step: the library gave no reason"},
      {"", ECONNREFUSED,
       "vextora: step: the library gave no reason; errno " + std::to_string(ECONNREFUSED) +
          " (" + refused + ")"},
      {"Not enough memory", ENOENT,
       "vextora: step: Not enough memory; errno " + std::to_string(ENOENT) + " (" + missing + ")"},
   };
   for (const auto& c : cases)
      EXPECT_EQ(failure_line("step", c.reason, c.error), c.line);
}
