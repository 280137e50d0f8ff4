// Power-ups made: the spawn tiers by score, the play tick's schedule, and how
// game starts, the nuke in a rocket game and a life loss treat the list.
#include "draw.h"
#include "enemy.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "powerup_support.h"
#include "support.h"

#include <allegro.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The first n values the generator gives after srand(seed).
std::vector<int> draws_after(unsigned seed, int n)
{
   srand(seed);
   std::vector<int> v;
   for (int i = 0; i < n; ++i)
      v.push_back(rand());
   return v;
}

// A seed whose first draws satisfy `wanted`, for cases that need one outcome.
template <class Pred>
unsigned seed_where(Pred wanted)
{
   for (unsigned seed = 1; seed < 100000; ++seed) {
      srand(seed);
      if (wanted())
         return seed;
   }
   ADD_FAILURE() << "no seed found";
   return 1;
}

}  // namespace

// ---- Spawning -------------------------------------------------------------------

namespace {

struct Expected {
   int kind, life;
   fixed x, y;
   int draws;
};

// The tiers from the top, each with its lower bound, its chance (1 in n),
// and the kind and life it makes; below the lowest bound, 100 points always.
Expected replay_spawn(unsigned seed, int score)
{
   struct Rule {
      int from, chance, kind, life;
   };
   static const Rule rules[] = {
      {3000, 10, 5, 150}, {2200, 6, 4, 150}, {1200, 6, 3, 200}, {600, 4, 2, 200}, {100, 8, 1, 200},
   };
   srand(seed);
   Expected e{0, 250, 0, 0, 0};
   for (const Rule& r : rules) {
      if (score < r.from)
         continue;
      ++e.draws;
      if (rand() % r.chance == 0) {
         e.kind = r.kind;
         e.life = r.life;
         break;
      }
      score = r.from - 1;
   }
   e.x = itofix(rand() % 1280);
   e.y = itofix(rand() % 1024);
   e.draws += 2;
   return e;
}

}  // namespace

class PowerupSpawn : public testing::TestWithParam<int> {};

// Each call makes exactly one power-up, by the tier walk above, and takes
// exactly one chance draw per tier visited plus the two position draws.
TEST_P(PowerupSpawn, FollowsTheTierWalkForManySeeds)
{
   init_headless();
   int score = GetParam();
   std::vector<int> seen(6, 0);
   for (unsigned seed = 1; seed <= 400; ++seed) {
      Expected e = replay_spawn(seed, score);
      int next = rand();
      int before = powerups();
      srand(seed);
      spawn_powerup(score);
      ASSERT_EQ(powerups(), before + 1) << seed;
      EXPECT_EQ(rand(), next) << "seed " << seed << ": wrong number of draws";
      const POWERUP* p = last_powerup;
      EXPECT_EQ(p->kind, e.kind) << seed;
      EXPECT_EQ(p->life, e.life) << seed;
      EXPECT_EQ(p->x, e.x) << seed;
      EXPECT_EQ(p->y, e.y) << seed;
      EXPECT_EQ(p->ring, 12) << seed;
      ++seen[p->kind];
   }
   // Every kind up to the score's own tier comes up, and none above it.
   int top = score >= 3000 ? 5 : score >= 2200 ? 4 : score >= 1200 ? 3 : score >= 600 ? 2
             : score >= 100 ? 1 : 0;
   for (int k = 0; k < 6; ++k) {
      if (k <= top)
         EXPECT_GT(seen[k], 0) << "kind " << k;
      else
         EXPECT_EQ(seen[k], 0) << "kind " << k;
   }
}

INSTANTIATE_TEST_SUITE_P(Scores, PowerupSpawn,
                         testing::Values(-50, 0, 99, 100, 599, 600, 1199, 1200, 2199, 2200, 2999,
                                         3000, 100000));

TEST(PowerupSpawn, BelowHundredDrawsOnlyThePosition)
{
   init_headless();
   std::vector<int> d = draws_after(77, 3);
   srand(77);
   spawn_powerup(99);
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->kind, 0);
   EXPECT_EQ(powerup_list->life, 250);
   EXPECT_EQ(powerup_list->x, itofix(d[0] % 1280));
   EXPECT_EQ(powerup_list->y, itofix(d[1] % 1024));
   EXPECT_EQ(rand(), d[2]);
}

struct ExactCase {
   const char* name;
   int score;
   int misses;  // chance draws that fail before the tier that gives it
   int kind, life;
   friend void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupSpawnOutcome : public testing::TestWithParam<ExactCase> {};

// Seeds picked for one outcome each: the tier's own chance hits, or misses
// fall tier by tier to the one that hits (the lowest needs no hit).
TEST_P(PowerupSpawnOutcome, GivesTheKindOfTheTierThatHits)
{
   init_headless();
   const ExactCase& c = GetParam();
   static const int chance_at[6] = {1, 8, 4, 6, 6, 10};
   int start = c.kind + c.misses;  // the score's own tier
   unsigned seed = seed_where([&] {
      for (int i = 0; i < c.misses; ++i)
         if (rand() % chance_at[start - i] == 0)
            return false;
      return c.kind == 0 || rand() % chance_at[c.kind] == 0;
   });
   int chances = c.misses + (c.kind > 0 ? 1 : 0);
   std::vector<int> d = draws_after(seed, chances + 3);
   srand(seed);
   spawn_powerup(c.score);
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->kind, c.kind);
   EXPECT_EQ(powerup_list->life, c.life);
   EXPECT_EQ(powerup_list->x, itofix(d[chances] % 1280));
   EXPECT_EQ(powerup_list->y, itofix(d[chances + 1] % 1024));
   EXPECT_EQ(rand(), d[chances + 2]);
}

INSTANTIATE_TEST_SUITE_P(
   Outcomes, PowerupSpawnOutcome,
   testing::Values(ExactCase{"HundredIsExtraLifeTier", 100, 0, 1, 200},
                   ExactCase{"ExtraLifeMissGivesHundred", 100, 1, 0, 250},
                   ExactCase{"FiveNinetyNineExtraLife", 599, 0, 1, 200},
                   ExactCase{"MachineGun", 600, 0, 2, 200},
                   ExactCase{"MachineGunMissFallsToExtraLife", 600, 1, 1, 200},
                   ExactCase{"FiveWay", 1200, 0, 3, 200},
                   ExactCase{"Nuke", 2200, 0, 4, 150},
                   ExactCase{"NukeTierTopIsStillNuke", 2999, 0, 4, 150},
                   ExactCase{"ThreeThousandIsSpiralTier", 3000, 0, 5, 150},
                   ExactCase{"SpiralMissRollsInNukeTier", 3000, 1, 4, 150},
                   ExactCase{"NukeMissRollsInFiveWayTier", 2500, 1, 3, 200},
                   ExactCase{"AllMissesGiveHundred", 3000, 5, 0, 250},
                   ExactCase{"HighScoreSpiral", 50000, 0, 5, 150}),
   [](const testing::TestParamInfo<ExactCase>& i) { return std::string(i.param.name); });

// ---- The play tick's schedule ------------------------------------------------------

class PowerupSchedule : public testing::Test {
protected:
   void SetUp() override
   {
      load_assets();
      init_colours();
      update_player_img();
      start_game(NORMAL_GAME);
      spawncount = -1000000;  // keeps the enemy schedule (and its draws) away
   }
};

TEST_F(PowerupSchedule, FromTheEightyFirstTickOneDrawATickSpawnsOnZero)
{
   unsigned miss = seed_where([] { return rand() % 10 != 0; });
   std::vector<int> d = draws_after(miss, 2);
   powerup_count = 80;
   srand(miss);
   play_tick();
   EXPECT_EQ(powerups(), 0);
   EXPECT_EQ(powerup_count, 81);
   EXPECT_EQ(rand(), d[1]);  // exactly one draw

   unsigned hit = seed_where([] { return rand() % 10 == 0; });
   std::vector<int> h = draws_after(hit, 4);
   pscore = 0;
   srand(hit);
   play_tick();
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_count, 0);
   EXPECT_EQ(powerup_list->kind, 0);  // score below 100
   EXPECT_EQ(powerup_list->x, itofix(h[1] % 1280));
   EXPECT_EQ(powerup_list->y, itofix(h[2] % 1024));
   EXPECT_EQ(rand(), h[3]);
}

TEST_F(PowerupSchedule, NextSpawnNotWithinEightyTicksOfTheLast)
{
   unsigned hit = seed_where([] { return rand() % 10 == 0; });
   powerup_count = 80;
   srand(hit);
   play_tick();
   ASSERT_EQ(powerups(), 1);
   ASSERT_EQ(powerup_count, 0);
   // out of the resting ship's reach wherever it landed
   powerup_list->x = itofix(100);
   powerup_list->y = itofix(100);
   std::vector<int> d = draws_after(99, 1);
   srand(99);
   for (int t = 1; t <= 80; ++t)
      play_tick();
   EXPECT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_count, 80);
   EXPECT_EQ(rand(), d[0]);
}

TEST_F(PowerupSchedule, ScoreOfTheMomentChoosesTheKind)
{
   unsigned seed = seed_where([] { return rand() % 10 == 0 && rand() % 10 == 0; });
   powerup_count = 1000;
   pscore = 5000;
   px = itofix(5000);
   py = itofix(5000);
   srand(seed);
   play_tick();
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->kind, 5);
   EXPECT_EQ(powerup_list->life, 150);
}

TEST_F(PowerupSchedule, RocketGameStillUpdatesTheOnesLeft)
{
   gamemode = ROCKET_GAME;
   powerup_count = 0;
   pscore = 0;
   new_powerup(itofix(100), itofix(100), 2, 40);
   new_powerup(px, py, 0, 250);  // under the ship
   play_tick();
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->life, 39);
   EXPECT_EQ(pscore, 100 + 1);  // the pickup and the tick's point
   for (int t = 0; t < 40; ++t)
      play_tick();
   EXPECT_EQ(powerups(), 0);
}

// Ticks in which the schedule draws nothing and makes nothing, though it
// counts on: the eighty after a spawn (or the game's start), and every tick
// of a rocket game.
struct QuietCase {
   const char* name;
   int mode;
   int count;  // the schedule's count at the start
   int ticks;
   unsigned seed;
   friend void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupScheduleQuiet : public PowerupSchedule,
                             public testing::WithParamInterface<QuietCase> {};

TEST_P(PowerupScheduleQuiet, NoDrawAndNoSpawn)
{
   const QuietCase& c = GetParam();
   gamemode = c.mode;
   powerup_count = c.count;
   std::vector<int> d = draws_after(c.seed, 1);
   srand(c.seed);
   for (int t = 1; t <= c.ticks; ++t)
      play_tick();
   EXPECT_EQ(powerup_count, c.count + c.ticks);  // still counted
   EXPECT_EQ(powerups(), 0);
   EXPECT_EQ(rand(), d[0]);  // nothing drawn at all
}

INSTANTIATE_TEST_SUITE_P(
   Ticks, PowerupScheduleQuiet,
   testing::Values(QuietCase{"WithinEightyTicks", NORMAL_GAME, 0, 80, 5},
                   QuietCase{"RocketGame", ROCKET_GAME, 1000, 30, 11}),
   [](const testing::TestParamInfo<QuietCase>& i) { return std::string(i.param.name); });

// ---- Game starts, life loss and the nuke in a rocket game -------------------------

TEST(PowerupGameStart, NormalGameClearsTheListRocketGameKeepsIt)
{
   load_assets();
   new_powerup(itofix(100), itofix(100), 4, 150);
   new_powerup(itofix(900), itofix(700), 0, 250);
   start_game(ROCKET_GAME);
   EXPECT_EQ(powerups(), 2);
   start_game(NORMAL_GAME);
   EXPECT_EQ(powerups(), 0);
   EXPECT_EQ(last_powerup, nullptr);
}

// A nuke left from a normal game is picked up and fired in a rocket game: the
// rockets go with their points and no new one comes.
TEST(PowerupGameStart, NukeFromNormalGameClearsTheRocketsForGood)
{
   load_assets();
   start_game(NORMAL_GAME);
   new_powerup(itofix(300), itofix(300), 4, 150);
   plives = MENU_SHOWING;  // left with the key that leaves a game
   start_game(ROCKET_GAME);
   ASSERT_EQ(powerups(), 1);
   ASSERT_EQ(gamemode, ROCKET_GAME);
   for (int i = 0; i < 3; ++i)
      new_enemy(itofix(100 + 300 * i), itofix(800), 0, 0, 0, ROCKET, 50);
   int rockets = list_length(enemy_list);
   ASSERT_EQ(rockets, 4);  // the game's own and three more

   px = itofix(300);
   py = itofix(300);
   update_powerups();
   ASSERT_EQ(pweapon, NUKE);
   ASSERT_EQ(pweptime, 3);
   int before = pscore;
   key[KEY_LSHIFT] = 1;
   player_control();
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   EXPECT_EQ(pscore, before + 50 * rockets);
   EXPECT_EQ(pweptime, 2);
   update_enemies();
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(PowerupGameStart, NukeFiredDirectlyInRocketGame)
{
   init_headless();
   gamemode = ROCKET_GAME;
   pscore = 10;
   for (int i = 0; i < 5; ++i)
      new_enemy(itofix(200 + 100 * i), itofix(200), 0, 0, 0, ROCKET, 50);
   pweapon = NUKE;
   pweptime = 1;
   key[KEY_LSHIFT] = 1;
   player_control();
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(pscore, 10 + 5 * 50);
   EXPECT_EQ(pweapon, STANDARD);  // that was its last shot
}

struct ContactCase {
   const char* name;
   int health;
   bool life_lost;
   friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupLifeLoss : public testing::TestWithParam<ContactCase> {};

// An enemy shot sitting on the ship (shots are not pushed away when made).
TEST_P(PowerupLifeLoss, OnlyALifeLossClearsThePowerups)
{
   init_headless();
   const ContactCase& c = GetParam();
   gamemode = NORMAL_GAME;
   plives = 3;
   phealth = c.health;
   px = itofix(400);
   py = itofix(400);
   new_powerup(itofix(100), itofix(100), 0, 250);
   new_powerup(itofix(800), itofix(600), 5, 150);
   new_enemy(px, py, 0, 0, 0, ENEMY_BULLET, 10);
   update_enemies();
   EXPECT_EQ(plives, c.life_lost ? 2 : 3);
   EXPECT_EQ(powerups(), c.life_lost ? 0 : 2);
   if (c.life_lost) {
      EXPECT_EQ(last_powerup, nullptr);
   }
}

INSTANTIATE_TEST_SUITE_P(
   Health, PowerupLifeLoss,
   testing::Values(ContactCase{"BelowZero", 9, true}, ContactCase{"ExactlyZero", 10, false},
                   ContactCase{"Plenty", 40, false}),
   [](const testing::TestParamInfo<ContactCase>& i) { return std::string(i.param.name); });
