// Runs the game's own tick and frame code without a display or real time:
// one tick and one frame per step of the main loop, with inputs from a script
// or from a seeded stream, and prints a digest of the game state at the end.
//
//   session_runner [--seed N] [--ticks N] [--script FILE] [--check-lists]
//                  [--assets DIR] [--quiet]
//
// The same seed and the same input give the same digest in every build.
// --check-lists verifies after every tick that each entity list's head, tail
// and links agree, and stops with status 3 at the first list that does not.
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "sound.h"
#include "sparks.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// ---- Inputs ----------------------------------------------------------------

enum Input {
   IN_LEFT, IN_RIGHT, IN_UP, IN_DOWN, IN_FIRE, IN_ESC, IN_ENTER, IN_F1,
   JOY_LEFT, JOY_RIGHT, JOY_UP, JOY_DOWN, JOY_B0, JOY_B1, INPUTS
};

const char* const input_names[INPUTS] = {
   "LEFT", "RIGHT", "UP", "DOWN", "LSHIFT", "ESC", "ENTER", "F1",
   "J_LEFT", "J_RIGHT", "J_UP", "J_DOWN", "J_B0", "J_B1",
};

using Held = unsigned;  // one bit per Input

bool has(Held h, Input i) { return (h >> i) & 1u; }

void apply(Held h)
{
   key[KEY_LEFT] = has(h, IN_LEFT);
   key[KEY_RIGHT] = has(h, IN_RIGHT);
   key[KEY_UP] = has(h, IN_UP);
   key[KEY_DOWN] = has(h, IN_DOWN);
   key[KEY_LSHIFT] = has(h, IN_FIRE);
   key[KEY_ESC] = has(h, IN_ESC);
   key[KEY_ENTER] = has(h, IN_ENTER);
   key[KEY_F1] = has(h, IN_F1);
   JOYSTICK_INFO& j = joy[0];
   j.stick[0].axis[0].d1 = has(h, JOY_LEFT);
   j.stick[0].axis[0].d2 = has(h, JOY_RIGHT);
   j.stick[0].axis[1].d1 = has(h, JOY_UP);
   j.stick[0].axis[1].d2 = has(h, JOY_DOWN);
   j.button[0].b = has(h, JOY_B0);
   j.button[1].b = has(h, JOY_B1);
}

struct Run {
   int ticks;
   Held held;
};

// A script: one run per line, "TICKS NAME,NAME,..." ('-' for nothing held).
bool read_script(const char* path, std::vector<Run>& runs)
{
   std::ifstream in(path);
   if (!in)
      return false;
   std::string line;
   while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#')
         continue;
      std::istringstream words(line);
      Run r{0, 0};
      std::string names;
      if (!(words >> r.ticks) || r.ticks < 0)
         return false;
      words >> names;
      std::istringstream list(names);
      std::string name;
      while (std::getline(list, name, ',')) {
         if (name.empty() || name == "-")
            continue;
         int i = 0;
         while (i < INPUTS && name != input_names[i])
            ++i;
         if (i == INPUTS) {
            fprintf(stderr, "session_runner: unknown input '%s'\n", name.c_str());
            return false;
         }
         r.held |= 1u << i;
      }
      runs.push_back(r);
   }
   return true;
}

// The random stream has a generator of its own, so that it never moves the
// game's sequence.
struct Stream {
   uint64_t state;
   uint32_t next()
   {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      return static_cast<uint32_t>(state >> 16);
   }
};

// Runs of 1 to 60 ticks: a third with nothing held (so that the menu's
// once-per-press inputs act again), the rest with one to three inputs, most
// often flying and firing, sometimes the leave key or the style key.
Run random_run(Stream& s)
{
   static const Input common[] = {IN_FIRE, IN_FIRE, IN_LEFT, IN_RIGHT, IN_UP, IN_DOWN, IN_ENTER,
                                  IN_ENTER, JOY_B0, JOY_LEFT, JOY_RIGHT, JOY_UP, JOY_DOWN, JOY_B1};
   Run r{1 + static_cast<int>(s.next() % 60), 0};
   if (s.next() % 3 == 0)
      return r;
   int n = 1 + static_cast<int>(s.next() % 3);
   for (int i = 0; i < n; ++i)
      r.held |= 1u << common[s.next() % (sizeof common / sizeof common[0])];
   if (s.next() % 25 == 0)
      r.held |= 1u << IN_ESC;
   if (s.next() % 25 == 0)
      r.held |= 1u << IN_F1;
   return r;
}

// A session never quits the program from the menu: the quit inputs are not
// passed there, nor activate while "Exit" is highlighted.
Held allowed(Held h)
{
   if (plives >= 0)
      return h;
   h &= ~((1u << IN_ESC) | (1u << JOY_B1));
   if (selection == 2)
      h &= ~((1u << IN_ENTER) | (1u << JOY_B0));
   return h;
}

// ---- List consistency --------------------------------------------------------

template <class Record>
bool consistent(const Record* head, const Record* tail)
{
   if (!head || !tail)
      return !head && !tail;
   if (head->before || tail->after)
      return false;
   const Record* prev = nullptr;
   for (const Record* r = head; r; r = r->after) {
      if (r->before != prev)
         return false;
      prev = r;
   }
   return prev == tail;
}

const char* broken_list()
{
   if (!consistent(bullet_list, last_bullet))
      return "bullet";
   if (!consistent(enemy_list, last_enemy))
      return "enemy";
   if (!consistent(spark_list, last_spark))
      return "spark";
   if (!consistent(powerup_list, last_powerup))
      return "power-up";
   return nullptr;
}

// ---- Digest ----------------------------------------------------------------

struct Digest {
   uint64_t h = 1469598103934665603ull;
   void bytes(const void* p, size_t n)
   {
      const unsigned char* c = static_cast<const unsigned char*>(p);
      for (size_t i = 0; i < n; ++i) {
         h ^= c[i];
         h *= 1099511628211ull;
      }
   }
   void value(int v) { bytes(&v, sizeof v); }
};

void digest_records(Digest& d)
{
   for (const BULLET* b = bullet_list; b; b = b->after)
      for (int v : {b->x, b->y, b->xs, b->ys, b->angle})
         d.value(v);
   for (const ENEMY* e = enemy_list; e; e = e->after)
      for (int v : {e->x, e->y, e->xs, e->ys, e->angle, e->kind, e->counter, e->damage})
         d.value(v);
   for (const SPARK* s = spark_list; s; s = s->after)
      for (int v : {s->x, s->y, s->xs, s->ys, s->gravity, s->red, s->green, s->blue, s->fade,
                    s->life})
         d.value(v);
   for (const POWERUP* p = powerup_list; p; p = p->after)
      for (int v : {p->x, p->y, p->kind, p->life, p->ring})
         d.value(v);
}

uint64_t digest()
{
   Digest d;
   for (int v : {pscore, plives, gamemode, pcurlevel, pcuruplevel, spawncount, bestscore,
                 bestrocketscore, px, py, pxs, pys, pangle, pthrust, phealth, pweapon, pweptime,
                 offsetx, offsety, draw_alg, selection, pulse, drift_x, drift_y, menu_latch,
                 powerup_count})
      d.value(v);
   digest_records(d);
   d.bytes(textdata, sizeof textdata);
   d.bytes(text, sizeof text);
   d.bytes(noise, sizeof noise);
   d.value(rand());  // where the game's random sequence stands
   for (int y = 0; y < back_buffer->h; ++y)
      d.bytes(back_buffer->line[y], back_buffer->w * 2);
   return d.h;
}

// ---- The session -------------------------------------------------------------

struct Options {
   unsigned seed = 1;
   long ticks = 1000;
   const char* script = nullptr;
   const char* assets = ".";
   bool check_lists = false;
   bool quiet = false;
};

bool parse(int argc, char** argv, Options& o)
{
   for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      bool more = i + 1 < argc;
      if (a == "--seed" && more)
         o.seed = static_cast<unsigned>(strtoul(argv[++i], nullptr, 10));
      else if (a == "--ticks" && more)
         o.ticks = strtol(argv[++i], nullptr, 10);
      else if (a == "--script" && more)
         o.script = argv[++i];
      else if (a == "--assets" && more)
         o.assets = argv[++i];
      else if (a == "--check-lists")
         o.check_lists = true;
      else if (a == "--quiet")
         o.quiet = true;
      else
         return false;
   }
   return o.ticks >= 0;
}

// Score files go to a scratch directory of the session's own.
std::string enter_scratch_dir()
{
   char pattern[] = "/tmp/vextora-session-XXXXXX";
   const char* dir = mkdtemp(pattern);
   if (!dir || chdir(dir) != 0)
      return "";
   return dir;
}

}  // namespace

int main(int argc, char** argv)
{
   Options o;
   if (!parse(argc, argv, o)) {
      fprintf(stderr, "usage: session_runner [--seed N] [--ticks N] [--script FILE] "
                      "[--check-lists] [--assets DIR] [--quiet]\n");
      return 2;
   }
   std::vector<Run> script;
   if (o.script && !read_script(o.script, script)) {
      fprintf(stderr, "session_runner: cannot read the script %s\n", o.script);
      return 2;
   }
   if (chdir(o.assets) != 0) {
      fprintf(stderr, "session_runner: cannot enter %s\n", o.assets);
      return 2;
   }
   if (!start_headless())
      return 2;
   std::string scratch = enter_scratch_dir();
   start_world(o.seed);

   Stream stream{0x9E3779B97F4A7C15ull ^ o.seed};
   size_t next_run = 0;
   Run run{0, 0};
   int status = 0, games = 0;
   for (long t = 0; t < o.ticks; ++t) {
      bool in_menu = plives < 0;
      while (run.ticks == 0) {
         if (o.script)
            run = next_run < script.size() ? script[next_run++] : Run{1 << 30, 0};
         else
            run = random_run(stream);
      }
      --run.ticks;
      apply(allowed(run.held));
      timer = 1;
      if (!main_pass()) {
         fprintf(stderr, "session_runner: the program ended at tick %ld\n", t + 1);
         break;
      }
      games += in_menu && plives >= 0;
      if (o.check_lists) {
         if (const char* bad = broken_list()) {
            fprintf(stderr, "session_runner: the %s list is broken after tick %ld\n", bad, t + 1);
            status = 3;
            break;
         }
      }
   }
   if (!o.quiet)
      printf("games %d score %d lives %d mode %d enemies %d bullets %d sparks %d powerups %d\n",
             games, pscore, plives, gamemode, list_length(enemy_list), list_length(bullet_list),
             list_length(spark_list), list_length(powerup_list));
   printf("digest %016" PRIx64 "\n", digest());

   if (!scratch.empty())
      std::filesystem::remove_all(scratch);
   destroy_bitmap(screen);
   screen = nullptr;
   return status;
}
