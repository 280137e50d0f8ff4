#include "scratch_dir.h"
#include "support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Waits up to ten seconds for DIR to be gone (a watcher removes it a moment
// after its process has ended).
bool gone_soon(const fs::path& dir)
{
   for (int i = 0; i < 500 && fs::exists(dir); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   return !fs::exists(dir);
}

// The one line a child writes to the pipe, the write end closed here first.
std::string line_from_child(int ends[2])
{
   close(ends[1]);
   std::string line;
   char c;
   while (read(ends[0], &c, 1) == 1 && c != '\n')
      line += c;
   close(ends[0]);
   return line;
}

struct Ending {
   const char* name;
   int signal;  // 0: a normal exit
   bool by_parent;
};

// Runs a child that makes a scratch directory under BASE, puts a file in it
// and ends as ENDING says; returns the directory it made.
std::string child_scratch_dir(const fs::path& base, const Ending& ending)
{
   int ends[2];
   EXPECT_EQ(pipe(ends), 0);
   fflush(nullptr);
   pid_t child = fork();
   if (child == 0) {
      setpgid(0, 0);
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      setenv("TMPDIR", base.c_str(), 1);
      std::string dir = make_scratch_dir("vextora-x");
      if (dir.empty())
         _exit(8);
      write_file(dir + "/highscore", "1234");
      dir += "\n";
      if (write(ends[1], dir.data(), dir.size()) != static_cast<ssize_t>(dir.size()))
         _exit(9);
      if (ending.by_parent)
         pause();
      if (ending.signal == 0)
         exit(0);
      signal(ending.signal, SIG_DFL);
      if (ending.signal == SIGABRT)
         abort();
      raise(ending.signal);
      _exit(9);
   }
   std::string dir = line_from_child(ends);
   if (ending.by_parent) {
      EXPECT_TRUE(fs::exists(dir + "/highscore")) << dir;
      kill(-child, ending.signal);
   }
   int status = 0;
   EXPECT_EQ(waitpid(child, &status, 0), child);
   if (ending.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ending.name;
   } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.signal) << ending.name;
   }
   return dir;
}

}  // namespace

TEST(ScratchDir, GoesWhenTheProcessEndsHoweverItEnds)
{
   const fs::path base = enter_temp_dir();
   static const Ending endings[] = {
      {"a normal exit", 0, false},
      {"SIGTERM", SIGTERM, false},
      {"SIGINT", SIGINT, false},
      {"an abort (as a sanitizer report ends)", SIGABRT, false},
      {"SIGKILL to its whole process group", SIGKILL, true},
   };
   for (const Ending& e : endings) {
      std::string dir = child_scratch_dir(base, e);
      ASSERT_EQ(fs::path(dir).parent_path(), base) << e.name;
      EXPECT_EQ(fs::path(dir).filename().string().rfind("vextora-x-", 0), 0u) << dir;
      if (e.signal == 0) {  // the process removes it itself, before it ends
         EXPECT_FALSE(fs::exists(dir)) << e.name;
      }
      EXPECT_TRUE(gone_soon(dir)) << e.name << ": " << dir << " is still there";
      // The child's exit leaves the directory of the process it was forked from.
      EXPECT_TRUE(fs::is_directory(base)) << e.name;
   }
   EXPECT_TRUE(fs::is_empty(base));
}

TEST(ScratchDir, UnderTmpdirElseTmp)
{
   const fs::path base = enter_temp_dir();
   fs::create_directory(base / "relative");
   struct Case {
      const char* tmpdir;  // nullptr: unset
      fs::path parent;
   };
   const Case cases[] = {
      {nullptr, "/tmp"},
      {"", "/tmp"},
      {base.c_str(), base},
      {"relative", base / "relative"},
   };
   for (const Case& c : cases) {
      if (c.tmpdir)
         setenv("TMPDIR", c.tmpdir, 1);
      else
         unsetenv("TMPDIR");
      EXPECT_EQ(fs::path(scratch_base()), c.parent);
      fs::path dir = make_scratch_dir("vextora-x");
      EXPECT_EQ(dir.parent_path(), c.parent) << (c.tmpdir ? c.tmpdir : "unset");
      EXPECT_TRUE(fs::is_directory(dir) && fs::is_empty(dir)) << dir;
      EXPECT_EQ((fs::status(dir).permissions() & fs::perms::all), fs::perms::owner_all) << dir;
   }
}

TEST(ScratchDir, ReportsWhenItCannotBeMade)
{
   const fs::path base = enter_temp_dir();
   write_file("a-file", "");
   const struct {
      fs::path tmpdir;
      int error;
   } cases[] = {
      {base / "missing", ENOENT},
      {base / "a-file", ENOTDIR},
   };
   for (const auto& c : cases) {
      setenv("TMPDIR", c.tmpdir.c_str(), 1);
      errno = 0;
      EXPECT_EQ(make_scratch_dir("vextora-x"), "") << c.tmpdir;
      EXPECT_EQ(errno, c.error) << c.tmpdir;
   }
   EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 1);
}

// Only what was made is removed: a directory that someone put at the same
// name after the original was moved away stays, whether the process ends
// normally or is killed.
TEST(ScratchDir, DirectoryPutAtTheSameNameIsLeftAlone)
{
   const fs::path base = enter_temp_dir();
   for (const Ending& e : {Ending{"a normal exit", 0, true}, Ending{"SIGKILL", SIGKILL, true}}) {
      int ends[2];
      ASSERT_EQ(pipe(ends), 0);
      int go[2];
      ASSERT_EQ(pipe(go), 0);
      fflush(nullptr);
      pid_t child = fork();
      if (child == 0) {
         setpgid(0, 0);
         setenv("TMPDIR", base.c_str(), 1);
         std::string dir = make_scratch_dir("vextora-x") + "\n";
         if (write(ends[1], dir.data(), dir.size()) != static_cast<ssize_t>(dir.size()))
            _exit(9);
         char c;
         if (read(go[0], &c, 1) != 1)
            _exit(9);
         exit(0);
      }
      std::string dir = line_from_child(ends);
      ASSERT_FALSE(dir.empty());
      fs::rename(dir, base / "moved");
      fs::create_directory(dir);
      write_file(dir + "/someone-elses", "keep");
      if (e.signal)
         kill(-child, e.signal);
      else
         ASSERT_EQ(write(go[1], "x", 1), 1);
      close(go[1]);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a watcher's time to act
      EXPECT_EQ(read_file(dir + "/someone-elses"), "keep") << e.name;
      fs::remove_all(dir);
      fs::remove_all(base / "moved");
   }
}
