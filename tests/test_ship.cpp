// The ship: heading wrap, thrust limits and decay, drag, walls, turning and
// thrust inputs with their exhaust, and the unlock announcements.
#include "game_helpers.h"
#include "main.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A ship at rest in the middle of the world, away from every wall.
void ship_at_rest()
{
   // Every test in the file shares these globals, so each one starts here to keep speed, heading
   // and thrust from an earlier test out of its results; 640,512 lies well inside the walls at 48
   // and 1232 (x) or 976 (y) that are tested below.
   px = itofix(640);
   py = itofix(512);
   pxs = pys = 0;
   pangle = 0;
   pthrust = 0;
}

// ---- Heading wrap ------------------------------------------------------

struct HeadingCase {
   const char* name;
   // before is the heading set before one player_update, after is the heading expected once it has
   // run.
   fixed before, after;
};

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

class HeadingWrap : public ::testing::TestWithParam<HeadingCase> {};

// The cases show that the heading is first rounded to the nearest whole unit and then brought into
// 0..255 by steps of 255 rather than 256: 260 gives 5 and -5 gives 250, while -0.5 (-0x8000)
// rounds to 0 and stays, but -0x8001 rounds to -1 and gains 255.
TEST_P(HeadingWrap, BringsTheHeadingBackInSteps255)
{
   ship_at_rest();
   pangle = GetParam().before;
   player_update();
   EXPECT_EQ(pangle, GetParam().after);
}

// TwoTurnsOver shows that one update can take 255 off more than once: 520 - 255 - 255 = 10, and in
// the other direction -300 + 255 + 255 = 210.
INSTANTIATE_TEST_SUITE_P(
   Headings, HeadingWrap,
   ::testing::Values(HeadingCase{"Zero", 0, 0},
                     HeadingCase{"TopStays", itofix(255), itofix(255)},
                     HeadingCase{"TurnRightFrom255", itofix(260), itofix(5)},
                     HeadingCase{"TurnLeftFrom0", fx(-5), itofix(250)},
                     HeadingCase{"MinusHalfRoundsToZero", -0x8000, -0x8000},
                     HeadingCase{"JustUnderMinusHalf", -0x8001, itofix(255) - 0x8001},
                     HeadingCase{"HalfPastTop", itofix(255) + 0x8000, 0x8000},
                     HeadingCase{"JustUnderHalfPastTop", itofix(255) + 0x7FFF,
                                 itofix(255) + 0x7FFF},
                     HeadingCase{"TwoTurnsOver", itofix(520), itofix(10)},
                     HeadingCase{"TwoTurnsUnder", fx(-300), itofix(210)}),
   [](const ::testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

// ---- Thrust limit, drag and move ---------------------------------------

struct ThrustCase {
   const char* name;
   fixed before, after;
};

void PrintTo(const ThrustCase& c, std::ostream* os) { *os << c.name; }

class ThrustLimit : public ::testing::TestWithParam<ThrustCase> {};

// The limits 6554 and -3277 are about 0.1 and -0.05 of a pixel in 16.16 fixed point (65536 each).
// Because pxs ends at exactly the clipped thrust, the thrust is added after drag in the same tick:
// adding it first would leave drag to cut 6554 to about 6488.
TEST_P(ThrustLimit, HoldsTheThrustInRangeBeforeItIsApplied)
{
   ship_at_rest();
   pthrust = GetParam().before;
   player_update();
   EXPECT_EQ(pthrust, GetParam().after);
   // Heading 0: the whole thrust goes into x and nothing into y.
   EXPECT_EQ(pxs, GetParam().after);
   EXPECT_EQ(pys, 0);
   // The ship moves by the new speed in the same tick, so px gains the thrust once.
   EXPECT_EQ(px, itofix(640) + GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
   Thrusts, ThrustLimit,
   ::testing::Values(ThrustCase{"OneOverTheTop", 6555, 6554}, ThrustCase{"Top", 6554, 6554},
                     ThrustCase{"FarOverTheTop", itofix(3), 6554},
                     ThrustCase{"OneUnderTheBottom", -3278, -3277},
                     ThrustCase{"Bottom", -3277, -3277}, ThrustCase{"Inside", 1311, 1311},
                     ThrustCase{"InsideBackward", -655, -655}),
   [](const ::testing::TestParamInfo<ThrustCase>& info) { return std::string(info.param.name); });

TEST(ShipMotion, ThrustFollowsTheHeading)
{
   ship_at_rest();
   // Headings use the Allegro fixed-point circle of 256 units, so 64 is a quarter turn. fixsin(64)
   // is exactly one, which makes pys the whole thrust, while fixcos(64) is taken from the library
   // instead of being assumed to be zero.
   pangle = itofix(64);  // straight down the screen
   pthrust = 6554;
   player_update();
   EXPECT_EQ(pxs, fixmul(fixcos(itofix(64)), 6554));
   EXPECT_EQ(pys, 6554);
   EXPECT_EQ(py, itofix(512) + 6554);
}

struct DragCase {
   const char* name;
   fixed before, after;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class Drag : public ::testing::TestWithParam<DragCase> {};

// The same speed goes on both axes so that drag can be seen to work on each component on its own.
TEST_P(Drag, SlowsEachComponentAndTheShipMovesByTheResult)
{
   ship_at_rest();
   pxs = GetParam().before;
   pys = GetParam().before;
   player_update();
   EXPECT_EQ(pxs, GetParam().after);
   EXPECT_EQ(pys, GetParam().after);
   EXPECT_EQ(px, itofix(640) + GetParam().after);
   EXPECT_EQ(py, itofix(512) + GetParam().after);
}

// Drag multiplies by about 0.99: 65536 gives 64881. The cases show it is not symmetric. 100 drops
// to 99 and 1 drops to 0, but from -1 down to -100 a negative speed does not change, and -101 only
// rises to -100.
INSTANTIATE_TEST_SUITE_P(
   Speeds, Drag,
   ::testing::Values(DragCase{"OnePixel", itofix(1), 64881},
                     DragCase{"MinusOnePixel", fx(-1), -64881},
                     DragCase{"SmallPositive", 100, 99},
                     DragCase{"SmallNegativeStays", -100, -100},
                     DragCase{"TinyNegativeStays", -1, -1},
                     DragCase{"TinyPositiveStops", 1, 0},
                     DragCase{"NegativeJustAboveTheCreep", -101, -101 + 1}),
   [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// Because of that asymmetry, +2 pixels per tick decays to 0 within 3000 ticks, while -2 stops at
// -100/65536 and then moves the ship up by 100 units on every tick, 100000 over 1000 ticks.
TEST(ShipMotion, PositiveDriftDiesOutButANegativeOneCreepsOn)
{
   ship_at_rest();
   pxs = itofix(2);
   pys = fx(-2);
   for (int t = 0; t < 3000; ++t)
      player_update();
   EXPECT_EQ(pxs, 0);
   // -100/65536 is where drag stops shrinking a negative speed.
   EXPECT_EQ(pys, -100);
   fixed y = py;
   for (int t = 0; t < 1000; ++t)
      player_update();
   EXPECT_EQ(pys, -100);
   EXPECT_EQ(py, y - 100 * 1000);
}

// ---- Walls -------------------------------------------------------------

struct ShipWallCase {
   const char* name;
   fixed pos;
   fixed push;
};

void PrintTo(const ShipWallCase& c, std::ostream* os) { *os << c.name; }

class Walls : public ::testing::TestWithParam<ShipWallCase> {};

// A wall never moves or clamps the ship: it sets a push of +1 pixel per tick while x rounds below
// 48, and -1 while x rounds to 1233 or more. Halves round up, so 47.5 counts as 48 and gets no
// push.
const ShipWallCase x_walls[] = {
   {"Left47", itofix(47), itofix(1)},
   {"Left48", itofix(48), 0},
   {"JustUnder47AndAHalf", itofix(47) + 0x7FFF, itofix(1)},
   {"RoundsUpTo48", itofix(47) + 0x8000, 0},
   {"FarLeft", fx(-10), itofix(1)},
   {"Right1232", itofix(1232), 0},
   {"RoundsUpTo1233", itofix(1232) + 0x8000, fx(-1)},
   {"Right1233", itofix(1233), fx(-1)},
   {"FarRight", itofix(1500), fx(-1)},
};

const ShipWallCase y_walls[] = {
   {"Top47", itofix(47), itofix(1)},
   {"Top48", itofix(48), 0},
   {"FarUp", fx(-3), itofix(1)},
   {"Bottom976", itofix(976), 0},
   {"RoundsUpTo977", itofix(976) + 0x8000, fx(-1)},
   {"Bottom977", itofix(977), fx(-1)},
   {"FarDown", itofix(1200), fx(-1)},
};

// Both suites use the one parameter type, but they are separate fixtures so that each table goes
// to its own axis test.
class XWalls : public Walls {};
class YWalls : public Walls {};

TEST_P(XWalls, PushTheSpeedAndLeaveThePosition)
{
   ship_at_rest();
   px = GetParam().pos;
   player_update();
   EXPECT_EQ(pxs, GetParam().push);
   EXPECT_EQ(px, GetParam().pos);
   EXPECT_EQ(pys, 0);
}

TEST_P(YWalls, PushTheSpeedAndLeaveThePosition)
{
   ship_at_rest();
   py = GetParam().pos;
   player_update();
   EXPECT_EQ(pys, GetParam().push);
   EXPECT_EQ(py, GetParam().pos);
   EXPECT_EQ(pxs, 0);
}

auto wall_name = [](const ::testing::TestParamInfo<ShipWallCase>& info) {
   return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(Positions, XWalls, ::testing::ValuesIn(x_walls), wall_name);
INSTANTIATE_TEST_SUITE_P(Positions, YWalls, ::testing::ValuesIn(y_walls), wall_name);

TEST(ShipMotion, WallLooksAtThePositionAfterTheMove)
{
   ship_at_rest();
   px = itofix(48);
   pxs = fx(-1);
   player_update();
   // Drag first, then the move to 47.01, then the push.
   EXPECT_EQ(px, itofix(48) - 64881);
   // -64881 + 65536 = 655: the push adds one pixel to the dragged speed instead of replacing it.
   EXPECT_EQ(pxs, -64881 + itofix(1));
   // The push shows in the next move, after that tick's drag.
   fixed x = px;
   player_update();
   EXPECT_EQ(px, x + fixmul(-64881 + itofix(1), 64881));
}

// At 8 pixels per tick the ship passes 1233 before the pushes turn it back. It must stay under
// 1280, and it must be back at or inside 1233 after 200 ticks.
TEST(ShipMotion, ShipFlyingOutIsTurnedBackAndReturns)
{
   ship_at_rest();
   px = itofix(1200);
   pxs = itofix(8);
   int furthest = 0;
   for (int t = 0; t < 200; ++t) {
      player_update();
      furthest = std::max(furthest, fixtoi(px));
   }
   EXPECT_GT(furthest, 1233);
   EXPECT_LT(furthest, 1280);
   EXPECT_LE(fixtoi(px), 1233);
}

// ---- Controls: turning and thrust ---------------------------------------

struct ControlCase {
   const char* name;
   std::vector<Input> held;
   bool button1;   // the joystick's button 1
   fixed turn;     // change of heading
   // Without thrust input, 2000 decays to 799 (roughly ×0.4). Forward adds 1311 and backward takes
   // 655 away. When UP is held with DOWN, or button 1 is pressed with DOWN, the result is forward.
   fixed thrust;   // thrust after the tick, from 2000
   // Only the sign of exhaust is used below, to choose the spark direction; zero means no sparks
   // are expected at all.
   int exhaust;    // -1 sparks behind the ship, +1 in front, 0 none
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

const ControlCase controls[] = {
   {"Nothing", {}, false, 0, 799, 0},
   {"Left", {LEFT}, false, fx(-5), 799, 0},
   {"Right", {RIGHT}, false, itofix(5), 799, 0},
   {"BothTurnsCancel", {LEFT, RIGHT}, false, 0, 799, 0},
   {"Forward", {UP}, false, 0, 2000 + 1311, -1},
   {"Backward", {DOWN}, false, 0, 2000 - 655, +1},
   {"BothThrustsGoForward", {UP, DOWN}, false, 0, 2000 + 1311, -1},
   {"ButtonOneGoesForward", {}, true, 0, 2000 + 1311, -1},
   {"ButtonOneWithBackward", {DOWN}, true, 0, 2000 + 1311, -1},
   {"TurnAndThrust", {RIGHT, UP}, false, itofix(5), 2000 + 1311, -1},
};

// Combine runs every control case once from the keyboard and once from the joystick.
class Controls : public ::testing::TestWithParam<std::tuple<ControlCase, Source>> {};

TEST_P(Controls, TurnThrustAndExhaust)
{
   init_headless();
   const ControlCase& c = std::get<0>(GetParam());
   release_all();
   for (Input in : c.held)
      hold(in, std::get<1>(GetParam()));
   // The button is set directly on the joystick state because hold() takes only Input values.
   joy[0].button[1].b = c.button1;
   ship_at_rest();
   px = itofix(300);
   py = itofix(200);
   pangle = itofix(100);
   pthrust = 2000;

   player_control();
   release_all();

   EXPECT_EQ(pangle, itofix(100) + c.turn);
   EXPECT_EQ(pthrust, c.thrust);
   // player_control only steers and sets thrust; it does not move the ship.
   EXPECT_EQ(px, itofix(300));
   std::vector<SPARK*> made = sparks();
   ASSERT_EQ(made.size(), c.exhaust ? 5u : 0u);
   if (!c.exhaust)
      return;
   // Five sparks from the ship's centre, fanned about the exhaust direction
   // (the heading after the turn, or its opposite) by -8.0 ... +8.0.
   fixed dir = pangle + (c.exhaust < 0 ? fx(-128) : 0);
   for (int i = 0; i < 5; ++i) {
      // i = 0..4 gives offsets of -8, -4, 0, +4 and +8 around the exhaust direction.
      fixed t = dir + fx(4 * i - 8);
      EXPECT_EQ(made[i]->x, itofix(300));
      EXPECT_EQ(made[i]->y, itofix(200));
      // The jitter adds -2.0 ... +1.9 to each component.
      fixed jx = made[i]->xs - 5 * fixcos(t), jy = made[i]->ys - 5 * fixsin(t);
      EXPECT_GE(jx, ftofix(-2.0)) << i;
      EXPECT_LE(jx, ftofix(1.9)) << i;
      EXPECT_GE(jy, ftofix(-2.0)) << i;
      EXPECT_LE(jy, ftofix(1.9)) << i;
   }
}

INSTANTIATE_TEST_SUITE_P(
   Inputs, Controls,
   ::testing::Combine(::testing::ValuesIn(controls), ::testing::Values(KEYBOARD, JOYSTICK)),
   [](const ::testing::TestParamInfo<Controls::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == KEYBOARD ? "Keyboard" : "Joystick");
   });

TEST(Controls, ExhaustPointsAwayFromTheThrust)
{
   // Heading 0: forward thrust blows the sparks toward -x, backward toward +x.
   init_headless();
   ship_at_rest();
   key[KEY_UP] = 1;
   player_control();
   key[KEY_UP] = 0;
   // The base speed is about -5 pixels and the jitter adds at least -2.0 and at most +1.9, so each
   // forward spark stays below -2 in x.
   for (SPARK* s : sparks())
      EXPECT_LT(s->xs, fx(-2));
   size_t forward = sparks().size();
   key[KEY_DOWN] = 1;
   player_control();
   key[KEY_DOWN] = 0;
   std::vector<SPARK*> all = sparks();
   for (size_t i = forward; i < all.size(); ++i)
      EXPECT_GT(all[i]->xs, itofix(2));
}

TEST(Controls, ReleasedThrustDecays)
{
   init_headless();
   release_all();
   struct Sequence {
      fixed start;
      std::vector<fixed> steps;
   };
   // The decay is roughly ×0.4 per tick. Positive thrust reaches 0 after ten steps, but negative
   // thrust stays at -1 for good.
   const Sequence sequences[] = {
      {6554, {2621, 1048, 419, 167, 66, 26, 10, 3, 1, 0, 0, 0}},
      {-3277, {-1311, -525, -210, -84, -34, -14, -6, -3, -2, -1, -1, -1, -1}},
   };
   for (const Sequence& s : sequences) {
      pthrust = s.start;
      for (size_t i = 0; i < s.steps.size(); ++i) {
         player_control();
         EXPECT_EQ(pthrust, s.steps[i]) << s.start << " step " << i + 1;
      }
   }
   // Thrust that only decays makes no exhaust.
   EXPECT_EQ(sparks().size(), 0u);
}

TEST(Controls, HeldForwardThrustReachesTheLimitAndTheSpeedNearlyTen)
{
   init_headless();
   ship_at_rest();
   px = itofix(100);  // room for a long run along +x
   key[KEY_UP] = 1;
   int ticks = 0;
   for (; ticks < 6; ++ticks) {
      player_control();
      player_update();
   }
   // Five presses from 0 would be 5 × 1311 = 6555, which is over the limit.
   EXPECT_EQ(pthrust, 6554);  // 5 presses would be 6555: clipped
   for (; ticks < 400; ++ticks) {
      player_control();
      player_update();
      if (fixtoi(px) > 1100)
         break;
   }
   key[KEY_UP] = 0;
   EXPECT_GT(pxs, itofix(6));
   // The speed levels off where drag takes away what thrust adds: v × 0.01 = 6554 gives v ≈
   // 655400, about 10 pixels per tick. The loop stops at x > 1100, before the right wall at 1232
   // could push back.
   EXPECT_LT(pxs, itofix(10) + 1);
}

// ---- Unlock announcements ----------------------------------------------

void normal_game_state()
{
   ship_at_rest();
   gamemode = NORMAL_GAME;
   pcurlevel = 0;
   pcuruplevel = 0;
}

// index is the tier that the score has to pass, in levels when enemy is set and in uplevels
// otherwise.
struct Threshold {
   bool enemy;  // levels, else uplevels
   int index;
   int score;
};

void PrintTo(const Threshold& t, std::ostream* os)
{
   *os << (t.enemy ? "levels[" : "uplevels[") << t.index << "] " << t.score;
}

// These are the tier scores that the tests expect. Across the tests, each counter stops at 7
// (levels) and 5 (uplevels).
const Threshold thresholds[] = {
   {true, 0, 80},    {true, 1, 300},   {true, 2, 800},   {true, 3, 1500},  {true, 4, 2000},
   {true, 5, 2750},  {true, 6, 3750},  {false, 0, 100},  {false, 1, 600},  {false, 2, 1200},
   {false, 3, 2200}, {false, 4, 3000},
};

class Unlocks : public ::testing::TestWithParam<Threshold> {};

TEST_P(Unlocks, ScoreAboveTheThresholdAnnouncesItOnce)
{
   const Threshold& th = GetParam();
   normal_game_state();
   // Both indices at the tier in question and the other table exhausted.
   pcurlevel = th.enemy ? th.index : 7;
   pcuruplevel = th.enemy ? 5 : th.index;
   // index refers to whichever of the two counters is under test, so the checks below read it
   // after each update.
   int& index = th.enemy ? pcurlevel : pcuruplevel;
   const char* message = th.enemy ? "NEW ENEMY" : "NEW POWERUP";

   pscore = th.score;
   player_update();
   EXPECT_EQ(index, th.index);
   EXPECT_TRUE(shown_texts().empty());

   // The score has to go past the threshold: equal to it shows nothing, and one more gives a
   // single announcement.
   pscore = th.score + 1;
   player_update();
   EXPECT_EQ(index, th.index + 1);
   EXPECT_EQ(count_texts(message), 1);
   EXPECT_EQ(shown_texts().size(), 1u);

   // A third tick adds nothing, because th.score + 1 does not reach the next tier, or the table
   // has run out.
   player_update();
   EXPECT_EQ(shown_texts().size(), 1u);
   EXPECT_EQ(pcurlevel, th.enemy ? th.index + 1 : 7);
   EXPECT_EQ(pcuruplevel, th.enemy ? 5 : th.index + 1);
}

INSTANTIATE_TEST_SUITE_P(Tables, Unlocks, ::testing::ValuesIn(thresholds),
                         [](const ::testing::TestParamInfo<Threshold>& info) {
                            return std::string(info.param.enemy ? "Enemy" : "PowerUp") +
                                   std::to_string(info.param.score);
                         });

// The text is placed at the position before this tick's move, rounded to the nearest pixel. The
// speeds of 7 and 3 would otherwise shift it to 608,403.
TEST(Unlocks, TextStandsWhereTheShipWasBeforeTheMove)
{
   normal_game_state();
   px = itofix(600) + 0x8000;  // 600.5: the nearest pixel is 601
   py = itofix(400) + 0x7FFF;  // just under 400.5: 400
   pxs = itofix(7);
   pys = itofix(3);
   pscore = 81;
   player_update();
   std::vector<ShownText> t = shown_texts();
   ASSERT_EQ(t.size(), 1u);
   EXPECT_EQ(t[0].message, "NEW ENEMY");
   EXPECT_EQ(t[0].x, 601);
   EXPECT_EQ(t[0].y, 400);
}

// 301 passes both 80 and 300, but each tick raises the counter by one only, so the second
// announcement comes on the next tick.
TEST(Unlocks, TwoThresholdsJumpedAnnounceOneATick)
{
   normal_game_state();
   pscore = 301;
   player_update();
   EXPECT_EQ(pcurlevel, 1);
   EXPECT_EQ(count_texts("NEW ENEMY"), 1);
   player_update();
   EXPECT_EQ(pcurlevel, 2);
   EXPECT_EQ(count_texts("NEW ENEMY"), 2);
   player_update();
   EXPECT_EQ(pcurlevel, 2);
   EXPECT_EQ(count_texts("NEW ENEMY"), 2);
}

// 101 passes enemy tier 80 and power-up tier 100 in the same tick. The enemy text comes first, and
// both stand at the ship.
TEST(Unlocks, BothTablesInOneTickGiveEnemyThenPowerUp)
{
   normal_game_state();
   px = itofix(321);
   py = itofix(123);
   pscore = 101;
   player_update();
   EXPECT_EQ(pcurlevel, 1);
   EXPECT_EQ(pcuruplevel, 1);
   std::vector<ShownText> t = shown_texts();
   ASSERT_EQ(t.size(), 2u);
   EXPECT_EQ(t[0].message, "NEW ENEMY");
   EXPECT_EQ(t[1].message, "NEW POWERUP");
   EXPECT_EQ(t[0].x, t[1].x);
   EXPECT_EQ(t[0].y, t[1].y);
   EXPECT_EQ(t[0].x, 321);
   EXPECT_EQ(t[0].y, 123);
}

TEST(Unlocks, NothingOnceBothTablesAreExhausted)
{
   normal_game_state();
   pcurlevel = 7;
   pcuruplevel = 5;
   pscore = 2000000000;
   for (int t = 0; t < 5; ++t)
      player_update();
   EXPECT_EQ(pcurlevel, 7);
   EXPECT_EQ(pcuruplevel, 5);
   EXPECT_TRUE(shown_texts().empty());
}

// 100000 passes every tier. Enemy tiers end after seven ticks and power-up tiers after five, one
// announcement each.
TEST(Unlocks, HighScoreWalksThroughEveryTierOneTickEach)
{
   normal_game_state();
   pscore = 100000;
   for (int t = 1; t <= 8; ++t) {
      player_update();
      EXPECT_EQ(pcurlevel, std::min(t, 7)) << t;
      EXPECT_EQ(pcuruplevel, std::min(t, 5)) << t;
   }
   EXPECT_EQ(count_texts("NEW ENEMY"), 7);
   EXPECT_EQ(count_texts("NEW POWERUP"), 5);
}

// Unlock announcements happen only in NORMAL_GAME; in the rocket game a high score leaves both
// counters at 0.
TEST(Unlocks, RocketGameAnnouncesNothing)
{
   ship_at_rest();
   gamemode = ROCKET_GAME;
   pscore = 5000;
   for (int t = 0; t < 3; ++t)
      player_update();
   EXPECT_EQ(pcurlevel, 0);
   EXPECT_EQ(pcuruplevel, 0);
   EXPECT_TRUE(shown_texts().empty());
}

}  // namespace
