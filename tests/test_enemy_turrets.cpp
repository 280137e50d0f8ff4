// The turret and the turret droid in their behaviour step: turning toward the
// ship, the band in which a turret fires, the shots and the reload.
#include "enemy_support.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

int count_kind(int kind)
{
   int n = 0;
   for (ENEMY* e : enemies())
      n += e->kind == kind;
   return n;
}

}  // namespace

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
