// The ending signals, the end on a lost display and the shutdown's bound,
// headless: real signals raised at this process, through the handlers the
// program puts in place and the loop code it runs.
#include "draw.h"
#include "library_start.h"
#include "main.h"
#include "shutdown.h"
#include "support.h"

#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A pass that went on past the signal would draw a frame: it needs the
// images, the colours and a back buffer to do so.
void ready_for_frames()
{
   fake_screen();
   load_assets();
   init_colours();
   back_buffer = create_bitmap(640, 480);
}

// The program's handlers, from the default dispositions whatever this test
// process was started with.
void catch_from_defaults()
{
   for (int sig : END_SIGNALS)
      signal(sig, SIG_DFL);
   catch_end_signals(ignored_end_signals());
}

// A signal raised here, through the program's handler. These tests look at
// what the loop makes of it; the bound on the clean end that the handler
// also sets going has tests of its own, so it is stopped here.
void raise_noted(int sig)
{
   ASSERT_EQ(raise(sig), 0);
   alarm(0);
}

bool ignored(int sig)
{
   struct sigaction now;
   return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

class EndSignal : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(EachOne, EndSignal, ::testing::ValuesIn(END_SIGNALS),
                         [](const ::testing::TestParamInfo<int>& info) {
                            return std::string("SIG") + sigabbrev_np(info.param);
                         });

}  // namespace

TEST_P(EndSignal, EndsThePassBeforeItsTicksAndFrame)
{
   ready_for_frames();
   catch_from_defaults();
   ASSERT_EQ(end_signal(), 0);
   ASSERT_EQ(end_status(), 0);
   timer = 3;
   raise_noted(GetParam());
   EXPECT_EQ(end_signal(), GetParam());
   EXPECT_EQ(end_status(), 128 + GetParam());
   EXPECT_FALSE(main_pass());
   EXPECT_EQ(tick_count, 0);
   EXPECT_EQ(frame_count, 0);
}

TEST_P(EndSignal, EndsAPassWithNoTickDueBeforeItsFrame)
{
   ready_for_frames();
   catch_from_defaults();
   timer = 0;
   raise_noted(GetParam());
   EXPECT_FALSE(main_pass());
   EXPECT_EQ(frame_count, 0);
}

TEST_P(EndSignal, ComingDuringATickEndsThePassAtTheNextTickBoundary)
{
   catch_from_defaults();
   timer = 5;
   int ran = 0;
   EXPECT_FALSE(run_due_ticks([&] {
      ++ran;
      raise_noted(GetParam());
      return true;  // the tick itself finishes
   }));
   EXPECT_EQ(ran, 1);
   EXPECT_EQ(end_status(), 128 + GetParam());
}

// A game left by a signal is left as ESC leaves it: its score is not saved.
TEST_P(EndSignal, LeavesAGameInProgressUnsaved)
{
   init_headless();
   ready_for_frames();
   enter_temp_dir();
   ASSERT_TRUE(start_world(7));
   catch_from_defaults();
   start_game(ROCKET_GAME);  // a rocket game scores from its first tick
   timer = 20;
   ASSERT_TRUE(main_pass());
   ASSERT_GT(pscore, 0);
   raise_noted(GetParam());
   timer = 1;
   EXPECT_FALSE(main_pass());
   EXPECT_NE(access("rocketscore", F_OK), 0);
   EXPECT_NE(access("highscore", F_OK), 0);
}

// Started with it ignored (nohup, a script's background job), the signal
// stays ignored; the others still end the program.
TEST_P(EndSignal, IgnoredAtStartStaysIgnored)
{
   int other = GetParam() == SIGTERM ? SIGHUP : SIGTERM;
   ASSERT_NE(signal(other, SIG_DFL), SIG_ERR);
   ASSERT_NE(signal(GetParam(), SIG_IGN), SIG_ERR);
   catch_end_signals(ignored_end_signals());
   EXPECT_TRUE(ignored(GetParam()));
   raise_noted(GetParam());
   EXPECT_EQ(end_signal(), 0);
   EXPECT_FALSE(ignored(other));
   raise_noted(other);
   EXPECT_EQ(end_status(), 128 + other);
}

TEST(EndSignals, TheFirstOneGivesTheStatus)
{
   catch_from_defaults();
   raise_noted(SIGHUP);
   raise_noted(SIGTERM);
   raise_noted(SIGINT);
   EXPECT_EQ(end_status(), 128 + SIGHUP);
}

TEST(EndSignals, NoneMeansAPlainEnd)
{
   ready_for_frames();
   catch_from_defaults();
   timer = 2;
   EXPECT_TRUE(main_pass());
   EXPECT_EQ(tick_count, 2);
   EXPECT_EQ(end_status(), 0);
}

TEST(ShutdownWatchdog, EndsAHungShutdownWithItsStatus)
{
   EXPECT_EXIT(
      {
         arm_shutdown_watchdog(130, 1);
         for (;;)
            pause();
      },
      ::testing::ExitedWithCode(130), "vextora: the shutdown took over 1 s; leaving without it");
}

TEST(LostDisplay, EndsAtOnceWithAMessageAndStatusOne)
{
   EXPECT_EXIT(end_on_lost_display(), ::testing::ExitedWithCode(1),
               "vextora: lost the connection to the display");
}

// The loss met on another thread (the library's input thread) while the
// main thread saves a game over's score: the save is finished first.
TEST(LostDisplay, LetsASaveInProgressFinish)
{
   EXPECT_EXIT(
      {
         saving_scores.store(true);
         std::thread input(end_on_lost_display);
         usleep(200 * 1000);
         fputs("saved\n", stderr);
         saving_scores.store(false);
         input.join();
      },
      ::testing::ExitedWithCode(1), "saved\nvextora: lost the connection to the display");
}

// ---- How the process ends ---------------------------------------------------

namespace {

// The program's end after its loop, as the executable runs it.
void loop_then_shut_down()
{
   while (main_pass()) {
   }
   shut_down(end_status());
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start)
{
   return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// A start-up step that never returns: an open of a FIFO that nobody will
// write, as the sound library's read of a configuration file that is one.
[[noreturn]] void block_for_good()
{
   mkfifo("never-written", 0600);
   open("never-written", O_RDONLY);
   fputs("the blocked step returned\n", stderr);
   _exit(0);
}

// An ending signal sent to this process from another thread after a moment,
// as from outside while the main thread is blocked.
void signal_soon(int sig)
{
   std::thread([sig] {
      usleep(100 * 1000);
      kill(getpid(), sig);
   }).detach();
}

}  // namespace

// After the clean shutdown the process ends as the signal itself, so that
// its parent sees it killed by that signal and not a plain exit.
TEST_P(EndSignal, EndsTheProcessAsTheSignalAfterTheShutdown)
{
   ready_for_frames();
   EXPECT_EXIT(
      {
         catch_from_defaults();
         timer = 2;
         raise(GetParam());
         loop_then_shut_down();
         fputs("the shutdown returned\n", stderr);
         _exit(0);
      },
      ::testing::KilledBySignal(GetParam()), "^$");
}

// One that comes while the library shuts down waits until it is done, and
// then ends the process as that signal.
TEST_P(EndSignal, ComingDuringTheShutdownEndsItAsTheSignalAfterwards)
{
   EXPECT_EXIT(
      {
         catch_from_defaults();
         sigset_t one;
         sigemptyset(&one);
         sigaddset(&one, GetParam());
         pthread_sigmask(SIG_BLOCK, &one, nullptr);
         raise(GetParam());  // held back, as the shutdown holds it
         shut_down(0);
         fputs("the shutdown returned\n", stderr);
         _exit(0);
      },
      ::testing::KilledBySignal(GetParam()), "^$");
}

// A start-up step that never returns, with the signal sent from outside
// once `ready` has put the signals' handling in place: the clean end cannot
// come, so a few seconds after the signal the process ends as it anyway,
// saying so.
namespace {
template <class Ready>
void expect_a_blocked_start_ended_within_the_bound(int sig, Ready ready)
{
   enter_temp_dir();
   auto start = std::chrono::steady_clock::now();
   EXPECT_EXIT(
      {
         ready();
         signal_soon(sig);
         block_for_good();
      },
      ::testing::KilledBySignal(sig),
      "^vextora: the clean end did not come within 3 s of the signal; ending at once\n$");
   EXPECT_GE(since(start), std::chrono::seconds(END_GRACE_S));
   EXPECT_LT(since(start), std::chrono::seconds(END_GRACE_S + 5));
}
}  // namespace

// Where start-up is blocked in a call that never returns.
TEST_P(EndSignal, EndsABlockedStartUpAsTheSignalWithinTheBound)
{
   expect_a_blocked_start_ended_within_the_bound(GetParam(), catch_from_defaults);
}

// A game over's save in progress is let finish before that end: here it
// finishes half a second after the bound first comes due.
TEST(EndSignals, TheBoundLetsASaveInProgressFinish)
{
   enter_temp_dir();
   EXPECT_EXIT(
      {
         catch_from_defaults();
         saving_scores.store(true);
         std::thread([] {
            usleep((END_GRACE_S * 1000 + 500) * 1000);
            fputs("saved\n", stderr);
            saving_scores.store(false);
         }).detach();
         signal_soon(SIGTERM);
         block_for_good();
      },
      ::testing::KilledBySignal(SIGTERM), "^saved\nvextora: the clean end did not come");
}

// Without a signal the shutdown returns the status, and the exit is plain.
TEST(EndSignals, WithoutOneTheShutdownReturnsTheStatus)
{
   EXPECT_EXIT(
      {
         catch_from_defaults();
         _exit(shut_down(0) == 0 ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "^$");
}

// Ignored at start, a signal stays ignored through the shutdown and after.
TEST_P(EndSignal, IgnoredAtStartDoesNotEndTheProcessAfterTheShutdown)
{
   EXPECT_EXIT(
      {
         signal(GetParam(), SIG_IGN);
         catch_end_signals(ignored_end_signals());
         raise(GetParam());
         int status = shut_down(0);
         raise(GetParam());
         _exit(status == 0 ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "^$");
}

// The shutdown's watchdog, when a signal ended the loop, ends the process
// as that signal too.
TEST(ShutdownWatchdog, EndsAHungShutdownAsTheSignalThatCame)
{
   EXPECT_EXIT(
      {
         catch_from_defaults();
         raise(SIGINT);
         arm_shutdown_watchdog(end_status(), 1);
         for (;;)
            pause();
      },
      ::testing::KilledBySignal(SIGINT), "vextora: the shutdown took over 1 s; leaving without it");
}

// ---- Through the library's start --------------------------------------------

namespace {

// What the library's start does to an ending signal: a handler of its own
// in place of whatever was there, an ignore included. Here it only counts.
volatile sig_atomic_t library_handler_ran = 0;
extern "C" void library_handler(int) { library_handler_ran = library_handler_ran + 1; }

void as_the_library_starts(int sig)
{
   struct sigaction act = {};
   act.sa_handler = library_handler;
   sigemptyset(&act.sa_mask);
   sigaction(sig, &act, nullptr);
}

void (*handler_of(int sig))(int)
{
   struct sigaction now;
   sigaction(sig, nullptr, &now);
   return now.sa_handler;
}

bool blocked_here(int sig)
{
   sigset_t mask;
   pthread_sigmask(SIG_BLOCK, nullptr, &mask);
   return sigismember(&mask, sig);
}

bool pending_here(int sig)
{
   sigset_t pending;
   sigpending(&pending);
   return sigismember(&pending, sig);
}

// Waits up to two seconds for the signal to be noted.
bool noted_soon(int sig)
{
   for (int i = 0; i < 200 && end_signal() != sig; ++i)
      usleep(10 * 1000);
   return end_signal() == sig;
}

}  // namespace

// A signal sent while the library starts never reaches the handler the
// library puts in place: it is noted as ours would note it, and afterwards
// our handler stands in place of the library's and nothing is held back.
TEST_P(EndSignal, ThroughTheLibrarysStartIsNotedAsOurs)
{
   ASSERT_NE(signal(GetParam(), SIG_DFL), SIG_ERR);
   hold_end_signals();
   EXPECT_TRUE(blocked_here(GetParam()));
   as_the_library_starts(GetParam());
   ASSERT_EQ(kill(getpid(), GetParam()), 0);
   EXPECT_TRUE(noted_soon(GetParam()));
   alarm(0);  // the bound has tests of its own
   release_end_signals();
   EXPECT_EQ(library_handler_ran, 0);
   EXPECT_EQ(end_status(), 128 + GetParam());
   EXPECT_NE(handler_of(GetParam()), library_handler);
   EXPECT_NE(handler_of(GetParam()), SIG_DFL);
   EXPECT_NE(handler_of(GetParam()), SIG_IGN);
   EXPECT_FALSE(blocked_here(GetParam()));
   // And the handler in place afterwards is ours: a later signal is noted
   // by it, the first one still giving the status.
   int other = GetParam() == SIGTERM ? SIGINT : SIGTERM;
   raise_noted(other);
   EXPECT_EQ(library_handler_ran, 0);
   EXPECT_EQ(end_signal(), GetParam());
}

// Without a signal the start leaves our handlers in place and nothing noted.
TEST(EndSignals, AQuietLibraryStartLeavesOurHandlers)
{
   for (int sig : END_SIGNALS)
      ASSERT_NE(signal(sig, SIG_DFL), SIG_ERR);
   hold_end_signals();
   for (int sig : END_SIGNALS)
      as_the_library_starts(sig);
   release_end_signals();
   EXPECT_EQ(end_signal(), 0);
   for (int sig : END_SIGNALS) {
      SCOPED_TRACE(sigabbrev_np(sig));
      EXPECT_NE(handler_of(sig), library_handler);
      EXPECT_NE(handler_of(sig), SIG_DFL);
      EXPECT_FALSE(blocked_here(sig));
   }
   raise_noted(SIGHUP);
   EXPECT_EQ(end_signal(), SIGHUP);
   EXPECT_EQ(library_handler_ran, 0);
}

// The hold leaves the signals' mask as it found it: one that the program
// was started with blocked stays blocked.
TEST(EndSignals, TheLibrarysStartLeavesTheMaskAsItWas)
{
   for (int sig : END_SIGNALS)
      ASSERT_NE(signal(sig, SIG_DFL), SIG_ERR);
   sigset_t hup;
   sigemptyset(&hup);
   sigaddset(&hup, SIGHUP);
   ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &hup, nullptr), 0);
   hold_end_signals();
   release_end_signals();
   EXPECT_TRUE(blocked_here(SIGHUP));
   EXPECT_FALSE(blocked_here(SIGTERM));
   EXPECT_FALSE(blocked_here(SIGINT));
}

// One ignored at start stays ignored through the start, whatever handler the
// library put in place: sent meanwhile, it is dropped, never noted, and the
// ignore is back afterwards.
TEST_P(EndSignal, IgnoredAtStartStaysIgnoredThroughTheLibrarysStart)
{
   ASSERT_NE(signal(GetParam(), SIG_IGN), SIG_ERR);
   hold_end_signals();
   as_the_library_starts(GetParam());
   ASSERT_EQ(kill(getpid(), GetParam()), 0);
   EXPECT_TRUE(pending_here(GetParam()));  // held back, not taken
   release_end_signals();
   EXPECT_TRUE(ignored(GetParam()));
   EXPECT_FALSE(pending_here(GetParam()));
   EXPECT_EQ(library_handler_ran, 0);
   EXPECT_EQ(end_signal(), 0);
   raise_noted(GetParam());
   EXPECT_EQ(end_signal(), 0);
}

// A start stuck for good inside the library (an X server that takes the
// connection and never answers) still ends by the signal within the bound.
TEST_P(EndSignal, EndsAStartStuckInTheLibraryAsTheSignalWithinTheBound)
{
   int sig = GetParam();
   expect_a_blocked_start_ended_within_the_bound(sig, [sig] {
      signal(sig, SIG_DFL);
      hold_end_signals();
      as_the_library_starts(sig);
   });
}
