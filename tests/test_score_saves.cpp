// Saves of a best-score file that meet something else: a write cut short, a
// file shared by several players, a best saved meanwhile by another copy of
// the game, a full file system, an ACL or extended attribute on the file,
// saves at the same time and saves killed part-way.
#include "main.h"
#include "player.h"
#include "score_file_support.h"
#include "support.h"

#include <acl/libacl.h>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sched.h>
#include <set>
#include <string>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ---- A write cut short -----------------------------------------------------

// A write that a file-size limit cuts short leaves the file as it was, never
// a score made of old bytes and new ones (00 01 FF FF would be higher than
// both 65535 and 65536), nor a short file made longer.
struct CutShort {
   const char* name;
   std::string before;
   rlim_t limit;
   int value;
   int reads;  // what the file reads as, before and after
};

static void PrintTo(const CutShort& c, std::ostream* os) { *os << c.name; }

class ScoreFileCutShort : public ::testing::TestWithParam<CutShort> {};

TEST_P(ScoreFileCutShort, LeavesThePreviousFileAsItWas)
{
   const CutShort& c = GetParam();
   enter_temp_dir();
   write_file("rocketscore", c.before);
   // Let only the first few bytes reach the disk: the write fails part-way.
   signal(SIGXFSZ, SIG_IGN);
   rlimit old{};
   getrlimit(RLIMIT_FSIZE, &old);
   rlimit limit{c.limit, old.rlim_max};
   ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
   gamemode = ROCKET_GAME;
   bestrocketscore = c.value;
   save_highscore();
   setrlimit(RLIMIT_FSIZE, &old);
   EXPECT_EQ(read_file("rocketscore"), c.before);
   EXPECT_EQ(entries("."), std::set<std::string>{"rocketscore"});
   load_highscore();
   EXPECT_EQ(bestrocketscore, c.reads);
}

INSTANTIATE_TEST_SUITE_P(
   Writes, ScoreFileCutShort,
   ::testing::Values(CutShort{"SameHighBytes", std::string("\x00\x00\x00\x2A", 4), 2, 5000, 42},
                     CutShort{"TwoOfFour", std::string("\x00\x00\xFF\xFF", 4), 2, 65536, 65535},
                     CutShort{"ThreeOfFour", std::string("\x00\x00\xFF\xFF", 4), 3, 65536, 65535},
                     CutShort{"ShorterFile", std::string("\x12\x34", 2), 3, 65536, 0}),
   [](const ::testing::TestParamInfo<CutShort>& info) { return std::string(info.param.name); });

// ---- Saved where it stands, never below what is there ----------------------

static std::string four_bytes(int value)
{
   uint32_t net = htonl(static_cast<uint32_t>(value));
   return std::string(reinterpret_cast<const char*>(&net), 4);
}

// A score file shared by several players: root's 0666 file in root's 0755
// directory (when the suite runs as root; otherwise the player's own file in
// a directory of mode 0555). The player may write the file but nothing
// beside it, and the save goes into the file itself, directly or through a
// link in the player's own directory.
struct SharedCase {
   const char* name;
   bool through_a_link;
};

static void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

class SharedScoreFile : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedScoreFile, SavedWhereItStands)
{
   std::string dir = enter_temp_dir();
   const std::string shared = dir + "/shared";
   const std::string file = shared + "/rocketscore";
   ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
   write_file(file, four_bytes(5));
   ASSERT_EQ(chmod(file.c_str(), 0666), 0);
   if (geteuid() != 0) {
      ASSERT_EQ(chmod(shared.c_str(), 0555), 0);
   }
   struct stat before = stat_of(file);
   const bool through_a_link = GetParam().through_a_link;
   as_ordinary_user([&] {
      EXPECT_NE(access(shared.c_str(), W_OK), 0) << "the shared directory is writable";
      if (through_a_link) {
         ASSERT_EQ(symlink(file.c_str(), "rocketscore"), 0);
      }
      else {
         ASSERT_EQ(chdir(shared.c_str()), 0);
      }
      load_highscore();
      EXPECT_EQ(bestrocketscore, 5);
      gamemode = ROCKET_GAME;
      bestrocketscore = 9;
      save_highscore();
      EXPECT_EQ(read_file(file), four_bytes(9));
      if (through_a_link) {
         EXPECT_EQ(link_text("rocketscore"), file);
      }
   });
   struct stat after = stat_of(file);
   EXPECT_EQ(after.st_ino, before.st_ino);
   EXPECT_EQ(after.st_uid, before.st_uid);
   EXPECT_EQ(after.st_gid, before.st_gid);
   EXPECT_EQ(after.st_mode, before.st_mode);
   EXPECT_EQ(entries(shared), std::set<std::string>{"rocketscore"});
   ASSERT_EQ(chmod(shared.c_str(), 0755), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, SharedScoreFile,
                         ::testing::Values(SharedCase{"InItsDirectory", false},
                                           SharedCase{"ThroughALink", true}),
                         [](const ::testing::TestParamInfo<SharedCase>& info) {
                            return std::string(info.param.name);
                         });

// A best that someone else (another copy of the game) saved between this
// copy's load and its save is never lowered: the larger one is written,
// compared as signed scores, and the file is cut to four bytes.
struct Meanwhile {
   const char* name;
   std::string written_meanwhile;
   int ours;
   std::string after;
};

static void PrintTo(const Meanwhile& c, std::ostream* os) { *os << c.name; }

class ScoreFileMeanwhile : public ::testing::TestWithParam<Meanwhile> {};

TEST_P(ScoreFileMeanwhile, KeepsTheHigherBest)
{
   enter_temp_dir();
   as_ordinary_user([] {
      const Meanwhile& c = GetParam();
      write_file("highscore", SEVEN);
      load_highscore();
      ASSERT_EQ(bestscore, 7);
      write_file("highscore", c.written_meanwhile);
      save_normal(c.ours);
      EXPECT_EQ(read_file("highscore"), c.after);
   });
}

INSTANTIATE_TEST_SUITE_P(
   Cases, ScoreFileMeanwhile,
   ::testing::Values(Meanwhile{"HigherIsKept", four_bytes(444), 413, four_bytes(444)},
                     Meanwhile{"LowerIsRaised", four_bytes(3), 413, four_bytes(413)},
                     Meanwhile{"Equal", four_bytes(413), 413, four_bytes(413)},
                     Meanwhile{"HigherInALongerFile", four_bytes(444) + "more", 413, four_bytes(444)},
                     Meanwhile{"NegativeIsLower", four_bytes(-5), 2, four_bytes(2)},
                     Meanwhile{"BothNegative", four_bytes(-1), -5, four_bytes(-1)},
                     Meanwhile{"ShorterFileHoldsNone", std::string("\x7F\xFF", 2), 413,
                               four_bytes(413)}),
   [](const ::testing::TestParamInfo<Meanwhile>& info) { return std::string(info.param.name); });

// ---- A full file system ------------------------------------------------------

static bool write_text(const char* path, const std::string& text)
{
   int fd = open(path, O_WRONLY | O_CLOEXEC);
   if (fd < 0)
      return false;
   bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
   return (close(fd) == 0) && ok;
}

// Mounts are made in a mount namespace of this test process's own, so that
// they go when it ends, however it ends. Root makes one at once; any other
// user makes it inside a user namespace of its own, as the same uid. Returns
// why that could not be done, or "".
static std::string private_mounts()
{
   if (geteuid() == 0) {
      if (unshare(CLONE_NEWNS) != 0)
         return std::string("unshare(CLONE_NEWNS): ") + strerror(errno);
   }
   else {
      std::string uid = std::to_string(geteuid()), gid = std::to_string(getegid());
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
         return std::string("not root, and unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + strerror(errno);
      if (!write_text("/proc/self/setgroups", "deny") ||
          !write_text("/proc/self/uid_map", uid + " " + uid + " 1") ||
          !write_text("/proc/self/gid_map", gid + " " + gid + " 1"))
         return std::string("mapping the user namespace: ") + strerror(errno);
   }
   if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("making the mounts private: ") + strerror(errno);
   return "";
}

constexpr const char* SMALL_TMPFS = "size=64k,mode=0777";

// Writes to path until the file system has no room for one byte more.
static void fill_up(const char* path)
{
   int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
   ASSERT_GE(fd, 0) << strerror(errno);
   const std::string block(4096, 'f');
   for (size_t n = block.size(); n > 0; n /= 2)
      while (write(fd, block.data(), n) == static_cast<ssize_t>(n)) {
      }
   EXPECT_EQ(write(fd, "f", 1), -1);
   EXPECT_EQ(errno, ENOSPC);
   EXPECT_EQ(close(fd), 0);
}

// A full disk does not cost the new best: four bytes over four bytes need no
// new room (a new file beside it would).
TEST(ScoreFiles, FullFileSystemStillTakesTheSave)
{
   const std::string full = enter_temp_dir() + "/full";
   ASSERT_EQ(mkdir(full.c_str(), 0777), 0);
   std::string why = private_mounts();
   if (!why.empty())
      GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here: " << why;
   ASSERT_EQ(mount("tmpfs", full.c_str(), "tmpfs", 0, SMALL_TMPFS), 0) << strerror(errno);
   // Taken off again however the test ends, so that the scratch directory
   // can go with it: a mount point cannot be removed.
   struct Unmount {
      std::string at;
      ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
   } unmount{full};
   as_ordinary_user([] {
      ASSERT_EQ(chdir("full"), 0);
      write_file("highscore", SEVEN);
      fill_up("filler");
      // Not even a new file of one byte fits.
      int probe = open("probe", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (probe >= 0) {
         EXPECT_EQ(write(probe, "p", 1), -1);
         EXPECT_EQ(errno, ENOSPC);
         close(probe);
         unlink("probe");
      }
      load_highscore();
      EXPECT_EQ(bestscore, 7);
      save_normal(99);
      EXPECT_EQ(read_file("highscore"), NINETY_NINE);
      EXPECT_EQ(entries("."), (std::set<std::string>{"filler", "highscore"}));
   });
}

// ---- What else the file carries -----------------------------------------------

// Something that the file carries besides its bytes, put on by its owner:
// set gives 0 or the error number, get reads it back. The owner saves (root,
// or the player when the suite does not run as root), and then the ordinary
// user, whom only the file's mode or ACL lets write it.
struct Attribute {
   const char* name;
   mode_t mode;
   int (*set)(const char* path);
   std::string (*get)(const char* path);
   const char* unsupported;  // the skip message where the file system has none
};

// Write access for the ordinary user comes from a named entry of the ACL
// alone: the mode lets others only read.
static int set_acl(const char* path)
{
   std::string text = "u::rw-,u:" + std::to_string(ORDINARY_UID) + ":rw-,g::r--,m::rw-,o::r--";
   acl_t acl = acl_from_text(text.c_str());
   if (!acl)
      return errno;
   int error = acl_set_file(path, ACL_TYPE_ACCESS, acl) == 0 ? 0 : errno;
   acl_free(acl);
   return error;
}

static std::string get_acl(const char* path)
{
   acl_t acl = acl_get_file(path, ACL_TYPE_ACCESS);
   if (!acl)
      return std::string("no ACL: ") + strerror(errno);
   char* text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
   std::string s = text ? text : "";
   acl_free(text);
   acl_free(acl);
   return s;
}

static const char* const NOTE_NAME = "user.vextora.note";
static const std::string NOTE("written by the first player");

static int set_note(const char* path)
{
   return setxattr(path, NOTE_NAME, NOTE.data(), NOTE.size(), 0) == 0 ? 0 : errno;
}

static std::string get_note(const char* path)
{
   char value[64];
   ssize_t n = getxattr(path, NOTE_NAME, value, sizeof value);
   return n < 0 ? std::string("no attribute: ") + strerror(errno) : std::string(value, n);
}

static void PrintTo(const Attribute& c, std::ostream* os) { *os << c.name; }

class ScoreFileAttributes : public ::testing::TestWithParam<Attribute> {};

TEST_P(ScoreFileAttributes, KeptThroughSaves)
{
   const Attribute& c = GetParam();
   enter_temp_dir();
   write_file("highscore", SEVEN);
   ASSERT_EQ(chmod("highscore", c.mode), 0);
   int error = c.set("highscore");
   if (error == ENOTSUP)
      GTEST_SKIP() << c.unsupported;
   ASSERT_EQ(error, 0) << strerror(error);
   const std::string carried = c.get("highscore");
   struct stat before = stat_of("highscore");
   // The owner's save must not take away what lets the second player save.
   save_normal(99);
   EXPECT_EQ(read_file("highscore"), four_bytes(99));
   EXPECT_EQ(c.get("highscore"), carried);
   as_ordinary_user([&] {
      save_normal(150);
      EXPECT_EQ(read_file("highscore"), four_bytes(150));
      EXPECT_EQ(c.get("highscore"), carried);
   });
   struct stat after = stat_of("highscore");
   EXPECT_EQ(after.st_ino, before.st_ino);
   EXPECT_EQ(after.st_uid, before.st_uid);
   EXPECT_EQ(after.st_mode, before.st_mode);
   EXPECT_EQ(entries("."), std::set<std::string>{"highscore"});
}

INSTANTIATE_TEST_SUITE_P(
   Kinds, ScoreFileAttributes,
   ::testing::Values(Attribute{"AclOfASecondPlayer", 0644, set_acl, get_acl,
                               "the scratch directory's file system has no POSIX ACLs"},
                     Attribute{"ExtendedAttribute", 0666, set_note, get_note,
                               "the scratch directory's file system has no user extended attributes"}),
   [](const ::testing::TestParamInfo<Attribute>& info) { return std::string(info.param.name); });

// ---- Saves at the same time, and saves cut off ------------------------------

static bool exited_cleanly(pid_t pid)
{
   int status = 0;
   return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A save in a child of its own, as another copy of the game would make it;
// with a gate (a pipe), it starts once the gate's write end is closed.
static pid_t save_elsewhere(int value, const int* gate = nullptr)
{
   fflush(stdout);
   fflush(stderr);
   pid_t pid = fork();
   if (pid == 0) {
      // A process that dropped root's rights hides its open files even from
      // its own user: the test looks at them.
      prctl(PR_SET_DUMPABLE, 1);
      char c;
      if (gate && (close(gate[1]) != 0 || read(gate[0], &c, 1) != 0))
         _exit(2);
      save_normal(value);
      _exit(0);
   }
   return pid;
}

// A score file of 7 whose lock someone else holds through the descriptor
// returned (-1 when that could not be set up).
static int locked_seven(int flags)
{
   write_file("highscore", SEVEN);
   int fd = open("highscore", flags | O_CLOEXEC);
   if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
      close(fd);
      fd = -1;
   }
   return fd;
}

// The saver has the score file open: it is at its lock, or past it.
static bool has_score_file_open(pid_t pid)
{
   std::error_code ec;
   for (const fs::directory_entry& e :
        fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
      std::error_code gone;
      if (fs::read_symlink(e.path(), gone).filename() == "highscore")
         return true;
   }
   return false;
}

// A copy of the game that is saving holds the file's lock: a second copy's
// save waits for it and then reads what the first one wrote. The first
// writes its best and lets go a moment after the second has the file open;
// a round where that took so long that the second may have stopped waiting
// tells nothing, and another is tried.
TEST(ScoreFiles, SaveWaitsForAnotherCopysSave)
{
   enter_temp_dir();
   as_ordinary_user([] {
      constexpr auto LOOK = std::chrono::milliseconds(20);
      constexpr auto WITHIN_THE_WAIT = std::chrono::milliseconds(80);
      bool told = false;
      for (int round = 0; round < 5 && !told; ++round) {
         int fd = locked_seven(O_RDWR);
         ASSERT_GE(fd, 0);
         pid_t saver = save_elsewhere(99);
         ASSERT_GE(saver, 0);
         auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         bool seen = false;
         while (!(seen = has_score_file_open(saver)) && std::chrono::steady_clock::now() < limit)
            usleep(200);
         auto opened = std::chrono::steady_clock::now();
         usleep(std::chrono::microseconds(LOOK).count());
         std::string meanwhile = read_file("highscore");
         ASSERT_EQ(pwrite(fd, four_bytes(444).data(), 4, 0), 4);
         ASSERT_EQ(close(fd), 0);
         told = seen && std::chrono::steady_clock::now() - opened < WITHIN_THE_WAIT;
         EXPECT_TRUE(exited_cleanly(saver));
         if (told) {
            EXPECT_EQ(meanwhile, SEVEN) << "the save did not wait for the lock";
            EXPECT_EQ(read_file("highscore"), four_bytes(444));
         }
      }
      EXPECT_TRUE(told) << "no round let go of the lock within the saver's wait";
   });
}

// The time that one save of 99 takes.
static std::chrono::steady_clock::duration timed_save()
{
   auto start = std::chrono::steady_clock::now();
   save_normal(99);
   return std::chrono::steady_clock::now() - start;
}

// Anyone who may read the file may lock it: a lock kept for good only
// delays a save, by at most a tenth of a second (the save runs inside the
// game-over tick), and the save then goes ahead. The fastest of a few saves
// of each kind are compared, in a few tries, so that a slow sync on a busy
// disk does not decide it; a save that waited the old two seconds fails
// every try.
TEST(ScoreFiles, LockKeptForGoodDelaysTheSaveByATenthOfASecondAtMost)
{
   enter_temp_dir();
   as_ordinary_user([] {
      constexpr int TRIES = 5, TIMES = 3;
      auto delay = std::chrono::steady_clock::duration::max();
      for (int t = 0; t < TRIES && delay >= std::chrono::milliseconds(150); ++t) {
         auto free_save = std::chrono::steady_clock::duration::max();
         auto locked_save = free_save;
         for (int i = 0; i < TIMES; ++i) {
            write_file("highscore", SEVEN);
            free_save = std::min(free_save, timed_save());
            int fd = locked_seven(O_RDONLY);
            ASSERT_GE(fd, 0);
            locked_save = std::min(locked_save, timed_save());
            EXPECT_EQ(read_file("highscore"), NINETY_NINE);
            close(fd);
         }
         EXPECT_GE(locked_save, std::chrono::milliseconds(90)) << "the save did not wait for the lock";
         delay = locked_save - free_save;
      }
      EXPECT_LT(delay, std::chrono::milliseconds(150));
   });
}

// A busy machine may keep the saving game off the processor for a while:
// the wait is bounded in real time, not in how long the game slept. Here
// the saver, facing a lock kept for good, runs for 5 ms of every 100 and is
// stopped for the rest, so that no sleep of 10 ms ends within one run. A
// wait counted in ten such sleeps lasts ten of those rounds, a second; a
// tenth of a second by the clock ends in the first or second round after
// the start. The time runs from when the saver has the file open (it is at
// the lock) to when its score is in the file, before its sync. The fastest
// of a few tries counts, so that a stall elsewhere on the machine does not
// decide it.
TEST(ScoreFiles, LockWaitIsBoundedInRealTime)
{
   enter_temp_dir();
   as_ordinary_user([] {
      constexpr auto RUNNING = std::chrono::milliseconds(5);
      constexpr auto STOPPED = std::chrono::milliseconds(95);
      constexpr auto WITHIN = std::chrono::milliseconds(500);
      constexpr int TRIES = 3;
      auto fastest = std::chrono::steady_clock::duration::max();
      for (int t = 0; t < TRIES && fastest >= WITHIN; ++t) {
         int fd = locked_seven(O_RDONLY);
         ASSERT_GE(fd, 0);
         pid_t saver = save_elsewhere(99);
         ASSERT_GE(saver, 0);
         auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         while (!has_score_file_open(saver) && std::chrono::steady_clock::now() < limit)
            usleep(200);
         auto opened = std::chrono::steady_clock::now();
         limit = opened + std::chrono::seconds(5);
         while (read_file("highscore") != NINETY_NINE && std::chrono::steady_clock::now() < limit) {
            kill(saver, SIGSTOP);
            usleep(std::chrono::microseconds(STOPPED).count());
            kill(saver, SIGCONT);
            usleep(std::chrono::microseconds(RUNNING).count());
         }
         fastest = std::min(fastest, std::chrono::steady_clock::now() - opened);
         kill(saver, SIGCONT);
         EXPECT_TRUE(exited_cleanly(saver));
         EXPECT_EQ(read_file("highscore"), NINETY_NINE);
         close(fd);
      }
      EXPECT_LT(fastest, WITHIN) << "the wait went on while the saver was stopped";
   });
}

// Two copies saving at the same moment into a score file that is not there
// yet: one creates it, the other finds it made meanwhile and saves into it;
// whichever comes first, the higher best is what stays.
TEST(ScoreFiles, TwoCopiesSavingAtOnceKeepTheHigher)
{
   enter_temp_dir();
   as_ordinary_user([] {
      for (int round = 0; round < 100; ++round) {
         unlink("highscore");
         int gate[2];
         ASSERT_EQ(pipe(gate), 0);
         int low = 1000 + round, high = 2000 + round;
         pid_t first = save_elsewhere(round % 2 ? low : high, gate);
         pid_t second = save_elsewhere(round % 2 ? high : low, gate);
         close(gate[0]);
         close(gate[1]);
         ASSERT_GE(first, 0);
         ASSERT_GE(second, 0);
         EXPECT_TRUE(exited_cleanly(first));
         EXPECT_TRUE(exited_cleanly(second));
         ASSERT_EQ(read_file("highscore"), four_bytes(high)) << "round " << round;
         ASSERT_EQ(entries("."), std::set<std::string>{"highscore"});
      }
   });
}

// A save killed at any point leaves the file whole: four bytes of a score
// no lower than before, and nothing else in the directory.
TEST(ScoreFiles, KilledSavesLeaveAWholeScoreAndNothingElse)
{
   enter_temp_dir();
   as_ordinary_user([] {
      write_file("highscore", SEVEN);
      std::mt19937 random(18);
      std::uniform_int_distribution<int> delay_us(0, 3000);
      int best = 7;
      constexpr int ROUNDS = 150, SAVES_A_ROUND = 100000;
      for (int round = 0; round < ROUNDS; ++round) {
         fflush(stdout);
         fflush(stderr);
         pid_t saver = fork();
         ASSERT_GE(saver, 0);
         if (saver == 0) {
            for (int value = best + 1; value <= best + SAVES_A_ROUND; ++value)
               save_normal(value);
            _exit(0);
         }
         usleep(delay_us(random));
         ASSERT_EQ(kill(saver, SIGKILL), 0);
         int status = 0;
         ASSERT_EQ(waitpid(saver, &status, 0), saver);
         EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the saver was not cut off";
         ASSERT_EQ(read_file("highscore").size(), 4u) << "round " << round;
         ASSERT_EQ(entries("."), std::set<std::string>{"highscore"}) << "round " << round;
         load_highscore();
         ASSERT_GE(bestscore, best) << "round " << round;
         ASSERT_LE(bestscore, best + SAVES_A_ROUND) << "round " << round;
         best = bestscore;
      }
      EXPECT_GT(best, 7) << "no save got through";
   });
}
