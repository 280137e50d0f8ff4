// The enemy pass of the play tick: motion, countdowns, the world walls, the
// ship's bullets, contact with the ship, the life loss, the asteroid burst and
// the rocket game's rockets; then how the game start, the play tick and the
// frame use the enemies.
#include "angles.h"
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "enemy_fixtures.h"
#include "game_state.h"
#include "images.h"
#include "main.h"
#include "play.h"
#include "player.h"
#include "sparks.h"
#include "support.h"
#include "texts.h"
#include "view.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// ---- Motion and countdown ------------------------------------------------

// A swarm drone only spins by itself, so its flight shows the bare move.
TEST(EnemyMotion, MovesByItsVelocityOncePerPass)
{
   ship_far_away();
   ENEMY* e = place(SWARM_DRONE, itofix(100), itofix(200), 0, fx(1.5), fx(-0.25));
   update_enemies();
   EXPECT_EQ(e->x, fx(101.5));
   EXPECT_EQ(e->y, fx(199.75));
   update_enemies();
   EXPECT_EQ(e->x, itofix(103));
   EXPECT_EQ(e->y, fx(199.5));
   EXPECT_EQ(e->xs, fx(1.5));  // nothing else changes the velocity inside the world
   EXPECT_EQ(e->ys, fx(-0.25));
}

// What a kind's own behaviour, which runs right after the countdown, makes
// of the counted-down value: a turret droid that may fire reloads to 20 and
// a snake segment whose count reached 0 steps and waits 6 again. (With the
// ship far up and to the left no turret faces it, so none fires.)
static int counter_after_behaviour(int kind, int counted)
{
   if (kind == TURRET_DROID && counted <= 0)
      return 20;
   if ((kind == SNAKE_HEAD || kind == SNAKE_BODY) && counted == 0)
      return 6;
   return counted;
}

TEST(EnemyMotion, CountersCountDownExceptTheAsteroids)
{
   ship_far_away();
   const int starts[] = {5, 1, 0, -3};
   for (int kind = 0; kind < ENEMY_KINDS; ++kind)
      for (int start : starts)
         place(kind, itofix(200 + 40 * kind), itofix(500))->counter = start;
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   // the turret droids' shots come after the records placed here
   const size_t placed = static_cast<size_t>(ENEMY_KINDS) * 4;
   ASSERT_GE(v.size(), placed);
   for (size_t i = 0; i < placed; ++i) {
      int start = starts[i % 4];
      int kind = static_cast<int>(i / 4);
      ASSERT_EQ(v[i]->kind, kind);
      int counted = kind == ASTEROID || start == 0 ? start : start - 1;
      EXPECT_EQ(v[i]->counter, counter_after_behaviour(kind, counted))
         << "kind " << kind << " from " << start;
   }
   // one shot for each turret droid that got to 0 or below: from 1, 0 and -3
   ASSERT_EQ(v.size(), placed + 3);
   for (size_t i = placed; i < v.size(); ++i)
      EXPECT_EQ(v[i]->kind, ENEMY_BULLET);
}

// ---- Walls ---------------------------------------------------------------

// Kinds whose own behaviour leaves velocity and position alone: the swarm
// drone, the asteroid and the fragment only spin, a rocket still waiting for
// its start does nothing, and a snake segment between two steps stands still.
struct EnemyWallCase {
   const char* name;
   int kind;
   fixed x, y;
   fixed wantxs, wantys;
   int counter = 0;
};

void PrintTo(const EnemyWallCase& c, std::ostream* os) { *os << c.name; }

class EnemyWalls : public ::testing::TestWithParam<EnemyWallCase> {};

TEST_P(EnemyWalls, PushOnlyStrictlyOutside)
{
   const EnemyWallCase& c = GetParam();
   ship_far_away();
   ENEMY* e = place(c.kind, c.x, c.y);
   if (c.kind != ASTEROID)
      e->counter = c.counter;
   update_enemies();
   ASSERT_EQ(enemy_list, e);
   EXPECT_EQ(e->xs, c.wantxs);
   EXPECT_EQ(e->ys, c.wantys);
   EXPECT_EQ(e->x, c.x);   // the position is never clamped
   EXPECT_EQ(e->y, c.y);
}

constexpr fixed ONE = 1 << 16;

INSTANTIATE_TEST_SUITE_P(
   Cases, EnemyWalls,
   ::testing::Values(
      EnemyWallCase{"LeftWallExactly", SWARM_DRONE, 0, itofix(500), 0, 0},
      EnemyWallCase{"RightWallExactly", SWARM_DRONE, itofix(1280), itofix(500), 0, 0},
      EnemyWallCase{"TopWallExactly", SWARM_DRONE, itofix(600), 0, 0, 0},
      EnemyWallCase{"BottomWallExactly", SWARM_DRONE, itofix(600), itofix(1024), 0, 0},
      EnemyWallCase{"JustLeft", SWARM_DRONE, -1, itofix(500), ONE, 0},
      EnemyWallCase{"JustRight", SWARM_DRONE, itofix(1280) + 1, itofix(500), -ONE, 0},
      EnemyWallCase{"JustAbove", ROCKET, itofix(600), -1, 0, ONE, 10},
      EnemyWallCase{"JustBelow", ROCKET, itofix(600), itofix(1024) + 1, 0, -ONE, 10},
      EnemyWallCase{"FarCorner", ASTEROID, itofix(1400), fx(-90), -ONE, ONE},
      EnemyWallCase{"NearCorner", SWARM_DRONE, fx(-3), itofix(1100), ONE, -ONE},
      EnemyWallCase{"FragmentOutside", FRAGMENT, fx(-3), itofix(500), ONE, 0},
      EnemyWallCase{"SnakeHeadOutside", SNAKE_HEAD, fx(-10), fx(-10), 0, 0, 3},
      EnemyWallCase{"SnakeBodyOutside", SNAKE_BODY, itofix(1300), itofix(1030), 0, 0, 3}),
   [](const ::testing::TestParamInfo<EnemyWallCase>& info) {
      return std::string(info.param.name);
   });

TEST(EnemyWalls, PushGrowsEveryTickUntilBackInside)
{
   ship_far_away();
   ENEMY* e = place(SWARM_DRONE, itofix(1282), itofix(500));
   const int want_x[] = {1282, 1281, 1279, 1277};
   const int want_xs[] = {-1, -2, -2, -2};
   for (int t = 0; t < 4; ++t) {
      update_enemies();
      EXPECT_EQ(e->x, itofix(want_x[t])) << "tick " << t;
      EXPECT_EQ(e->xs, fx(want_xs[t])) << "tick " << t;
   }
}

// ---- The pass ------------------------------------------------------------

TEST(EnemyUpdate, PassGoesOnPastRemovedRecords)
{
   px = itofix(640);
   py = itofix(512);
   place(DRONE, itofix(100), itofix(100));  // shot
   ENEMY* b = place(DROID, itofix(200), itofix(100), 0, ONE, 0);
   place(DRONE, itofix(640), itofix(512), 1);  // touches the ship
   ENEMY* d = place(TURRET, itofix(900), itofix(100), 0, 0, ONE);
   new_bullet(itofix(100), itofix(100), 0, 0, 0);
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 2u);
   EXPECT_EQ(v[0], b);
   EXPECT_EQ(v[1], d);
   EXPECT_EQ(b->x, itofix(201));
   EXPECT_EQ(d->y, itofix(101));
   EXPECT_EQ(phealth, 39);
   EXPECT_EQ(pscore, score[DRONE]);
   expect_enemy_links();
}

// ---- Bullets -------------------------------------------------------------

// A countdown that outlasts the passes of a test: no turret or turret droid
// fires, no rocket homes in and no snake segment steps (an asteroid's count is
// its hit points, which only a hit takes).
static void hold_still(ENEMY* e)
{
   if (e->kind != ASTEROID)
      e->counter = 3;
}

// Puts an enemy back at (x, y) without velocity after a pass in which its
// behaviour may have set it moving (a drone, a droid or a turret droid).
static void back_to_rest(ENEMY* e, fixed x, fixed y)
{
   e->x = x;
   e->y = y;
   e->xs = 0;
   e->ys = 0;
}

// Each kind with a bullet straight across at the first distance that misses
// and at one pixel nearer.
class BulletCollisionReach : public ::testing::TestWithParam<int> {};

TEST_P(BulletCollisionReach, HitsStrictlyInsideRadiusPlusSix)
{
   const int kind = GetParam();
   const int reach = radius[kind] + 6;
   ship_far_away();
   ENEMY* e = place(kind, itofix(500), itofix(500));
   hold_still(e);
   new_bullet(itofix(500 + reach), itofix(500), 0, 0, 0);  // touching edges: no hit
   update_enemies();
   EXPECT_EQ(pscore, 0);
   EXPECT_EQ(bullets().size(), 1u);
   ASSERT_EQ(enemy_list, e);
   back_to_rest(e, itofix(500), itofix(500));

   bullet_list->x = itofix(500);
   bullet_list->y = itofix(500 - (reach - 1));
   update_enemies();
   EXPECT_EQ(pscore, score[kind]);
   EXPECT_EQ(bullet_list, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BulletCollisionReach, ::testing::Range(0, ENEMY_KINDS));

struct RoundingCase {
   const char* name;
   double bullet, enemy;   // positions along one axis
   bool hit;
};

void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

class BulletCollisionRounding : public ::testing::TestWithParam<RoundingCase> {};

// The difference is taken in fixed point and then rounded, halves upward:
// a bullet 13.5 pixels left of a drone counts as 13 away, one 13.5 pixels
// right of it as 14.
TEST_P(BulletCollisionRounding, DifferenceRoundedAsAWhole)
{
   const RoundingCase& c = GetParam();
   for (int axis = 0; axis < 2; ++axis) {
      SCOPED_TRACE(axis ? "down" : "across");
      ship_far_away();
      pscore = 0;
      fixed e_along = fx(c.enemy), b_along = fx(c.bullet), other = itofix(300);
      if (axis == 0) {
         place(DRONE, e_along, other);
         new_bullet(b_along, other, 0, 0, 0);
      }
      else {
         place(DRONE, other, e_along);
         new_bullet(other, b_along, 0, 0, 0);
      }
      update_enemies();
      EXPECT_EQ(pscore != 0, c.hit);
      kill_enemies(0);
      del_all_bullets();
   }
}

INSTANTIATE_TEST_SUITE_P(
   Cases, BulletCollisionRounding,
   ::testing::Values(RoundingCase{"HalfBelowCountsNearer", 100.25, 113.75, true},
                     RoundingCase{"HalfAboveCountsFarther", 127.25, 113.75, false},
                     RoundingCase{"QuarterPastTheEdge", 127.5, 113.75, false},
                     RoundingCase{"QuarterInsideTheEdge", 99.75, 113.25, true}),
   [](const ::testing::TestParamInfo<RoundingCase>& info) { return std::string(info.param.name); });

TEST(BulletCollision, DiagonalDistanceIsSquaredAndStrict)
{
   ship_far_away();
   // drone reach 14: 9² + 10² = 181 hits, 10² + 10² = 200 does not
   place(DRONE, itofix(500), itofix(500));
   place(DRONE, itofix(800), itofix(500));
   new_bullet(itofix(509), itofix(510), 0, 0, 0);
   new_bullet(itofix(810), itofix(490), 0, 0, 0);
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 1u);
   EXPECT_EQ(v[0]->x, itofix(800));
   ASSERT_EQ(bullets().size(), 1u);
   EXPECT_EQ(bullet_list->x, itofix(810));
}

TEST(BulletCollision, HitScoresShowsPointsAndExplodesAtTheBullet)
{
   ship_far_away();
   pscore = 100;
   place(TURRET_DROID, fx(500.5), fx(299.5), 0, 0, 0);
   new_bullet(itofix(510), itofix(305), 0, 0, 0);
   update_enemies();
   EXPECT_EQ(pscore, 120);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(bullet_list, nullptr);
   ASSERT_TRUE(textdata[0].active);
   EXPECT_STREQ(text[0], "20");
   EXPECT_EQ(textdata[0].x, 501);   // the enemy's centre to the nearest pixel
   EXPECT_EQ(textdata[0].y, 300);
   EXPECT_FALSE(textdata[1].active);
   ASSERT_EQ(sparks().size(), static_cast<size_t>(EXPLOSION_SPARKS));
   expect_explosion_at(0, itofix(510), itofix(305));
}

TEST(BulletCollision, HitIsTestedAfterTheEnemyMoves)
{
   ship_far_away();
   place(DRONE, itofix(480), itofix(300), 0, itofix(20), 0);  // moves onto the bullet
   place(DRONE, itofix(700), itofix(300), 0, itofix(20), 0);  // moves off it
   new_bullet(itofix(500), itofix(300), 0, 0, 0);
   new_bullet(itofix(700), itofix(300), 0, 0, 0);
   update_enemies();
   ASSERT_EQ(enemies().size(), 1u);
   EXPECT_EQ(enemy_list->x, itofix(720));
   ASSERT_EQ(bullets().size(), 1u);
   EXPECT_EQ(bullet_list->x, itofix(700));
}

TEST(BulletCollision, OneBulletPerEnemyPerPass)
{
   ship_far_away();
   ENEMY* rock = place(ASTEROID, itofix(500), itofix(500));
   new_bullet(itofix(505), itofix(500), 0, 0, 0);
   new_bullet(itofix(495), itofix(500), 0, 0, 0);
   update_enemies();
   EXPECT_EQ(rock->counter, 19);
   EXPECT_EQ(pscore, 12);
   ASSERT_EQ(bullets().size(), 1u);
   EXPECT_EQ(bullet_list->x, itofix(495));   // the first in list order was spent
   expect_explosion_at(0, itofix(505), itofix(500));
}

TEST(BulletCollision, SecondBulletStaysForALaterEnemy)
{
   ship_far_away();
   place(DRONE, itofix(500), itofix(300));
   place(DROID, itofix(485), itofix(300));
   new_bullet(itofix(503), itofix(300), 0, 0, 0);  // reaches the drone
   new_bullet(itofix(497), itofix(300), 0, 0, 0);  // reaches both
   update_enemies();
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(pscore, score[DRONE] + score[DROID]);
   ASSERT_EQ(sparks().size(), 2u * EXPLOSION_SPARKS);
   expect_explosion_at(0, itofix(503), itofix(300));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(497), itofix(300));
}

// ---- The bullet grid --------------------------------------------------------

// The plain walk: the first bullet in list order that touches.
static BULLET* plain_first_touching(fixed x, fixed y, int reach)
{
   for (BULLET* b = bullet_list; b; b = b->after)
      if (touching(b->x, b->y, x, y, reach))
         return b;
   return nullptr;
}

// A coordinate anywhere from beyond one edge of the world to beyond the
// other, often right on a 64-pixel cell edge, with any fraction.
static fixed random_coordinate(int extent, bool near_edge)
{
   if (near_edge)
      return fix_of((rand() % (extent / 64 + 3) - 1) * 64) + rand() % (16 << 16) - (8 << 16);
   return fix_of(rand() % (extent + 200) - 100) + rand() % 65536;
}

TEST(BulletGrid, FindsTheBulletThePlainWalkFinds)
{
   init_headless();
   srand(8);
   for (int scene = 0; scene < 60; ++scene) {
      del_all_bullets();
      int n = 16 + rand() % 240;
      bool clustered = scene % 2 == 0;
      fixed cx = random_coordinate(WORLD_WIDTH, false), cy = random_coordinate(WORLD_HEIGHT, false);
      for (int i = 0; i < n; ++i) {
         fixed x = clustered ? cx + rand() % (120 << 16) - (60 << 16)
                             : random_coordinate(WORLD_WIDTH, i % 3 == 0);
         fixed y = clustered ? cy + rand() % (120 << 16) - (60 << 16)
                             : random_coordinate(WORLD_HEIGHT, i % 3 == 1);
         new_bullet(x, y, 0, 0, 0);
      }
      build_bullet_grid();
      for (int q = 0; q < 300; ++q) {
         fixed x = clustered && q % 2 ? cx + rand() % (160 << 16) - (80 << 16)
                                      : random_coordinate(WORLD_WIDTH, q % 3 == 0);
         fixed y = clustered && q % 2 ? cy + rand() % (160 << 16) - (80 << 16)
                                      : random_coordinate(WORLD_HEIGHT, q % 3 == 0);
         int reach = radius[rand() % ENEMY_KINDS] + BULLET_RADIUS;
         BULLET* want = plain_first_touching(x, y, reach);
         ASSERT_EQ(first_bullet_touching(x, y, reach), want)
            << "scene " << scene << " query " << q << " at " << x << "," << y << " reach " << reach;
         if (want && q % 2 == 0)
            del_bullet(want);  // spent, as the scan spends it
      }
      drop_bullet_grid();
   }
   del_all_bullets();
}

// A bullet made after the grid was built is found all the same.
TEST(BulletGrid, NewBulletAfterTheBuildIsFound)
{
   init_headless();
   for (int i = 0; i < 20; ++i)
      new_bullet(itofix(100 + 10 * i), itofix(100), 0, 0, 0);
   build_bullet_grid();
   new_bullet(itofix(900), itofix(900), 0, 0, 0);
   EXPECT_EQ(first_bullet_touching(itofix(903), itofix(900), 14), last_bullet);
   del_all_bullets();
   EXPECT_EQ(first_bullet_touching(itofix(903), itofix(900), 14), nullptr);
}

// With enough bullets for the grid, an enemy on a cell edge still spends the
// bullet first in the list, though a later one lies in the cell before it.
TEST(BulletGrid, UpdateSpendsTheFirstInListOrderAcrossCellEdges)
{
   ship_far_away();
   ENEMY* rock = place(ASTEROID, itofix(640), itofix(512));
   place(DRONE, itofix(200), itofix(200));
   new_bullet(itofix(645), itofix(512), 0, 0, 0);  // cell 10, first in the list
   new_bullet(itofix(635), itofix(510), 0, 0, 0);  // cell 9
   for (int i = 0; i < 30; ++i)
      new_bullet(itofix(900 + 8 * i), itofix(100), 0, 0, 0);
   new_bullet(itofix(198), itofix(202), 0, 0, 0);  // the drone's, last in the list
   update_enemies();
   EXPECT_EQ(rock->counter, 19);
   EXPECT_EQ(pscore, score[ASTEROID] + score[DRONE]);
   std::vector<BULLET*> left = bullets();
   ASSERT_EQ(left.size(), 31u);
   EXPECT_EQ(left[0]->x, itofix(635));
   EXPECT_EQ(left.back()->x, itofix(900 + 8 * 29));
   expect_explosion_at(0, itofix(645), itofix(512));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(198), itofix(202));
}

// Two enemies that both touch the first bullet: the first enemy in the list
// spends it, and the second gets the next bullet in list order, never the
// spent one again, with enough bullets for the grid.
TEST(BulletGrid, SpentBulletIsNotFoundByTheNextEnemy)
{
   ship_far_away();
   place(DRONE, itofix(640), itofix(512));
   place(DRONE, itofix(643), itofix(512));
   new_bullet(itofix(641), itofix(512), 0, 0, 0);  // both drones touch it
   new_bullet(itofix(642), itofix(513), 0, 0, 0);  // and this one
   for (int i = 0; i < 20; ++i)
      new_bullet(itofix(100 + 8 * i), itofix(900), 0, 0, 0);
   update_enemies();
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(pscore, 2 * score[DRONE]);
   std::vector<BULLET*> left = bullets();
   ASSERT_EQ(left.size(), 20u);
   EXPECT_EQ(left[0]->x, itofix(100));
}

// A bullet at any quarter-pixel step along each axis from an enemy that lies
// about its reach from a 64-pixel cell edge (on either side, at any quarter
// pixel), with enough other bullets for the grid: found exactly when the
// plain walk finds it, so the cells searched always reach far enough.
TEST(BulletGrid, ReachIsExactAcrossCellEdges)
{
   init_headless();
   for (int reach : {10, 14, 38})
      for (int side : {-1, 1})
         for (fixed off = -0x18000; off <= 0x8000; off += 0x4000)
            for (int axis = 0; axis < 2; ++axis)
               for (int q = -4 * (reach + 2); q <= 4 * (reach + 2); ++q) {
                  del_all_bullets();
                  for (int i = 0; i < 20; ++i)
                     new_bullet(itofix(100 + 8 * i), itofix(900), 0, 0, 0);
                  fixed at = itofix(640) + side * itofix(reach) + off;
                  fixed ex = axis ? itofix(300) : at, ey = axis ? at - itofix(128) : itofix(300);
                  fixed d = q * 0x4000;
                  new_bullet(axis ? ex : ex + d, axis ? ey + d : ey, 0, 0, 0);
                  build_bullet_grid();
                  ASSERT_EQ(first_bullet_touching(ex, ey, reach), plain_first_touching(ex, ey, reach))
                     << "reach " << reach << " side " << side << " off " << off << " axis " << axis
                     << " step " << q;
                  drop_bullet_grid();
               }
   del_all_bullets();
}

TEST(BulletCollision, HitEnemyDoesNoDamageToTheShip)
{
   px = itofix(640);
   py = itofix(512);
   phealth = 40;
   place(DRONE, itofix(640), itofix(512), 30);
   new_bullet(itofix(640), itofix(512), 0, 0, 0);
   update_enemies();
   EXPECT_EQ(phealth, 40);
   EXPECT_EQ(pscore, 5);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(sparks().size(), static_cast<size_t>(EXPLOSION_SPARKS));  // the bullet's only
}

TEST(BulletCollision, AsteroidThatSurvivesAHitStillTouchesTheShip)
{
   px = itofix(640);
   py = itofix(512);
   phealth = 40;
   place(ASTEROID, itofix(650), itofix(512), 10);
   new_bullet(itofix(660), itofix(520), 0, 0, 0);
   update_enemies();
   EXPECT_EQ(pscore, 12);
   EXPECT_EQ(phealth, 30);
   EXPECT_EQ(plives, -1);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(bullet_list, nullptr);
   ASSERT_TRUE(textdata[0].active);
   EXPECT_STREQ(text[0], "12");
   ASSERT_EQ(sparks().size(), 2u * EXPLOSION_SPARKS);
   expect_explosion_at(0, itofix(660), itofix(520));               // the hit
   expect_explosion_at(EXPLOSION_SPARKS, itofix(650), itofix(512));  // then the contact
}

struct SnakeHitCase {
   const char* name;
   bool by_bullet;
};

void PrintTo(const SnakeHitCase& c, std::ostream* os) { *os << c.name; }

class CollisionSplitsSnakes : public ::testing::TestWithParam<SnakeHitCase> {};

TEST_P(CollisionSplitsSnakes, SegmentBehindLeadsTheRest)
{
   px = itofix(640);
   py = itofix(512);
   // a snake lies tail first: body, body, head; it is between two steps, so
   // every segment stays where it is
   place(SNAKE_BODY, itofix(300), itofix(300), 1)->counter = 3;
   place(SNAKE_BODY, itofix(308), itofix(300), 1)->counter = 3;
   ENEMY* head = place(SNAKE_HEAD, itofix(316), itofix(300), 1);
   head->counter = 3;
   if (GetParam().by_bullet)
      new_bullet(itofix(320), itofix(300), 0, 0, 0);  // the head only
   else {
      head->x = itofix(640);
      head->y = itofix(512);
   }
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 2u);
   EXPECT_EQ(v[0]->kind, SNAKE_BODY);
   EXPECT_EQ(v[1]->kind, SNAKE_HEAD);
   EXPECT_EQ(v[1]->x, itofix(308));
   EXPECT_EQ(v[0]->x, itofix(300));
   expect_enemy_links();
}

INSTANTIATE_TEST_SUITE_P(
   Cases, CollisionSplitsSnakes,
   ::testing::Values(SnakeHitCase{"ByBullet", true}, SnakeHitCase{"ByShip", false}),
   [](const ::testing::TestParamInfo<SnakeHitCase>& info) { return std::string(info.param.name); });

// ---- Asteroid burst ------------------------------------------------------

struct FragmentDraws {
   int r1, r2, r3;
};

static std::vector<FragmentDraws> draw_fragments()
{
   std::vector<FragmentDraws> v;
   for (int i = 0; i < 8; ++i) {
      FragmentDraws d;
      d.r1 = rand() % 16;
      d.r2 = rand() % 16;
      d.r3 = rand() % 255;
      v.push_back(d);
   }
   return v;
}

static fixed fragment_xs(int i, const FragmentDraws& d) { return 3 * fixcos(itofix(32 * i + d.r1)); }
static fixed fragment_ys(int i, const FragmentDraws& d) { return 3 * fixsin(itofix(32 * i + d.r2)); }

TEST(EnemyAsteroid, TwentyOneHitsBurstIt)
{
   ship_far_away();
   ENEMY* rock = place(ASTEROID, fx(400.5), itofix(300), 9);
   for (int hit = 1; hit <= 20; ++hit) {
      new_bullet(itofix(400), itofix(300), 0, 0, 0);
      update_enemies();
      ASSERT_EQ(enemies().size(), 1u) << "hit " << hit;
      EXPECT_EQ(rock->counter, 20 - hit);
      EXPECT_EQ(pscore, 12 * hit);
      EXPECT_EQ(bullet_list, nullptr);
   }
   new_bullet(itofix(400), itofix(300), 0, 0, 0);
   srand(4242);
   update_enemies();
   srand(4242);
   skip_draws(EXPLOSION_DRAWS);
   std::vector<FragmentDraws> d = draw_fragments();

   EXPECT_EQ(pscore, 12 * 21);
   EXPECT_EQ(bullet_list, nullptr);
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 8u);
   for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE("fragment " + std::to_string(i));
      EXPECT_EQ(v[i]->kind, FRAGMENT);
      EXPECT_EQ(v[i]->damage, 2);
      EXPECT_EQ(v[i]->counter, 0);
      // the asteroid was the last record: its fragments wait for the next pass
      EXPECT_EQ(v[i]->x, fx(400.5));
      EXPECT_EQ(v[i]->y, itofix(300));
      EXPECT_EQ(v[i]->xs, fragment_xs(i, d[i]));
      EXPECT_EQ(v[i]->ys, fragment_ys(i, d[i]));
      EXPECT_EQ(v[i]->angle, itofix(d[i].r3));
   }
   expect_enemy_links();
}

TEST(EnemyAsteroid, FragmentsMoveAtOnceWhenTheAsteroidWasNotLast)
{
   ship_far_away();
   place(ASTEROID, itofix(400), itofix(300))->counter = 0;
   ENEMY* drone = place(DRONE, itofix(900), itofix(900), 0, ONE, 0);
   new_bullet(itofix(400), itofix(300), 0, 0, 0);
   srand(77);
   update_enemies();
   srand(77);
   skip_draws(EXPLOSION_DRAWS);
   std::vector<FragmentDraws> d = draw_fragments();

   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 9u);
   EXPECT_EQ(v[0], drone);
   EXPECT_EQ(drone->x, itofix(901));
   for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE("fragment " + std::to_string(i));
      EXPECT_EQ(v[i + 1]->kind, FRAGMENT);
      EXPECT_EQ(v[i + 1]->x, itofix(400) + fragment_xs(i, d[i]));
      EXPECT_EQ(v[i + 1]->y, itofix(300) + fragment_ys(i, d[i]));
   }
}

TEST(EnemyAsteroid, FragmentCanBeShotInTheTickOfTheBurst)
{
   ship_far_away();
   place(ASTEROID, itofix(400), itofix(300))->counter = 0;
   place(DRONE, itofix(900), itofix(900));
   new_bullet(itofix(400), itofix(300), 0, 0, 0);
   new_bullet(itofix(400), itofix(300), 0, 0, 0);  // left for the first fragment
   srand(5);
   update_enemies();
   EXPECT_EQ(pscore, score[ASTEROID] + score[FRAGMENT]);
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(enemies().size(), 1u + 7u);
}

TEST(EnemyAsteroid, LastRecordBurstLeavesTheSecondBullet)
{
   ship_far_away();
   place(ASTEROID, itofix(400), itofix(300))->counter = 0;
   new_bullet(itofix(400), itofix(300), 0, 0, 0);
   new_bullet(itofix(400), itofix(300), 0, 0, 0);
   update_enemies();
   EXPECT_EQ(pscore, score[ASTEROID]);
   EXPECT_EQ(bullets().size(), 1u);
   EXPECT_EQ(enemies().size(), 8u);
}

// ---- Ship contact --------------------------------------------------------

class ShipCollisionReach : public ::testing::TestWithParam<int> {};

TEST_P(ShipCollisionReach, TouchesStrictlyInsideRadiusPlusTwelve)
{
   const int kind = GetParam();
   const int reach = radius[kind] + 12;
   px = itofix(640);
   py = itofix(512);
   phealth = 40;
   ENEMY* e = place(kind, itofix(640 - reach), itofix(512), 3);
   hold_still(e);
   update_enemies();
   EXPECT_EQ(phealth, 40);
   ASSERT_EQ(enemy_list, e);
   ASSERT_EQ(e->after, nullptr);

   back_to_rest(e, itofix(640), itofix(512 + reach - 1));
   update_enemies();
   EXPECT_EQ(phealth, 37);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(pscore, 0);
   EXPECT_FALSE(textdata[0].active);
   ASSERT_EQ(sparks().size(), static_cast<size_t>(EXPLOSION_SPARKS));
   expect_explosion_at(0, itofix(640), itofix(512 + reach - 1));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ShipCollisionReach, ::testing::Range(0, ENEMY_KINDS));

// Ship minus enemy, rounded as a whole: a drone 19.5 pixels to the right of
// the ship counts as 19 away, one 19.5 to the left as 20 (out of reach).
TEST(ShipCollision, DifferenceRoundedAsAWhole)
{
   struct Case {
      double ship, enemy;
      bool touch;
   };
   const Case cases[] = {{100.25, 119.75, true}, {139.25, 119.75, false}};
   for (const Case& c : cases) {
      for (int axis = 0; axis < 2; ++axis) {
         SCOPED_TRACE(std::to_string(c.ship) + (axis ? " down" : " across"));
         phealth = 40;
         px = axis == 0 ? fx(c.ship) : itofix(500);
         py = axis == 0 ? itofix(500) : fx(c.ship);
         place(DRONE, axis == 0 ? fx(c.enemy) : itofix(500), axis == 0 ? itofix(500) : fx(c.enemy), 1);
         update_enemies();
         EXPECT_EQ(phealth == 39, c.touch);
         kill_enemies(0);
      }
   }
}

TEST(ShipCollision, HealthDownToZeroCostsNoLife)
{
   px = itofix(640);
   py = itofix(512);
   plives = 3;
   phealth = 10;
   spawncount = 12;
   place(DROID, itofix(650), itofix(500), 10);
   ENEMY* other = place(DRONE, itofix(100), itofix(100), 0, ONE, 0);
   update_enemies();
   EXPECT_EQ(phealth, 0);
   EXPECT_EQ(plives, 3);
   EXPECT_EQ(spawncount, 12);
   EXPECT_EQ(px, itofix(640));
   EXPECT_EQ(pscore, 0);
   EXPECT_FALSE(textdata[0].active);
   ASSERT_EQ(enemies().size(), 1u);
   EXPECT_EQ(enemy_list, other);
   EXPECT_EQ(other->x, itofix(101));   // the pass went on
   ASSERT_EQ(sparks().size(), static_cast<size_t>(EXPLOSION_SPARKS));
   expect_explosion_at(0, itofix(650), itofix(500));
}

// ---- Life loss -----------------------------------------------------------

struct LifeLossWorld {
   ENEMY* before;    // handled before the collision
   ENEMY* collider;
   ENEMY* after;     // never reached
};

static LifeLossWorld lose_a_life_setup()
{
   plives = 3;
   phealth = 5;
   spawncount = 33;
   pscore = 40;
   px = itofix(300);
   py = itofix(300);
   pxs = fx(1.5);
   pys = fx(-2);
   pangle = itofix(64);
   pthrust = 1311;
   LifeLossWorld w;
   w.before = place(DRONE, itofix(800), itofix(800), 0, itofix(2), 0);
   w.collider = place(TURRET, itofix(290), itofix(300), 10);
   w.after = place(DROID, itofix(900), itofix(900), 0, itofix(5), itofix(5));
   new_bullet(itofix(50), itofix(60), ONE, ONE, 0);
   return w;
}

TEST(EnemyLifeLoss, ResetsTheShipAndClearsTheEnemiesWithoutPoints)
{
   lose_a_life_setup();
   update_enemies();
   EXPECT_EQ(plives, 2);
   EXPECT_EQ(phealth, 20);
   EXPECT_EQ(spawncount, -100);
   EXPECT_EQ(pscore, 40);
   EXPECT_FALSE(textdata[0].active);
   EXPECT_EQ(px, itofix(640));
   EXPECT_EQ(py, itofix(512));
   EXPECT_EQ(pxs, 0);
   EXPECT_EQ(pys, 0);
   EXPECT_EQ(pangle, 0);
   EXPECT_EQ(pthrust, 0);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   // the bullets are left alone
   ASSERT_EQ(bullets().size(), 1u);
   EXPECT_EQ(bullet_list->x, itofix(50));
}

TEST(EnemyLifeLoss, PassEndsAtOnce)
{
   lose_a_life_setup();
   update_enemies();
   // explosions from the head to the tail: the first enemy had moved, the
   // one after the collision had not
   ASSERT_EQ(sparks().size(), 3u * EXPLOSION_SPARKS);
   expect_explosion_at(0, itofix(802), itofix(800));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(290), itofix(300));
   expect_explosion_at(2 * EXPLOSION_SPARKS, itofix(900), itofix(900));
}

TEST(EnemyLifeLoss, LastShipTakesLivesBelowZero)
{
   plives = 0;
   phealth = 0;
   px = itofix(640);
   py = itofix(512);
   place(ENEMY_BULLET, itofix(640), itofix(512), 1);
   update_enemies();
   EXPECT_EQ(plives, -1);
   EXPECT_EQ(phealth, 20);
   EXPECT_EQ(enemy_list, nullptr);
}

// A seed whose rocket, drawn after `skipped` other draws, lands less than
// 100 pixels across from the ship's start but not on its column.
static unsigned seed_for_rocket_near_start(int skipped)
{
   for (unsigned seed = 1; seed < 100000; ++seed) {
      srand(seed);
      skip_draws(skipped);
      RocketDraws r = draw_rocket();
      if (r.x != 640 && std::abs(r.x - 640) < 100 && std::abs(r.y - 512) >= 100)
         return seed;
   }
   ADD_FAILURE() << "no seed found";
   return 1;
}

TEST(RocketGame, LifeLossPlacesOneRocketAwayFromTheNewShipPosition)
{
   gamemode = 1;
   lose_a_life_setup();
   unsigned seed = seed_for_rocket_near_start(3 * EXPLOSION_DRAWS);
   srand(seed);
   update_enemies();
   srand(seed);
   skip_draws(3 * EXPLOSION_DRAWS);
   RocketDraws r = draw_rocket();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 1u);
   // not yet handled: the pass ended with the life loss
   expect_rocket(v[0], r, itofix(640), itofix(512), 100);
   EXPECT_NE(v[0]->x, itofix(r.x));   // pushed from (640, 512)
   EXPECT_EQ(plives, 2);

   update_enemies();
   EXPECT_EQ(v[0]->counter, 99);
}

// ---- Rocket game ---------------------------------------------------------

TEST(RocketGame, HitBringsTwoRocketsCountedDownInTheSamePass)
{
   gamemode = 1;
   ship_far_away();
   place(DRONE, itofix(500), itofix(500));
   ENEMY* other = place(DROID, itofix(100), itofix(100));
   new_bullet(itofix(500), itofix(500), 0, 0, 0);
   srand(99);
   update_enemies();
   srand(99);
   skip_draws(EXPLOSION_DRAWS);
   RocketDraws r1 = draw_rocket();
   RocketDraws r2 = draw_rocket();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 3u);
   EXPECT_EQ(v[0], other);
   EXPECT_EQ(other->counter, 99);
   expect_rocket(v[1], r1, px, py, 99);
   expect_rocket(v[2], r2, px, py, 99);
}

TEST(RocketGame, HitOnTheLastRecordLeavesItsRocketsForTheNextPass)
{
   gamemode = 1;
   ship_far_away();
   place(DROID, itofix(100), itofix(100));
   place(DRONE, itofix(500), itofix(500));
   new_bullet(itofix(500), itofix(500), 0, 0, 0);
   srand(123);
   update_enemies();
   srand(123);
   skip_draws(EXPLOSION_DRAWS);
   RocketDraws r1 = draw_rocket();
   RocketDraws r2 = draw_rocket();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 3u);
   expect_rocket(v[1], r1, px, py, 100);
   expect_rocket(v[2], r2, px, py, 100);
}

TEST(RocketGame, HitThatOnlyChipsAnAsteroidStillBringsRockets)
{
   gamemode = 1;
   ship_far_away();
   place(ASTEROID, itofix(500), itofix(500));
   new_bullet(itofix(500), itofix(500), 0, 0, 0);
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 3u);
   EXPECT_EQ(v[0]->counter, 19);
   EXPECT_EQ(v[1]->kind, ROCKET);
   EXPECT_EQ(v[2]->kind, ROCKET);
   // the asteroid is still there, but it had no successor when the pass
   // came to it: its rockets wait for the next pass
   EXPECT_EQ(v[1]->counter, 100);
   EXPECT_EQ(v[2]->counter, 100);
}

TEST(RocketGame, RocketsOfAHitArePushedAwayFromTheShip)
{
   gamemode = 1;
   px = itofix(640);
   py = itofix(512);
   unsigned seed = seed_for_rocket_near_start(EXPLOSION_DRAWS);
   place(DRONE, itofix(100), itofix(100));
   new_bullet(itofix(100), itofix(100), 0, 0, 0);
   srand(seed);
   update_enemies();
   srand(seed);
   skip_draws(EXPLOSION_DRAWS);
   RocketDraws r = draw_rocket();
   ASSERT_FALSE(enemies().empty());
   expect_rocket(enemy_list, r, px, py, 100);
   EXPECT_NE(enemy_list->x, itofix(r.x));
}

TEST(RocketGame, ContactWithoutLifeLossBringsNoRocket)
{
   gamemode = 1;
   px = itofix(640);
   py = itofix(512);
   phealth = 40;
   plives = 2;
   place(ROCKET, itofix(650), itofix(512), 5);
   update_enemies();
   EXPECT_EQ(phealth, 35);
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(RocketGame, NukeScoresTheRocketsAndBringsNoNewOnes)
{
   init_headless();
   gamemode = 1;
   px = itofix(640);
   py = itofix(512);
   place(ROCKET, itofix(100), itofix(100), 50);
   place(ROCKET, itofix(1000), itofix(900), 50);
   pweapon = NUKE;
   pweptime = 3;
   key[KEY_LSHIFT] = 1;
   player_control();
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(pscore, 100);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   EXPECT_EQ(pweptime, 2);
   EXPECT_STREQ(text[0], "50");
   EXPECT_STREQ(text[1], "50");
   ASSERT_EQ(sparks().size(), 2u * EXPLOSION_SPARKS);
   expect_explosion_at(0, itofix(100), itofix(100));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(1000), itofix(900));

   // nothing comes back in the following pass either
   update_enemies();
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(RocketGame, StartDelayCountsDownOncePerPass)
{
   gamemode = 1;
   ship_far_away();
   new_random_rocket();
   ENEMY* rocket = last_enemy;
   ASSERT_NE(rocket, nullptr);
   EXPECT_EQ(rocket->counter, 100);
   update_enemies();
   EXPECT_EQ(rocket->counter, 99);
   for (int i = 0; i < 99; ++i)
      update_enemies();
   EXPECT_EQ(rocket->counter, 0);
   update_enemies();
   EXPECT_EQ(rocket->counter, 0);
}

TEST(RocketGame, RandomRocketUsesThreeDraws)
{
   ship_far_away();
   srand(31337);
   new_random_rocket();
   int next = rand();
   srand(31337);
   RocketDraws r = draw_rocket();
   EXPECT_EQ(rand(), next);
   expect_rocket(last_enemy, r, px, py, 0);
}

TEST(RocketGame, RocketPushedOutsideDriftsBackWhileItWaits)
{
   gamemode = 1;
   px = itofix(1250);
   py = itofix(512);
   new_enemy(itofix(1260), itofix(100), 0, 0, 0, ROCKET, 50);
   ENEMY* rocket = last_enemy;
   ASSERT_EQ(rocket->x, itofix(1350));
   for (int i = 0; i < 3; ++i)
      update_enemies();
   EXPECT_EQ(rocket->x, itofix(1347));
   EXPECT_EQ(rocket->xs, fx(-3));
   EXPECT_EQ(rocket->counter, 97);
}

// ---- Game start ----------------------------------------------------------

TEST(EnemyWiring, NormalGameStartClearsEnemiesAndBullets)
{
   ship_far_away();
   pscore = 99;
   place(DRONE, itofix(10), itofix(20));
   place(TURRET, itofix(30), itofix(40));
   new_bullet(0, 0, 0, 0, 0);
   new_bullet(0, 0, 0, 0, 0);
   start_game(0);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(pscore, 0);
   EXPECT_FALSE(textdata[0].active);
   ASSERT_EQ(sparks().size(), 2u * EXPLOSION_SPARKS);
   expect_explosion_at(0, itofix(10), itofix(20));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(30), itofix(40));
   EXPECT_EQ(gamemode, 0);
}

struct StartCase {
   const char* name;
   int mode_before;
   int counter;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class RocketGameStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(RocketGameStart, PlacesOneRocketAfterClearingTheOldEnemies)
{
   const StartCase& c = GetParam();
   gamemode = c.mode_before;
   ship_far_away();
   place(DROID, itofix(10), itofix(20));
   new_bullet(0, 0, 0, 0, 0);
   unsigned seed = seed_for_rocket_near_start(EXPLOSION_DRAWS);
   srand(seed);
   start_game(1);
   srand(seed);
   skip_draws(EXPLOSION_DRAWS);   // the old droid's explosion comes first
   RocketDraws r = draw_rocket();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 1u);
   expect_rocket(v[0], r, itofix(640), itofix(512), c.counter);
   EXPECT_NE(v[0]->x, itofix(r.x));   // kept away from the ship's start
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(gamemode, 1);
   expect_explosion_at(0, itofix(10), itofix(20));
}

INSTANTIATE_TEST_SUITE_P(
   Cases, RocketGameStart,
   ::testing::Values(StartCase{"AfterNormalGameRocketStartsAtOnce", 0, 0},
                     StartCase{"AfterRocketGameRocketWaits", 1, 100}),
   [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// ---- Play tick and frame -------------------------------------------------

static void start_playing()
{
   load_assets();
   plives = 2;
   phealth = 40;
   px = itofix(640);
   py = itofix(512);
}

TEST(EnemyWiring, PlayTickTestsANewBulletWhereItWasFired)
{
   start_playing();
   // The spiral at 7 firing ticks left: one bullet, off to the left and a
   // little up, and no cooldown.
   pweapon = SPIRAL;
   pweptime = 7;
   place(DRONE, itofix(653), itofix(512), 10);  // 13 pixels ahead of the muzzle
   key[KEY_LSHIFT] = 1;
   play_tick();
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(pweptime, 6);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(pscore, 5);       // hit before the bullet moved away
   EXPECT_EQ(phealth, 40);     // and so it never touched the ship
   EXPECT_EQ(bullet_list, nullptr);
}

TEST(EnemyWiring, PlayTickTestsContactAfterTheShipMoved)
{
   start_playing();
   pxs = itofix(30);
   place(ENEMY_BULLET, itofix(670), itofix(512), 5);  // where the ship is going
   play_tick();
   EXPECT_GT(px, itofix(665));
   EXPECT_EQ(phealth, 35);
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(EnemyWiring, PlayTickMovesTheEnemiesOnce)
{
   start_playing();
   ENEMY* e = place(DROID, itofix(100), itofix(100), 0, itofix(3), fx(-2));
   e->counter = 10;
   play_tick();
   EXPECT_EQ(e->x, itofix(103));
   EXPECT_EQ(e->y, itofix(98));
   EXPECT_EQ(e->counter, 9);
}

TEST(EnemyWiring, MenuTickLeavesTheEnemiesAlone)
{
   load_assets();
   plives = -1;
   ship_far_away();
   ENEMY* e = place(DROID, itofix(100), itofix(100), 0, itofix(3), 0);
   e->counter = 10;
   ASSERT_TRUE(logic_tick());
   EXPECT_EQ(e->x, itofix(100));
   EXPECT_EQ(e->counter, 10);
}

// The frame's layers with plain-coloured sprites: background, bullets,
// enemies, then the ship on top; the menu shows none of the three.
class EnemyFrameLayers : public ::testing::Test {
protected:
   BITMAP* frame = nullptr;
   int bg_colour = 0, bullet_colour = 0, enemy_colour = 0, ship_colour = 0;

   void SetUp() override
   {
      load_assets();
      frame = create_bitmap(640, 480);
      bg_colour = makecol16(40, 40, 40);
      bullet_colour = makecol16(255, 0, 0);
      enemy_colour = makecol16(0, 255, 0);
      ship_colour = makecol16(0, 0, 255);
      clear_to_color(bg, bg_colour);
      clear_to_color(bullet1, bullet_colour);
      clear_to_color(enemy_img[TURRET], enemy_colour);
      clear_to_color(player, ship_colour);
      px = itofix(220);
      py = itofix(200);
      place(TURRET, itofix(200), itofix(200));       // frame 184 ... 215
      new_bullet(itofix(200), itofix(200), 0, 0, 0);  // under the turret
      new_bullet(itofix(400), itofix(400), 0, 0, 0);  // on its own
   }

   void TearDown() override { destroy_bitmap(frame); }
};

TEST_F(EnemyFrameLayers, PlayFrameDrawsEnemiesOverBulletsAndUnderTheShip)
{
   draw_game(frame, 0);
   EXPECT_EQ(getpixel(frame, 200, 200), enemy_colour);
   EXPECT_EQ(getpixel(frame, 190, 190), enemy_colour);
   EXPECT_EQ(getpixel(frame, 212, 200), ship_colour);   // the ship starts at x 208
   EXPECT_EQ(getpixel(frame, 400, 400), bullet_colour);
   EXPECT_EQ(getpixel(frame, 300, 300), bg_colour);
}

TEST_F(EnemyFrameLayers, MenuFrameDrawsNoEnemies)
{
   draw_game(frame, 1);
   EXPECT_EQ(getpixel(frame, 200, 200), bg_colour);
   EXPECT_EQ(getpixel(frame, 190, 190), bg_colour);
   EXPECT_EQ(getpixel(frame, 400, 400), bg_colour);
}
