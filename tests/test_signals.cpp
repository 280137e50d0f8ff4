// The ending signals, the end on a lost display and the shutdown's bound,
// headless: real signals raised at this process, through the handlers the
// program puts in place and the loop code it runs.
#include "main.h"
#include "support.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "draw.h"

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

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
   ASSERT_EQ(raise(GetParam()), 0);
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
   raise(GetParam());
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
      raise(GetParam());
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
   start_game(1);  // a rocket game scores from its first tick
   timer = 20;
   ASSERT_TRUE(main_pass());
   ASSERT_GT(pscore, 0);
   raise(GetParam());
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
   ASSERT_EQ(raise(GetParam()), 0);
   EXPECT_EQ(end_signal(), 0);
   EXPECT_FALSE(ignored(other));
   ASSERT_EQ(raise(other), 0);
   EXPECT_EQ(end_status(), 128 + other);
}

TEST(EndSignals, TheFirstOneGivesTheStatus)
{
   catch_from_defaults();
   raise(SIGHUP);
   raise(SIGTERM);
   raise(SIGINT);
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
