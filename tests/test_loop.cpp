// The main loop's timing rules, through the same pass and prologue code that
// the program runs, with `timer` and `seconds` set by hand in place of the
// library's timer thread.
#include "draw.h"
#include "main.h"
#include "support.h"

#include <gtest/gtest.h>
#include <thread>

// Passes draw whole frames: the menu frame needs the images, the colours
// and a back buffer.
static void ready_for_frames()
{
   fake_screen();
   load_assets();
   init_colours();
   back_buffer = create_bitmap(640, 480);
}

TEST(MainLoop, PassWithNoDueTickStillDrawsAndCountsAFrame)
{
   ready_for_frames();
   timer = 0;
   ASSERT_TRUE(main_pass());
   ASSERT_TRUE(main_pass());
   EXPECT_EQ(frame_count, 2);
   EXPECT_EQ(tick_count, 0);
}

TEST(MainLoop, RunsEveryDueTickThenResetsTheTimer)
{
   timer = 3;
   int ran = 0;
   EXPECT_TRUE(run_due_ticks([&] { ++ran; return true; }));
   EXPECT_EQ(ran, 3);
   EXPECT_EQ(timer.load(), 0);
}

TEST(MainLoop, TickThatComesDueDuringThePassRunsInIt)
{
   timer = 1;
   int ran = 0;
   run_due_ticks([&] {
      if (++ran < 4)
         timer.fetch_add(1);  // the timer thread fires while this tick runs
      return true;
   });
   EXPECT_EQ(ran, 4);
   EXPECT_EQ(timer.load(), 0);
}

TEST(MainLoop, TickAskingToEndStopsThePass)
{
   timer = 5;
   int ran = 0;
   EXPECT_FALSE(run_due_ticks([&] { return ++ran < 2; }));
   EXPECT_EQ(ran, 2);
}

TEST(MainLoop, PassRunsItsTicksBeforeItsFrame)
{
   ready_for_frames();
   timer = 4;
   ASSERT_TRUE(main_pass());
   EXPECT_EQ(tick_count, 4);
   EXPECT_EQ(frame_count, 1);
   EXPECT_EQ(timer.load(), 0);
}

namespace {

// One tick's prologue, with the frames drawn and the seconds the timer
// counted since the last one.
struct RateStep {
   int frames;
   int seconds;
};

constexpr int MOST_RATE_STEPS = 2;

// The tick count before the first step; the figures and counts after the last.
struct RateCase {
   const char* name;
   int ticks_before;
   int step_count;
   RateStep steps[MOST_RATE_STEPS];
   int fps, lps;
   int ticks_after, frames_after;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

const RateCase rate_cases[] = {
   {"ReadZeroUntilTheFirstSample", 0, 2, {{30, 0}, {30, 0}}, 0, 0, 2, 30},
   // the sampling tick counts itself, and the counts start again
   {"SamplingTickCountsItselfAndResetsTheCounts", 49, 1, {{300, 1}}, 300, 50, 0, 0},
   // 101 ticks with the sampling one, 251 frames, over 2 seconds
   {"AverageOverSeveralSecondsDropsTheRemainder", 100, 1, {{251, 2}}, 125, 50, 0, 0},
   {"FiguresKeepTheirValuesBetweenSamples", 0, 2, {{60, 1}, {7, 0}}, 60, 1, 1, 7},
};

class RateSampling : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateSampling, FiguresAndCountsAfterThePrologues)
{
   const RateCase& c = GetParam();
   init_headless();
   tick_count = c.ticks_before;
   for (int i = 0; i < c.step_count; ++i) {
      frame_count = c.steps[i].frames;
      seconds = c.steps[i].seconds;
      tick_prologue();
   }
   EXPECT_EQ(fps, c.fps);
   EXPECT_EQ(lps, c.lps);
   EXPECT_EQ(tick_count, c.ticks_after);
   EXPECT_EQ(frame_count, c.frames_after);
   EXPECT_EQ(seconds.load(), 0);  // every counted second taken
}

INSTANTIATE_TEST_SUITE_P(
   Cases, RateSampling, ::testing::ValuesIn(rate_cases),
   [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST(RateFigures, FrameCountOfThePassIsCountedAfterItsTicks)
{
   ready_for_frames();
   frame_count = 10;
   seconds = 1;
   timer = 1;
   ASSERT_TRUE(main_pass());
   EXPECT_EQ(fps, 10);          // sampled before this pass's frame
   EXPECT_EQ(frame_count, 1);   // the pass's own frame, counted afterwards
}

TEST(Frame, ShowsBothRateLinesOnWhiteCells)
{
   ready_for_frames();
   int blue = makecol16(0, 0, 255);
   clear_to_color(bg, blue);
   fps = 123;
   lps = 50;
   draw_frame();
   int white = makecol16(255, 255, 255);
   // The cell behind the text is white, the glyphs black; rows 8..23.
   EXPECT_EQ(getpixel(screen, 8, 8), white);
   bool black_in_first = false, black_in_second = false;
   for (int x = 8; x < 8 + 7 * 8; ++x) {
      for (int y = 0; y < 8; ++y) {
         black_in_first |= getpixel(screen, x, 8 + y) == 0;
         black_in_second |= getpixel(screen, x, 16 + y) == 0;
      }
   }
   EXPECT_TRUE(black_in_first);
   EXPECT_TRUE(black_in_second);
   EXPECT_EQ(getpixel(screen, 8, 30), blue);  // the world shows below
   // "50 lps" is 6 characters: white cells end at x 8 + 48.
   EXPECT_EQ(getpixel(screen, 8 + 48, 16), blue);
   EXPECT_EQ(getpixel(screen, 8 + 47, 16), white);
}

// The timer thread may count a second at any moment; every second it counts
// is taken exactly once, none lost between a read and a reset.
TEST(MainLoop, SecondsCountedWhileTakenAreNeverLost)
{
   constexpr int COUNTED = 200000;
   seconds = 0;
   std::atomic<bool> done{false};
   std::thread clock([&] {
      for (int i = 0; i < COUNTED; ++i)
         secondcount();
      done = true;
   });
   long taken = 0;
   while (!done)
      taken += take_seconds();
   clock.join();
   taken += take_seconds();
   EXPECT_EQ(taken, COUNTED);
}
