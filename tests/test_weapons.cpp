// The weapons: every volley's bullets, the firing rates, the cooldown, the
// spiral's pattern and the time-out back to the standard weapon.
#include "bullet.h"
#include "draw.h"
#include "game_helpers.h"
#include "player.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One expected bullet: speed k along heading + offset, drawn at the heading
// plus `drawn` (the spiral's bullet is drawn turned, the others are not).
struct Shot {
   int speed;
   fixed offset;
   fixed drawn;
};

// A ship in flight with an awkward heading and speed, so that every term of
// a bullet's velocity shows.
const fixed SHIP_X = itofix(700) + 0x4000, SHIP_Y = itofix(300) + 0x0123;
const fixed SHIP_XS = 12345, SHIP_YS = -54321;
const fixed HEADING = itofix(40);

void ship_in_flight()
{
   px = SHIP_X;
   py = SHIP_Y;
   pxs = SHIP_XS;
   pys = SHIP_YS;
   pangle = HEADING;
   pthrust = 0;
}

void expect_shots(const std::vector<BULLET*>& made, const std::vector<Shot>& want)
{
   ASSERT_EQ(made.size(), want.size());
   for (size_t i = 0; i < want.size(); ++i) {
      const Shot& s = want[i];
      fixed dir = HEADING + s.offset;
      EXPECT_EQ(made[i]->x, SHIP_X) << "bullet " << i;
      EXPECT_EQ(made[i]->y, SHIP_Y) << "bullet " << i;
      EXPECT_EQ(made[i]->xs, s.speed * fixcos(dir) + SHIP_XS) << "bullet " << i;
      EXPECT_EQ(made[i]->ys, s.speed * fixsin(dir) + SHIP_YS) << "bullet " << i;
      EXPECT_EQ(made[i]->angle, HEADING + s.drawn) << "bullet " << i;
      EXPECT_EQ(made[i]->sprite, bullet1) << "bullet " << i;
   }
}

const std::vector<Shot> standard_volley = {{8, 0, 0}, {6, fx(8), 0}, {6, fx(-8), 0}};

struct VolleyCase {
   const char* name;
   int weapon;
   int time;
   std::vector<Shot> shots;
};

void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.name; }

const VolleyCase volleys[] = {
   {"Standard", STANDARD, 0, standard_volley},
   {"MachineGun", MACHINE_GUN, 50, {{10, 0, 0}, {8, fx(8), 0}, {8, fx(-8), 0}}},
   {"FiveWay", FIVE_WAY, 50,
    {{8, 0, 0}, {6, fx(8), 0}, {4, fx(16), 0}, {6, fx(-8), 0}, {4, fx(-16), 0}}},
   {"Nuke", NUKE, 3, {}},
   // 49 mod 25 is 24: turned by 504.0; 49 is no multiple of 8.
   {"SpiralAlone", SPIRAL, 49, {{6, fx(504 - 8), fx(504)}}},
   // 200 mod 25 is 0; 200 is a multiple of 8: the standard three follow.
   {"SpiralAt200", SPIRAL, 200,
    {{6, fx(-8), 0}, {8, 0, 0}, {6, fx(8), 0}, {6, fx(-8), 0}}},
   {"SpiralAt199", SPIRAL, 199, {{6, fx(504 - 8), fx(504)}}},
   // 192 mod 25 is 17: turned by 357.0, and 192 is a multiple of 8.
   {"SpiralAt192", SPIRAL, 192,
    {{6, fx(357 - 8), fx(357)}, {8, 0, 0}, {6, fx(8), 0}, {6, fx(-8), 0}}},
};

class Volley : public ::testing::TestWithParam<VolleyCase> {};

TEST_P(Volley, BulletsInCreationOrderWithExactVelocities)
{
   load_assets();
   const VolleyCase& c = GetParam();
   ship_in_flight();
   pweapon = c.weapon;
   pweptime = c.time;
   key[KEY_LSHIFT] = 1;
   player_control();
   key[KEY_LSHIFT] = 0;
   expect_shots(bullets(), c.shots);
   EXPECT_EQ(pweapon, c.weapon);
   EXPECT_EQ(pweptime, c.time == 0 ? 0 : c.time - 1);
   // Firing leaves the ship itself alone.
   EXPECT_EQ(px, SHIP_X);
   EXPECT_EQ(pxs, SHIP_XS);
   EXPECT_TRUE(shown_texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Weapons, Volley, ::testing::ValuesIn(volleys),
                         [](const ::testing::TestParamInfo<VolleyCase>& info) {
                            return std::string(info.param.name);
                         });

TEST(Volley, SpiralBulletsFollowOneAnotherTickByTick)
{
   init_headless();
   ship_in_flight();
   pweapon = SPIRAL;
   pweptime = 200;
   key[KEY_LSHIFT] = 1;
   player_control();  // 200: the spiral bullet and the standard three
   size_t first = bullets().size();
   player_control();  // 199: the spiral bullet alone
   key[KEY_LSHIFT] = 0;
   std::vector<BULLET*> all = bullets();
   ASSERT_EQ(first, 4u);
   ASSERT_EQ(all.size(), 5u);
   expect_shots({all[4]}, {{6, fx(504 - 8), fx(504)}});
   EXPECT_EQ(pweptime, 198);
}

// ---- Rates -------------------------------------------------------------

struct RateCase {
   const char* name;
   int weapon;
   int every;  // ticks from one firing to the next
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class FiringRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(FiringRate, FiresAtOnceThenEveryNthTick)
{
   init_headless();
   const RateCase& c = GetParam();
   ship_in_flight();
   pweapon = c.weapon;
   pweptime = c.weapon == STANDARD ? 0 : 1001;
   key[KEY_LSHIFT] = 1;
   std::vector<int> fired;
   for (int t = 1; t <= 61; ++t) {
      size_t n = bullets().size();
      int time = pweptime;
      player_control();
      if (bullets().size() != n || pweptime != time)
         fired.push_back(t);
   }
   key[KEY_LSHIFT] = 0;
   std::vector<int> want;
   for (int t = 1; t <= 61; t += c.every)
      want.push_back(t);
   EXPECT_EQ(fired, want);
   EXPECT_EQ(pweapon, c.weapon);
   if (c.weapon != STANDARD) {
      EXPECT_EQ(pweptime, 1001 - static_cast<int>(want.size()));
   }
}

INSTANTIATE_TEST_SUITE_P(Weapons, FiringRate,
                         ::testing::Values(RateCase{"Standard", STANDARD, 12},
                                           RateCase{"MachineGun", MACHINE_GUN, 3},
                                           RateCase{"FiveWay", FIVE_WAY, 6},
                                           RateCase{"Nuke", NUKE, 20},
                                           RateCase{"Spiral", SPIRAL, 1}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                            return std::string(info.param.name);
                         });

class FireInput : public ::testing::TestWithParam<Source> {};

TEST_P(FireInput, ShiftOrButtonZeroFires)
{
   init_headless();
   ship_in_flight();
   pweapon = NUKE;
   pweptime = 3;
   hold(FIRE, GetParam());
   player_control();
   release_all();
   EXPECT_EQ(pweptime, 2);
}

INSTANTIATE_TEST_SUITE_P(Sources, FireInput, ::testing::Values(KEYBOARD, JOYSTICK),
                         [](const ::testing::TestParamInfo<Source>& info) {
                            return std::string(info.param == KEYBOARD ? "Keyboard" : "Joystick");
                         });

TEST(Cooldown, RunsDownWithoutTheFireInputAndAOneFiresInTheSameTick)
{
   init_headless();
   ship_in_flight();
   pweapon = MACHINE_GUN;
   pweptime = 100;
   key[KEY_LSHIFT] = 1;
   player_control();  // fires: cooldown 3
   ASSERT_EQ(bullets().size(), 3u);
   key[KEY_LSHIFT] = 0;
   player_control();  // 2, without the fire input
   key[KEY_LSHIFT] = 1;
   player_control();  // 1: not yet
   EXPECT_EQ(bullets().size(), 3u);
   player_control();  // starts at 1, reaches 0 and fires
   EXPECT_EQ(bullets().size(), 6u);
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(pweptime, 98);
}

TEST(Cooldown, NoFireInputNeverUsesUpASpecialWeapon)
{
   init_headless();
   ship_in_flight();
   for (int weapon : {MACHINE_GUN, FIVE_WAY, NUKE, SPIRAL}) {
      pweapon = weapon;
      pweptime = 1;
      for (int t = 0; t < 500; ++t)
         player_control();
      EXPECT_EQ(pweapon, weapon);
      EXPECT_EQ(pweptime, 1);
   }
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_TRUE(shown_texts().empty());
}

// ---- Time-out ----------------------------------------------------------

struct TimeOutCase {
   const char* name;
   int weapon;
   int last_volley;  // bullets of the last special volley
   int wait;         // ticks from it to the first standard volley
};

void PrintTo(const TimeOutCase& c, std::ostream* os) { *os << c.name; }

class TimeOut : public ::testing::TestWithParam<TimeOutCase> {};

TEST_P(TimeOut, LastFiringTickBringsBackTheStandardWeapon)
{
   init_headless();
   const TimeOutCase& c = GetParam();
   ship_in_flight();
   px = itofix(700) + 0x8000;  // 700.5: the text stands at 701
   py = itofix(300) + 0x7FFF;  // just under 300.5: 300
   pweapon = c.weapon;
   pweptime = 1;
   key[KEY_LSHIFT] = 1;
   player_control();
   EXPECT_EQ(static_cast<int>(bullets().size()), c.last_volley);
   EXPECT_EQ(pweapon, STANDARD);
   EXPECT_EQ(pweptime, 0);
   std::vector<ShownText> t = shown_texts();
   ASSERT_EQ(t.size(), 1u);
   EXPECT_EQ(t[0].message, "STANDARD WEAPON");
   EXPECT_EQ(t[0].x, 701);
   EXPECT_EQ(t[0].y, 300);

   for (int i = 1; i < c.wait; ++i) {
      player_control();
      ASSERT_EQ(static_cast<int>(bullets().size()), c.last_volley) << "tick " << i;
   }
   player_control();
   std::vector<BULLET*> all = bullets();
   ASSERT_EQ(static_cast<int>(all.size()), c.last_volley + 3);
   // Speeds 8, 6, 6: the standard volley.
   for (int i = 0; i < 3; ++i) {
      const BULLET* b = all[c.last_volley + i];
      EXPECT_EQ(b->xs, standard_volley[i].speed * fixcos(HEADING + standard_volley[i].offset) +
                          SHIP_XS);
   }
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(pweapon, STANDARD);
   EXPECT_EQ(pweptime, 0);
   EXPECT_EQ(count_texts("STANDARD WEAPON"), 1);  // the standard weapon never times out
}

INSTANTIATE_TEST_SUITE_P(Weapons, TimeOut,
                         ::testing::Values(TimeOutCase{"MachineGun", MACHINE_GUN, 3, 3},
                                           TimeOutCase{"FiveWay", FIVE_WAY, 5, 6},
                                           TimeOutCase{"Nuke", NUKE, 0, 20},
                                           // 1 mod 25 is 1, no multiple of 8; no cooldown
                                           TimeOutCase{"Spiral", SPIRAL, 1, 1}),
                         [](const ::testing::TestParamInfo<TimeOutCase>& info) {
                            return std::string(info.param.name);
                         });

TEST(TimeOut, SpiralCountsTicksNotBullets)
{
   init_headless();
   ship_in_flight();
   pweapon = SPIRAL;
   pweptime = 16;
   key[KEY_LSHIFT] = 1;
   for (int t = 0; t < 16; ++t)
      player_control();
   key[KEY_LSHIFT] = 0;
   // Sixteen ticks, of which 16 and 8 brought the standard three as well.
   EXPECT_EQ(bullets().size(), 16u + 2 * 3);
   EXPECT_EQ(pweapon, STANDARD);
   EXPECT_EQ(pweptime, 0);
   EXPECT_EQ(count_texts("STANDARD WEAPON"), 1);
}

}  // namespace
