#include "sparks.h"

#include "draw.h"
#include "list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

SPARK* spark_list = nullptr;
SPARK* last_spark = nullptr;

// The jitter takes 40 values from -2.0 to +1.9 in steps of 0.1.
constexpr int JITTER_STEPS = 40;

static fixed jitter()
{
   int m = rand() % JITTER_STEPS;
   return ftofix(m / 10.0 - 2.0);
}

void new_spark(fixed x, fixed y, fixed xs, fixed ys, fixed gravity, int red, int green,
               int blue, int fade, int life)
{
   SPARK* s = new SPARK{};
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

void new_explosion(fixed x, fixed y)
{
   const fixed gravity = ftofix(0.25);
   for (fixed a = 0; a < itofix(256); a += itofix(4))
      new_spark(x, y, SPARK_SPEED * fixcos(a), SPARK_SPEED * fixsin(a), gravity, 255, 255, 512,
                24, 25);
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
   list_remove(spark_list, last_spark, s);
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

// A frame holds thousands of spark lines. The library's own stepping of a
// line (do_line, which its line() uses) gives the points; each is written
// straight into the row of a 16-bit memory bitmap, inside its clipping
// rectangle, instead of through the general putpixel.
static void put_spark_pixel(BITMAP* b, int x, int y, int c)
{
   if (x >= b->cl && x < b->cr && y >= b->ct && y < b->cb)
      reinterpret_cast<uint16_t*>(b->line[y])[x] = static_cast<uint16_t>(c);
}

void spark_line(BITMAP* dest, int x1, int y1, int x2, int y2, int c)
{
   if (is_memory_bitmap(dest) && bitmap_color_depth(dest) == 16 && dest->clip)
      do_line(dest, x1, y1, x2, y2, c, put_spark_pixel);
   else
      line(dest, x1, y1, x2, y2, c);
}

void draw_sparks(BITMAP* dest, int menu)
{
   int ox = menu ? 0 : offsetx;
   int oy = menu ? 0 : offsety;
   for (const SPARK* s = spark_list; s; s = s->after)
      spark_line(dest, fixtoi(s->x) + ox, fixtoi(s->y) + oy, fixtoi(s->x + 2 * s->xs) + ox,
           fixtoi(s->y + 2 * s->ys) + oy, makecol16(s->red, s->green, std::min(s->blue, 255)));
}
