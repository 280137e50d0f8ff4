// Sparks: the two emitters with their random jitter, the fading and falling
// of each spark, its removal, and how its line is drawn.
#include "canvas.h"
#include "draw.h"
#include "list.h"
#include "main.h"
#include "sparks.h"
#include "support.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The first seed whose first two draws, taken mod 40, are mx and my.
unsigned seed_drawing(int mx, int my)
{
   for (unsigned s = 1;; ++s) {
      srand(s);
      int a = rand() % 40;
      int b = rand() % 40;
      if (a == mx && b == my)
         return s;
   }
}

struct JitterCase {
   int mx, my;
   fixed jx, jy;  // the velocity added for those draws
};

void PrintTo(const JitterCase& j, std::ostream* os) { *os << "draws " << j.mx << "," << j.my; }

class Jitter : public ::testing::TestWithParam<JitterCase> {};

TEST_P(Jitter, IsATenthOfTheDrawLessTwo)
{
   const JitterCase& j = GetParam();
   init_headless();
   srand(seed_drawing(j.mx, j.my));
   new_spark(itofix(10), itofix(20), 1000, -1000, 0, 255, 255, 255, 48, 10);
   ASSERT_NE(last_spark, nullptr);
   EXPECT_EQ(last_spark->xs, 1000 + j.jx);
   EXPECT_EQ(last_spark->ys, -1000 + j.jy);
   EXPECT_EQ(last_spark->x, itofix(10));
   EXPECT_EQ(last_spark->y, itofix(20));
}

// -2.0 = -131072, +1.9 = 124518 (124518.4 to the nearest), -1.7 = -111411.
INSTANTIATE_TEST_SUITE_P(Draws, Jitter,
                         ::testing::Values(JitterCase{0, 39, -131072, 124518},
                                           JitterCase{20, 0, 0, -131072},
                                           JitterCase{39, 20, 124518, 0},
                                           JitterCase{1, 15, -124518, -32768},
                                           JitterCase{25, 3, 32768, -111411}));

fixed jitter_of(int m) { return ftofix(m / 10.0 - 2.0); }

std::vector<SPARK*> sparks_in_list()
{
   std::vector<SPARK*> v;
   for (SPARK* s = spark_list; s; s = s->after)
      v.push_back(s);
   return v;
}

// Both directions of the list agree and the ends are where they should be.
void expect_linked(const std::vector<SPARK*>& v)
{
   ASSERT_EQ(spark_list, v.empty() ? nullptr : v.front());
   ASSERT_EQ(last_spark, v.empty() ? nullptr : v.back());
   for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i]->before, i ? v[i - 1] : nullptr);
      EXPECT_EQ(v[i]->after, i + 1 < v.size() ? v[i + 1] : nullptr);
   }
}

TEST(Explosion, SixtyFourFallingSparksInARingWithTwoDrawsEach)
{
   init_headless();
   srand(77);
   new_explosion(itofix(300), ftofix(200.5));
   int next_draw = rand();
   std::vector<SPARK*> v = sparks_in_list();
   ASSERT_EQ(v.size(), 64u);
   expect_linked(v);
   srand(77);
   for (int i = 0; i < 64; ++i) {
      const SPARK* s = v[i];
      int mx = rand() % 40, my = rand() % 40;
      fixed a = itofix(4 * i);
      EXPECT_EQ(s->xs, 5 * fixcos(a) + jitter_of(mx)) << i;
      EXPECT_EQ(s->ys, 5 * fixsin(a) + jitter_of(my)) << i;
      EXPECT_EQ(s->x, itofix(300));
      EXPECT_EQ(s->y, ftofix(200.5));
      EXPECT_EQ(s->gravity, 16384);
      EXPECT_EQ(s->red, 255);
      EXPECT_EQ(s->green, 255);
      EXPECT_EQ(s->blue, 512);
      EXPECT_EQ(s->fade, 24);
      EXPECT_EQ(s->life, 25);
   }
   EXPECT_EQ(next_draw, rand());  // 128 draws, not one more
}

class ThrustFan : public ::testing::TestWithParam<fixed> {};

TEST_P(ThrustFan, FiveSparksSpanningSixteenUnitsAroundTheAngle)
{
   init_headless();
   const fixed angle = GetParam();
   new_explosion(0, 0);  // something already in the list: the fan goes after it
   SPARK* before = last_spark;
   srand(9);
   new_thrust(itofix(50), itofix(60), angle);
   int next_draw = rand();
   std::vector<SPARK*> v = sparks_in_list();
   ASSERT_EQ(v.size(), 69u);
   expect_linked(v);
   EXPECT_EQ(v[64]->before, before);
   srand(9);
   for (int i = 0; i < 5; ++i) {
      const SPARK* s = v[64 + i];
      int mx = rand() % 40, my = rand() % 40;
      fixed t = angle - itofix(8) + itofix(4) * i;
      EXPECT_EQ(s->xs, 5 * fixcos(t) + jitter_of(mx)) << i;
      EXPECT_EQ(s->ys, 5 * fixsin(t) + jitter_of(my)) << i;
      EXPECT_EQ(s->x, itofix(50));
      EXPECT_EQ(s->y, itofix(60));
      EXPECT_EQ(s->gravity, 0);
      EXPECT_EQ(s->red, 255);
      EXPECT_EQ(s->green, 255);
      EXPECT_EQ(s->blue, 255);
      EXPECT_EQ(s->fade, 48);
      EXPECT_EQ(s->life, 10);
      if (angle == 0) {
         EXPECT_GT(s->xs, 0) << i;  // to the right, whatever the jitter
      }
   }
   EXPECT_EQ(next_draw, rand());  // 10 draws
}

INSTANTIATE_TEST_SUITE_P(Angles, ThrustFan,
                         ::testing::Values(0, itofix(64), ftofix(3.5), itofix(250)));

// Keeps the first spark of the list and removes the rest.
SPARK* keep_only_the_first()
{
   while (spark_list->after)
      del_spark(spark_list->after);
   expect_linked({spark_list});
   return spark_list;
}

// The colour where the spark's line starts, drawn alone at offsets 0.
int drawn_colour(const SPARK* s)
{
   Canvas frame(640, 480);
   draw_sparks(frame, 1);
   return _getpixel16(frame, fixtoi(s->x), fixtoi(s->y));
}

TEST(Explosion, SparkFadesFromWhiteThroughYellowAndFalls)
{
   init_headless();
   srand(3);
   new_explosion(itofix(320), itofix(240));
   SPARK* s = keep_only_the_first();  // angle 0: flies right, falls down
   EXPECT_EQ(drawn_colour(s), makecol16(255, 255, 255));  // blue 512 drawn as 255
   fixed x = s->x, y = s->y, xs = s->xs, ys = s->ys;
   for (int k = 1; k <= 25; ++k) {
      update_sparks();
      ASSERT_EQ(spark_list, s) << "update " << k;
      int blue = std::max(512 - 24 * k, 0);
      int green = k <= 22 ? 255 : 255 - 24 * (k - 22);
      EXPECT_EQ(s->blue, blue) << k;
      EXPECT_EQ(s->green, green) << k;
      EXPECT_EQ(s->red, 255) << k;
      EXPECT_EQ(s->life, 25 - k);
      ys += 16384;  // gravity first, then the move
      x += xs;
      y += ys;
      EXPECT_EQ(s->x, x) << k;
      EXPECT_EQ(s->y, y) << k;
      EXPECT_EQ(drawn_colour(s), makecol16(255, green, std::min(blue, 255))) << k;
      if (k <= 10) {
         EXPECT_EQ(drawn_colour(s), makecol16(255, 255, 255)) << k;
      }
   }
   EXPECT_EQ(s->blue, 0);
   EXPECT_EQ(s->green, 183);
   update_sparks();  // the 26th
   EXPECT_EQ(spark_list, nullptr);
   EXPECT_EQ(last_spark, nullptr);
}

TEST(ThrustFan, SparkFadesFasterAndGoesAfterTenMoves)
{
   init_headless();
   srand(4);
   new_thrust(itofix(320), itofix(240), itofix(32));
   SPARK* s = keep_only_the_first();
   const int blue[] = {207, 159, 111, 63, 15, 0, 0, 0, 0, 0};
   const int green[] = {255, 255, 255, 255, 255, 255, 207, 159, 111, 63};
   fixed x = s->x, y = s->y;
   for (int k = 1; k <= 10; ++k) {
      update_sparks();
      ASSERT_EQ(spark_list, s) << "update " << k;
      EXPECT_EQ(s->blue, blue[k - 1]) << k;
      EXPECT_EQ(s->green, green[k - 1]) << k;
      EXPECT_EQ(s->red, 255);
      x += s->xs;  // no gravity: a straight line
      y += s->ys;
      EXPECT_EQ(s->x, x);
      EXPECT_EQ(s->y, y);
      EXPECT_EQ(drawn_colour(s), makecol16(255, green[k - 1], blue[k - 1])) << k;
   }
   update_sparks();
   EXPECT_EQ(spark_list, nullptr);
   EXPECT_EQ(last_spark, nullptr);
}

// Every one of the 40 draws gives the jitter of the plain expression, with
// one draw per axis in the same order, whatever the random sequence.
TEST(Jitter, EveryDrawGivesThePlainValue)
{
   init_headless();
   bool seen[40] = {};
   for (unsigned seed = 1; seed <= 60; ++seed) {
      srand(seed);
      for (int i = 0; i < 20; ++i)
         new_spark(itofix(i), 0, 5000 * i, -700 * i, 0, 255, 255, 255, 48, 10);
      int next_draw = rand();
      srand(seed);
      const SPARK* s = spark_list;
      for (int i = 0; i < 20; ++i, s = s->after) {
         int mx = rand() % 40, my = rand() % 40;
         seen[mx] = seen[my] = true;
         ASSERT_EQ(s->xs, 5000 * i + jitter_of(mx)) << seed << " " << i;
         ASSERT_EQ(s->ys, -700 * i + jitter_of(my)) << seed << " " << i;
      }
      EXPECT_EQ(rand(), next_draw);
      del_all_sparks();
   }
   for (int m = 0; m < 40; ++m)
      EXPECT_TRUE(seen[m]) << m;
}

// A removed spark's record goes to the next new spark: after the sparks of
// fifty explosions are gone, fifty more take no record that was not there
// before, and the list and every field are as new.
TEST(SparkRecords, RemovedRecordsAreReusedAsNew)
{
   init_headless();
   srand(3);
   for (int i = 0; i < 50; ++i)
      new_explosion(itofix(i), itofix(2 * i));
   std::vector<SPARK*> first = sparks_in_list();
   ASSERT_EQ(first.size(), 3200u);
   // Some die in updates (thrust sparks live ten), the rest are cleared.
   for (int i = 0; i < 30; ++i)
      new_thrust(itofix(i), 0, 0);
   for (int i = 0; i < 11; ++i)
      update_sparks();
   del_all_sparks();
   EXPECT_EQ(spark_list, nullptr);
   EXPECT_EQ(last_spark, nullptr);
   std::vector<SPARK*> known = first;
   std::sort(known.begin(), known.end());
   for (int i = 0; i < 50; ++i)
      new_explosion(itofix(7), itofix(9));
   std::vector<SPARK*> again = sparks_in_list();
   ASSERT_EQ(again.size(), 3200u);
   expect_linked(again);
   size_t reused = 0;
   for (SPARK* s : again) {
      reused += std::binary_search(known.begin(), known.end(), s);
      EXPECT_EQ(s->x, itofix(7));
      EXPECT_EQ(s->gravity, 16384);
      EXPECT_EQ(s->blue, 512);
      EXPECT_EQ(s->life, 25);
   }
   EXPECT_EQ(reused, again.size());
   // Removing from the middle of the list keeps it linked.
   del_spark(again[100]);
   del_spark(again.front());
   del_spark(again.back());
   again.erase(again.begin() + 100);
   again.erase(again.begin());
   again.pop_back();
   expect_linked(again);
}

// A spark straight from new_spark with its jitter taken out again.
SPARK* plain_spark(fixed x, fixed y, fixed xs, fixed ys, int red, int green, int blue, int fade,
                   int life)
{
   new_spark(x, y, 0, 0, 0, red, green, blue, fade, life);
   last_spark->xs = xs;
   last_spark->ys = ys;
   return last_spark;
}

TEST(SparkUpdate, FadesOneChannelAtATimeAndNeverClampsRed)
{
   init_headless();
   SPARK* s = plain_spark(0, 0, 0, 0, 60, 100, 20, 48, 20);
   const struct {
      int red, green, blue;
   } after[] = {
      {60, 100, 0},  // blue 20 - 48, clamped
      {60, 52, 0},   {60, 4, 0},
      {60, 0, 0},    // green -44, clamped
      {12, 0, 0},    {-36, 0, 0},  // red goes below 0 and stays there
      {-36, 0, 0},
   };
   for (const auto& a : after) {
      update_sparks();
      EXPECT_EQ(s->red, a.red);
      EXPECT_EQ(s->green, a.green);
      EXPECT_EQ(s->blue, a.blue);
   }
}

TEST(SparkUpdate, LifeCountsTheMovesAndTheNextUpdateRemoves)
{
   init_headless();
   // Head, middle and tail go in the first update; the walk must go on past
   // each of them.
   plain_spark(0, 0, itofix(1), 0, 255, 255, 255, 48, 0);
   SPARK* b = plain_spark(0, 0, itofix(1), 0, 255, 255, 255, 48, 1);
   plain_spark(0, 0, itofix(1), 0, 255, 255, 255, 48, 0);
   SPARK* d = plain_spark(0, 0, itofix(2), 0, 255, 255, 255, 48, 3);
   plain_spark(0, 0, itofix(1), 0, 255, 255, 255, 48, 0);
   update_sparks();
   expect_linked({b, d});
   EXPECT_EQ(b->x, itofix(1));
   EXPECT_EQ(d->x, itofix(2));
   update_sparks();
   expect_linked({d});
   EXPECT_EQ(d->x, itofix(4));
   update_sparks();
   expect_linked({d});
   EXPECT_EQ(d->x, itofix(6));  // three moves for life 3
   EXPECT_EQ(d->life, 0);
   update_sparks();
   expect_linked({});
}

struct LineCase {
   const char* name;
   fixed x, xs;
   int first, last;  // the columns lit in row 20
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SparkLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SparkLine, EndPointIsTheFixedSumToTheNearestPixel)
{
   const LineCase& c = GetParam();
   init_headless();
   plain_spark(c.x, itofix(20), c.xs, 0, 255, 255, 255, 48, 10);
   Canvas frame(64, 40);
   draw_sparks(frame, 1);
   Box b = changed_box(frame);
   EXPECT_EQ(b.x0, c.first);
   EXPECT_EQ(b.x1, c.last);
   EXPECT_EQ(b.y0, 20);
   EXPECT_EQ(b.y1, 20);
   EXPECT_EQ(b.count, c.last - c.first + 1);
   EXPECT_EQ(_getpixel16(frame, c.first, 20), makecol16(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(
   Positions, SparkLine,
   ::testing::Values(LineCase{"HalfUpThenWhole", ftofix(10.5), ftofix(0.25), 11, 11},
                     LineCase{"StillIsOnePixel", ftofix(10.5), 0, 11, 11},
                     LineCase{"QuarterToThreeQuarters", ftofix(10.25), ftofix(0.25), 10, 11},
                     LineCase{"BackwardToAHalf", itofix(10), ftofix(-0.75), 9, 10},
                     LineCase{"TwoWholePixels", itofix(10), itofix(2), 10, 14}),
   [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(SparkDrawing, MenuDrawsAtOffsetsZeroAndPlayAddsTheView)
{
   init_headless();
   plain_spark(itofix(150), itofix(80), 0, 0, 255, 255, 255, 48, 10);
   offsetx = -100;
   offsety = -50;
   Canvas menu(640, 480), play(640, 480);
   draw_sparks(menu, 1);
   draw_sparks(play, 0);
   Box m = changed_box(menu), p = changed_box(play);
   EXPECT_EQ(m.count, 1);
   EXPECT_EQ(m.x0, 150);
   EXPECT_EQ(m.y0, 80);
   EXPECT_EQ(p.count, 1);
   EXPECT_EQ(p.x0, 50);
   EXPECT_EQ(p.y0, 30);
}

TEST(SparkDrawing, NewerSparksDrawOverOlderOnes)
{
   init_headless();
   plain_spark(itofix(5), itofix(5), 0, 0, 255, 255, 255, 48, 10);
   plain_spark(itofix(5), itofix(5), 0, 0, 255, 255, 0, 48, 10);
   Canvas frame(16, 16);
   draw_sparks(frame, 1);
   EXPECT_EQ(_getpixel16(frame, 5, 5), makecol16(255, 255, 0));
}

}  // namespace
