#include "player.h"

#include "main.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

fixed px = 0, py = 0;
fixed pxs = 0, pys = 0;
fixed pangle = 0;
fixed pthrust = 0;
int phealth = 40;

static const char* const NORMAL_SCORE_FILE = "highscore";
static const char* const ROCKET_SCORE_FILE = "rocketscore";
constexpr int SCORE_BYTES = 4;

// A file shorter than four bytes is read as 0, the same as a missing one: it
// can only come from outside the game, and a best score made of padding bytes
// would be nonsense.
static int read_score(const char* name)
{
   FILE* f = fopen(name, "r");
   if (!f)
      return 0;
   unsigned char bytes[SCORE_BYTES];
   bool whole = true;
   for (unsigned char& b : bytes) {
      int c = getc(f);
      if (c == EOF)
         whole = false;
      b = static_cast<unsigned char>(c);
   }
   fclose(f);
   if (!whole)
      return 0;
   uint32_t net;
   memcpy(&net, bytes, SCORE_BYTES);
   return static_cast<int32_t>(ntohl(net));
}

void load_highscore()
{
   bestscore = read_score(NORMAL_SCORE_FILE);
   bestrocketscore = read_score(ROCKET_SCORE_FILE);
}

static bool write_all(int fd, const unsigned char* bytes, int n)
{
   while (n > 0) {
      ssize_t done = write(fd, bytes, n);
      if (done <= 0)
         return false;
      bytes += done;
      n -= static_cast<int>(done);
   }
   return true;
}

// The new score goes to a temporary file beside the old one, which is renamed
// over it only once the four bytes are safely on disk: a crash or a full disk
// never leaves an empty or partial score file behind.
static void write_score(const char* name, int value)
{
   std::string tmp = std::string(name) + ".tmp";
   int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   if (fd < 0)
      return;
   uint32_t net = htonl(static_cast<uint32_t>(value));
   unsigned char bytes[SCORE_BYTES];
   memcpy(bytes, &net, SCORE_BYTES);
   bool ok = write_all(fd, bytes, SCORE_BYTES) && fsync(fd) == 0;
   ok = (close(fd) == 0) && ok;
   if (!ok || rename(tmp.c_str(), name) != 0) {
      unlink(tmp.c_str());
      return;
   }
   sync();
}

void save_highscore()
{
   if (gamemode != 0)
      write_score(ROCKET_SCORE_FILE, bestrocketscore);
   else
      write_score(NORMAL_SCORE_FILE, bestscore);
}
