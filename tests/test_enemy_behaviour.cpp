// What each enemy kind does in its behaviour step: the bearing toward the
// ship, the drone's chase, the spinners, the bullets leaving the world, and
// the rocket's homing with its exhaust.
#include "draw.h"
#include "enemy_support.h"
#include "main.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Floor of a / 2 and the rocket's drag, both toward minus infinity.
int64_t floor_half(int64_t a) { return a >= 0 ? a / 2 : -((-a + 1) / 2); }
// For example, drag(0x8000) is (32768 * 62259) >> 16 = 31129, a little under 0.475.
int64_t drag(int64_t v) { return (v * 62259) >> 16; }

// Maps a draw to one of 40 steps from -2.0 to 1.9 in tenths; r = 57 gives 17 / 10.0 - 2.0 = -0.3.
fixed jitter_of(int r) { return ftofix(r % 40 / 10.0 - 2.0); }

}  // namespace

// ---- The bearing ----------------------------------------------------------

class Bearing : public EnemyTest, public ::testing::WithParamInterface<BearingCase> {};

TEST_P(Bearing, DroidRunsStraightAtTheShipAndSpinsApart)
{
   px = BX + GetParam().dx;
   py = BY + GetParam().dy;
   ENEMY* e = place(DROID, BX, BY, fx(30));
   fixed b = bearing_from(BX, BY);
   control_enemy(e);
   // The droid's velocity is replaced by four times the unit vector along the bearing from its own
   // position, not added to.
   EXPECT_EQ(e->xs, 4 * fixcos(b));
   EXPECT_EQ(e->ys, 4 * fixsin(b));
   // The heading goes from fx(30) to fx(32): the droid still spins by fx(2) per step while running
   // at the ship.
   EXPECT_EQ(e->angle, fx(32));
}

TEST_P(Bearing, RocketTakesTheBearingAsItsHeading)
{
   px = BX + GetParam().dx;
   py = BY + GetParam().dy;
   ENEMY* e = place(ROCKET, BX, BY, fx(10));
   control_enemy(e);
   // The rocket's heading is set to the bearing itself; its first step also has a zero counter, so
   // it homes at once.
   EXPECT_EQ(e->angle, bearing_from(BX, BY));
}

// The turret and the turret droid fire along the same bearings: TurretBearing.
INSTANTIATE_TEST_SUITE_P(Enemies, Bearing, ::testing::ValuesIn(BEARINGS),
                         [](const auto& info) { return std::string(info.param.name); });

// Each kind from 0 to 10 runs one step at zero distance, where the vector to the ship has no
// direction.
TEST_F(EnemyTest, EveryKindCopesWithTheShipOnItsCentre)
{
   px = fx(300);
   py = fx(300);
   for (int kind = 0; kind <= 10; ++kind) {
      ENEMY* e = place(kind, px, py);
      if (kind == SNAKE_BODY)
         place(SNAKE_HEAD, px + fx(8), py);  // a body always has a segment ahead
      control_enemy(e);
      // The list is emptied after each kind, so every kind runs alone.
      list_clear(enemy_list, last_enemy);
   }
   // Straight onto the ship the bearing is 0: a turret droid there heads +x.
   ENEMY* td = place(TURRET_DROID, px, py, fx(77));
   control_enemy(td);
   EXPECT_EQ(td->angle, 0);
   // A turret droid moves at fx(2) along the bearing: with cos 0 = 1 and sin 0 = 0, it goes
   // straight along +x.
   EXPECT_EQ(td->xs, fx(2));
   EXPECT_EQ(td->ys, 0);
}

TEST_F(EnemyTest, KindOutsideTheElevenDoesNothing)
{
   px = fx(900);
   py = fx(900);
   // 11 and 12 lie just past the last kind, and -1 lies below the first.
   for (int kind : {11, 12, -1}) {
      new_enemy(fx(100), fx(200), fx(1), fx(2), fx(3), kind, 4);
      ENEMY* e = last_enemy;
      // The whole record is copied, so every field can be compared after the step.
      ENEMY before = *e;
      control_enemy(e);
      EXPECT_EQ(e->x, before.x);
      EXPECT_EQ(e->y, before.y);
      EXPECT_EQ(e->xs, before.xs);
      EXPECT_EQ(e->ys, before.ys);
      EXPECT_EQ(e->angle, before.angle);
      EXPECT_EQ(e->counter, before.counter);
      // Nothing may be added to or removed from the list either.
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
   // The fractions 0x1234 and 0x8000 make sure the step leaves the exact position untouched.
   const fixed x = fx(700) + 0x1234, y = fx(333) + 0x8000;
   px = x + c.dx;
   py = y + c.dy;
   ENEMY* e = place(DRONE, x, y, fx(40));
   e->xs = c.xs0;
   e->ys = c.ys0;
   control_enemy(e);
   EXPECT_EQ(e->xs, c.xs1);
   EXPECT_EQ(e->ys, c.ys1);
   // The heading goes from fx(40) to fx(45): a drone spins by fx(5) each step while it chases.
   EXPECT_EQ(e->angle, fx(45));
   EXPECT_EQ(e->x, x);
   EXPECT_EQ(e->y, y);
}

// Each axis is set to fx(1) or -fx(1) by the sign of the difference alone, however small (TINY); a
// zero difference keeps that axis's old velocity, as LevelAcrossKeepsXs keeps 0xC000.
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
   // The ship's y of 512 is below 700, so only ys turns, to -fx(1); xs keeps the 0 it was made
   // with.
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
   // A velocity that is not zero lets the test see that spinners leave it alone.
   e->xs = 0x18000;
   e->ys = -0x8000;
   // Kept as uint32_t, where addition wraps by definition; from NEAR_TOP with a step of fx(5), the
   // second call passes INT32_MAX and the bits still match.
   uint32_t expected = static_cast<uint32_t>(c.start);
   for (int i = 0; i < 4; ++i) {
      control_enemy(e);
      expected += static_cast<uint32_t>(c.step);
      ASSERT_EQ(static_cast<uint32_t>(e->angle), expected) << "call " << i + 1;
   }
   // The drone and droid set their own velocity in the step, so only the other kinds are checked
   // for keeping it.
   if (c.kind != DRONE && c.kind != DROID) {
      // Spinners keep their velocity and place.
      EXPECT_EQ(e->xs, 0x18000);
      EXPECT_EQ(e->ys, -0x8000);
   }
   EXPECT_EQ(e->x, fx(200));
   EXPECT_EQ(e->y, fx(300));
   EXPECT_EQ(last_enemy, e);
   // Spinning makes no sparks.
   EXPECT_EQ(spark_list, nullptr);
}

constexpr fixed NEAR_TOP = INT32_MAX - fx(9);  // a little below 2^31

// Each spinning kind starts once low and once near the top; AsteroidAtTheVeryTop wraps on its very
// first step.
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
   // Both start near the top with a step of fx(5), so after three updates both headings have
   // passed 2^31.
   ENEMY* a = place(ASTEROID, fx(900), fx(700), NEAR_TOP);
   ENEMY* d = place(DRONE, fx(300), fx(900), NEAR_TOP);
   for (int i = 0; i < 3; ++i)
      update_enemies();
   EXPECT_EQ(static_cast<uint32_t>(a->angle), static_cast<uint32_t>(NEAR_TOP) + 3u * fx(5));
   EXPECT_EQ(static_cast<uint32_t>(d->angle), static_cast<uint32_t>(NEAR_TOP) + 3u * fx(5));
   // Read as a signed fixed value, the wrapped heading is negative.
   EXPECT_LT(a->angle, 0);
   EXPECT_EQ(a->counter, 20);  // hit points are not counted down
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
   // A drone ahead in the list makes removal visible: last_enemy must fall back to it and its
   // after link must become null.
   ENEMY* keep = place(DRONE, fx(100), fx(100));
   // control_enemy leaves x as it is (the stays branch checks this), so the bounds test sees
   // exactly the case's position.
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
   // No score text is shown for a bullet that leaves.
   for (int i = 0; i < TEXT_SLOTS; ++i)
      EXPECT_EQ(textdata[i].life, 0);
}

// Every edge is inclusive, and any offset of TINY past one removes the bullet.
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
   // xs fx(1) takes this bullet from 1279 exactly onto the 1280 edge, so it stays; the next one
   // gets TINY more and lands just past.
   new_enemy(fx(1279), fx(300), fx(1), 0, 0, ENEMY_BULLET, 2);
   ENEMY* on_edge = last_enemy;
   new_enemy(fx(1279), fx(400), fx(1) + TINY, 0, 0, ENEMY_BULLET, 2);
   ENEMY* drone = place(DRONE, fx(200), fx(200), 0);
   update_enemies();
   // The one that got past went in this tick; the walk went on to the drone.
   ASSERT_EQ(enemies(), (std::vector<ENEMY*>{on_edge, drone}));
   EXPECT_EQ(on_edge->x, fx(1280));
   EXPECT_EQ(drone->angle, fx(5));
   // The second update takes on_edge to 1281, past the edge.
   update_enemies();
   EXPECT_EQ(enemies(), (std::vector<ENEMY*>{drone}));
   EXPECT_EQ(spark_list, nullptr);
   EXPECT_EQ(pscore, 0);
}

// ---- Rocket ---------------------------------------------------------------

TEST_F(EnemyTest, RocketWaitsWhileItsCounterIsNotZero)
{
   px = fx(1000);
   py = fx(1000);
   // 1, 100 and -1 are all non-zero, so even a negative counter keeps the rocket waiting without
   // counting down.
   for (int counter : {1, 100, -1}) {
      ENEMY* r = place(ROCKET, fx(200), fx(300), fx(33));
      r->counter = counter;
      r->xs = 0x8000;
      // draws_used gets the same seed, so it can report how many rand() draws the step took; a
      // waiting rocket takes none.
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
   // The same seed is replayed: each spark takes two draws, for the x jitter and then the y
   // jitter.
   std::vector<int> d = draws(2024, 10);
   for (int i = 0; i < 5; ++i) {
      // Spark i points at the old heading minus fx(128), fanned in steps of fx(4) from -fx(8) to
      // +fx(8); spark 0 is at fx(37) - fx(128) - fx(8).
      fixed t = fx(37) - fx(128) + fx(4 * i - 8);
      EXPECT_EQ(fan[i]->x, x);
      EXPECT_EQ(fan[i]->y, y);
      EXPECT_EQ(fan[i]->xs, 5 * fixcos(t) + jitter_of(d[2 * i])) << "spark " << i;
      EXPECT_EQ(fan[i]->ys, 5 * fixsin(t) + jitter_of(d[2 * i + 1])) << "spark " << i;
   }
   // The ship lies straight along +x, so the new heading is 0.
   EXPECT_EQ(r->angle, 0);
   // The rocket started still, so xs is the drag of half the unit x component.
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
   // The case is picked so that the two roundings give different results after drag.
   ASSERT_NE(drag(floor_half(s)), drag(s / 2));  // the case tells the two apart
   ENEMY* r = place(ROCKET, x, y, 0);
   r->xs = fx(2);
   control_enemy(r);
   // The old xs of fx(2) gets half the cosine added before drag is applied to the sum.
   EXPECT_EQ(r->xs, drag(fx(2) + floor_half(c)));
   EXPECT_EQ(r->ys, drag(floor_half(s)));
   EXPECT_EQ(r->angle, b);
}

struct HomingCase {
   const char* name;
   fixed dx, dy;                // ship minus rocket
   // Whether the rocket travels along x; otherwise it travels along y.
   bool along_x;
   // Whether the travel is toward plus.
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
   // Tracks the extreme speed along the axis of travel: the largest in the positive cases, the
   // smallest in the negative ones.
   fixed top = 0;
   for (int i = 0; i < 400; ++i) {
      control_enemy(r);
      fixed v = c.along_x ? r->xs : r->ys;
      top = c.positive ? std::max(top, v) : std::min(top, v);
      // Only an upper bound of fx(9) is checked on each axis; negative speeds have no floor here.
      ASSERT_LE(r->xs, fx(9));
      ASSERT_LE(r->ys, fx(9));
   }
   // Clears the exhaust sparks built up over the 400 steps.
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

// Each case puts the ship 5000 away along one axis only, so the speed across the travel should
// settle at 0.
INSTANTIATE_TEST_SUITE_P(
   Enemies, RocketHoming,
   ::testing::Values(HomingCase{"TowardPlusX", fx(5000), 0, true, true},
                     HomingCase{"TowardMinusX", -fx(5000), 0, true, false},
                     HomingCase{"TowardPlusY", 0, fx(5000), false, true},
                     HomingCase{"TowardMinusY", 0, -fx(5000), false, false}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, RocketCreatedInTheRocketGameStartsHomingInItsHundredthUpdate)
{
   gamemode = ROCKET_GAME;
   px = fx(1200);
   py = fx(900);
   new_enemy(fx(200), fx(200), 0, 0, fx(20), ROCKET, 50);
   ENEMY* r = last_enemy;
   // In the rocket game new_enemy gives a rocket a start delay of 100.
   ASSERT_EQ(r->counter, 100);
   // Ticks 1 to 99 count the delay down to 1 while the rocket waits; in the 100th it reaches 0 and
   // homes in that same update.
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
