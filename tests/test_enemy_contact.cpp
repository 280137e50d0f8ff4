// Enemies against the ship: the reach of each kind, the health they take, the
// life loss that clears the world, and the rocket game's rockets.
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "enemy_fixtures.h"
#include "main.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <allegro.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// ---- Ship contact --------------------------------------------------------

class ShipCollisionReach : public ::testing::TestWithParam<int> {};

TEST_P(ShipCollisionReach, TouchesStrictlyInsideRadiusPlusTwelve)
{
   const int kind = GetParam();
   // Contact needs a distance below radius[kind] + 12: exactly reach away does not touch, one
   // pixel less does.
   const int reach = radius[kind] + 12;
   px = itofix(640);
   py = itofix(512);
   phealth = 40;
   ENEMY* e = place(kind, itofix(640 - reach), itofix(512), 3);
   hold_still(e);
   update_enemies();
   EXPECT_EQ(phealth, 40);
   // With no contact, e remains the only enemy.
   ASSERT_EQ(enemy_list, e);
   ASSERT_EQ(e->after, nullptr);

   // Now reach - 1 pixels below the ship: contact takes the 3 passed to place from health and
   // removes the enemy with an explosion, but gives no score and no text.
   back_to_rest(e, itofix(640), itofix(512 + reach - 1));
   update_enemies();
   EXPECT_EQ(phealth, 37);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(pscore, 0);
   EXPECT_FALSE(textdata[0].active);
   ASSERT_EQ(sparks().size(), static_cast<size_t>(EXPLOSION_SPARKS));
   expect_explosion_at(0, itofix(640), itofix(512 + reach - 1));
}

// Every kind from 0 up to ENEMY_KINDS is run through the same reach test.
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
      // Each case runs once along x and once along y.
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
   // The droid, about 15.6 pixels away, takes 10 from health 10, leaving exactly 0.
   place(DROID, itofix(650), itofix(500), 10);
   ENEMY* other = place(DRONE, itofix(100), itofix(100), 0, ONE, 0);
   update_enemies();
   EXPECT_EQ(phealth, 0);
   // Health of exactly 0 is not yet a life loss, so lives and the spawn count stay as they were.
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
   // Speed, heading and thrust are given values other than the start, so a reset of the ship can
   // be seen.
   pxs = fx(1.5);
   pys = fx(-2);
   pangle = itofix(64);
   pthrust = 1311;
   LifeLossWorld w;
   w.before = place(DRONE, itofix(800), itofix(800), 0, itofix(2), 0);
   // The turret, 10 pixels from the ship, takes 10 from health 5, which goes below zero and costs
   // a life.
   w.collider = place(TURRET, itofix(290), itofix(300), 10);
   w.after = place(DROID, itofix(900), itofix(900), 0, itofix(5), itofix(5));
   // This bullet is there to show that a life loss leaves bullets alone.
   new_bullet(itofix(50), itofix(60), ONE, ONE, 0);
   return w;
}

TEST(EnemyLifeLoss, ResetsTheShipAndClearsTheEnemiesWithoutPoints)
{
   lose_a_life_setup();
   update_enemies();
   EXPECT_EQ(plives, 2);
   EXPECT_EQ(phealth, 20);
   // The spawn count is set to -100 whatever it was before (33 here).
   EXPECT_EQ(spawncount, -100);
   EXPECT_EQ(pscore, 40);
   EXPECT_FALSE(textdata[0].active);
   expect_ship_at_its_start();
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
   // The first enemy had moved by its xs of 2, from 800 to 802, before the collision.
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
   // Health 0 minus the 1 passed to place is below zero, so the life goes even though none are
   // left.
   place(ENEMY_BULLET, itofix(640), itofix(512), 1);
   update_enemies();
   EXPECT_EQ(plives, -1);
   EXPECT_EQ(phealth, 20);
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(RocketGame, LifeLossPlacesOneRocketAwayFromTheNewShipPosition)
{
   gamemode = ROCKET_GAME;
   lose_a_life_setup();
   unsigned seed = seed_for_rocket_near_start(3 * EXPLOSION_DRAWS);
   // Replaying the seed and skipping the three explosions' draws reproduces the rocket's own
   // draws.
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
   // The next pass counts the new rocket down from 100 to 99.
   EXPECT_EQ(v[0]->counter, 99);
}

// ---- Rocket game ---------------------------------------------------------

// A hit in the rocket game brings two rockets at the tail. The pass goes on
// to them, and counts their start delay down, only when the enemy hit was
// not the last record.
struct RocketHitCase {
   const char* name;
   // Whether the enemy that is hit is the last record in the list.
   bool hit_is_last;
   unsigned seed;
   int counter;  // the new rockets' start delay after the pass
};

void PrintTo(const RocketHitCase& c, std::ostream* os) { *os << c.name; }

class RocketGameHit : public ::testing::TestWithParam<RocketHitCase> {};

TEST_P(RocketGameHit, BringsTwoRocketsAtTheTail)
{
   const RocketHitCase& c = GetParam();
   gamemode = ROCKET_GAME;
   ship_far_away();
   ENEMY* other = nullptr;
   // other goes before or after the drone, depending on the case.
   if (c.hit_is_last)
      other = place(DROID, itofix(100), itofix(100));
   place(DRONE, itofix(500), itofix(500));
   if (!c.hit_is_last)
      other = place(DROID, itofix(100), itofix(100));
   // A still bullet right on the drone hits it.
   new_bullet(itofix(500), itofix(500), 0, 0, 0);
   srand(c.seed);
   update_enemies();
   srand(c.seed);
   skip_draws(EXPLOSION_DRAWS);
   RocketDraws r1 = draw_rocket();
   RocketDraws r2 = draw_rocket();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 3u);
   EXPECT_EQ(v[0], other);
   EXPECT_EQ(other->counter, 99);
   expect_rocket(v[1], r1, px, py, c.counter);
   expect_rocket(v[2], r2, px, py, c.counter);
}

// The delay is 99 when the hit enemy had a successor, so the pass reached the rockets, and 100
// when the hit enemy was last.
INSTANTIATE_TEST_SUITE_P(
   Cases, RocketGameHit,
   ::testing::Values(RocketHitCase{"BeforeAnotherRecordCountedDownInTheSamePass", false, 99, 99},
                     RocketHitCase{"OnTheLastRecordLeftForTheNextPass", true, 123, 100}),
   [](const ::testing::TestParamInfo<RocketHitCase>& info) { return std::string(info.param.name); });

TEST(RocketGame, HitThatOnlyChipsAnAsteroidStillBringsRockets)
{
   gamemode = ROCKET_GAME;
   ship_far_away();
   place(ASTEROID, itofix(500), itofix(500));
   new_bullet(itofix(500), itofix(500), 0, 0, 0);
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 3u);
   // One hit takes the asteroid's counter from 20 to 19, so it stays in the list.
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
   gamemode = ROCKET_GAME;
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
   gamemode = ROCKET_GAME;
   px = itofix(640);
   py = itofix(512);
   phealth = 40;
   plives = 2;
   place(ROCKET, itofix(650), itofix(512), 5);
   update_enemies();
   // The 5 passed to place comes off health 40; with health still above zero, no rocket appears.
   EXPECT_EQ(phealth, 35);
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(RocketGame, NukeScoresTheRocketsAndBringsNoNewOnes)
{
   init_headless();
   gamemode = ROCKET_GAME;
   px = itofix(640);
   py = itofix(512);
   place(ROCKET, itofix(100), itofix(100), 50);
   place(ROCKET, itofix(1000), itofix(900), 50);
   pweapon = NUKE;
   pweptime = 3;
   // Shift held with the nuke as the weapon fires it once, using one of its three charges.
   key[KEY_LSHIFT] = 1;
   player_control();
   key[KEY_LSHIFT] = 0;
   // Each rocket scores 50, and each score is shown as text in its own slot.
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
   gamemode = ROCKET_GAME;
   ship_far_away();
   // The start delay of 100 comes from the rocket game; RandomRocketUsesThreeDraws does not set
   // gamemode and expects 0.
   new_random_rocket();
   ENEMY* rocket = last_enemy;
   ASSERT_NE(rocket, nullptr);
   EXPECT_EQ(rocket->counter, 100);
   update_enemies();
   EXPECT_EQ(rocket->counter, 99);
   for (int i = 0; i < 99; ++i)
      update_enemies();
   EXPECT_EQ(rocket->counter, 0);
   // At zero the counter stays at zero and does not go negative.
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
   // draw_rocket replays the same seed, so an equal next draw shows that new_random_rocket took
   // exactly as many draws as draw_rocket.
   EXPECT_EQ(rand(), next);
   expect_rocket(last_enemy, r, px, py, 0);
}

TEST(RocketGame, RocketPushedOutsideDriftsBackWhileItWaits)
{
   gamemode = ROCKET_GAME;
   px = itofix(1250);
   py = itofix(512);
   new_enemy(itofix(1260), itofix(100), 0, 0, 0, ROCKET, 50);
   ENEMY* rocket = last_enemy;
   // With the ship at 1250 and the rocket made at 1260, it is pushed out to 1350, past the 1280
   // edge.
   ASSERT_EQ(rocket->x, itofix(1350));
   for (int i = 0; i < 3; ++i)
      update_enemies();
   EXPECT_EQ(rocket->x, itofix(1347));
   EXPECT_EQ(rocket->xs, fx(-3));
   EXPECT_EQ(rocket->counter, 97);
}
