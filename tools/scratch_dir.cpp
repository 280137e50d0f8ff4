#include "scratch_dir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Scratch {
   std::string path;
   int watcher;  // write end of the watcher's pipe
   pid_t owner;
};

std::vector<Scratch> scratches;

// At a normal exit the process removes its own directories and tells each
// watcher so; only the process that made a directory does.
void remove_scratch_dirs()
{
   for (const Scratch& s : scratches) {
      if (s.owner != getpid())
         continue;
      std::error_code ignored;
      std::filesystem::remove_all(s.path, ignored);
      const char removed = 1;
      if (write(s.watcher, &removed, 1) != 1)
         continue;  // the watcher removes it again, which is harmless
   }
}

// The watcher runs in a session of its own, adopted by init, so that neither
// a terminal's ^C nor a kill of this process and its children (as a test
// driver does on a time-out) reaches it. It blocks on a pipe whose write end
// only this process holds (close-on-exec, so programs it starts do not):
// a byte means the directory is gone already; the end of the pipe means the
// process ended without removing it. Between the fork and the exec it calls
// only what is safe in a child of a threaded process.
bool start_watcher(const std::string& path, int& write_end)
{
   int ends[2];
   if (pipe2(ends, O_CLOEXEC) != 0)
      return false;
   const char* const argv[] = {"rm", "-rf", "--", path.c_str(), nullptr};
   pid_t child = fork();
   if (child == 0) {
      // The new session is made before the watcher itself is forked, so it
      // is out of this process group by the time the wait below returns.
      setsid();
      if (fork() != 0)
         _exit(0);
      int in = fcntl(ends[0], F_DUPFD_CLOEXEC, 3);
      int null = open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd)
         dup2(null, fd);
      close_range(3, in - 1, 0);
      close_range(in + 1, ~0u, 0);
      char byte;
      ssize_t n;
      while ((n = read(in, &byte, 1)) < 0 && errno == EINTR) {
      }
      if (n == 0)
         execv("/bin/rm", const_cast<char* const*>(argv));
      _exit(0);
   }
   int saved = errno;
   close(ends[0]);
   if (child < 0) {
      close(ends[1]);
      errno = saved;
      return false;
   }
   while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
   }
   write_end = ends[1];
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
   int write_end;
   if (!start_watcher(path, write_end)) {
      int saved = errno;
      rmdir(path.c_str());
      errno = saved;
      return "";
   }
   if (scratches.empty())
      atexit(remove_scratch_dirs);
   scratches.push_back({path, write_end, getpid()});
   return path;
}
