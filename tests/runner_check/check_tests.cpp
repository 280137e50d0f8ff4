// A small program for the check of the isolated main (run_check.sh): tests
// that pass only when each starts as the program starts, death tests of
// both styles, and tests that fail, crash, leave early and hang.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

int tests_run_here = 0;

void count_this_test() { EXPECT_EQ(++tests_run_here, 1) << "another test ran in this process"; }

// The first of the file, so that --gtest_fail_fast meets it first.
TEST(Failures, Fails)
{
   EXPECT_EQ(1 + 1, 3) << "a deliberate failure";
}

TEST(Failures, Crashes)
{
   fprintf(stderr, "about to abort\n");
   std::abort();
}

TEST(Failures, ExitsMidTest)
{
   _exit(3);
}

// Hangs with a child of its own, whose pid goes to $RUNNER_CHECK_PIDS: the
// time limit ends both.
TEST(Failures, Hangs)
{
   pid_t child = fork();
   ASSERT_GE(child, 0);
   if (child == 0)
      for (;;)
         pause();
   if (const char* file = getenv("RUNNER_CHECK_PIDS"))
      if (FILE* f = fopen(file, "a")) {
         fprintf(f, "%d\n", static_cast<int>(child));
         fclose(f);
      }
   for (;;)
      pause();
}

TEST(Failures, DISABLED_FailsWhenRun)
{
   FAIL() << "a disabled test ran";
}

TEST(Isolation, FirstStartsAfresh)
{
   count_this_test();
}

TEST(Isolation, SecondStartsAfresh)
{
   count_this_test();
}

TEST(Isolation, RunsInTheSourceTree)
{
   count_this_test();
   EXPECT_EQ(access("tests/runner_check/check_tests.cpp", R_OK), 0);
}

TEST(Death, FastStyle)
{
   count_this_test();
   GTEST_FLAG_SET(death_test_style, "fast");
   EXPECT_EXIT(_exit(7), ::testing::ExitedWithCode(7), "");
   EXPECT_DEATH(std::abort(), "");
}

// The child runs the program again, from where it was started.
TEST(Death, ThreadsafeStyle)
{
   count_this_test();
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(_exit(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
