// Runs the game's own tick and frame code without a display or real time:
// one tick and one frame per step of the main loop, with inputs from a script
// or from a seeded stream, and prints a digest of the game state at the end.
//
//   session_runner [--seed N] [--ticks N] [--script FILE] [--check-lists]
//                  [--assets DIR] [--quiet]
//
// --seed takes 0 to 4294967295, --ticks 0 to 1000000000, each number whole
// (digits only). The script must be a regular file of lines "TICKS INPUTS"
// (TICKS from 1 to 1000000000; INPUTS '-' or names joined by commas, each at
// most once; at most 256 characters a line; '#' starts a comment line). A
// bad argument or script line is reported (with the file and line number)
// and the session does not start: status 2, as when the scratch directory for
// the score files cannot be made under $TMPDIR (else /tmp).
//
// The same seed and the same input give the same digest in every build.
// --check-lists verifies after every tick that each entity list's head, tail
// and links agree, and stops with status 3 at the first list that does not.
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "files.h"
#include "library_start.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "scratch_dir.h"
#include "sound.h"
#include "sparks.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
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

// ---- Numbers, arguments and script lines -------------------------------------

constexpr unsigned long long MAX_TICKS = 1000000000;  // over 200 days of play
constexpr unsigned long long MAX_SEED = 4294967295;    // what srandom takes
// A script line is a count and at most every input name: far below this. A
// longer one is refused rather than read on without end.
constexpr size_t MAX_LINE = 256;

// The whole of TEXT as a number from LOW to HIGH: digits only, no sign, no
// blanks, nothing after them.
bool whole_number(const std::string& text, unsigned long long low, unsigned long long high,
                  unsigned long long& value)
{
   const char* end = text.data() + text.size();
   auto [stop, error] = std::from_chars(text.data(), end, value);
   return !text.empty() && error == std::errc() && stop == end && value >= low && value <= high;
}

std::string range_text(unsigned long long low, unsigned long long high)
{
   return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// The inputs of a run: '-' for none, or names joined by commas, each once.
// Returns what is wrong, or "".
std::string parse_inputs(const std::string& list, Held& held)
{
   held = 0;
   if (list == "-")
      return "";
   std::string name;
   std::istringstream names(list + ",");
   while (std::getline(names, name, ',')) {
      if (name.empty())
         return "an empty input name in '" + list + "'";
      int i = 0;
      while (i < INPUTS && name != input_names[i])
         ++i;
      if (i == INPUTS) {
         std::string known;
         for (const char* n : input_names)
            known += std::string(" ") + n;
         return "unknown input '" + name + "' (the inputs are" + known + ", or - for none)";
      }
      if (has(held, static_cast<Input>(i)))
         return "input '" + name + "' given twice";
      held |= 1u << i;
   }
   return "";
}

// A script line: "TICKS INPUTS", blanks between and around. Blank lines and
// lines whose first word starts with '#' are comments (RUN.ticks stays 0).
// Returns what is wrong, or "".
std::string parse_line(const std::string& line, Run& run)
{
   std::istringstream in(line);
   std::vector<std::string> words;
   for (std::string w; in >> w;)
      words.push_back(w);
   run = Run{0, 0};
   if (words.empty() || words[0][0] == '#')
      return "";
   unsigned long long ticks;
   if (!whole_number(words[0], 1, MAX_TICKS, ticks))
      return "the tick count must be " + range_text(1, MAX_TICKS) + ", not '" + words[0] + "'";
   if (words.size() < 2)
      return "no inputs after the tick count (- for none)";
   if (words.size() > 2)
      return "'" + words[2] + "' after the inputs";
   Held held;
   std::string wrong = parse_inputs(words[1], held);
   if (wrong.empty())
      run = Run{static_cast<int>(ticks), held};
   return wrong;
}

bool script_error(const char* path, int line, const std::string& what)
{
   if (line > 0)
      fprintf(stderr, "session_runner: %s:%d: %s\n", path, line, what.c_str());
   else
      fprintf(stderr, "session_runner: %s: %s\n", path, what.c_str());
   return false;
}

// The next line of F without its newline into LINE; false at the end of the
// file or when the line is longer than MAX_LINE (TOO_LONG set).
bool next_line(FILE* f, std::string& line, bool& too_long)
{
   line.clear();
   int c;
   while ((c = getc(f)) != EOF && c != '\n') {
      if (line.size() == MAX_LINE) {
         too_long = true;
         return false;
      }
      line += static_cast<char>(c);
   }
   return c == '\n' || !line.empty();
}

// A script: one run per line. Any fault in it is reported with the file, the
// line and what is wrong; the session does not start.
bool read_script(const char* path, std::vector<Run>& runs)
{
   int fd = open_regular(path);
   if (fd < 0)
      return script_error(path, 0, open_failure(errno));
   FILE* f = fdopen(fd, "rb");
   if (!f) {
      close(fd);
      return script_error(path, 0, strerror(errno));
   }
   std::string line, wrong;
   bool too_long = false;
   int number = 0;
   while (wrong.empty() && next_line(f, line, too_long)) {
      ++number;
      Run run;
      wrong = parse_line(line, run);
      if (run.ticks > 0)
         runs.push_back(run);
   }
   if (too_long) {
      ++number;
      wrong = "longer than " + std::to_string(MAX_LINE) + " characters";
   }
   bool failed = ferror(f);
   fclose(f);
   if (!wrong.empty())
      return script_error(path, number, wrong);
   if (failed)
      return script_error(path, 0, "read error");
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
   if (!in_menu())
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

bool bad_argument(const std::string& what)
{
   fprintf(stderr, "session_runner: %s\n", what.c_str());
   return false;
}

// Every option at most once, every number whole and in range.
bool parse(int argc, char** argv, Options& o)
{
   std::set<std::string> seen;
   for (int i = 1; i < argc; ++i) {
      std::string a = argv[i];
      bool valued = a == "--seed" || a == "--ticks" || a == "--script" || a == "--assets";
      if (!valued && a != "--check-lists" && a != "--quiet")
         return bad_argument("unknown argument '" + a + "'");
      if (!seen.insert(a).second)
         return bad_argument(a + " given twice");
      if (valued && i + 1 == argc)
         return bad_argument(a + " needs a value");
      const char* value = valued ? argv[++i] : "";
      unsigned long long n = 0;
      unsigned long long high = a == "--seed" ? MAX_SEED : MAX_TICKS;
      bool number = a == "--seed" || a == "--ticks";
      if (number && !whole_number(value, 0, high, n))
         return bad_argument(a + " must be " + range_text(0, high) + ", not '" + value + "'");
      if (a == "--seed")
         o.seed = static_cast<unsigned>(n);
      else if (a == "--ticks")
         o.ticks = static_cast<long>(n);
      else if (a == "--script")
         o.script = value;
      else if (a == "--assets")
         o.assets = value;
      else if (a == "--check-lists")
         o.check_lists = true;
      else
         o.quiet = true;
   }
   return true;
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
   if (o.script && !read_script(o.script, script))
      return 2;
   // The score files of a session's game overs go to a scratch directory of
   // its own, never into the assets directory.
   std::string scratch = make_scratch_dir("vextora-session");
   if (scratch.empty()) {
      const char* why = strerror(errno);
      fprintf(stderr, "session_runner: cannot make a scratch directory under %s: %s\n",
              scratch_base().c_str(), why);
      return 2;
   }
   if (chdir(o.assets) != 0) {
      fprintf(stderr, "session_runner: cannot enter %s\n", o.assets);
      return 2;
   }
   if (!start_headless())
      return 2;
   if (chdir(scratch.c_str()) != 0) {
      fprintf(stderr, "session_runner: cannot enter %s\n", scratch.c_str());
      return 2;
   }
   if (!start_world(o.seed))
      return 2;

   Stream stream{0x9E3779B97F4A7C15ull ^ o.seed};
   size_t next_run = 0;
   Run run{0, 0};
   int status = 0, games = 0;
   for (long t = 0; t < o.ticks; ++t) {
      bool menu_shown = in_menu();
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
      games += menu_shown && !in_menu();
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

   destroy_bitmap(screen);
   screen = nullptr;
   return status;
}
