// The turret and the turret droid in their behaviour step: the turret's turn
// toward the ship and the band in which it fires, and what both do: the
// shot, the reload and the bearing they fire along.
#include "enemy_support.h"

#include <ostream>
#include <string>
#include <tuple>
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

// ---- What the turret and the turret droid share -----------------------------

// Both aim at the ship and fire along the exact bearing once their counter is
// down; they differ in the shot's speed and damage, in the reload, and in
// how they move: the turret stands still and turns two units a tick, the
// droid runs at the ship and faces it at once.
struct TurretKind {
   const char* name;
   int kind;
   int shot_speed;      // the shot's velocity over the unit vector along the bearing
   int damage;          // the shot's
   int reload;          // what the counter is set to when it fires
   int own_speed;       // its own velocity over the unit vector; 0 for one that stands
   fixed off;           // its heading at the start, less the bearing
   bool faces_at_once;  // takes the bearing as its heading, else turns toward it
};
void PrintTo(const TurretKind& k, std::ostream* os) { *os << k.name; }

const TurretKind TURRET_KINDS[] = {
   // Inside the band in which it fires, yet off the bearing: the shot is seen
   // to take the bearing rather than the heading.
   {"Turret", TURRET, 4, 2, 50, 0, 0x18000, false},
   // Far off: the droid faces the ship from any heading.
   {"TurretDroid", TURRET_DROID, 6, 5, 20, 2, fx(99), true},
};

class Turrets : public EnemyTest, public ::testing::WithParamInterface<TurretKind> {};

TEST_P(Turrets, ShotIsAnEnemyBulletAtItsCentreAppendedAtTheTail)
{
   const TurretKind& k = GetParam();
   // The ship is close: the shot is not pushed away as a new turret would be.
   // The centre lies on fractions of a pixel on both axes, which the shot
   // keeps.
   const fixed tx = fx(300) + 0x4000, ty = fx(300) + 0x8000;
   px = fx(340);
   py = fx(330);
   fixed b = bearing_from(tx, ty);
   ENEMY* t = place(k.kind, tx, ty, b + k.off);
   t->xs = fx(1);
   ENEMY* other = place(DRONE, fx(1000), fx(1000));
   control_enemy(t);
   ASSERT_EQ(other->after, last_enemy);
   ENEMY* shot = last_enemy;
   EXPECT_EQ(shot->before, other);
   EXPECT_EQ(shot->kind, ENEMY_BULLET);
   EXPECT_EQ(shot->damage, k.damage);
   EXPECT_EQ(shot->x, tx);
   EXPECT_EQ(shot->y, ty);
   EXPECT_EQ(shot->xs, k.shot_speed * fixcos(b));  // the shooter's own velocity is not added
   EXPECT_EQ(shot->ys, k.shot_speed * fixsin(b));
   EXPECT_EQ(shot->angle, b);
   EXPECT_EQ(shot->counter, 0);
   EXPECT_EQ(t->counter, k.reload);
}

TEST_P(Turrets, HoldFireWhileTheCounterIsAboveZero)
{
   const TurretKind& k = GetParam();
   px = fx(900);
   py = fx(100);
   struct { int counter; bool fires; } cases[] = {
      {1, false}, {7, false}, {49, false}, {0, true}, {-3, true}};
   for (const auto& c : cases) {
      fixed b = bearing_from(fx(200), fx(200));
      ENEMY* t = place(k.kind, fx(200), fx(200), b + k.off);
      t->counter = c.counter;
      control_enemy(t);
      // Within its band the turret does not turn; the droid faces the ship.
      EXPECT_EQ(t->angle, k.faces_at_once ? b : b + k.off) << "counter " << c.counter;
      EXPECT_EQ(t->counter, c.fires ? k.reload : c.counter);
      EXPECT_EQ(last_enemy != t, c.fires) << "counter " << c.counter;
      list_clear(enemy_list, last_enemy);
   }
}

// On the bearing from the start, through two reloads of the play tick's pass.
TEST_P(Turrets, FireOnceEveryReloadThroughThePass)
{
   const TurretKind& k = GetParam();
   px = fx(1000);
   py = fx(500);
   ENEMY* t = place(k.kind, fx(300), fx(500), 0);
   std::vector<int> fired, reloaded;
   for (int tick = 1; tick <= 2 * k.reload + 1; ++tick) {
      int shots = count_kind(ENEMY_BULLET);
      update_enemies();
      if (count_kind(ENEMY_BULLET) > shots)
         fired.push_back(tick);
      if (t->counter == k.reload)
         reloaded.push_back(tick);
   }
   const std::vector<int> every_reload{1, k.reload + 1, 2 * k.reload + 1};
   EXPECT_EQ(fired, every_reload);
   EXPECT_EQ(reloaded, every_reload);
   EXPECT_EQ(count_kind(ENEMY_BULLET), 3);
   // Its own speed straight at the ship, moved in every tick but the first.
   EXPECT_EQ(t->x, fx(300) + 2 * k.reload * fx(k.own_speed));
}

INSTANTIATE_TEST_SUITE_P(Enemies, Turrets, ::testing::ValuesIn(TURRET_KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

class TurretBearing
   : public EnemyTest,
     public ::testing::WithParamInterface<std::tuple<TurretKind, BearingCase>> {};

TEST_P(TurretBearing, ShootsAlongTheBearing)
{
   const TurretKind& k = std::get<0>(GetParam());
   const BearingCase& c = std::get<1>(GetParam());
   px = BX + c.dx;
   py = BY + c.dy;
   fixed b = bearing_from(BX, BY);
   ENEMY* t = place(k.kind, BX, BY, b + k.off);
   control_enemy(t);
   EXPECT_EQ(t->angle, k.faces_at_once ? b : b + k.off);
   EXPECT_EQ(t->xs, k.own_speed * fixcos(b));
   EXPECT_EQ(t->ys, k.own_speed * fixsin(b));
   ASSERT_NE(t->after, nullptr);
   EXPECT_EQ(t->after->angle, b);
   EXPECT_EQ(t->after->xs, k.shot_speed * fixcos(b));
   EXPECT_EQ(t->after->ys, k.shot_speed * fixsin(b));
}

INSTANTIATE_TEST_SUITE_P(Enemies, TurretBearing,
                         ::testing::Combine(::testing::ValuesIn(TURRET_KINDS),
                                            ::testing::ValuesIn(BEARINGS)),
                         [](const auto& info) {
                            return std::string(std::get<0>(info.param).name) + "_" +
                                   std::get<1>(info.param).name;
                         });
