// Power-ups picked up: the reach from the ship, what each kind gives, several
// in one tick, and the list that holds them.
#include "draw.h"
#include "game_helpers.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "powerup_support.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// ---- Reach -----------------------------------------------------------------

struct ReachCase {
   const char* name;
   // These are fixed-point offsets of the ship from the power-up, so halves and quarters can be
   // expressed.
   fixed dx, dy;  // px - x and py - y
   bool picked;
   friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupReach : public testing::TestWithParam<ReachCase> {};

TEST_P(PowerupReach, PickedUpOnlyBelowTwentyFourWholePixels)
{
   init_headless();
   const ReachCase& c = GetParam();
   fixed x = itofix(400), y = itofix(300);
   px = x + c.dx;
   py = y + c.dy;
   new_powerup(x, y, 0, 250);
   update_powerups();
   // A pickup both empties the list and adds kind 0's 100 points. A miss leaves both untouched.
   EXPECT_EQ(powerup_list == nullptr, c.picked);
   EXPECT_EQ(pscore, c.picked ? 100 : 0);
}

INSTANTIATE_TEST_SUITE_P(
   Distances, PowerupReach,
   testing::Values(ReachCase{"Right23", itofix(23), 0, true},
                   ReachCase{"Right24", itofix(24), 0, false},
                   ReachCase{"Left23", -itofix(23), 0, true},
                   ReachCase{"Left24", -itofix(24), 0, false},
                   ReachCase{"Below23", 0, itofix(23), true},
                   ReachCase{"Above24", 0, -itofix(24), false},
                   // halves go upward: +23.5 is 24, -23.5 is -23
                   ReachCase{"PlusHalf", itofix(23) + HALF, 0, false},
                   ReachCase{"MinusHalf", -(itofix(23) + HALF), 0, true},
                   ReachCase{"DownPlusHalf", 0, itofix(23) + HALF, false},
                   ReachCase{"UpMinusHalf", 0, -(itofix(23) + HALF), true},
                   ReachCase{"Diagonal545", itofix(16), itofix(17), true},
                   ReachCase{"Diagonal578", itofix(17), itofix(17), false},
                   ReachCase{"OnTop", 0, 0, true}),
   [](const testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

// The difference is rounded, not the two positions one by one: 100.25 - 76.75
// is 23.5, which rounds to 24, though 100 - 77 would be 23.
TEST(PowerupReach, RoundsTheDifferenceNotTheEnds)
{
   init_headless();
   // 1 << 14 is a quarter in 16.16 fixed point, so px is 100.25.
   px = itofix(100) + (1 << 14);
   py = itofix(300);
   // The power-up sits at 76.75, so the difference of 23.5 rounds to 24, which is out of reach,
   // and the record stays.
   new_powerup(itofix(76) + 3 * (1 << 14), itofix(300), 0, 250);
   update_powerups();
   EXPECT_EQ(powerups(), 1);
}

// ---- What a pickup gives -------------------------------------------------------

struct GrantCase {
   int kind;
   // This is the text expected on screen, and it also names the case in gtest output.
   const char* message;
   friend void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.message; }
};

class PowerupGrant : public testing::TestWithParam<GrantCase> {};

TEST_P(PowerupGrant, ShowsItsTextAtTheRoundedPosition)
{
   init_headless();
   const GrantCase& c = GetParam();
   // 300.5 and 200.5 round up to 301 and 201.
   fixed x = itofix(300) + HALF, y = itofix(200) + HALF;
   px = x;
   py = y;
   new_powerup(x, y, c.kind, 200);
   update_powerups();
   EXPECT_EQ(powerup_list, nullptr);
   EXPECT_EQ(last_powerup, nullptr);
   std::vector<ShownText> t = shown_texts();
   // A pickup shows exactly one text, and it is placed at the record's rounded centre.
   ASSERT_EQ(t.size(), 1u);
   EXPECT_EQ(t[0].message, c.message);
   EXPECT_EQ(t[0].x, 301);
   EXPECT_EQ(t[0].y, 201);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerupGrant,
                         testing::Values(GrantCase{0, "100"}, GrantCase{1, "EXTRA LIFE"},
                                         GrantCase{2, "MG"}, GrantCase{3, "5-WAY MG"},
                                         GrantCase{4, "NUKE"}, GrantCase{5, "SPIRAL MG"}),
                         [](const testing::TestParamInfo<GrantCase>& i) {
                            // The cases are named by kind number because the messages hold spaces
                            // and hyphens that gtest names don't allow.
                            return "Kind" + std::to_string(i.param.kind);
                         });

TEST(PowerupGrant, HundredAddsToTheScoreOnly)
{
   init_headless();
   // Each other field starts at a value that is not its default, so any change made by the pickup
   // would show.
   pscore = 1234;
   plives = 3;
   pweapon = FIVE_WAY;
   pweptime = 40;
   new_powerup(px, py, 0, 250);
   update_powerups();
   EXPECT_EQ(pscore, 1334);
   EXPECT_EQ(plives, 3);
   EXPECT_EQ(pweapon, FIVE_WAY);
   EXPECT_EQ(pweptime, 40);
}

TEST(PowerupGrant, ExtraLifeHasNoUpperLimit)
{
   init_headless();
   plives = 99;
   pscore = 7;
   for (int i = 0; i < 3; ++i) {
      new_powerup(px, py, 1, 200);
      update_powerups();
   }
   // The count of lives has no cap: 99 + 3 = 102, and an extra life adds nothing to the score.
   EXPECT_EQ(plives, 102);
   EXPECT_EQ(pscore, 7);
}

struct WeaponCase {
   int kind;
   // This is the number of shots a pickup of this kind grants.
   int shots;
   friend void PrintTo(const WeaponCase& c, std::ostream* os) { *os << "kind " << c.kind; }
};

class PowerupWeapon : public testing::TestWithParam<WeaponCase> {};

TEST_P(PowerupWeapon, SameWeaponAddsItsShots)
{
   init_headless();
   const WeaponCase& c = GetParam();
   // pweapon is set straight from the kind number, so kinds 2 to 5 stand for the weapon constants.
   pweapon = c.kind;
   pweptime = 17;
   new_powerup(px, py, c.kind, 200);
   update_powerups();
   EXPECT_EQ(pweapon, c.kind);
   // Picking up the weapon already held adds its shots to the ones left.
   EXPECT_EQ(pweptime, 17 + c.shots);
}

TEST_P(PowerupWeapon, OtherWeaponIsReplacedAndItsShotsLost)
{
   init_headless();
   const WeaponCase& c = GetParam();
   // The globals are not reset between rounds, but each pickup empties the list, so every round
   // starts with only its own record.
   for (int held : {STANDARD, MACHINE_GUN, FIVE_WAY, NUKE, SPIRAL}) {
      if (held == c.kind)
         continue;
      pweapon = held;
      // STANDARD is given no shots, and the others get 55, so a sum could not pass for the
      // replacement value.
      pweptime = held == STANDARD ? 0 : 55;
      new_powerup(px, py, c.kind, 200);
      update_powerups();
      EXPECT_EQ(pweapon, c.kind) << "held " << held;
      // A different weapon replaces the held one, and the old shots are dropped, not added.
      EXPECT_EQ(pweptime, c.shots) << "held " << held;
   }
}

INSTANTIATE_TEST_SUITE_P(Weapons, PowerupWeapon,
                         testing::Values(WeaponCase{2, 200}, WeaponCase{3, 100}, WeaponCase{4, 3},
                                         WeaponCase{5, 200}),
                         [](const testing::TestParamInfo<WeaponCase>& i) {
                            return "Kind" + std::to_string(i.param.kind);
                         });

// Several within reach: all go in one update, in list order, each with its
// own text; one out of reach stays, and the list is left sound around it.
TEST(PowerupGrant, SeveralInOneTickGoInListOrder)
{
   init_headless();
   px = itofix(500);
   py = itofix(500);
   // Distances from the ship at 500,500 are 10, 10, about 566, about 11 and 0. Only the third is
   // at or beyond 24.
   new_powerup(itofix(490), itofix(500), 3, 200);  // 5-way first...
   new_powerup(itofix(500), itofix(510), 0, 250);
   new_powerup(itofix(900), itofix(900), 4, 150);  // out of reach
   new_powerup(itofix(510), itofix(495), 2, 200);  // ...then the MG replaces it
   new_powerup(itofix(500), itofix(500), 1, 200);
   pscore = 0;
   plives = 1;
   update_powerups();

   std::vector<ShownText> t = shown_texts();
   ASSERT_EQ(t.size(), 4u);
   EXPECT_EQ(t[0].message, "5-WAY MG");
   EXPECT_EQ(t[0].x, 490);
   EXPECT_EQ(t[1].message, "100");
   EXPECT_EQ(t[1].y, 510);
   EXPECT_EQ(t[2].message, "MG");
   EXPECT_EQ(t[2].x, 510);
   EXPECT_EQ(t[2].y, 495);
   EXPECT_EQ(t[3].message, "EXTRA LIFE");
   EXPECT_EQ(pweapon, MACHINE_GUN);
   // The machine gun comes after the five-way in the list, so it replaces it and sets 200 shots
   // rather than adding to them.
   EXPECT_EQ(pweptime, 200);
   EXPECT_EQ(pscore, 100);
   EXPECT_EQ(plives, 2);

   ASSERT_NE(powerup_list, nullptr);
   // The one record left is both head and tail, with no neighbours in either direction.
   EXPECT_EQ(powerup_list, last_powerup);
   EXPECT_EQ(powerup_list->kind, 4);
   EXPECT_EQ(powerup_list->before, nullptr);
   EXPECT_EQ(powerup_list->after, nullptr);
   // The update that removed the others still aged the survivor, from 150 to 149.
   EXPECT_EQ(powerup_list->life, 149);
}

TEST(PowerupGrant, PlaysWithTheSoundsLoaded)
{
   load_assets();
   // This checks that a pickup also completes with the sounds loaded, as well as in the headless
   // setup.
   new_powerup(px, py, 0, 250);
   update_powerups();
   EXPECT_EQ(pscore, 100);
}
// ---- The list -------------------------------------------------------------------

TEST(PowerupList, AppendsInCreationOrderAndRemovesFromAnyPlace)
{
   init_headless();
   for (int which = 0; which < 3; ++which) {
      // The list is emptied before each round, so every round builds the same three records, with
      // kinds 0, 1 and 2.
      kill_powerups();
      for (int k = 0; k < 3; ++k)
         new_powerup(itofix(10 * k), itofix(20), k, 100 + k);
      POWERUP* p = powerup_list;
      for (int i = 0; i < which; ++i)
         p = p->after;
      // Rounds 0, 1 and 2 remove the head, the middle and the tail in turn.
      del_powerup(p);
      std::vector<int> kinds, back;
      for (const POWERUP* q = powerup_list; q; q = q->after)
         kinds.push_back(q->kind);
      for (const POWERUP* q = last_powerup; q; q = q->before)
         back.insert(back.begin(), q->kind);
      std::vector<int> want;
      for (int k = 0; k < 3; ++k)
         if (k != which)
            want.push_back(k);
      EXPECT_EQ(kinds, want) << which;
      // Both directions must agree, which checks the before and after links at once.
      EXPECT_EQ(back, want) << which;
   }
}

TEST(PowerupList, NewRecordTakesItsFieldsAndTheKindsRadius)
{
   init_headless();
   // A fractional x and a negative y are stored exactly as given.
   new_powerup(itofix(12) + 5, -itofix(3), 4, 77);
   ASSERT_NE(last_powerup, nullptr);
   EXPECT_EQ(last_powerup->x, itofix(12) + 5);
   EXPECT_EQ(last_powerup->y, -itofix(3));
   EXPECT_EQ(last_powerup->kind, 4);
   EXPECT_EQ(last_powerup->life, 77);
   // ring starts at the kind's radius, and every one of the six radii is 12.
   EXPECT_EQ(last_powerup->ring, 12);
   for (int k = 0; k < 6; ++k)
      EXPECT_EQ(pwr_rad[k], 12);
}

TEST(PowerupList, KillEmptiesTheList)
{
   init_headless();
   // Killing an empty list leaves it empty.
   kill_powerups();  // an empty list is fine too
   EXPECT_EQ(powerup_list, nullptr);
   for (int k = 0; k < 6; ++k)
      new_powerup(itofix(k), itofix(k), k, 200);
   kill_powerups();
   EXPECT_EQ(powerup_list, nullptr);
   EXPECT_EQ(last_powerup, nullptr);
   new_powerup(0, 0, 0, 1);  // and it takes new ones afterwards
   // After a kill, a single new record is both head and tail.
   EXPECT_EQ(powerup_list, last_powerup);
   EXPECT_EQ(powerups(), 1);
}
