// Reading and saving a four-byte score file, given its name.
#include "score_file.h"

#include "files.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

constexpr int SCORE_BYTES = 4;

// The first bytes of an open score file as they stand: what load reads and
// what a save keeps or puts back.
struct ScoreHead {
   unsigned char bytes[SCORE_BYTES] = {};
   ssize_t got = 0;  // how many there are, at most four; -1 when unreadable
};

static ScoreHead head_of(int fd)
{
   ScoreHead head;
   head.got = pread(fd, head.bytes, SCORE_BYTES, 0);
   return head;
}

// A file shorter than four bytes is read as 0, the same as a missing one: it
// can only come from outside the game, and a best score made of padding bytes
// would be nonsense. So is anything that is not a plain file.
static int score_of(const ScoreHead& head)
{
   if (head.got != SCORE_BYTES)
      return 0;
   uint32_t net;
   memcpy(&net, head.bytes, SCORE_BYTES);
   return static_cast<int32_t>(ntohl(net));
}

constexpr int MAX_LINKS = 40;  // as many as the system follows in one path

bool may_follow_link(const struct stat& dir, uid_t link_owner, uid_t player)
{
   constexpr mode_t SHARED = S_ISVTX | S_IWOTH;
   return (dir.st_mode & SHARED) != SHARED || link_owner == player || link_owner == dir.st_uid;
}

// A directory held for the walk: only for looking names up in it.
constexpr int DIR_OPEN = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Moves dir to the directory `name` in it ("/" or ".." too), which must not
// be a link: the walk has looked at it, and one swapped in since is refused.
static bool step_into(int& dir, const char* name)
{
   int next = openat(dir, name, DIR_OPEN);
   if (next < 0)
      return false;
   close(dir);
   dir = next;
   return true;
}

// Takes the first name off a path; true when a slash follows it, so that it
// must be a directory.
static bool take_name(std::string& rest, std::string& name)
{
   size_t slash = rest.find('/');
   name = rest.substr(0, slash);
   rest.erase(0, slash == std::string::npos ? slash : slash + 1);
   return slash != std::string::npos;
}

// The kernel's protection of links in shared directories is applied to every
// link the walk meets, with the same rule, whatever this machine's setting:
// in a sticky directory that others may write (/tmp, say), a link that
// someone else planted there, at the end of a name or in its middle, could
// otherwise make the player's save overwrite, or create, any file the player
// may write, and what the menu shows come from it.
static bool may_follow(int dir, const struct stat& link)
{
   struct stat dir_st;
   return fstat(dir, &dir_st) == 0 && may_follow_link(dir_st, link.st_uid, geteuid());
}

// Puts the text of the link `name` in dir in front of what is left of the
// path, and goes back to the root for an absolute one. Where the rule
// refuses anyone's link, the one looked at is the one read: in a sticky
// directory only its owner, or the directory's, may put another in its place.
static bool splice_link(int& dir, const std::string& name, bool more, std::string& rest)
{
   std::string target(PATH_MAX, '\0');
   ssize_t n = readlinkat(dir, name.c_str(), &target[0], target.size());
   if (n <= 0 || n == static_cast<ssize_t>(target.size()))
      return false;
   target.resize(n);
   rest = more ? target + "/" + rest : target;
   return target[0] != '/' || step_into(dir, "/");
}

// Where a score file's name leads, found one name at a time as the system
// would (a link's text taken relative to the directory that holds it, ".."
// the parent of the directory reached), but with every link looked at before
// it is followed: the directory that holds the file, open, with `name` set
// to the file's name in it, which is no link (the file may be missing).
// -1 for a link that may not be followed, a loop of links, a name with a
// slash at its end, or a directory on the way that is missing or is none.
// A last name that is a directory is found like a file; the open refuses it,
// as it is no plain file.
static int walk(const char* path, std::string& name)
{
   std::string rest = path;
   int dir = open(rest.empty() || rest[0] != '/' ? "." : "/", DIR_OPEN);
   int links = 0;
   while (dir >= 0) {
      bool more = take_name(rest, name);
      if (name.empty() || name == "." || name == "..") {
         if (!more || (name == ".." && !step_into(dir, "..")))
            break;
         continue;
      }
      struct stat st;
      if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
         if (errno == ENOENT && !more)
            return dir;
         break;
      }
      if (S_ISLNK(st.st_mode)) {
         if (++links > MAX_LINKS || !may_follow(dir, st) || !splice_link(dir, name, more, rest))
            break;
      }
      else if (!more)
         return dir;
      else if (!S_ISDIR(st.st_mode) || !step_into(dir, name.c_str()))
         break;
   }
   if (dir >= 0)
      close(dir);
   return -1;
}

// The score file `path` opened by open_at in the directory where the walk
// found it, so that nothing is looked up again by name: -1 when the walk
// refused it.
static int open_found(const char* path, int (*open_at)(int dir, const char* name))
{
   std::string name;
   int dir = walk(path, name);
   if (dir < 0)
      return -1;
   int fd = open_at(dir, name.c_str());
   close(dir);
   return fd;
}

static int open_for_reading(int dir, const char* name)
{
   return open_regular_at(dir, name, O_RDONLY | O_NOFOLLOW);
}

int read_score(const char* name)
{
   int fd = open_found(name, open_for_reading);
   if (fd < 0)
      return 0;
   int value = score_of(head_of(fd));
   close(fd);
   return value;
}

constexpr int SAVE_OPEN = O_RDWR | O_NOFOLLOW;

// The score file opened for reading and writing, never truncated, as a plain
// open for writing would find it: the file that stands there, written where
// it stands (so its owner, mode, ACL, extended attributes and other names
// stay, and a directory the player may not write is no obstacle), or a new
// one, created exclusively so that nothing planted meanwhile is followed.
// A file the player may not write, or may not read (its best never reached
// the game), fails to open and is left as it is; anything that is not a
// plain file (a FIFO, a directory, a device) is never opened. A file made by
// someone else between the look and the create is opened as it stands.
static int open_for_save(int dir, const char* name)
{
   int fd = open_regular_at(dir, name, SAVE_OPEN);
   if (fd >= 0 || errno != ENOENT)
      return fd;
   fd = openat(dir, name, SAVE_OPEN | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
   if (fd >= 0 || errno != EEXIST)
      return fd;
   return open_regular_at(dir, name, SAVE_OPEN);
}

constexpr std::chrono::milliseconds TURN_STEP(10);
constexpr std::chrono::milliseconds TURN_LIMIT(100);

// Two copies of the game saving at once take turns, so that neither reads
// the file before the other's higher best is in it. Another copy holds the
// lock only for its own write and sync, milliseconds; the wait runs inside
// the game-over tick, so it is kept short: a lock that someone keeps for
// longer only delays the save by that much, and past it the save goes ahead.
// The time is read from the clock, not counted in steps: on a busy machine a
// step sleeps longer than asked.
static void take_turn(int fd)
{
   const auto end = std::chrono::steady_clock::now() + TURN_LIMIT;
   for (;;) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
         return;
      auto left = end - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero())
         return;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, TURN_STEP));
   }
}

// A save never lowers a best already in the file: another copy of the game
// may have saved a higher one since this one read it. A file that holds no
// whole score (one just made, say) has none to keep.
static int kept_best(const ScoreHead& head, int value)
{
   return head.got == SCORE_BYTES ? std::max(score_of(head), value) : value;
}

// A write cut short (a file-size limit, say) would leave a score made of old
// bytes and new ones: the bytes that it wrote are put back as they were, and
// a file that it made longer is cut back.
static bool put_back(int fd, ssize_t written, const ScoreHead& old)
{
   ssize_t n = std::min(written, old.got);
   return pwrite(fd, old.bytes, n, 0) == n && (written <= old.got || ftruncate(fd, old.got) == 0);
}

// The four bytes go over the first four with one write, and only then is
// the file cut to them, so it never holds less than a whole score.
static bool put_score(int fd, int value, const ScoreHead& old)
{
   uint32_t net = htonl(static_cast<uint32_t>(value));
   unsigned char bytes[SCORE_BYTES];
   memcpy(bytes, &net, SCORE_BYTES);
   ssize_t written = pwrite(fd, bytes, SCORE_BYTES, 0);
   if (written == SCORE_BYTES)
      return ftruncate(fd, SCORE_BYTES) == 0 && fsync(fd) == 0;
   if (written > 0)
      put_back(fd, written, old);
   return false;
}

void write_score(const char* name, int value)
{
   int fd = open_found(name, open_for_save);
   if (fd < 0)
      return;
   take_turn(fd);
   ScoreHead old = head_of(fd);
   bool ok = old.got >= 0 && put_score(fd, kept_best(old, value), old);
   ok = (close(fd) == 0) && ok;
   if (ok)
      sync();
}
