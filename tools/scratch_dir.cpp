#include "scratch_dir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Scratch {
   std::string path;
   dev_t dev;   // what was made there: a directory put at the same name
   ino_t ino;   // later by someone else is never removed
   int watcher;  // write end of the watcher's pipe
   pid_t owner;
};

std::vector<Scratch> scratches;

bool still_ours(const char* path, dev_t dev, ino_t ino)
{
   struct stat st;
   return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == dev && st.st_ino == ino;
}

// At a normal exit the process removes its own directories and tells each
// watcher so; only the process that made a directory does.
void remove_scratch_dirs()
{
   for (const Scratch& s : scratches) {
      if (s.owner != getpid())
         continue;
      std::error_code ignored;
      if (still_ours(s.path.c_str(), s.dev, s.ino))
         std::filesystem::remove_all(s.path, ignored);
      const char removed = 1;
      if (write(s.watcher, &removed, 1) != 1)
         continue;  // the watcher removes it again, which is harmless
   }
}

// Every descriptor but `keep` closed, also where close_range is refused.
void close_all_but(int keep)
{
   if (close_range(3, keep - 1, 0) == 0 && close_range(keep + 1, ~0u, 0) == 0)
      return;
   long most = sysconf(_SC_OPEN_MAX);
   for (int fd = 3; fd < (most > 0 ? most : 1024); ++fd)
      if (fd != keep)
         close(fd);
}

// The watcher: waits on the pipe until the byte that says the directory is
// gone already, or the end that says the process ended without removing it.
[[noreturn]] void watch(int in, const Scratch& s)
{
   char byte;
   ssize_t n;
   while ((n = read(in, &byte, 1)) < 0 && errno == EINTR) {
   }
   const char* const argv[] = {"rm", "-rf", "--", s.path.c_str(), nullptr};
   if (n == 0 && still_ours(s.path.c_str(), s.dev, s.ino))
      execv("/bin/rm", const_cast<char* const*>(argv));
   _exit(0);
}

// The watcher runs in a session of its own, adopted by init, so that neither
// a terminal's ^C nor a kill of this process and its children (as a test
// driver does on a time-out) reaches it; the session is made before the
// watcher is forked, so it is out of this process group by the time the wait
// below returns. It blocks on a pipe whose write end only this process holds
// (close-on-exec, so programs it starts do not). Between the fork and the
// exec it calls only what is safe in a child of a threaded process.
bool start_watcher(Scratch& s)
{
   int ends[2];
   if (pipe2(ends, O_CLOEXEC) != 0)
      return false;
   pid_t child = fork();
   if (child == 0) {
      setsid();
      pid_t watcher = fork();
      if (watcher != 0)
         _exit(watcher < 0 ? 1 : 0);
      if (chdir("/") != 0)
         _exit(1);
      close(ends[1]);
      int in = fcntl(ends[0], F_DUPFD_CLOEXEC, 3);
      int null = open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd)
         dup2(null, fd);
      close_all_but(in);
      watch(in, s);
   }
   int saved = errno;
   close(ends[0]);
   int status = 0;
   if (child > 0)
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
   if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      close(ends[1]);
      errno = child < 0 ? saved : EAGAIN;
      return false;
   }
   s.watcher = ends[1];
   return true;
}

}  // namespace

std::string scratch_base()
{
   const char* tmp = getenv("TMPDIR");
   std::error_code ignored;
   return std::filesystem::absolute(tmp && *tmp ? tmp : "/tmp", ignored).string();
}

std::string make_scratch_dir(const char* name)
{
   std::string path = (std::filesystem::path(scratch_base()) / name).string() + "-XXXXXX";
   if (!mkdtemp(path.data()))
      return "";
   struct stat st;
   Scratch s{path, 0, 0, -1, getpid()};
   if (lstat(path.c_str(), &st) == 0) {
      s.dev = st.st_dev;
      s.ino = st.st_ino;
   }
   if (!start_watcher(s)) {
      int saved = errno;
      rmdir(path.c_str());
      errno = saved;
      return "";
   }
   if (scratches.empty())
      atexit(remove_scratch_dirs);
   scratches.push_back(s);
   return path;
}
