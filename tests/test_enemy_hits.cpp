// The ship's bullets against the enemies: the reach of each kind, the
// rounding, one bullet an enemy, the bullet grid, the snake split and the
// asteroid's burst into fragments.
#include "angles.h"
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "enemy_fixtures.h"
#include "main.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// ---- Bullets -------------------------------------------------------------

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

// An enemy on the ship and a bullet on the enemy: the hit comes first, and
// only an enemy that outlives it goes on to touch the ship.
struct ShipHitCase {
   const char* name;
   int kind;
   fixed x;          // the enemy's, level with the ship at (640, 512)
   int damage;
   fixed bx, by;     // the bullet's
   int score;
   int health;       // the ship's after the pass, from 40
   std::vector<std::pair<fixed, fixed>> explosions;  // in list order
};

void PrintTo(const ShipHitCase& c, std::ostream* os) { *os << c.name; }

class BulletHitOnTheShip : public ::testing::TestWithParam<ShipHitCase> {};

TEST_P(BulletHitOnTheShip, OnlyAnEnemyThatOutlivesTheHitTouchesTheShip)
{
   const ShipHitCase& c = GetParam();
   px = itofix(640);
   py = itofix(512);
   phealth = 40;
   place(c.kind, c.x, itofix(512), c.damage);
   new_bullet(c.bx, c.by, 0, 0, 0);
   update_enemies();
   EXPECT_EQ(pscore, c.score);
   EXPECT_EQ(phealth, c.health);
   EXPECT_EQ(plives, -1);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(bullet_list, nullptr);
   ASSERT_TRUE(textdata[0].active);
   EXPECT_EQ(text[0], std::to_string(c.score));
   ASSERT_EQ(sparks().size(), c.explosions.size() * EXPLOSION_SPARKS);
   for (size_t i = 0; i < c.explosions.size(); ++i)
      expect_explosion_at(i * EXPLOSION_SPARKS, c.explosions[i].first, c.explosions[i].second);
}

INSTANTIATE_TEST_SUITE_P(
   Cases, BulletHitOnTheShip,
   ::testing::Values(
      // Destroyed by the hit: no damage, and the bullet's explosion only.
      ShipHitCase{"HitDroneDoesNoDamage", DRONE, itofix(640), 30, itofix(640), itofix(512), 5, 40,
                  {{itofix(640), itofix(512)}}},
      // The hit's explosion at the bullet, then the contact's at the asteroid.
      ShipHitCase{"AsteroidThatSurvivesStillTouches", ASTEROID, itofix(650), 10, itofix(660),
                  itofix(520), 12, 30, {{itofix(660), itofix(520)}, {itofix(650), itofix(512)}}}),
   [](const ::testing::TestParamInfo<ShipHitCase>& info) { return std::string(info.param.name); });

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

// Two bullets on an asteroid with no hit points left: the first bursts it,
// and the second goes to the first fragment only when the pass goes on past
// the asteroid to the fragments at the tail.
struct SecondBulletCase {
   const char* name;
   bool another_record;  // a drone after the asteroid
   unsigned seed;
   int score;
   size_t bullets_left, enemies_left;
};

void PrintTo(const SecondBulletCase& c, std::ostream* os) { *os << c.name; }

class AsteroidBurstSecondBullet : public ::testing::TestWithParam<SecondBulletCase> {};

TEST_P(AsteroidBurstSecondBullet, TakenByAFragmentOnlyInTheSamePass)
{
   const SecondBulletCase& c = GetParam();
   ship_far_away();
   place(ASTEROID, itofix(400), itofix(300))->counter = 0;
   if (c.another_record)
      place(DRONE, itofix(900), itofix(900));
   new_bullet(itofix(400), itofix(300), 0, 0, 0);
   new_bullet(itofix(400), itofix(300), 0, 0, 0);
   srand(c.seed);
   update_enemies();
   EXPECT_EQ(pscore, c.score);
   EXPECT_EQ(bullets().size(), c.bullets_left);
   EXPECT_EQ(enemies().size(), c.enemies_left);
}

INSTANTIATE_TEST_SUITE_P(
   Cases, AsteroidBurstSecondBullet,
   ::testing::Values(
      // The drone and seven fragments are left.
      SecondBulletCase{"FragmentShotInTheTickOfTheBurst", true, 5, score[ASTEROID] + score[FRAGMENT],
                       0, 1 + 7},
      SecondBulletCase{"LastRecordBurstLeavesIt", false, 1, score[ASTEROID], 1, 8}),
   [](const ::testing::TestParamInfo<SecondBulletCase>& info) {
      return std::string(info.param.name);
   });
