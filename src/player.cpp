#include "player.h"

#include "angles.h"
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "files.h"
#include "main.h"
#include "sound.h"
#include "sparks.h"

#include <initializer_list>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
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
// would be nonsense. So is anything that is not a plain file.
static int read_score(const char* name)
{
   int fd = open_regular(name);
   if (fd < 0)
      return 0;
   FILE* f = fdopen(fd, "r");
   if (!f) {
      close(fd);
      return 0;
   }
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

static std::string directory_of(const std::string& path)
{
   size_t slash = path.rfind('/');
   return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

constexpr int MAX_LINKS = 40;  // as many as the system follows in one path

// The file that a save replaces: the score file itself or, when that is a
// symbolic link, the end of its chain, so that the link stays a link and its
// target gets the score. False for a loop of links or an unreadable one.
static bool resolve_links(std::string& path)
{
   for (int i = 0; i < MAX_LINKS; ++i) {
      struct stat st;
      if (lstat(path.c_str(), &st) != 0)
         return errno == ENOENT;
      if (!S_ISLNK(st.st_mode))
         return true;
      std::string target(PATH_MAX, '\0');
      ssize_t n = readlink(path.c_str(), &target[0], target.size());
      if (n < 0 || n == static_cast<ssize_t>(target.size()))
         return false;
      target.resize(n);
      path = target[0] == '/' ? target : directory_of(path) + target;
   }
   return false;
}

constexpr size_t MAX_STEM = 200;  // leaves room for the suffix in a name

// A new file of a name no one else has, beside the file it will replace:
// created exclusively, so that nothing already there (a file, a directory,
// a link planted under that name) is ever opened, followed or truncated.
static int create_unique(const std::string& beside, mode_t mode, std::string& name)
{
   static unsigned serial = 0;
   std::string dir = directory_of(beside);
   std::string stem = dir + "." + beside.substr(dir.size(), MAX_STEM);
   for (int attempt = 0; attempt < 100; ++attempt) {
      name = stem + "." + std::to_string(getpid()) + "." + std::to_string(++serial) + ".tmp";
      int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd >= 0 || errno != EEXIST)
         return fd;
   }
   return -1;
}

// What may be replaced: nothing yet, or a plain file that the player could
// open for writing and read. A file the player may not write (mode 000 or
// 444) is left as it stands, as a plain open for writing would have failed;
// one the player may not read held a score the game never saw, which a
// lower one must not replace; anything that is not a plain file (a FIFO, a
// directory, a device) is never written.
static bool may_replace(const std::string& path, bool& exists, struct stat& st)
{
   exists = stat(path.c_str(), &st) == 0;
   if (!exists)
      return errno == ENOENT;
   return S_ISREG(st.st_mode) && faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

enum class Saved { DONE, FAILED, NOT_OURS_TO_REPLACE };

// The new score goes to a new file beside the old one, which is renamed over
// it only once the four bytes are safely on disk: a crash or a full disk
// never leaves an empty or partial score file behind, and on any failure the
// old file stays whole and the new one is removed. The new file takes the
// old one's owner and mode; where the system does not allow the owner (only
// root may give a file away), it is not used at all.
static Saved write_beside(const std::string& target, bool exists, const struct stat& old,
                          const unsigned char* bytes)
{
   std::string tmp;
   int fd = create_unique(target, exists ? old.st_mode & 0777 : 0666, tmp);
   if (fd < 0)
      return Saved::FAILED;
   if (exists && (fchown(fd, old.st_uid, old.st_gid) != 0 || fchmod(fd, old.st_mode & 07777) != 0)) {
      close(fd);
      unlink(tmp.c_str());
      return Saved::NOT_OURS_TO_REPLACE;
   }
   bool ok = write_all(fd, bytes, SCORE_BYTES) && fsync(fd) == 0;
   ok = (close(fd) == 0) && ok;
   if (!ok || rename(tmp.c_str(), target.c_str()) != 0) {
      unlink(tmp.c_str());
      return Saved::FAILED;
   }
   return Saved::DONE;
}

// A score file that another name shares (a hard link) or that belongs to
// someone else is written where it stands, as a plain open would write it:
// a replacement would cut the other names off or take it from its owner.
static bool write_in_place(const std::string& target, const struct stat& old, const unsigned char* bytes)
{
   int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
   if (fd < 0)
      return false;
   struct stat now;
   bool ok = fstat(fd, &now) == 0 && now.st_dev == old.st_dev && now.st_ino == old.st_ino &&
             pwrite(fd, bytes, SCORE_BYTES, 0) == SCORE_BYTES && ftruncate(fd, SCORE_BYTES) == 0 &&
             fsync(fd) == 0;
   return (close(fd) == 0) && ok;
}

static void write_score(const char* name, int value)
{
   std::string target = name;
   bool exists = false;
   struct stat old;
   if (!resolve_links(target) || !may_replace(target, exists, old))
      return;
   uint32_t net = htonl(static_cast<uint32_t>(value));
   unsigned char bytes[SCORE_BYTES];
   memcpy(bytes, &net, SCORE_BYTES);
   Saved saved = exists && old.st_nlink > 1 ? Saved::NOT_OURS_TO_REPLACE
                                            : write_beside(target, exists, old, bytes);
   if (saved == Saved::NOT_OURS_TO_REPLACE && write_in_place(target, old, bytes))
      saved = Saved::DONE;
   if (saved == Saved::DONE)
      sync();
}

void save_highscore()
{
   if (gamemode != 0)
      write_score(ROCKET_SCORE_FILE, bestrocketscore);
   else
      write_score(NORMAL_SCORE_FILE, bestscore);
}

int pweapon = STANDARD;
int pweptime = 0;

const int levels[ENEMY_LEVELS] = {80, 300, 800, 1500, 2000, 2750, 3750};
const int uplevels[POWERUP_LEVELS] = {100, 600, 1200, 2200, 3000};

void reset_ship()
{
   px = itofix(START_X);
   py = itofix(START_Y);
   pxs = 0;
   pys = 0;
   pangle = 0;
   pthrust = 0;
}

// ---- Motion ---------------------------------------------------------------

constexpr fixed HEADING_WRAP = 255 << 16;  // 255.0, not a whole turn
constexpr fixed MAX_THRUST = 6554;
constexpr fixed MIN_THRUST = -3277;
constexpr fixed DRAG = 64881;
constexpr fixed WALL_PUSH = 1 << 16;
constexpr int WALL_LOW = 47;
constexpr int WALL_RIGHT = 1232;
constexpr int WALL_BOTTOM = 976;

static void announce(const char* message)
{
   play_sound(newenemy);
   display_text(message, fixtoi(px), fixtoi(py));
}

static void announce_unlocks()
{
   if (pcurlevel < ENEMY_LEVELS && levels[pcurlevel] < pscore) {
      ++pcurlevel;
      announce("NEW ENEMY");
   }
   if (pcuruplevel < POWERUP_LEVELS && uplevels[pcuruplevel] < pscore) {
      ++pcuruplevel;
      announce("NEW POWERUP");
   }
}

static fixed wall_push(fixed pos, int high)
{
   int p = fixtoi(pos);
   if (p > high)
      return -WALL_PUSH;
   if (p <= WALL_LOW)
      return WALL_PUSH;
   return 0;
}

void player_update()
{
   if (gamemode == 0)
      announce_unlocks();
   while (fixtoi(pangle) > 255)
      pangle -= HEADING_WRAP;
   while (fixtoi(pangle) < 0)
      pangle += HEADING_WRAP;
   if (pthrust > MAX_THRUST)
      pthrust = MAX_THRUST;
   if (pthrust < MIN_THRUST)
      pthrust = MIN_THRUST;
   pxs = fixmul(pxs, DRAG);
   pys = fixmul(pys, DRAG);
   pxs += fixmul(fixcos(pangle), pthrust);
   pys += fixmul(fixsin(pangle), pthrust);
   px += pxs;
   py += pys;
   pxs += wall_push(px, WALL_RIGHT);
   pys += wall_push(py, WALL_BOTTOM);
}

// ---- Controls and weapons -------------------------------------------------

static bool held_left() { return key[KEY_LEFT] || joy[0].stick[0].axis[0].d1; }
static bool held_right() { return key[KEY_RIGHT] || joy[0].stick[0].axis[0].d2; }
static bool held_forward() { return key[KEY_UP] || joy[0].stick[0].axis[1].d1 || joy[0].button[1].b; }
static bool held_backward() { return key[KEY_DOWN] || joy[0].stick[0].axis[1].d2; }
static bool held_fire() { return key[KEY_LSHIFT] || joy[0].button[0].b; }

constexpr fixed TURN_STEP = 5 << 16;
constexpr fixed THRUST_UP = 1311;
constexpr fixed THRUST_DOWN = 655;
constexpr fixed THRUST_DECAY = 26214;
constexpr fixed HALF_TURN = 128 << 16;

static void steer()
{
   if (held_left())
      pangle -= TURN_STEP;
   if (held_right())
      pangle += TURN_STEP;
   if (held_forward()) {
      pthrust += THRUST_UP;
      new_thrust(px, py, pangle - HALF_TURN);
   }
   else if (held_backward()) {
      pthrust -= THRUST_DOWN;
      new_thrust(px, py, pangle);
   }
   else
      pthrust = fixmul(pthrust, THRUST_DECAY);
}

// A bullet of speed k (whole pixels a tick) at offset o from the heading,
// carrying the ship's velocity and drawn at the angle given.
static void fire_bullet(int k, fixed direction, fixed drawn_at)
{
   new_bullet(px, py, k * fixcos(direction) + pxs, k * fixsin(direction) + pys, drawn_at);
}

struct Shot {
   int speed;
   int offset;  // whole angle units from the heading
};

static void fire_volley(std::initializer_list<Shot> shots)
{
   for (const Shot& s : shots)
      fire_bullet(s.speed, pangle + fix_of(s.offset), pangle);
}

static void fire_standard() { fire_volley({{8, 0}, {6, 8}, {6, -8}}); }

constexpr int SPIRAL_TURN = 21;
constexpr int SPIRAL_STEPS = 25;
constexpr int SPIRAL_VOLLEY_EVERY = 8;

static void fire_spiral()
{
   fixed s = pangle + itofix(SPIRAL_TURN * (pweptime % SPIRAL_STEPS));
   fire_bullet(6, s - itofix(8), s);
   if (pweptime % SPIRAL_VOLLEY_EVERY == 0)
      fire_standard();
}

static int cooldown = 0;

static void fire_weapon()
{
   switch (pweapon) {
   case MACHINE_GUN:
      fire_volley({{10, 0}, {8, 8}, {8, -8}});
      cooldown = 3;
      break;
   case FIVE_WAY:
      fire_volley({{8, 0}, {6, 8}, {4, 16}, {6, -8}, {4, -16}});
      cooldown = 6;
      break;
   case NUKE:
      kill_enemies(1);
      cooldown = 20;
      break;
   case SPIRAL:
      fire_spiral();
      break;
   default:
      fire_standard();
      cooldown = 12;
      break;
   }
}

void player_control()
{
   steer();
   if (cooldown != 0)
      --cooldown;
   if (!held_fire() || cooldown > 0)
      return;
   play_sound(shoot);
   fire_weapon();
   if (pweptime != 0) {
      --pweptime;
      if (pweptime <= 0) {
         pweapon = STANDARD;
         display_text("STANDARD WEAPON", fixtoi(px), fixtoi(py));
      }
   }
}
