// The enemy list: creation with the push-away and the start counters, the
// links, drawing with the view culling, the clear-all and the snake split.
#include "draw.h"
#include "enemy.h"
#include "enemy_fixtures.h"
#include "main.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// ---- Push-away ------------------------------------------------------------

struct PushCase {
   int kind;
   // The ship's centre in pixels, stored in px and py through fx before the enemy is made.
   double shipx, shipy;
   // The point passed to new_enemy, in pixels; fractions such as 540.5 stay exact once fx turns
   // them into fixed point.
   double askx, asky;
   // Where the record must end up, compared exactly in fixed point, so a push must land on whole
   // pixels.
   double wantx, wanty;
};

// gtest prints a case through this when it fails; the cases carry no name, so kind, ship and asked
// point identify it.
void PrintTo(const PushCase& c, std::ostream* os)
{
   *os << "kind " << c.kind << " ship (" << c.shipx << ", " << c.shipy << ") asked (" << c.askx
       << ", " << c.asky << ")";
}

class EnemyPushAway : public ::testing::TestWithParam<PushCase> {};

// Each case makes one record and reads it back as last_enemy, so the result depends only on the
// kind and the two points.
TEST_P(EnemyPushAway, SpawnPointKeepsItsDistanceFromTheShip)
{
   const PushCase& c = GetParam();
   px = fx(c.shipx);
   py = fx(c.shipy);
   // Arguments go position, speed, heading, kind, damage, so the record starts with zero speed,
   // zero heading and zero damage.
   new_enemy(fx(c.askx), fx(c.asky), 0, 0, 0, c.kind, 0);
   // Stops the case before the reads below would dereference a null record.
   ASSERT_NE(last_enemy, nullptr);
   EXPECT_EQ(last_enemy->x, fx(c.wantx));
   EXPECT_EQ(last_enemy->y, fx(c.wanty));
}

// The expected values treat each axis apart: closer than 100 pixels to the ship on that axis moves
// the point to exactly 100 away on the side it was asked. From the ship at (640, 512), (700, 530)
// is 60 and 18 away, so it becomes (740, 612); a distance of exactly 100 stays, and the same
// column keeps its x.
INSTANTIATE_TEST_SUITE_P(
   Drones, EnemyPushAway,
   ::testing::Values(
      PushCase{DRONE, 640, 512, 600, 300, 540, 300},   // left of the ship, far above
      PushCase{DRONE, 640, 512, 700, 530, 740, 612},   // right and below, both near
      PushCase{DRONE, 640, 512, 640, 540, 640, 612},   // same column: never moved across
      PushCase{DRONE, 640, 512, 740, 512, 740, 512},   // exactly 100 away, same row
      PushCase{DRONE, 640, 512, 540, 412, 540, 412},   // exactly 100 away on both sides
      PushCase{DRONE, 640, 512, 540.5, 412.5, 540, 412},  // a hair inside, in fixed point
      PushCase{DRONE, 100, 800, 300, 300, 300, 300},   // far on both axes
      PushCase{DRONE, 100, 800, 300, 850, 300, 900},   // below the ship
      PushCase{DRONE, 100, 800, 300, 790, 300, 700},   // above the ship
      PushCase{ASTEROID, 48, 512, 10, 900, -52, 900},  // pushed out past the wall
      PushCase{TURRET, 1250, 1000, 1260, 1020, 1350, 1100}));

// The same ask for each kind, 10 right of the ship and 12 above it, lands 100 right and 100 above
// at (740, 412), so these kinds share the drone's rule.
INSTANTIATE_TEST_SUITE_P(
   EveryPushedKind, EnemyPushAway,
   ::testing::Values(PushCase{DROID, 640, 512, 650, 500, 740, 412},
                     PushCase{TURRET_DROID, 640, 512, 650, 500, 740, 412},
                     PushCase{ROCKET, 640, 512, 650, 500, 740, 412},
                     PushCase{SWARM_DRONE, 640, 512, 650, 500, 740, 412}));

// Shots, fragments and snake segments are made exactly where asked, on top
// of the ship or not.
INSTANTIATE_TEST_SUITE_P(
   NeverPushed, EnemyPushAway,
   ::testing::Values(PushCase{ENEMY_BULLET, 640, 512, 640, 512, 640, 512},
                     PushCase{FRAGMENT, 640, 512, 641.5, 511, 641.5, 511},
                     PushCase{SNAKE_HEAD, 640, 512, 600, 560, 600, 560},
                     PushCase{SNAKE_BODY, 640, 512, 639, 513, 639, 513}));

// ---- The record ----------------------------------------------------------

TEST(EnemyList, NewRecordKeepsItsArguments)
{
   ship_far_away();
   // Fractional speeds and an odd damage show that xs, ys and damage are stored whole, not rounded
   // or cleared.
   new_enemy(itofix(10), itofix(20), fx(1.5), fx(-2.25), itofix(300), TURRET, 17);
   ENEMY* e = last_enemy;
   ASSERT_NE(e, nullptr);
   EXPECT_EQ(e->x, itofix(10));
   EXPECT_EQ(e->y, itofix(20));
   EXPECT_EQ(e->xs, fx(1.5));
   EXPECT_EQ(e->ys, fx(-2.25));
   EXPECT_EQ(e->angle, itofix(300));  // headings are not reduced
   EXPECT_EQ(e->kind, TURRET);
   EXPECT_EQ(e->damage, 17);
}

// Both game modes and every kind are tried in one pass, and a mismatch names its kind and mode.
TEST(EnemyList, CounterStartsByKindAndGameMode)
{
   ship_far_away();
   for (int mode : {NORMAL_GAME, ROCKET_GAME}) {
      gamemode = mode;
      for (int kind = 0; kind < ENEMY_KINDS; ++kind) {
         new_enemy(itofix(100), itofix(100), 0, 0, 0, kind, 1);
         // Asteroids always start at 20, which the burst tests count down one hit at a time; other
         // kinds start at 100 in the rocket game and at 0 otherwise.
         int want = kind == ASTEROID ? 20 : (mode == ROCKET_GAME ? 100 : 0);
         EXPECT_EQ(last_enemy->counter, want) << "kind " << kind << " mode " << mode;
      }
   }
}

TEST(EnemyList, TablesByKind)
{
   // Indexed by kind number, so these follow the order of the kind constants; with ENEMY_KINDS
   // above 11 the loop would read past both arrays.
   const int want_radius[11] = {8, 12, 16, 4, 16, 16, 8, 32, 8, 4, 4};
   const int want_score[11] = {5, 8, 25, 3, 20, 50, 5, 12, 8, 40, 25};
   for (int kind = 0; kind < ENEMY_KINDS; ++kind) {
      EXPECT_EQ(radius[kind], want_radius[kind]) << kind;
      EXPECT_EQ(score[kind], want_score[kind]) << kind;
   }
}

// ---- Links ---------------------------------------------------------------

TEST(EnemyList, FirstRecordIsHeadAndTail)
{
   ship_far_away();
   // A single record on an empty list must be both head and tail with no neighbours.
   new_enemy(0, 0, 0, 0, 0, DRONE, 1);
   ASSERT_NE(enemy_list, nullptr);
   EXPECT_EQ(enemy_list, last_enemy);
   EXPECT_EQ(enemy_list->before, nullptr);
   EXPECT_EQ(enemy_list->after, nullptr);
}

TEST(EnemyList, AppendsInCreationOrder)
{
   ship_far_away();
   // Three different kinds make the order readable from the kinds alone.
   for (int kind : {DRONE, DROID, TURRET})
      new_enemy(0, 0, 0, 0, 0, kind, 1);
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 3u);
   EXPECT_EQ(v[0]->kind, DRONE);
   EXPECT_EQ(v[1]->kind, DROID);
   EXPECT_EQ(v[2]->kind, TURRET);
   EXPECT_EQ(v[2]->after, nullptr);
   expect_enemy_links();
}

// Removing one of four records (or the only one) leaves the others linked in
// their order.
class EnemyRemoval : public ::testing::TestWithParam<int> {};

TEST_P(EnemyRemoval, LeavesTheRestLinked)
{
   ship_far_away();
   // A parameter of -1 means a list of one record whose only record is removed; 0 to 3 pick head,
   // middle, middle or tail of four.
   const int count = GetParam() < 0 ? 1 : 4;
   const int which = GetParam() < 0 ? 0 : GetParam();
   // Each record's damage is set to its index, so every survivor can be matched to the place it
   // had.
   for (int i = 0; i < count; ++i)
      new_enemy(itofix(i), 0, 0, 0, 0, DRONE, i);
   std::vector<ENEMY*> before = enemies();
   del_enemy(before[which]);
   std::vector<ENEMY*> after = enemies();
   ASSERT_EQ(after.size(), before.size() - 1);
   // j walks the shorter list while i walks the old one and skips the removed index; removing 1 of
   // 4 must leave damages 0, 2 and 3.
   size_t j = 0;
   for (size_t i = 0; i < before.size(); ++i) {
      if (static_cast<int>(i) == which)
         continue;
      EXPECT_EQ(after[j], before[i]);
      EXPECT_EQ(after[j]->damage, static_cast<int>(i));
      ++j;
   }
   expect_enemy_links();
}

INSTANTIATE_TEST_SUITE_P(HeadMiddleTailOnly, EnemyRemoval, ::testing::Values(0, 1, 2, 3, -1));

TEST(EnemyList, ListCanGrowAgainAfterBeingEmptied)
{
   ship_far_away();
   new_enemy(0, 0, 0, 0, 0, DRONE, 1);
   // Removing the only record must clear both the head and the tail, or the next append would link
   // onto a freed record.
   del_enemy(enemy_list);
   expect_enemy_links();
   new_enemy(0, 0, 0, 0, 0, DROID, 1);
   new_enemy(0, 0, 0, 0, 0, TURRET, 1);
   ASSERT_EQ(enemies().size(), 2u);
   EXPECT_EQ(enemy_list->kind, DROID);
   expect_enemy_links();
}

// ---- Clear-all -----------------------------------------------------------

TEST(EnemyKillAll, EmptyListStaysEmpty)
{
   // Both the scored and the unscored clear must do nothing on an empty list: no points, texts or
   // sparks.
   kill_enemies(1);
   kill_enemies(0);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   EXPECT_EQ(spark_list, nullptr);
   EXPECT_EQ(pscore, 0);
   EXPECT_FALSE(textdata[0].active);
}

TEST(EnemyKillAll, ScoredClearGivesPointsTextsAndExplosionsInListOrder)
{
   ship_far_away();
   pscore = 7;
   place(DRONE, fx(100.5), fx(200.25));
   place(TURRET, itofix(300), fx(-40.5));
   kill_enemies(1);
   // The start of 7 plus the drone's 5 and the turret's 25 gives 37.
   EXPECT_EQ(pscore, 37);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);

   ASSERT_TRUE(textdata[0].active);
   EXPECT_STREQ(text[0], "5");
   EXPECT_EQ(textdata[0].x, 101);   // the centre to the nearest pixel
   EXPECT_EQ(textdata[0].y, 200);
   ASSERT_TRUE(textdata[1].active);
   EXPECT_STREQ(text[1], "25");
   EXPECT_EQ(textdata[1].x, 300);
   // -40.5 rounds up to -40, not away from zero to -41.
   EXPECT_EQ(textdata[1].y, -40);   // halves go upward
   EXPECT_FALSE(textdata[2].active);

   ASSERT_EQ(sparks().size(), 2u * EXPLOSION_SPARKS);
   expect_explosion_at(0, fx(100.5), fx(200.25));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(300), fx(-40.5));
}

TEST(EnemyKillAll, UnscoredClearOnlyExplodes)
{
   ship_far_away();
   pscore = 7;
   place(ASTEROID, itofix(10), itofix(20));
   place(SNAKE_HEAD, itofix(30), itofix(40));
   place(ROCKET, itofix(50), itofix(60));
   // With 0 no points are added and no text appears, but every record still explodes at its
   // centre, in list order.
   kill_enemies(0);
   EXPECT_EQ(pscore, 7);
   EXPECT_FALSE(textdata[0].active);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   ASSERT_EQ(sparks().size(), 3u * EXPLOSION_SPARKS);
   expect_explosion_at(0, itofix(10), itofix(20));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(30), itofix(40));
   expect_explosion_at(2 * EXPLOSION_SPARKS, itofix(50), itofix(60));
}

TEST(EnemyKillAll, PointsStillCountWhenTheTextSlotsAreFull)
{
   ship_far_away();
   // Fills every text slot first, so the rocket's text has nowhere to go.
   for (int i = 0; i < TEXT_SLOTS; ++i)
      display_text("x", 0, 0);
   place(ROCKET, 0, 0);
   kill_enemies(1);
   // The rocket's 50 points count, and no slot is overwritten.
   EXPECT_EQ(pscore, 50);
   for (int i = 0; i < TEXT_SLOTS; ++i)
      EXPECT_STREQ(text[i], "x");
}

// ---- Snake split ---------------------------------------------------------

struct SplitCase {
   const char* name;
   // The kinds of the records, oldest first; a snake lies tail first, so a segment's rear
   // neighbour comes before it in the list.
   std::vector<int> kinds;   // the list, oldest first
   // The index in that list of the segment passed to split_snake, which also leaves the list.
   int removed;              // index of the segment split off
   // For {body, body, body} with index 1 removed, the rear body becomes a head and the front one
   // stays a body: {head, body}.
   std::vector<int> after;   // the kinds left, in order
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class EnemySnakeSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(EnemySnakeSplit, OnlyTheSegmentBehindBecomesAHead)
{
   const SplitCase& c = GetParam();
   ship_far_away();
   for (size_t i = 0; i < c.kinds.size(); ++i)
      place(c.kinds[i], itofix(8 * static_cast<int>(i)), itofix(50), 3, 0, 0, itofix(7));
   for (ENEMY* e : enemies())
      e->counter = 4;
   // Only the record just before the removed one may change kind, and only from body to head; a
   // head or another kind there is left as it is.
   split_snake(enemies()[c.removed]);
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), c.after.size());
   for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i]->kind, c.after[i]) << "record " << i;
      // nothing else of a promoted segment changes
      EXPECT_EQ(v[i]->counter, 4);
      EXPECT_EQ(v[i]->damage, 3);
      EXPECT_EQ(v[i]->angle, itofix(7));
      EXPECT_EQ(v[i]->y, itofix(50));
   }
   expect_enemy_links();
}

INSTANTIATE_TEST_SUITE_P(
   Cases, EnemySnakeSplit,
   ::testing::Values(
      SplitCase{"HeadWithBodyBehind", {SNAKE_BODY, SNAKE_BODY, SNAKE_HEAD}, 2,
                {SNAKE_BODY, SNAKE_HEAD}},
      SplitCase{"MiddleBody", {SNAKE_BODY, SNAKE_BODY, SNAKE_BODY, SNAKE_HEAD}, 2,
                {SNAKE_BODY, SNAKE_HEAD, SNAKE_HEAD}},
      SplitCase{"BodyAheadIsNotPromoted", {SNAKE_BODY, SNAKE_BODY, SNAKE_BODY}, 1,
                {SNAKE_HEAD, SNAKE_BODY}},
      SplitCase{"BodyBehindAHead", {SNAKE_HEAD, SNAKE_BODY, SNAKE_HEAD}, 1,
                {SNAKE_HEAD, SNAKE_HEAD}},
      SplitCase{"BodyBehindAnotherKind", {DRONE, SNAKE_BODY, SNAKE_HEAD}, 1,
                {DRONE, SNAKE_HEAD}},
      SplitCase{"LastBodyOfTheList", {SNAKE_BODY, SNAKE_HEAD}, 0, {SNAKE_HEAD}},
      SplitCase{"LoneHead", {SNAKE_HEAD}, 0, {}}),
   [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// ---- Drawing -------------------------------------------------------------

// A bitmap the size of the frame, cleared to black; freed when the test ends.
struct Frame {
   BITMAP* bmp;
   // 640 by 480 is the frame the culling cases use, and clearing to colour 0 gives a known
   // background.
   Frame() : bmp(create_bitmap(640, 480)) { clear_to_color(bmp, 0); }
   ~Frame() { destroy_bitmap(bmp); }
   // Copying is blocked so the bitmap is destroyed once only.
   Frame(const Frame&) = delete;
   Frame& operator=(const Frame&) = delete;
};

// Counts pixels of a that differ from b; b must be at least as large as a, as both Frames are.
static int differing_pixels(BITMAP* a, BITMAP* b)
{
   int n = 0;
   for (int y = 0; y < a->h; ++y)
      for (int x = 0; x < a->w; ++x)
         n += getpixel(a, x, y) != getpixel(b, x, y);
   return n;
}

struct EnemyCullCase {
   const char* name;
   int kind;
   // The centre is rounded to the nearest pixel, halves upward, before the view test.
   double x, y;        // world centre
   // Added to the world position to give the frame position.
   int offx, offy;     // view offsets
   bool drawn;
   int left, top;      // where the sprite's corner lands in the frame
};

void PrintTo(const EnemyCullCase& c, std::ostream* os) { *os << c.name; }

class EnemyDrawing : public ::testing::TestWithParam<EnemyCullCase> {};

TEST_P(EnemyDrawing, CentreStrictlyInsideTheViewIsDrawnAtCentreMinusRadius)
{
   const EnemyCullCase& c = GetParam();
   load_assets();
   ship_far_away();
   offsetx = c.offx;
   offsety = c.offy;
   place(c.kind, fx(c.x), fx(c.y));
   Frame got, want;
   draw_enemies(got.bmp);
   if (c.drawn)
      draw_sprite(want.bmp, enemy_img[c.kind], c.left, c.top);
   EXPECT_EQ(differing_pixels(got.bmp, want.bmp), 0);
   // A culled case expects a blank frame, so this checks that the same sprite at that corner would
   // have marked it; otherwise a blank frame would prove nothing.
   if (!c.drawn) {
      // the same sprite would have shown at least a few pixels
      Frame ghost;
      draw_sprite(ghost.bmp, enemy_img[c.kind], c.left, c.top);
      EXPECT_GT(differing_pixels(ghost.bmp, want.bmp), 0);
   }
}

INSTANTIATE_TEST_SUITE_P(
   Cases, EnemyDrawing,
   ::testing::Values(
      EnemyCullCase{"Middle", DRONE, 320, 240, 0, 0, true, 312, 232},
      EnemyCullCase{"LeftColumn", DRONE, 0, 240, 0, 0, false, -8, 232},
      EnemyCullCase{"TopRow", DRONE, 320, 0, 0, 0, false, 312, -8},
      EnemyCullCase{"FirstInsideColumn", DRONE, 1, 240, 0, 0, true, -7, 232},
      EnemyCullCase{"LastColumn", DRONE, 639, 240, 0, 0, true, 631, 232},
      EnemyCullCase{"LastRow", DRONE, 320, 479, 0, 0, true, 312, 471},
      EnemyCullCase{"PastRight", DRONE, 640, 240, 0, 0, false, 632, 232},
      EnemyCullCase{"PastBottom", DRONE, 320, 480, 0, 0, false, 312, 472},
      EnemyCullCase{"HalfRoundsUpIntoView", DRONE, 0.5, 240, 0, 0, true, -7, 232},
      EnemyCullCase{"JustUnderHalfStaysOut", DRONE, 0.49, 240, 0, 0, false, -8, 232},
      EnemyCullCase{"NegativeHalfRoundsToZero", DRONE, 320, -0.5, 0, 0, false, 312, -8},
      EnemyCullCase{"HalfPastLastRowRoundsOut", DRONE, 320, 479.5, 0, 0, false, 312, 472},
      EnemyCullCase{"ScrolledLeftEdge", TURRET, 300, 400, -300, -200, false, -16, 184},
      EnemyCullCase{"ScrolledInside", TURRET, 301, 201, -300, -200, true, -15, -15},
      EnemyCullCase{"ScrolledFarCorner", ASTEROID, 939, 679, -300, -200, true, 607, 447},
      EnemyCullCase{"ScrolledPastFarEdge", ASTEROID, 940, 500, -300, -200, false, 608, 268},
      EnemyCullCase{"RoundedCentreSetsTheCorner", ROCKET, 100.5, 200.75, -20, -30, true, 65, 155}),
   [](const ::testing::TestParamInfo<EnemyCullCase>& info) {
      return std::string(info.param.name);
   });

TEST(EnemyDrawing, SpriteIsTurnedToTheHeading)
{
   load_assets();
   ship_far_away();
   // The last argument is the heading; itofix(128) is half of Allegro's 256-step circle.
   place(ROCKET, itofix(200), itofix(100), 0, 0, 0, itofix(128));
   Frame got, want;
   draw_enemies(got.bmp);
   // A half turn draws as the sprite flipped both ways; 200 and 100 less the rocket's radius of 16
   // give the corner (184, 84).
   draw_sprite_vh_flip(want.bmp, enemy_img[ROCKET], 184, 84);  // a half turn
   EXPECT_EQ(differing_pixels(got.bmp, want.bmp), 0);
}

TEST(EnemyDrawing, NewerEnemyIsDrawnOverOlder)
{
   load_assets();
   ship_far_away();
   // Solid colours make the visible record at a pixel plain from a single read.
   clear_to_color(enemy_img[TURRET], makecol16(200, 0, 0));
   clear_to_color(enemy_img[DROID], makecol16(0, 200, 0));
   place(DROID, itofix(100), itofix(100));
   place(TURRET, itofix(100), itofix(100));   // newer and larger: hides the droid
   place(TURRET, itofix(300), itofix(100));
   place(DROID, itofix(300), itofix(100));    // newer: over the turret's middle
   Frame got;
   draw_enemies(got.bmp);
   // The turret's 16-pixel radius covers the droid's 12, so only red shows at the shared centre.
   EXPECT_EQ(getpixel(got.bmp, 100, 100), makecol16(200, 0, 0));
   EXPECT_EQ(getpixel(got.bmp, 300, 100), makecol16(0, 200, 0));
   // 14 pixels left of the centre lies inside the turret's radius but outside the droid's.
   EXPECT_EQ(getpixel(got.bmp, 286, 100), makecol16(200, 0, 0));  // turret outside the droid
}

TEST(EnemyDrawing, EmptyListDrawsNothing)
{
   // Loads the sprites all the same, so a blank frame comes from the empty list and not from a
   // missing image.
   load_assets();
   Frame got, want;
   draw_enemies(got.bmp);
   EXPECT_EQ(differing_pixels(got.bmp, want.bmp), 0);
}
