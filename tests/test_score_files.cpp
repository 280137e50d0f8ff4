// The two best-score files: four bytes, big-endian signed 32-bit; what each
// game mode reads and writes, links followed or refused, the modes a save
// gives or keeps, and what is not a plain file.
#include "main.h"
#include "player.h"
#include "score_file.h"
#include "score_file_support.h"
#include "support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Every name below a directory, as paths from it, links not followed.
static std::set<std::string> entries_below(const std::string& dir)
{
   std::set<std::string> names;
   for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
      names.insert(e.path().lexically_relative(dir).string());
   return names;
}

static mode_t mode_of(const std::string& path) { return stat_of(path).st_mode & 07777; }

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

// A game over writes the best of its own mode only, to that mode's file.
struct GameOverCase {
   const char* name;
   int mode;
   int best, rocket_best;
   const char* file;
   std::string bytes;
};

static void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

class ScoreFileGameOver : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(ScoreFileGameOver, WritesOnlyItsModesFile)
{
   const GameOverCase& c = GetParam();
   enter_temp_dir();
   gamemode = c.mode;
   bestscore = c.best;
   bestrocketscore = c.rocket_best;
   save_highscore();
   EXPECT_EQ(read_file(c.file), c.bytes);
   EXPECT_EQ(entries("."), std::set<std::string>{c.file});
}

INSTANTIATE_TEST_SUITE_P(
   Modes, ScoreFileGameOver,
   ::testing::Values(GameOverCase{"NormalGameWritesHighscore", NORMAL_GAME, 1234, 55,
                                  "highscore", std::string("\x00\x00\x04\xD2", 4)},
                     GameOverCase{"RocketGameWritesRocketscore", ROCKET_GAME, 1234, -2,
                                  "rocketscore", std::string("\xFF\xFF\xFF\xFE", 4)}),
   [](const ::testing::TestParamInfo<GameOverCase>& info) { return std::string(info.param.name); });

TEST(ScoreFiles, LongerFileIsReplacedByExactlyFourBytes)
{
   enter_temp_dir();
   write_file("highscore", std::string("\x00\x00\x00\x10 trailing", 13));
   load_highscore();
   EXPECT_EQ(bestscore, 16);
   gamemode = NORMAL_GAME;
   bestscore = 300;
   save_highscore();
   EXPECT_EQ(read_file("highscore"), std::string("\x00\x00\x01\x2C", 4));
}

TEST(ScoreFiles, SaveThenLoadRoundTrips)
{
   enter_temp_dir();
   gamemode = NORMAL_GAME;
   bestscore = 987654;
   save_highscore();
   bestscore = 0;
   load_highscore();
   EXPECT_EQ(bestscore, 987654);
}
// ---- What the player set up is respected -----------------------------------

// A score file that is a link is saved through: the file at the end of the
// chain gets the new value, and the links stay links to what they named.
struct LinkCase {
   const char* name;
   std::vector<std::pair<std::string, std::string>> links;  // link, what it names
   std::string target;  // where the score ends up
   bool target_exists;
};

static void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class ScoreFileLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ScoreFileLinks, SavedThroughTheLink)
{
   std::string dir = enter_temp_dir();
   ASSERT_EQ(mkdir("keep", 0755), 0);
   ASSERT_EQ(mkdir("keep/inner", 0755), 0);
   const LinkCase& c = GetParam();
   if (c.target_exists)
      write_file(c.target, SEVEN);
   for (const auto& [link, names] : c.links) {
      std::string text = names[0] == '@' ? dir + "/" + names.substr(1) : names;
      ASSERT_EQ(symlink(text.c_str(), link.c_str()), 0) << link;
   }
   load_highscore();
   EXPECT_EQ(bestscore, c.target_exists ? 7 : 0);
   save_normal(99);
   EXPECT_EQ(read_file(c.target), NINETY_NINE);
   for (const auto& [link, names] : c.links)
      EXPECT_EQ(link_text(link), names[0] == '@' ? dir + "/" + names.substr(1) : names);
   bestscore = 0;
   load_highscore();
   EXPECT_EQ(bestscore, 99);
   // Nothing but the links and the target anywhere: the save made nothing of
   // its own beside either.
   std::set<std::string> expected = {"keep", "keep/inner", c.target};
   for (const auto& link : c.links)
      expected.insert(link.first);
   EXPECT_EQ(entries_below("."), expected);
}

INSTANTIATE_TEST_SUITE_P(
   Chains, ScoreFileLinks,
   ::testing::Values(
      LinkCase{"SameDirectory", {{"highscore", "real"}}, "real", true},
      LinkCase{"IntoASubdirectory", {{"highscore", "keep/real"}}, "keep/real", true},
      LinkCase{"Absolute", {{"highscore", "@keep/real"}}, "keep/real", true},
      LinkCase{"RelativeToTheLinksOwnDirectory",
               {{"highscore", "keep/step"}, {"keep/step", "real"}}, "keep/real", true},
      LinkCase{"ChainOfTwo", {{"highscore", "step"}, {"step", "keep/real"}}, "keep/real", true},
      LinkCase{"ToAFileNotYetThere", {{"highscore", "keep/real"}}, "keep/real", false},
      LinkCase{"ThroughADirectoryLink", {{"highscore", "way/real"}, {"way", "keep"}}, "keep/real", true},
      LinkCase{"ThroughAnAbsoluteDirectoryLink", {{"highscore", "way/real"}, {"way", "@keep"}},
               "keep/real", true},
      // ".." after a link to a directory is that directory's parent, as the
      // system has it, not the name before the link taken off.
      LinkCase{"UpFromALinkedDirectory", {{"highscore", "way/../real"}, {"way", "keep/inner"}},
               "keep/real", true}),
   [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// ---- Links planted by someone else --------------------------------------------

// In a sticky directory that others may write (/tmp, say), a link is
// followed only when the player or the directory's owner made it, as the
// kernel's own protection has it: otherwise another user could plant one
// there that makes the player's save overwrite, or create, any file the
// player may write.
struct FollowRule {
   const char* name;
   mode_t dir_mode;
   uid_t dir_owner, link_owner, player;
   bool followed;
};

static void PrintTo(const FollowRule& c, std::ostream* os) { *os << c.name; }

class LinkFollowRule : public ::testing::TestWithParam<FollowRule> {};

TEST_P(LinkFollowRule, AsTheKernelsProtection)
{
   struct stat dir {};
   dir.st_mode = S_IFDIR | GetParam().dir_mode;
   dir.st_uid = GetParam().dir_owner;
   EXPECT_EQ(may_follow_link(dir, GetParam().link_owner, GetParam().player), GetParam().followed);
}

INSTANTIATE_TEST_SUITE_P(
   Cases, LinkFollowRule,
   ::testing::Values(FollowRule{"SomeoneElsesInASharedStickyDirectory", 01777, 0, 1000, 1001, false},
                     FollowRule{"RootFollowingAUsersInASharedStickyDirectory", 01777, 0, 1000, 0, false},
                     FollowRule{"OwnInASharedStickyDirectory", 01777, 0, 1000, 1000, true},
                     FollowRule{"TheDirectoryOwnersInASharedStickyDirectory", 01777, 1000, 1000, 1001, true},
                     FollowRule{"SomeoneElsesInAStickyDirectoryOthersMayNotWrite", 01775, 0, 1000, 1001, true},
                     FollowRule{"SomeoneElsesInAWritableDirectoryThatIsNotSticky", 0777, 0, 1000, 1001, true},
                     FollowRule{"SomeoneElsesInAPlainDirectory", 0755, 0, 1000, 1001, true}),
   [](const ::testing::TestParamInfo<FollowRule>& info) { return std::string(info.param.name); });

// The same through real files: links in a shared sticky directory owned by
// root, made by the player, by root (the directory's owner) or by another
// user, the player's score file "mine" beside the directory. Every link met
// on the way is held to the rule, a link to a directory in the middle of
// another link's target too: a planted one there is as bad as at the end.
// What cannot be followed reads as no file and is never written.
enum class Maker { PLAYER, DIRECTORY_OWNER, SOMEONE_ELSE };

constexpr uid_t SOMEONE_ELSES_UID = 1;

struct PlantedLink {
   std::string name, names;
   Maker maker;
};

struct PlantCase {
   const char* name;
   std::vector<PlantedLink> links;  // in the shared directory
   bool saved_through;              // "mine" is read and gets the score, or reads as 0 and stays
   bool root_plays = false;         // root saves its own "mine"; someone else is the ordinary user
   std::vector<std::string> rooms = {};  // more shared sticky directories, in the first
};

static void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }

class ScoreFileBehindALink : public ::testing::TestWithParam<PlantCase> {};

static uid_t uid_of(Maker m, uid_t player)
{
   if (m == Maker::PLAYER)
      return player;
   if (m == Maker::DIRECTORY_OWNER)
      return 0;
   return player == ORDINARY_UID ? SOMEONE_ELSES_UID : ORDINARY_UID;
}

static void make_shared(const std::string& dir)
{
   ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
   ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
}

TEST_P(ScoreFileBehindALink, InASharedStickyDirectory)
{
   if (geteuid() != 0)
      GTEST_SKIP() << "only root can make links in the names of other users";
   const PlantCase& c = GetParam();
   const uid_t player = c.root_plays ? 0 : ORDINARY_UID;
   // Longer than a score, so that a save through shows.
   const std::string mine = SEVEN + "and more";
   std::string dir = enter_temp_dir();
   write_file("mine", mine);
   ASSERT_EQ(chmod("mine", 0600), 0);
   ASSERT_EQ(chown("mine", player, c.root_plays ? 0 : ORDINARY_GID), 0);
   make_shared("shared");
   for (const std::string& room : c.rooms)
      make_shared("shared/" + room);
   for (const PlantedLink& l : c.links) {
      std::string link = "shared/" + l.name;
      std::string text = l.names[0] == '@' ? dir + "/" + l.names.substr(1) : l.names;
      ASSERT_EQ(symlink(text.c_str(), link.c_str()), 0);
      ASSERT_EQ(lchown(link.c_str(), uid_of(l.maker, player), 0), 0);
   }
   auto play = [&c] {
      ASSERT_EQ(chdir("shared"), 0);
      bestscore = 5;
      load_highscore();
      EXPECT_EQ(bestscore, c.saved_through ? 7 : 0);
      save_normal(99);
      ASSERT_EQ(chdir(".."), 0);
   };
   if (c.root_plays)
      play();
   else
      as_ordinary_user(play);
   EXPECT_EQ(read_file("mine"), c.saved_through ? NINETY_NINE : mine);
   std::set<std::string> expected = {"mine", "shared"};
   for (const std::string& room : c.rooms)
      expected.insert("shared/" + room);
   for (const PlantedLink& l : c.links)
      expected.insert("shared/" + l.name);
   EXPECT_EQ(entries_below("."), expected) << "a file was made behind a link";
}

INSTANTIATE_TEST_SUITE_P(
   Links, ScoreFileBehindALink,
   ::testing::Values(
      PlantCase{"SomeoneElsesToThePlayersFile", {{"highscore", "../mine", Maker::SOMEONE_ELSE}}, false},
      PlantCase{"SomeoneElsesToNothingYet", {{"highscore", "../made", Maker::SOMEONE_ELSE}}, false},
      PlantCase{"SomeoneElsesAbsolute", {{"highscore", "@mine", Maker::SOMEONE_ELSE}}, false},
      PlantCase{"ThePlayersOwn", {{"highscore", "../mine", Maker::PLAYER}}, true},
      PlantCase{"TheDirectoryOwners", {{"highscore", "../mine", Maker::DIRECTORY_OWNER}}, true},
      PlantCase{"ThePlayersOwnThenSomeoneElses",
                {{"highscore", "step", Maker::PLAYER}, {"step", "../mine", Maker::SOMEONE_ELSE}},
                false},
      PlantCase{"ThePlayersOwnThenSomeoneElsesToNothingYet",
                {{"highscore", "step", Maker::PLAYER}, {"step", "../made", Maker::SOMEONE_ELSE}},
                false},
      PlantCase{"SomeoneElsesDirectoryInTheMiddle",
                {{"highscore", "sub/mine", Maker::PLAYER}, {"sub", "..", Maker::SOMEONE_ELSE}},
                false},
      PlantCase{"SomeoneElsesDirectoryInTheMiddleToNothingYet",
                {{"highscore", "sub/made", Maker::PLAYER}, {"sub", "..", Maker::SOMEONE_ELSE}},
                false},
      PlantCase{"SomeoneElsesAbsoluteDirectoryInTheMiddle",
                {{"highscore", "sub/mine", Maker::PLAYER}, {"sub", "@", Maker::SOMEONE_ELSE}},
                false},
      PlantCase{"ThePlayersOwnDirectoryInTheMiddle",
                {{"highscore", "sub/mine", Maker::PLAYER}, {"sub", "..", Maker::PLAYER}},
                true},
      PlantCase{"TheDirectoryOwnersDirectoryInTheMiddle",
                {{"highscore", "sub/mine", Maker::PLAYER}, {"sub", "..", Maker::DIRECTORY_OWNER}},
                true},
      // Root's own link into another user's link to a directory of root's:
      // root's game over must not write root's file there.
      PlantCase{"RootsOwnThenSomeoneElsesDirectory",
                {{"highscore", "sub/mine", Maker::PLAYER}, {"sub", "..", Maker::SOMEONE_ELSE}},
                false, true},
      PlantCase{"RootsOwnThenItsOwnDirectory",
                {{"highscore", "sub/mine", Maker::PLAYER}, {"sub", "..", Maker::PLAYER}},
                true, true},
      // Two deep: the planted link is in a shared directory of its own,
      // reached through the player's link to it.
      PlantCase{"SomeoneElsesDirectoryTwoDeep",
                {{"highscore", "way/sub/mine", Maker::PLAYER},
                 {"way", "room", Maker::PLAYER},
                 {"room/sub", "../..", Maker::SOMEONE_ELSE}},
                false, false, {"room"}},
      PlantCase{"ThePlayersOwnDirectoryTwoDeep",
                {{"highscore", "way/sub/mine", Maker::PLAYER},
                 {"way", "room", Maker::PLAYER},
                 {"room/sub", "../..", Maker::PLAYER}},
                true, false, {"room"}}),
   [](const ::testing::TestParamInfo<PlantCase>& info) { return std::string(info.param.name); });

// A loop of links, at the end of the name or through a link to a directory
// in its middle, reads as 0 and is left as it is.
struct LoopCase {
   const char* name;
   std::vector<std::pair<std::string, std::string>> links;  // link, what it names
};

static void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class ScoreFileLinkLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ScoreFileLinkLoop, ReadsAsZeroAndIsLeftAlone)
{
   enter_temp_dir();
   std::set<std::string> names;
   for (const auto& [link, text] : GetParam().links) {
      ASSERT_EQ(symlink(text.c_str(), link.c_str()), 0);
      names.insert(link);
   }
   bestscore = 5;
   load_highscore();
   EXPECT_EQ(bestscore, 0);
   save_normal(99);
   for (const auto& [link, text] : GetParam().links)
      EXPECT_EQ(link_text(link), text);
   EXPECT_EQ(entries("."), names);
}

INSTANTIATE_TEST_SUITE_P(
   Loops, ScoreFileLinkLoop,
   ::testing::Values(LoopCase{"TwoLinks", {{"highscore", "other"}, {"other", "highscore"}}},
                     LoopCase{"ThroughADirectoryLink", {{"highscore", "here/highscore"}, {"here", "."}}}),
   [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// A new file gets what a plain create gives; an existing one keeps its mode.
TEST(ScoreFiles, NewFileTakesTheUmask)
{
   enter_temp_dir();
   for (mode_t mask : {022, 077, 0, 027}) {
      unlink("highscore");
      mode_t old = umask(mask);
      save_normal(99);
      umask(old);
      EXPECT_EQ(mode_of("highscore"), 0666 & ~mask) << "umask " << std::oct << mask;
   }
}

TEST(ScoreFiles, ExistingFileKeepsItsMode)
{
   enter_temp_dir();
   for (mode_t mode : {0600, 0640, 0604, 0664}) {
      write_file("highscore", SEVEN);
      ASSERT_EQ(chmod("highscore", mode), 0);
      save_normal(99);
      EXPECT_EQ(read_file("highscore"), NINETY_NINE);
      EXPECT_EQ(mode_of("highscore"), mode) << std::oct << mode;
      unlink("highscore");
   }
}

// A file the player cannot open for writing is not replaced behind their
// back, nor one the player cannot read (its score never reached the game):
// the old score (10000 here) is not lost to a lower one.
class ScoreFileUnwritable : public ::testing::TestWithParam<mode_t> {};

TEST_P(ScoreFileUnwritable, ChangesNothing)
{
   enter_temp_dir();
   as_ordinary_user([] {
      const std::string ten_thousand("\x00\x00\x27\x10", 4);
      write_file("highscore", ten_thousand);
      ASSERT_EQ(chmod("highscore", GetParam()), 0);
      struct stat before = stat_of("highscore");
      load_highscore();
      save_normal(369);
      struct stat after = stat_of("highscore");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(entries("."), std::set<std::string>{"highscore"});
      ASSERT_EQ(chmod("highscore", 0644), 0);
      EXPECT_EQ(read_file("highscore"), ten_thousand);
   });
}

INSTANTIATE_TEST_SUITE_P(Modes, ScoreFileUnwritable, ::testing::Values(0000, 0444, 0400, 0555, 0200, 0222),
                         [](const ::testing::TestParamInfo<mode_t>& info) {
                            char name[16];
                            snprintf(name, sizeof name, "Mode%04o", info.param);
                            return std::string(name);
                         });

// A directory the player may not write gets no new score file, and the
// other mode's file in it is not touched. (A score file already there that
// the player may write is saved where it stands: SharedScoreFile, among the
// saves.)
TEST(ScoreFiles, UnwritableDirectoryChangesNothing)
{
   std::string dir = enter_temp_dir();
   as_ordinary_user([] {
      write_file("rocketscore", SEVEN);
      ASSERT_EQ(chmod(".", 0555), 0);
      save_normal(99);
      ASSERT_EQ(chmod(".", 0755), 0);
      EXPECT_EQ(read_file("rocketscore"), SEVEN);
      EXPECT_EQ(entries("."), std::set<std::string>{"rocketscore"});
   });
}

// Something that is not a plain file where a score file belongs reads as 0
// at once (a FIFO would block start-up for good) and is never written.
struct NotAFile {
   const char* name;
   void (*make)();
   bool (*unchanged)();
};

static bool is_kind(const char* path, mode_t kind)
{
   struct stat st {};
   return lstat(path, &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

static void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

class ScoreFileNotAFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(ScoreFileNotAFile, ReadsAsZeroAndIsNeverWritten)
{
   enter_temp_dir();
   GetParam().make();
   std::set<std::string> before = entries(".");
   alarm(20);  // a read that blocks fails the test rather than hanging it
   bestscore = 5;
   load_highscore();
   EXPECT_EQ(bestscore, 0);
   save_normal(99);
   alarm(0);
   EXPECT_TRUE(GetParam().unchanged());
   EXPECT_EQ(entries("."), before);
}

INSTANTIATE_TEST_SUITE_P(
   Kinds, ScoreFileNotAFile,
   ::testing::Values(
      NotAFile{"Fifo", [] { ASSERT_EQ(mkfifo("highscore", 0644), 0); },
               [] { return is_kind("highscore", S_IFIFO); }},
      NotAFile{"Directory", [] { ASSERT_EQ(mkdir("highscore", 0755), 0); },
               [] { return is_kind("highscore", S_IFDIR) && entries("highscore").empty(); }},
      NotAFile{"LinkToADevice", [] { ASSERT_EQ(symlink("/dev/urandom", "highscore"), 0); },
               [] { return link_text("highscore") == "/dev/urandom"; }},
      NotAFile{"LinkToAFifo",
               [] {
                  ASSERT_EQ(mkdir("pipes", 0755), 0);
                  ASSERT_EQ(mkfifo("pipes/p", 0644), 0);
                  ASSERT_EQ(symlink("pipes/p", "highscore"), 0);
               },
               [] { return link_text("highscore") == "pipes/p" && is_kind("pipes/p", S_IFIFO); }}),
   [](const ::testing::TestParamInfo<NotAFile>& info) { return std::string(info.param.name); });

// Another name of the same file (a hard link) sees the new score too: the
// file is written where it stands rather than replaced.
TEST(ScoreFiles, HardLinkedFileIsWrittenInPlace)
{
   enter_temp_dir();
   write_file("highscore", std::string("\x00\x00\x00\x07 and more", 13));
   ASSERT_EQ(link("highscore", "other"), 0);
   struct stat before = stat_of("highscore");
   save_normal(99);
   struct stat after = stat_of("highscore");
   EXPECT_EQ(after.st_ino, before.st_ino);
   EXPECT_EQ(read_file("highscore"), NINETY_NINE);
   EXPECT_EQ(read_file("other"), NINETY_NINE);
   EXPECT_EQ(entries("."), (std::set<std::string>{"highscore", "other"}));
}

// Owner and group stay: the file is written where it stands, whoever owns
// it (root saving a file of an ordinary user's does not take it over).
TEST(ScoreFiles, SaveKeepsTheOwner)
{
   enter_temp_dir();
   write_file("highscore", SEVEN);
   ASSERT_EQ(chmod("highscore", 0640), 0);
   if (geteuid() == 0) {
      ASSERT_EQ(chown("highscore", ORDINARY_UID, ORDINARY_GID), 0);
   }
   struct stat before = stat_of("highscore");
   save_normal(99);
   struct stat after = stat_of("highscore");
   EXPECT_EQ(after.st_ino, before.st_ino);
   EXPECT_EQ(after.st_uid, before.st_uid);
   EXPECT_EQ(after.st_gid, before.st_gid);
   EXPECT_EQ(after.st_mode, before.st_mode);
   EXPECT_EQ(read_file("highscore"), NINETY_NINE);
}

TEST(ScoreFiles, FileOfSomeoneElsesIsWrittenWhereItStands)
{
   enter_temp_dir();
   write_file("highscore", SEVEN);
   ASSERT_EQ(chmod("highscore", 0666), 0);
   struct stat before = stat_of("highscore");
   as_ordinary_user([&] {
      save_normal(99);
      struct stat after = stat_of("highscore");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(read_file("highscore"), NINETY_NINE);
      EXPECT_EQ(entries("."), std::set<std::string>{"highscore"});
   });
}

// However long the score file's name (a link's target, say), it is saved.
TEST(ScoreFiles, LongTargetNameStillSaves)
{
   enter_temp_dir();
   std::string target(250, 'x');
   write_file(target, SEVEN);
   ASSERT_EQ(symlink(target.c_str(), "highscore"), 0);
   save_normal(99);
   EXPECT_EQ(read_file(target), NINETY_NINE);
   EXPECT_EQ(entries("."), (std::set<std::string>{"highscore", target}));
}
