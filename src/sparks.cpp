#include "sparks.h"

#include "draw.h"
#include "list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

SPARK* spark_list = nullptr;
SPARK* last_spark = nullptr;

// The jitter takes 40 values from -2.0 to +1.9 in steps of 0.1, each made
// once here by the expression that used to run for every spark.
constexpr int JITTER_STEPS = 40;

static const std::array<fixed, JITTER_STEPS> jitter_values = [] {
   std::array<fixed, JITTER_STEPS> v{};
   for (int m = 0; m < JITTER_STEPS; ++m)
      v[m] = ftofix(m / 10.0 - 2.0);
   return v;
}();

static fixed jitter()
{
   return jitter_values[rand() % JITTER_STEPS];
}

// Sparks come and go by the thousand (a nuke makes 19,200 in one tick), so
// their records are made a block at a time and handed out in order, and a
// record that leaves the list waits on a free list for the next new spark.
constexpr int SPARK_BLOCK = 1024;
static std::vector<std::unique_ptr<SPARK[]>> spark_blocks;
static SPARK* newest_block = nullptr;
static int block_used = SPARK_BLOCK;  // records handed out of the newest block
static SPARK* free_sparks = nullptr;

static SPARK* take_record()
{
   if (SPARK* s = free_sparks) {
      free_sparks = s->after;
      return s;
   }
   if (block_used == SPARK_BLOCK) {
      spark_blocks.emplace_back(new SPARK[SPARK_BLOCK]);  // each field is set when taken
      newest_block = spark_blocks.back().get();
      block_used = 0;
   }
   return &newest_block[block_used++];
}

static void give_back(SPARK* s)
{
   s->after = free_sparks;
   free_sparks = s;
}

void new_spark(fixed x, fixed y, fixed xs, fixed ys, fixed gravity, int red, int green,
               int blue, int fade, int life)
{
   SPARK* s = take_record();
   s->x = x;
   s->y = y;
   s->xs = xs + jitter();
   s->ys = ys + jitter();
   s->gravity = gravity;
   s->red = red;
   s->green = green;
   s->blue = blue;
   s->fade = fade;
   s->life = life;
   list_append(spark_list, last_spark, s);
}

constexpr int SPARK_SPEED = 5;
constexpr int EXPLOSION_SPARKS = 64;

struct Velocity {
   fixed xs, ys;
};

// An explosion's sparks leave at the same 64 headings, 4.0 apart, every time.
static const std::array<Velocity, EXPLOSION_SPARKS> explosion_velocities = [] {
   std::array<Velocity, EXPLOSION_SPARKS> v{};
   for (int i = 0; i < EXPLOSION_SPARKS; ++i) {
      fixed a = itofix(4 * i);
      v[i] = Velocity{SPARK_SPEED * fixcos(a), SPARK_SPEED * fixsin(a)};
   }
   return v;
}();

void new_explosion(fixed x, fixed y)
{
   const fixed gravity = ftofix(0.25);
   for (const Velocity& v : explosion_velocities)
      new_spark(x, y, v.xs, v.ys, gravity, 255, 255, 512, 24, 25);
}

void new_thrust(fixed x, fixed y, fixed angle)
{
   // Callers pass headings within a turn or two of 0, so this cannot overflow.
   for (fixed t = angle - itofix(8); t <= angle + itofix(8); t += itofix(4))
      new_spark(x, y, SPARK_SPEED * fixcos(t), SPARK_SPEED * fixsin(t), 0, 255, 255, 255, 48,
                10);
}

void del_spark(SPARK* s)
{
   list_unlink(spark_list, last_spark, s);
   give_back(s);
}

void del_all_sparks()
{
   while (spark_list)
      del_spark(spark_list);
}

// One channel fades per update, blue first: explosion sparks start with blue
// above 255 so that they stay white a little longer.
static void fade_one_channel(SPARK* s)
{
   if (s->blue > 0)
      s->blue -= s->fade;
   else if (s->green > 0)
      s->green -= s->fade;
   else if (s->red > 0)
      s->red -= s->fade;
}

void update_sparks()
{
   for (SPARK* s = spark_list; s;) {
      SPARK* next = s->after;
      fade_one_channel(s);
      s->ys += s->gravity;
      s->life -= 1;
      if (s->life < 0) {
         del_spark(s);
      }
      else {
         s->blue = std::max(s->blue, 0);
         s->green = std::max(s->green, 0);
         s->x += s->xs;
         s->y += s->ys;
      }
      s = next;
   }
}

// A frame holds thousands of spark lines. Each is stepped here exactly as
// the library's do_line (which its line() uses) steps it, from the first
// point to the last, and written straight into the rows of a 16-bit memory
// bitmap. A line's points all lie within the box of its two ends: a line
// whose box misses the clipping rectangle draws nothing, and one whose box
// lies inside it needs no test per point.

// Steps along the driving (longer) axis a, one point per step, and across
// it along b whenever the error term says so; put gets (a, b).
template <class Put>
static void step_axis(int a, int b, int step_a, int step_b, int along, int across, Put put)
{
   int i1 = 2 * across, dd = i1 - along, i2 = dd - along;
   for (int n = along; n >= 0; --n, a += step_a) {
      put(a, b);
      if (dd >= 0) {
         b += step_b;
         dd += i2;
      }
      else
         dd += i1;
   }
}

template <class Put>
static void step_line(int x1, int y1, int x2, int y2, Put put)
{
   int dx = x2 - x1, dy = y2 - y1;
   int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
   int ax = dx * sx, ay = dy * sy;
   if (ax >= ay)
      step_axis(x1, y1, sx, sy, ax, ay, put);
   else
      step_axis(y1, x1, sy, sx, ay, ax, [&](int y, int x) { put(x, y); });
}

// Where spark lines go: the clipping rectangle and the rows of a 16-bit
// memory bitmap.
struct SparkTarget {
   int cl, ct, cr, cb;
   unsigned char** rows;
};

static bool spark_target(BITMAP* dest, SparkTarget& t)
{
   if (!is_memory_bitmap(dest) || bitmap_color_depth(dest) != 16 || !dest->clip)
      return false;
   t = SparkTarget{dest->cl, dest->ct, dest->cr, dest->cb, dest->line};
   return true;
}

static void target_line(const SparkTarget& t, int x1, int y1, int x2, int y2, uint16_t pixel)
{
   int left = std::min(x1, x2), right = std::max(x1, x2);
   int top = std::min(y1, y2), bottom = std::max(y1, y2);
   if (right < t.cl || left >= t.cr || bottom < t.ct || top >= t.cb)
      return;
   unsigned char** rows = t.rows;
   if (left >= t.cl && right < t.cr && top >= t.ct && bottom < t.cb)
      step_line(x1, y1, x2, y2,
                [=](int x, int y) { reinterpret_cast<uint16_t*>(rows[y])[x] = pixel; });
   else
      step_line(x1, y1, x2, y2, [&](int x, int y) {
         if (x >= t.cl && x < t.cr && y >= t.ct && y < t.cb)
            reinterpret_cast<uint16_t*>(rows[y])[x] = pixel;
      });
}

void spark_line(BITMAP* dest, int x1, int y1, int x2, int y2, int c)
{
   SparkTarget t;
   if (spark_target(dest, t))
      target_line(t, x1, y1, x2, y2, static_cast<uint16_t>(c));
   else
      line(dest, x1, y1, x2, y2, c);
}

static int spark_colour(const SPARK* s)
{
   return makecol16(s->red, s->green, std::min(s->blue, 255));
}

void draw_sparks(BITMAP* dest, int menu)
{
   int ox = menu ? 0 : offsetx;
   int oy = menu ? 0 : offsety;
   SparkTarget t;
   bool direct = spark_target(dest, t);
   for (const SPARK* s = spark_list; s; s = s->after) {
      int x1 = fixtoi(s->x) + ox, y1 = fixtoi(s->y) + oy;
      int x2 = fixtoi(s->x + 2 * s->xs) + ox, y2 = fixtoi(s->y + 2 * s->ys) + oy;
      if (direct)
         target_line(t, x1, y1, x2, y2, static_cast<uint16_t>(spark_colour(s)));
      else
         line(dest, x1, y1, x2, y2, spark_colour(s));
   }
}
