// What each enemy kind does in its behaviour step: the bearing toward the
// ship, chasing, turning and firing, the bullets leaving the world, the
// rocket's homing with its exhaust, the spinners and the snake's crawl.
#include "enemy_support.h"
#include "game_state.h"
#include "texts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// The bearing from (x, y) toward the ship, as the game takes it.
fixed bearing_from(fixed x, fixed y) { return fixatan2(py - y, px - x); }

// Floor of a / 2 and the rocket's drag, both toward minus infinity.
int64_t floor_half(int64_t a) { return a >= 0 ? a / 2 : -((-a + 1) / 2); }
int64_t drag(int64_t v) { return (v * 62259) >> 16; }

fixed jitter_of(int r) { return ftofix(r % 40 / 10.0 - 2.0); }

int count_kind(int kind)
{
   int n = 0;
   for (ENEMY* e : enemies())
      n += e->kind == kind;
   return n;
}

}  // namespace

// ---- The bearing ----------------------------------------------------------

struct BearingCase {
   const char* name;
   fixed dx, dy;  // ship minus enemy
};
void PrintTo(const BearingCase& c, std::ostream* os) { *os << c.name; }

class Bearing : public EnemyTest, public ::testing::WithParamInterface<BearingCase> {};

// The enemy sits on fractions of a pixel so that rounding to whole pixels
// before the bearing would show.
constexpr fixed BX = fx(500) + 0x4000;   // 500.25
constexpr fixed BY = fx(400) + 0xC000;   // 400.75

TEST_P(Bearing, DroidRunsStraightAtTheShipAndSpinsApart)
{
   px = BX + GetParam().dx;
   py = BY + GetParam().dy;
   ENEMY* e = place(DROID, BX, BY, fx(30));
   fixed b = bearing_from(BX, BY);
   control_enemy(e);
   EXPECT_EQ(e->xs, 4 * fixcos(b));
   EXPECT_EQ(e->ys, 4 * fixsin(b));
   EXPECT_EQ(e->angle, fx(32));
}

TEST_P(Bearing, TurretDroidFacesTheShipAndFiresAlongTheBearing)
{
   px = BX + GetParam().dx;
   py = BY + GetParam().dy;
   ENEMY* e = place(TURRET_DROID, BX, BY, fx(99));
   fixed b = bearing_from(BX, BY);
   control_enemy(e);
   EXPECT_EQ(e->angle, b);
   EXPECT_EQ(e->xs, 2 * fixcos(b));
   EXPECT_EQ(e->ys, 2 * fixsin(b));
   ASSERT_NE(e->after, nullptr);
   EXPECT_EQ(e->after->angle, b);
}

TEST_P(Bearing, RocketTakesTheBearingAsItsHeading)
{
   px = BX + GetParam().dx;
   py = BY + GetParam().dy;
   ENEMY* e = place(ROCKET, BX, BY, fx(10));
   control_enemy(e);
   EXPECT_EQ(e->angle, bearing_from(BX, BY));
}

TEST_P(Bearing, AlignedTurretShootsAlongTheBearing)
{
   px = BX + GetParam().dx;
   py = BY + GetParam().dy;
   fixed b = bearing_from(BX, BY);
   ENEMY* e = place(TURRET, BX, BY, b);
   control_enemy(e);
   ASSERT_NE(e->after, nullptr);
   EXPECT_EQ(e->after->angle, b);
   EXPECT_EQ(e->after->xs, 4 * fixcos(b));
   EXPECT_EQ(e->after->ys, 4 * fixsin(b));
}

// Mirrored and swapped offsets give different bearings, so a swapped
// argument order or a reversed difference cannot pass.
INSTANTIATE_TEST_SUITE_P(
   Enemies, Bearing,
   ::testing::Values(BearingCase{"RightAndBelow", fx(100), fx(30)},
                     BearingCase{"BelowAndRight", fx(30), fx(100)},
                     BearingCase{"LeftAndAbove", -fx(37) - 0x8000, -fx(12) - 0x2000},
                     BearingCase{"StraightUp", 0, -fx(80)},
                     BearingCase{"StraightLeft", -fx(200), 0},
                     BearingCase{"QuarterPixelBelow", fx(300), 0x4000},
                     BearingCase{"UpAndRight", fx(64), -fx(320)}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, EveryKindCopesWithTheShipOnItsCentre)
{
   px = fx(300);
   py = fx(300);
   for (int kind = 0; kind <= 10; ++kind) {
      ENEMY* e = place(kind, px, py);
      if (kind == SNAKE_BODY)
         place(SNAKE_HEAD, px + fx(8), py);  // a body always has a segment ahead
      control_enemy(e);
      list_clear(enemy_list, last_enemy);
   }
   // Straight onto the ship the bearing is 0: a turret droid there heads +x.
   ENEMY* td = place(TURRET_DROID, px, py, fx(77));
   control_enemy(td);
   EXPECT_EQ(td->angle, 0);
   EXPECT_EQ(td->xs, fx(2));
   EXPECT_EQ(td->ys, 0);
}

TEST_F(EnemyTest, KindOutsideTheElevenDoesNothing)
{
   px = fx(900);
   py = fx(900);
   for (int kind : {11, 12, -1}) {
      new_enemy(fx(100), fx(200), fx(1), fx(2), fx(3), kind, 4);
      ENEMY* e = last_enemy;
      ENEMY before = *e;
      control_enemy(e);
      EXPECT_EQ(e->x, before.x);
      EXPECT_EQ(e->y, before.y);
      EXPECT_EQ(e->xs, before.xs);
      EXPECT_EQ(e->ys, before.ys);
      EXPECT_EQ(e->angle, before.angle);
      EXPECT_EQ(e->counter, before.counter);
      EXPECT_EQ(last_enemy, e) << "kind " << kind;
   }
   EXPECT_EQ(spark_list, nullptr);
}

// ---- Drone ----------------------------------------------------------------

struct DroneCase {
   const char* name;
   fixed dx, dy;      // ship minus drone
   fixed xs0, ys0;    // velocity before
   fixed xs1, ys1;    // velocity after
};
void PrintTo(const DroneCase& c, std::ostream* os) { *os << c.name; }

class DroneChase : public EnemyTest, public ::testing::WithParamInterface<DroneCase> {};

TEST_P(DroneChase, OnePixelATickPerAxisTowardTheShip)
{
   const DroneCase& c = GetParam();
   const fixed x = fx(700) + 0x1234, y = fx(333) + 0x8000;
   px = x + c.dx;
   py = y + c.dy;
   ENEMY* e = place(DRONE, x, y, fx(40));
   e->xs = c.xs0;
   e->ys = c.ys0;
   control_enemy(e);
   EXPECT_EQ(e->xs, c.xs1);
   EXPECT_EQ(e->ys, c.ys1);
   EXPECT_EQ(e->angle, fx(45));
   EXPECT_EQ(e->x, x);
   EXPECT_EQ(e->y, y);
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, DroneChase,
   ::testing::Values(
      DroneCase{"DownRight", fx(100), fx(50), 0, 0, fx(1), fx(1)},
      DroneCase{"UpLeft", -fx(100), -fx(50), fx(1), fx(1), -fx(1), -fx(1)},
      DroneCase{"OneStepEachWay", TINY, -TINY, 0, 0, fx(1), -fx(1)},
      DroneCase{"LevelAcrossKeepsXs", 0, fx(7), 0xC000, 0, 0xC000, fx(1)},
      DroneCase{"LevelDownKeepsYs", -fx(3), 0, 0, -0x4000, -fx(1), -0x4000},
      DroneCase{"OnTheShipKeepsBoth", 0, 0, fx(1), -fx(1), fx(1), -fx(1)}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, FreshDroneLevelWithTheShipHasNoVelocityOnThatAxis)
{
   px = fx(640);
   py = fx(512);
   new_enemy(fx(640), fx(700), 0, 0, fx(12), DRONE, 10);
   ENEMY* e = last_enemy;
   ASSERT_EQ(e->x, fx(640));  // equal x is never pushed
   control_enemy(e);
   EXPECT_EQ(e->xs, 0);
   EXPECT_EQ(e->ys, -fx(1));
}

// ---- Headings that only grow ------------------------------------------------

struct SpinCase {
   const char* name;
   int kind;
   fixed start;
   fixed step;
};
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class Spin : public EnemyTest, public ::testing::WithParamInterface<SpinCase> {};

// Runs well past 2^31: the heading wraps like an unsigned number and the
// sanitizers stay quiet.
TEST_P(Spin, HeadingGrowsByItsStepAndWrapsPastTheTop)
{
   const SpinCase& c = GetParam();
   px = fx(1000);
   py = fx(900);
   ENEMY* e = place(c.kind, fx(200), fx(300), c.start);
   e->xs = 0x18000;
   e->ys = -0x8000;
   uint32_t expected = static_cast<uint32_t>(c.start);
   for (int i = 0; i < 4; ++i) {
      control_enemy(e);
      expected += static_cast<uint32_t>(c.step);
      ASSERT_EQ(static_cast<uint32_t>(e->angle), expected) << "call " << i + 1;
   }
   if (c.kind != DRONE && c.kind != DROID) {
      // Spinners keep their velocity and place.
      EXPECT_EQ(e->xs, 0x18000);
      EXPECT_EQ(e->ys, -0x8000);
   }
   EXPECT_EQ(e->x, fx(200));
   EXPECT_EQ(e->y, fx(300));
   EXPECT_EQ(last_enemy, e);
   EXPECT_EQ(spark_list, nullptr);
}

constexpr fixed NEAR_TOP = INT32_MAX - fx(9);  // a little below 2^31

INSTANTIATE_TEST_SUITE_P(
   Enemies, Spin,
   ::testing::Values(SpinCase{"Drone", DRONE, fx(17), fx(5)},
                     SpinCase{"DroneNearTop", DRONE, NEAR_TOP, fx(5)},
                     SpinCase{"DroidNearTop", DROID, NEAR_TOP, fx(2)},
                     SpinCase{"Swarm", SWARM_DRONE, fx(250), fx(5)},
                     SpinCase{"SwarmNearTop", SWARM_DRONE, NEAR_TOP, fx(5)},
                     SpinCase{"Asteroid", ASTEROID, 0, fx(5)},
                     SpinCase{"AsteroidNearTop", ASTEROID, NEAR_TOP, fx(5)},
                     SpinCase{"AsteroidAtTheVeryTop", ASTEROID, INT32_MAX, fx(5)},
                     SpinCase{"Fragment", FRAGMENT, fx(3), fx(5)},
                     SpinCase{"FragmentNearTop", FRAGMENT, NEAR_TOP, fx(5)}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, AsteroidHeadingWrapsThroughTheWholeUpdate)
{
   // In play the heading passes 2^31 after a couple of minutes.
   px = fx(100);
   py = fx(100);
   ENEMY* a = place(ASTEROID, fx(900), fx(700), NEAR_TOP);
   ENEMY* d = place(DRONE, fx(300), fx(900), NEAR_TOP);
   for (int i = 0; i < 3; ++i)
      update_enemies();
   EXPECT_EQ(static_cast<uint32_t>(a->angle), static_cast<uint32_t>(NEAR_TOP) + 3u * fx(5));
   EXPECT_EQ(static_cast<uint32_t>(d->angle), static_cast<uint32_t>(NEAR_TOP) + 3u * fx(5));
   EXPECT_LT(a->angle, 0);
   EXPECT_EQ(a->counter, 20);  // hit points are not counted down
}

// ---- Turret ---------------------------------------------------------------

TEST_F(EnemyTest, TurretTurnsTheLongWayAndFiresInTheTick128)
{
   const fixed tx = fx(600), ty = fx(600);
   px = tx + fx(64);
   py = ty - fx(320);
   ASSERT_EQ(bearing_from(tx, ty), -fx(56));
   ENEMY* t = place(TURRET, tx, ty, fx(200));
   for (int tick = 1; tick <= 127; ++tick) {
      t->xs = fx(3);  // whatever it had, the turret stands still
      t->ys = -fx(1);
      control_enemy(t);
      ASSERT_EQ(t->angle, fx(200) - fx(2 * tick)) << "tick " << tick;
      ASSERT_EQ(t->xs, 0);
      ASSERT_EQ(t->ys, 0);
      ASSERT_EQ(last_enemy, t) << "fired while turning, tick " << tick;
   }
   EXPECT_EQ(t->angle, -fx(54));
   control_enemy(t);
   EXPECT_EQ(t->angle, -fx(54));  // no turn in the tick it fires
   ASSERT_NE(last_enemy, t);
   EXPECT_EQ(last_enemy->kind, ENEMY_BULLET);
   EXPECT_EQ(t->counter, 50);
}

struct BandCase {
   const char* name;
   fixed d;       // bearing minus heading
   bool fires;
   fixed turn;    // heading change when it does not fire
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class TurretBand : public EnemyTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(TurretBand, FiresOnlyWithinTwoUnitsBoundsIncluded)
{
   const BandCase& c = GetParam();
   const fixed tx = fx(400), ty = fx(500);
   px = fx(900);
   py = fx(700);
   fixed b = bearing_from(tx, ty);
   ENEMY* t = place(TURRET, tx, ty, b - c.d);
   control_enemy(t);
   if (c.fires) {
      EXPECT_EQ(t->angle, b - c.d);
      EXPECT_EQ(t->counter, 50);
      ASSERT_NE(last_enemy, t);
      EXPECT_EQ(last_enemy->angle, b);  // the exact bearing, not the heading
   }
   else {
      EXPECT_EQ(t->angle, b - c.d + c.turn);
      EXPECT_EQ(t->counter, 0);
      EXPECT_EQ(last_enemy, t);
   }
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, TurretBand,
   ::testing::Values(BandCase{"Straight", 0, true, 0},
                     BandCase{"TwoAhead", fx(2), true, 0},
                     BandCase{"JustPastTwoAhead", fx(2) + TINY, false, fx(2)},
                     BandCase{"TwoBehind", -fx(2), true, 0},
                     BandCase{"JustPastTwoBehind", -fx(2) - TINY, false, -fx(2)},
                     BandCase{"OneAndAHalfOff", 0x18000, true, 0},
                     BandCase{"FarAhead", fx(100), false, fx(2)}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, TurretSwingsTheLongWayWhenTheShipCrossesItsRow)
{
   // Ship to the left and a hair above: bearing -128.0; the heading 120.0
   // is 8 units away the short way, yet the difference says turn down.
   const fixed tx = fx(600), ty = fx(500);
   px = tx - fx(1000);
   py = ty - fx(1);
   ASSERT_EQ(bearing_from(tx, ty), -fx(128));
   ENEMY* t = place(TURRET, tx, ty, fx(120));
   control_enemy(t);
   EXPECT_EQ(t->angle, fx(118));
   // A hair below instead: the bearing is near +128.0 and it turns up.
   py = ty + fx(1);
   ASSERT_GT(bearing_from(tx, ty), fx(122));
   control_enemy(t);
   EXPECT_EQ(t->angle, fx(120));
   EXPECT_EQ(last_enemy, t);
}

TEST_F(EnemyTest, TurretShotIsAnEnemyBulletAtItsCentreAppendedAtTheTail)
{
   // The ship is close: the shot is not pushed away as a turret would be.
   const fixed tx = fx(300) + 0x4000, ty = fx(300);
   px = fx(340);
   py = fx(330);
   fixed b = bearing_from(tx, ty);
   ENEMY* t = place(TURRET, tx, ty, b + 0x18000);
   t->xs = fx(1);
   ENEMY* other = place(DRONE, fx(1000), fx(1000));
   control_enemy(t);
   ASSERT_EQ(other->after, last_enemy);
   ENEMY* shot = last_enemy;
   EXPECT_EQ(shot->before, other);
   EXPECT_EQ(shot->kind, ENEMY_BULLET);
   EXPECT_EQ(shot->damage, 2);
   EXPECT_EQ(shot->x, tx);
   EXPECT_EQ(shot->y, ty);
   EXPECT_EQ(shot->xs, 4 * fixcos(b));  // the turret's own velocity is not added
   EXPECT_EQ(shot->ys, 4 * fixsin(b));
   EXPECT_EQ(shot->angle, b);
   EXPECT_EQ(shot->counter, 0);
   EXPECT_EQ(t->counter, 50);
}

TEST_F(EnemyTest, TurretHoldsFireWhileItsCounterIsAboveZero)
{
   px = fx(900);
   py = fx(100);
   struct { int counter; bool fires; } cases[] = {{1, false}, {49, false}, {0, true}, {-3, true}};
   for (const auto& c : cases) {
      fixed b = bearing_from(fx(200), fx(200));
      ENEMY* t = place(TURRET, fx(200), fx(200), b + fx(1));
      t->counter = c.counter;
      control_enemy(t);
      EXPECT_EQ(t->angle, b + fx(1)) << "counter " << c.counter;  // aligned: no turn
      EXPECT_EQ(t->counter, c.fires ? 50 : c.counter);
      EXPECT_EQ(last_enemy != t, c.fires) << "counter " << c.counter;
      list_clear(enemy_list, last_enemy);
   }
}

TEST_F(EnemyTest, AlignedTurretFiresOnceEveryFiftyTicksOfThePass)
{
   px = fx(1000);
   py = fx(500);
   ENEMY* t = place(TURRET, fx(300), fx(500), 0);
   std::vector<int> fired;
   for (int tick = 1; tick <= 101; ++tick) {
      update_enemies();
      if (t->counter == 50)
         fired.push_back(tick);
   }
   EXPECT_EQ(fired, (std::vector<int>{1, 51, 101}));
   EXPECT_EQ(count_kind(ENEMY_BULLET), 3);
}

TEST_F(EnemyTest, TurretPushedOutsideTheWorldStaysThere)
{
   px = fx(48);
   py = fx(500);
   new_enemy(fx(10), fx(500), 0, 0, 0, TURRET, 10);
   ENEMY* t = last_enemy;
   ASSERT_EQ(t->x, -fx(52));
   for (int tick = 0; tick < 30; ++tick) {
      update_enemies();
      ASSERT_EQ(t->x, -fx(52)) << "tick " << tick;
      ASSERT_EQ(t->y, fx(500));
      ASSERT_EQ(t->xs, 0);
      ASSERT_EQ(t->ys, 0);
   }
   ASSERT_EQ(enemy_list, t);  // the turret was never removed
}

// ---- Enemy bullet ---------------------------------------------------------

struct EdgeCase {
   const char* name;
   fixed x, y;
   bool stays;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class BulletEdge : public EnemyTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BulletEdge, LeavesOnlyWhenPastTheWorld)
{
   const EdgeCase& c = GetParam();
   px = fx(640);
   py = fx(512);
   ENEMY* keep = place(DRONE, fx(100), fx(100));
   new_enemy(c.x, c.y, fx(3), -fx(2), fx(50), ENEMY_BULLET, 2);
   ENEMY* b = last_enemy;
   int score_before = pscore;
   control_enemy(b);
   if (c.stays) {
      ASSERT_EQ(last_enemy, b);
      EXPECT_EQ(b->x, c.x);
      EXPECT_EQ(b->xs, fx(3));
      EXPECT_EQ(b->ys, -fx(2));
      EXPECT_EQ(b->angle, fx(50));
   }
   else {
      EXPECT_EQ(last_enemy, keep);
      EXPECT_EQ(keep->after, nullptr);
   }
   EXPECT_EQ(spark_list, nullptr);  // no explosion either way
   EXPECT_EQ(pscore, score_before);
   for (int i = 0; i < TEXT_SLOTS; ++i)
      EXPECT_EQ(textdata[i].life, 0);
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, BulletEdge,
   ::testing::Values(EdgeCase{"RightEdge", fx(1280), fx(500), true},
                     EdgeCase{"PastRightEdge", fx(1280) + TINY, fx(500), false},
                     EdgeCase{"LeftEdge", 0, fx(500), true},
                     EdgeCase{"PastLeftEdge", -TINY, fx(500), false},
                     EdgeCase{"TopEdge", fx(700), 0, true},
                     EdgeCase{"PastTopEdge", fx(700), -TINY, false},
                     EdgeCase{"BottomEdge", fx(700), fx(1024), true},
                     EdgeCase{"PastBottomEdge", fx(700), fx(1024) + TINY, false},
                     EdgeCase{"Corner", fx(1280), fx(1024), true},
                     EdgeCase{"FarOut", -fx(3000), fx(5000), false}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, BulletIsRemovedInTheTickItCrossesTheEdge)
{
   px = fx(100);
   py = fx(900);
   new_enemy(fx(1279), fx(300), fx(1), 0, 0, ENEMY_BULLET, 2);
   ENEMY* on_edge = last_enemy;
   new_enemy(fx(1279), fx(400), fx(1) + TINY, 0, 0, ENEMY_BULLET, 2);
   ENEMY* drone = place(DRONE, fx(200), fx(200), 0);
   update_enemies();
   // The one that got past went in this tick; the walk went on to the drone.
   ASSERT_EQ(enemies(), (std::vector<ENEMY*>{on_edge, drone}));
   EXPECT_EQ(on_edge->x, fx(1280));
   EXPECT_EQ(drone->angle, fx(5));
   update_enemies();
   EXPECT_EQ(enemies(), (std::vector<ENEMY*>{drone}));
   EXPECT_EQ(spark_list, nullptr);
   EXPECT_EQ(pscore, 0);
}

// ---- Turret droid ---------------------------------------------------------

TEST_F(EnemyTest, TurretDroidShotIsFastAndHard)
{
   const fixed x = fx(250), y = fx(650) + 0x8000;
   px = fx(1200);
   py = fx(100);
   ENEMY* t = place(TURRET_DROID, x, y, 0);
   fixed b = bearing_from(x, y);
   control_enemy(t);
   ASSERT_NE(last_enemy, t);
   ENEMY* shot = last_enemy;
   EXPECT_EQ(shot->kind, ENEMY_BULLET);
   EXPECT_EQ(shot->damage, 5);
   EXPECT_EQ(shot->x, x);
   EXPECT_EQ(shot->y, y);
   EXPECT_EQ(shot->xs, 6 * fixcos(b));
   EXPECT_EQ(shot->ys, 6 * fixsin(b));
   EXPECT_EQ(shot->angle, b);
   EXPECT_EQ(t->counter, 20);
   // Still counting down: it runs on without firing.
   t->counter = 7;
   control_enemy(t);
   EXPECT_EQ(last_enemy, shot);
   EXPECT_EQ(t->counter, 7);
}

TEST_F(EnemyTest, TurretDroidFiresEveryTwentyTicksOfThePass)
{
   px = fx(1000);
   py = fx(500);
   ENEMY* t = place(TURRET_DROID, fx(300), fx(500), 0);
   std::vector<int> fired;
   for (int tick = 1; tick <= 41; ++tick) {
      int shots = count_kind(ENEMY_BULLET);
      update_enemies();
      if (count_kind(ENEMY_BULLET) > shots)
         fired.push_back(tick);
   }
   EXPECT_EQ(fired, (std::vector<int>{1, 21, 41}));
   // Two pixels a tick straight at the ship: 40 moves so far.
   EXPECT_EQ(t->x, fx(300) + 40 * fx(2));
}

// ---- Rocket ---------------------------------------------------------------

TEST_F(EnemyTest, RocketWaitsWhileItsCounterIsNotZero)
{
   px = fx(1000);
   py = fx(1000);
   for (int counter : {1, 100, -1}) {
      ENEMY* r = place(ROCKET, fx(200), fx(300), fx(33));
      r->counter = counter;
      r->xs = 0x8000;
      srand(11);
      control_enemy(r);
      EXPECT_EQ(r->angle, fx(33)) << "counter " << counter;
      EXPECT_EQ(r->xs, 0x8000);
      EXPECT_EQ(r->ys, 0);
      EXPECT_EQ(r->counter, counter);
      EXPECT_EQ(spark_list, nullptr);
      EXPECT_EQ(draws_used(11), 0);
      list_clear(enemy_list, last_enemy);
   }
}

TEST_F(EnemyTest, RocketExhaustFansOutBehindItsOldHeading)
{
   // The ship lies straight toward +x, the rocket was created facing 37.0:
   // the exhaust goes opposite 37.0, not opposite the bearing.
   const fixed x = fx(400) + 0x2000, y = fx(600);
   px = fx(1100);
   py = y;
   ENEMY* r = place(ROCKET, x, y, fx(37));
   srand(2024);
   control_enemy(r);
   std::vector<SPARK*> fan = sparks();
   ASSERT_EQ(fan.size(), 5u);
   std::vector<int> d = draws(2024, 10);
   for (int i = 0; i < 5; ++i) {
      fixed t = fx(37) - fx(128) + fx(4 * i - 8);
      EXPECT_EQ(fan[i]->x, x);
      EXPECT_EQ(fan[i]->y, y);
      EXPECT_EQ(fan[i]->xs, 5 * fixcos(t) + jitter_of(d[2 * i])) << "spark " << i;
      EXPECT_EQ(fan[i]->ys, 5 * fixsin(t) + jitter_of(d[2 * i + 1])) << "spark " << i;
   }
   EXPECT_EQ(r->angle, 0);
   EXPECT_EQ(r->xs, drag(fx(1) / 2));
   EXPECT_EQ(r->ys, 0);
}

TEST_F(EnemyTest, RocketHalvesTheUnitVectorByShiftingDown)
{
   // A bearing whose sine is odd and negative: the shift goes one step below
   // the exact half, and the drag keeps that step.
   const fixed x = fx(300), y = fx(700);
   px = x + fx(200);
   py = y - fx(13);
   fixed b = bearing_from(x, y);
   fixed s = fixsin(b), c = fixcos(b);
   ASSERT_LT(s, 0);
   ASSERT_EQ(s & 1, 1);
   ASSERT_NE(drag(floor_half(s)), drag(s / 2));  // the case tells the two apart
   ENEMY* r = place(ROCKET, x, y, 0);
   r->xs = fx(2);
   control_enemy(r);
   EXPECT_EQ(r->xs, drag(fx(2) + floor_half(c)));
   EXPECT_EQ(r->ys, drag(floor_half(s)));
   EXPECT_EQ(r->angle, b);
}

struct HomingCase {
   const char* name;
   fixed dx, dy;                // ship minus rocket
   bool along_x;
   bool positive;
};
void PrintTo(const HomingCase& c, std::ostream* os) { *os << c.name; }

class RocketHoming : public EnemyTest, public ::testing::WithParamInterface<HomingCase> {};

// With the ship held straight ahead the speed settles: +9.0 exactly toward
// +x or +y (the upper limit), about -9.5 toward -x or -y (drag only).
TEST_P(RocketHoming, TopSpeedIsAnUpperLimitOnly)
{
   const HomingCase& c = GetParam();
   const fixed x = fx(640), y = fx(512);
   px = x + c.dx;
   py = y + c.dy;
   ENEMY* r = place(ROCKET, x, y, 0);
   fixed top = 0;
   for (int i = 0; i < 400; ++i) {
      control_enemy(r);
      fixed v = c.along_x ? r->xs : r->ys;
      top = c.positive ? std::max(top, v) : std::min(top, v);
      ASSERT_LE(r->xs, fx(9));
      ASSERT_LE(r->ys, fx(9));
   }
   del_all_sparks();
   fixed v = c.along_x ? r->xs : r->ys;
   fixed across = c.along_x ? r->ys : r->xs;
   EXPECT_EQ(across, 0);
   if (c.positive) {
      EXPECT_EQ(v, fx(9));
   }
   else {
      EXPECT_GT(v, -fx(9) - 0x9999);  // above -9.6
      EXPECT_LT(v, -fx(9) - 0x6666);  // below -9.4
      EXPECT_LT(top, -fx(9));         // it did pass the limit that +x has
   }
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, RocketHoming,
   ::testing::Values(HomingCase{"TowardPlusX", fx(5000), 0, true, true},
                     HomingCase{"TowardMinusX", -fx(5000), 0, true, false},
                     HomingCase{"TowardPlusY", 0, fx(5000), false, true},
                     HomingCase{"TowardMinusY", 0, -fx(5000), false, false}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, RocketCreatedInTheRocketGameStartsHomingInItsHundredthUpdate)
{
   gamemode = 1;
   px = fx(1200);
   py = fx(900);
   new_enemy(fx(200), fx(200), 0, 0, fx(20), ROCKET, 50);
   ENEMY* r = last_enemy;
   ASSERT_EQ(r->counter, 100);
   for (int tick = 1; tick < 100; ++tick) {
      update_enemies();
      ASSERT_EQ(r->angle, fx(20)) << "tick " << tick;
      ASSERT_EQ(r->xs, 0);
      ASSERT_EQ(spark_list, nullptr);
   }
   update_enemies();
   EXPECT_EQ(r->counter, 0);
   EXPECT_EQ(r->angle, bearing_from(r->x, r->y));
   EXPECT_EQ(sparks().size(), 5u);
}

// ---- Snake head -----------------------------------------------------------

// Seeds for the head's chance draws.
bool keeps_heading() { return rand() % 5 != 0 && rand() % 10 != 0; }
bool turns_to_ship() { return rand() % 5 == 0; }

struct HeadCase {
   const char* name;
   fixed x, y;
   fixed start;
   fixed heading;
   bool edge;  // an edge rule: no draws
};
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class SnakeHeadRules : public EnemyTest, public ::testing::WithParamInterface<HeadCase> {};

fixed step_x(fixed heading) { return heading == EAST ? fx(8) : heading == WEST ? -fx(8) : 0; }
fixed step_y(fixed heading) { return heading == SOUTH ? fx(8) : heading == NORTH ? -fx(8) : 0; }

TEST_P(SnakeHeadRules, EdgesFirstThenTheChanceDraws)
{
   const HeadCase& c = GetParam();
   px = fx(640);
   py = fx(512);
   unsigned seed = seed_where(keeps_heading);
   ASSERT_NE(seed, 0u);
   ENEMY* h = place(SNAKE_HEAD, c.x, c.y, c.start);
   srand(seed);
   control_enemy(h);
   EXPECT_EQ(draws_used(seed), c.edge ? 0 : 2);
   EXPECT_EQ(h->angle, c.heading);
   EXPECT_EQ(h->x, c.x + step_x(c.heading));
   EXPECT_EQ(h->y, c.y + step_y(c.heading));
   EXPECT_EQ(h->counter, 6);
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, SnakeHeadRules,
   ::testing::Values(
      HeadCase{"LeftOf24", fx(16), fx(500), NORTH, EAST, true},
      HeadCase{"JustLeftOf24", fx(24) - TINY, fx(500), NORTH, EAST, true},
      HeadCase{"On24GoesOn", fx(24), fx(500), NORTH, NORTH, false},
      HeadCase{"OutsideLeft", -fx(40), fx(500), SOUTH, EAST, true},
      HeadCase{"JustRightOf1256", fx(1256) + TINY, fx(500), EAST, WEST, true},
      HeadCase{"On1256GoesOn", fx(1256), fx(500), EAST, EAST, false},
      HeadCase{"JustAbove24", fx(700), fx(24) - TINY, EAST, SOUTH, true},
      HeadCase{"On24DownGoesOn", fx(700), fx(24), WEST, WEST, false},
      HeadCase{"JustBelow1000", fx(700), fx(1000) + TINY, EAST, NORTH, true},
      HeadCase{"On1000GoesOn", fx(700), fx(1000), SOUTH, SOUTH, false},
      HeadCase{"LeftBeatsBottom", fx(16), fx(1010), WEST, EAST, true},
      HeadCase{"RightBeatsTop", fx(1260), fx(10), EAST, WEST, true},
      HeadCase{"TopBeatsBottomRule", fx(700), fx(8), NORTH, SOUTH, true}),
   [](const auto& info) { return std::string(info.param.name); });

struct ShipRuleCase {
   const char* name;
   fixed dx, dy;  // ship minus head
   fixed heading;
};
void PrintTo(const ShipRuleCase& c, std::ostream* os) { *os << c.name; }

class SnakeTowardShip : public EnemyTest, public ::testing::WithParamInterface<ShipRuleCase> {};

TEST_P(SnakeTowardShip, DeadZoneOfFourPixels)
{
   const ShipRuleCase& c = GetParam();
   const fixed x = fx(600), y = fx(504);
   px = x + c.dx;
   py = y + c.dy;
   unsigned seed = seed_where(turns_to_ship);
   ASSERT_NE(seed, 0u);
   ENEMY* h = place(SNAKE_HEAD, x, y, fx(128) == c.heading ? EAST : WEST);
   fixed start = h->angle;
   srand(seed);
   control_enemy(h);
   EXPECT_EQ(draws_used(seed), 1);
   EXPECT_EQ(h->angle, c.heading) << "from " << (start >> 16);
   EXPECT_EQ(h->x, x + step_x(c.heading));
   EXPECT_EQ(h->y, y + step_y(c.heading));
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, SnakeTowardShip,
   ::testing::Values(ShipRuleCase{"LeftPastTheZone", -fx(4) - TINY, 0, WEST},
                     ShipRuleCase{"LeftOnTheZone", -fx(4), 0, SOUTH},
                     ShipRuleCase{"LeftBeatsUp", -fx(50), -fx(50), WEST},
                     ShipRuleCase{"UpPastTheZone", 0, -fx(4) - TINY, NORTH},
                     ShipRuleCase{"UpBeatsRight", fx(100), -fx(100), NORTH},
                     ShipRuleCase{"RightPastTheZone", fx(4) + TINY, -fx(4), EAST},
                     ShipRuleCase{"RightOnTheZone", fx(4), -fx(4), SOUTH},
                     ShipRuleCase{"WithinTheZone", fx(3), fx(3), SOUTH},
                     ShipRuleCase{"OnTheHead", 0, 0, SOUTH},
                     ShipRuleCase{"StraightBelow", 0, fx(100), SOUTH},
                     ShipRuleCase{"BelowRight", fx(100), fx(100), EAST}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, SnakeHeadTakesARandomQuarterWithTheThirdDraw)
{
   px = fx(640);
   py = fx(512);
   for (int k = 0; k < 4; ++k) {
      unsigned seed =
         seed_where([k] { return rand() % 5 != 0 && rand() % 10 == 0 && rand() % 4 == k; });
      ASSERT_NE(seed, 0u);
      // Start facing the opposite way of the pick, unless the pick repeats.
      ENEMY* h = place(SNAKE_HEAD, fx(300), fx(300), fx(64 * ((k + 2) % 4)));
      srand(seed);
      control_enemy(h);
      EXPECT_EQ(draws_used(seed), 3) << "quarter " << k;
      EXPECT_EQ(h->angle, fx(64 * k));
      EXPECT_EQ(h->x, fx(300) + step_x(fx(64 * k)));
      EXPECT_EQ(h->y, fx(300) + step_y(fx(64 * k)));
      list_clear(enemy_list, last_enemy);
   }
}

TEST_F(EnemyTest, SnakeSegmentsWaitForTheirCounter)
{
   px = fx(640);
   py = fx(512);
   new_enemy(fx(308), fx(300), 0, 0, 0, SNAKE_BODY, 5);
   ENEMY* body = last_enemy;
   ENEMY* head = place(SNAKE_HEAD, fx(300), fx(300), WEST);
   head->counter = 3;
   body->counter = 3;
   srand(5);
   control_enemy(body);
   control_enemy(head);
   EXPECT_EQ(draws_used(5), 0);
   EXPECT_EQ(head->x, fx(300));
   EXPECT_EQ(body->x, fx(308));
   EXPECT_EQ(head->angle, WEST);
   EXPECT_EQ(body->angle, 0);
   EXPECT_EQ(head->counter, 3);
   EXPECT_EQ(body->counter, 3);
}

TEST_F(EnemyTest, SnakeBodyTakesThePlaceOfTheSegmentAhead)
{
   px = fx(640);
   py = fx(512);
   new_enemy(fx(392), fx(300), 0, 0, 0, SNAKE_BODY, 5);
   ENEMY* body = last_enemy;
   ENEMY* head = place(SNAKE_HEAD, fx(400), fx(300) + 0x8000, SOUTH);
   head->counter = 4;  // the head's own timer does not matter to the body
   control_enemy(body);
   EXPECT_EQ(body->x, fx(400));
   EXPECT_EQ(body->y, fx(300) + 0x8000);
   EXPECT_EQ(body->angle, SOUTH);
   EXPECT_EQ(body->counter, 6);
   EXPECT_EQ(head->x, fx(400));
}

TEST_F(EnemyTest, HeadWithAnOddHeadingTurnsButDoesNotStep)
{
   // Only the four quarters step; a promoted head always has one of them,
   // but a head given another heading keeps its place.
   px = fx(640);
   py = fx(512);
   unsigned seed = seed_where(keeps_heading);
   ENEMY* h = place(SNAKE_HEAD, fx(300), fx(300), fx(10));
   srand(seed);
   control_enemy(h);
   EXPECT_EQ(h->angle, fx(10));
   EXPECT_EQ(h->x, fx(300));
   EXPECT_EQ(h->y, fx(300));
   EXPECT_EQ(h->counter, 6);
}

// ---- A spawned snake on the move ------------------------------------------

TEST_F(EnemyTest, NewSnakeFoldsBackAndKeepsItsSpacing)
{
   px = 0;
   py = 0;
   // A seed that gives a snake away from the edges and the ship, whose head
   // keeps heading +x in its first step.
   unsigned seed = seed_where([] {
      if (rand() % 20 != 0)
         return false;
      int hx = ((rand() % 1264) & ~7) + 8;
      int hy = ((rand() % 1008) & ~7) + 8;
      rand();
      return hx >= 200 && hx <= 1100 && hy >= 200 && hy <= 900 && keeps_heading();
   });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(3750);
   std::vector<ENEMY*> snake = enemies();
   ASSERT_GE(snake.size(), 3u);
   ENEMY* head = snake.back();
   ASSERT_EQ(head->kind, SNAKE_HEAD);
   const fixed hx = head->x, hy = head->y;
   const int n = static_cast<int>(snake.size()) - 1;

   update_enemies();
   // Each body moved up one place, the head moved onto the spot the body
   // next to it left.
   EXPECT_EQ(head->x, hx + fx(8));
   EXPECT_EQ(head->y, hy);
   for (int i = 0; i < n; ++i) {
      int place_no = n - i;  // the body that was n - i places behind the head
      EXPECT_EQ(snake[i]->x, hx + fx(8 * (place_no - 1))) << "body " << place_no;
      EXPECT_EQ(snake[i]->y, hy);
      EXPECT_EQ(snake[i]->counter, 6);
   }

   // Then every sixth tick a step, always 8 pixels between neighbours.
   for (int tick = 2; tick <= 6 * 6 + 1; ++tick) {
      fixed before_x = head->x, before_y = head->y;
      update_enemies();
      ASSERT_EQ(enemies().size(), snake.size());
      bool stepped = head->x != before_x || head->y != before_y;
      if ((tick - 1) % 6 == 0)
         ASSERT_TRUE(stepped) << "tick " << tick;
      else
         ASSERT_FALSE(stepped) << "tick " << tick;
      for (int i = 0; i < n; ++i) {
         ENEMY* ahead = snake[i]->after;
         fixed ddx = ahead->x - snake[i]->x, ddy = ahead->y - snake[i]->y;
         ASSERT_TRUE((std::abs(ddx) == fx(8) && ddy == 0) || (ddx == 0 && std::abs(ddy) == fx(8)))
            << "segment " << i << " at tick " << tick;
      }
   }
}
