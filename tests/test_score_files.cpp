// The two best-score files: four bytes, big-endian signed 32-bit.
#include "main.h"
#include "player.h"
#include "support.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(ScoreFiles, MissingFilesGiveZero)
{
   enter_temp_dir();
   bestscore = 7;
   bestrocketscore = 9;
   load_highscore();
   EXPECT_EQ(bestscore, 0);
   EXPECT_EQ(bestrocketscore, 0);
}

struct ReadCase {
   const char* name;
   std::string bytes;
   int value;
};

class ScoreFileReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScoreFileReading, ReadsTheValue)
{
   enter_temp_dir();
   write_file("highscore", GetParam().bytes);
   write_file("rocketscore", GetParam().bytes);
   load_highscore();
   EXPECT_EQ(bestscore, GetParam().value);
   EXPECT_EQ(bestrocketscore, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
   Bytes, ScoreFileReading,
   ::testing::Values(ReadCase{"Positive", std::string("\x00\x00\x01\x2C", 4), 300},
                     ReadCase{"MinusOne", std::string("\xFF\xFF\xFF\xFF", 4), -1},
                     ReadCase{"Largest", std::string("\x7F\xFF\xFF\xFF", 4), 2147483647},
                     ReadCase{"LongerFile", std::string("\x00\x00\x04\xD2" "extra", 9), 1234},
                     ReadCase{"Empty", std::string(""), 0},
                     ReadCase{"OneByte", std::string("\x00", 1), 0},
                     ReadCase{"ThreeBytes", std::string("\x00\x00\x01", 3), 0}),
   [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ScoreFiles, EachFileFeedsItsOwnMode)
{
   enter_temp_dir();
   write_file("highscore", std::string("\x00\x00\x00\x05", 4));
   write_file("rocketscore", std::string("\x00\x00\x00\x09", 4));
   load_highscore();
   EXPECT_EQ(bestscore, 5);
   EXPECT_EQ(bestrocketscore, 9);
}

TEST(ScoreFiles, NormalGameOverWritesOnlyHighscore)
{
   enter_temp_dir();
   gamemode = 0;
   bestscore = 1234;
   bestrocketscore = 55;
   save_highscore();
   EXPECT_EQ(read_file("highscore"), std::string("\x00\x00\x04\xD2", 4));
   EXPECT_NE(access("rocketscore", F_OK), 0);
   EXPECT_NE(access("highscore.tmp", F_OK), 0);
}

TEST(ScoreFiles, RocketGameOverWritesOnlyRocketscore)
{
   enter_temp_dir();
   gamemode = 1;
   bestscore = 1234;
   bestrocketscore = -2;
   save_highscore();
   EXPECT_EQ(read_file("rocketscore"), std::string("\xFF\xFF\xFF\xFE", 4));
   EXPECT_NE(access("highscore", F_OK), 0);
}

TEST(ScoreFiles, LongerFileIsReplacedByExactlyFourBytes)
{
   enter_temp_dir();
   write_file("highscore", std::string("\x00\x00\x00\x10 trailing", 13));
   load_highscore();
   EXPECT_EQ(bestscore, 16);
   gamemode = 0;
   bestscore = 300;
   save_highscore();
   EXPECT_EQ(read_file("highscore"), std::string("\x00\x00\x01\x2C", 4));
}

TEST(ScoreFiles, SaveThenLoadRoundTrips)
{
   enter_temp_dir();
   gamemode = 0;
   bestscore = 987654;
   save_highscore();
   bestscore = 0;
   load_highscore();
   EXPECT_EQ(bestscore, 987654);
}

TEST(ScoreFiles, UnwritableDirectoryChangesNothing)
{
   if (geteuid() == 0)
      GTEST_SKIP() << "root writes into read-only directories";
   std::string dir = enter_temp_dir();
   write_file("highscore", std::string("\x00\x00\x00\x07", 4));
   ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
   gamemode = 0;
   bestscore = 99;
   save_highscore();
   chmod(dir.c_str(), 0755);
   EXPECT_EQ(read_file("highscore"), std::string("\x00\x00\x00\x07", 4));
}

TEST(ScoreFiles, TemporaryFileThatCannotBeMadeChangesNothing)
{
   // A directory in the temporary file's place makes the open fail, for root too.
   enter_temp_dir();
   write_file("highscore", std::string("\x00\x00\x00\x07", 4));
   ASSERT_EQ(mkdir("highscore.tmp", 0755), 0);
   gamemode = 0;
   bestscore = 99;
   save_highscore();
   EXPECT_EQ(read_file("highscore"), std::string("\x00\x00\x00\x07", 4));
   bestscore = 0;
   load_highscore();
   EXPECT_EQ(bestscore, 7);
}

TEST(ScoreFiles, SaveFailingMidwayLeavesThePreviousValueReadable)
{
   enter_temp_dir();
   write_file("rocketscore", std::string("\x00\x00\x00\x2A", 4));
   // Let only two bytes reach the disk: the write fails half-way through.
   signal(SIGXFSZ, SIG_IGN);
   rlimit old{};
   getrlimit(RLIMIT_FSIZE, &old);
   rlimit limit{2, old.rlim_max};
   ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
   gamemode = 1;
   bestrocketscore = 5000;
   save_highscore();
   setrlimit(RLIMIT_FSIZE, &old);
   EXPECT_EQ(read_file("rocketscore"), std::string("\x00\x00\x00\x2A", 4));
   EXPECT_NE(access("rocketscore.tmp", F_OK), 0);
   load_highscore();
   EXPECT_EQ(bestrocketscore, 42);
}
