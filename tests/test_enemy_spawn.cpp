// Enemy spawning by score tier, with the random draws replayed from seeded
// generators, and the play tick's schedule of spawn calls.
#include "draw.h"
#include "enemy_support.h"
#include "main.h"

#include <algorithm>
#include <climits>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace {

// The ship far outside the world, where no spawn point is pushed away.
void ship_out_of_the_way()
{
   // Five thousand pixels outside the world on both axes; tests that need the ship near a spawn
   // point overwrite px and py after SetUp.
   px = -fx(5000);
   py = -fx(5000);
}

class Spawn : public EnemyTest {
protected:
   void SetUp() override
   {
      EnemyTest::SetUp();
      ship_out_of_the_way();
   }
};

// A single enemy made from the draws d[i], d[i + 1], d[i + 2].
void expect_single(const ENEMY* e, const std::vector<int>& d, int i, int kind, int damage)
{
   EXPECT_EQ(e->kind, kind);
   EXPECT_EQ(e->damage, damage);
   // Replays the draws: x from d[i] % 1280, y from d[i + 1] % 1024 and the heading from d[i + 2] %
   // 255, so a heading is a whole number from 0 to 254; a fresh single enemy has no velocity and a
   // zero counter.
   EXPECT_EQ(e->x, fx(d[i] % 1280));
   EXPECT_EQ(e->y, fx(d[i + 1] % 1024));
   EXPECT_EQ(e->angle, fx(d[i + 2] % 255));
   EXPECT_EQ(e->xs, 0);
   EXPECT_EQ(e->ys, 0);
   EXPECT_EQ(e->counter, 0);
}

}  // namespace

// ---- Which tier and which draws --------------------------------------------

TEST_F(Spawn, DroidAtTheTopTierAfterEveryHigherTierRefused)
{
   // Refuses the chance draws from the top tier down: snake 1 in 20, asteroid 1 in 40, swarm 1 in
   // 20, rocket 1 in 10, turret droid 1 in 10, turret 1 in 8; then the droid accepts on a low bit
   // of 0.
   unsigned seed = seed_where([] {
      return rand() % 20 != 0 && rand() % 40 != 0 && rand() % 20 != 0 && rand() % 10 != 0 &&
             rand() % 10 != 0 && (rand() & 7) != 0 && (rand() & 1) == 0;
   });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(3750);
   // Seven chance draws plus x, y and heading make ten, so the droid's x is draw index 7.
   EXPECT_EQ(draws_used(seed), 10);
   ASSERT_EQ(enemies().size(), 1u);
   expect_single(enemy_list, draws(seed, 10), 7, DROID, 10);
}

TEST_F(Spawn, BelowTheFirstThresholdAlwaysADroneWithoutAChanceDraw)
{
   // Every score under 80, down to INT_MIN, takes the drone tier with no chance draw, so the first
   // three draws are x, y and heading.
   for (int s : {79, 0, -1, -80, INT_MIN}) {
      for (unsigned seed : {1u, 2u, 77u}) {
         srand(seed);
         spawn_enemy(s);
         EXPECT_EQ(draws_used(seed), 3) << "score " << s;
         ASSERT_EQ(enemies().size(), 1u);
         expect_single(enemy_list, draws(seed, 3), 0, DRONE, 10);
         // Emptied each round so enemy_list holds only the records of the next call.
         list_clear(enemy_list, last_enemy);
      }
   }
}

// A score that makes its own tier's kind when the first draw allows it.
struct TierCase {
   int score;
   int chance;  // the tier creates when the first draw % chance is 0
   int kind;    // kind of the first record created
   int damage;
   int records;  // a single enemy: 1; groups and asteroids have tests of their own: 0
};
void PrintTo(const TierCase& c, std::ostream* os) { *os << "score " << c.score; }

class TierChoice : public Spawn, public ::testing::WithParamInterface<TierCase> {};

TEST_P(TierChoice, ScoreAloneChoosesTheTier)
{
   const TierCase& c = GetParam();
   // Only the first draw is constrained: when it accepts, no lower tier is asked, so a single
   // enemy uses four draws with x at index 1.
   unsigned seed = seed_where([&] { return rand() % c.chance == 0; });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(c.score);
   std::vector<ENEMY*> all = enemies();
   ASSERT_FALSE(all.empty());
   EXPECT_EQ(all.front()->kind, c.kind);
   EXPECT_EQ(all.front()->damage, c.damage);
   if (c.records) {
      EXPECT_EQ(static_cast<int>(all.size()), c.records);
   }
   if (c.records == 1) {
      EXPECT_EQ(draws_used(seed), 4);
      expect_single(all.front(), draws(seed, 4), 1, c.kind, c.damage);
   }
}

// Each tier appears at both ends of its range, 80 to 299, 300 to 799, 800 to 1499, 1500 to 1999,
// 2000 to 2749, 2750 to 3749 and 3750 up to INT_MAX, so moving any threshold by one fails a case.
INSTANTIATE_TEST_SUITE_P(
   Enemies, TierChoice,
   ::testing::Values(TierCase{80, 2, DROID, 10, 1}, TierCase{299, 2, DROID, 10, 1},
                     TierCase{300, 8, TURRET, 10, 1}, TierCase{799, 8, TURRET, 10, 1},
                     TierCase{800, 10, TURRET_DROID, 10, 1},
                     TierCase{1499, 10, TURRET_DROID, 10, 1}, TierCase{1500, 10, ROCKET, 50, 1},
                     TierCase{1999, 10, ROCKET, 50, 1}, TierCase{2000, 20, SWARM_DRONE, 1, 0},
                     TierCase{2749, 20, SWARM_DRONE, 1, 0}, TierCase{2750, 40, ASTEROID, 6, 0},
                     TierCase{3749, 40, ASTEROID, 6, 0}, TierCase{3750, 20, SNAKE_BODY, 5, 0},
                     TierCase{INT_MAX, 20, SNAKE_BODY, 5, 0}),
   [](const auto& info) { return "Score" + std::to_string(info.param.score); });

// A tier that refuses hands over to the tier below with that tier's own
// chance draw next.
struct FallCase {
   int score;
   int own;      // this tier's chance divisor
   int lower;    // the next tier's divisor (1: no refusal possible)
   int kind;
   int damage;
   int x_draw;   // index of the x draw
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << "score " << c.score; }

class TierFallsThrough : public Spawn, public ::testing::WithParamInterface<FallCase> {};

TEST_P(TierFallsThrough, RefusalPassesTheLowerThresholdMinusOne)
{
   const FallCase& c = GetParam();
   unsigned seed = seed_where([&] {
      if (rand() % c.own == 0)
         return false;
      // The drone tier makes no draw, so at scores 80 and 299 a refused droid draw leads straight
      // to x at index 1; every other lower tier must accept on the second draw, putting x at index
      // 2.
      return c.lower == 1 || rand() % c.lower == 0;
   });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(c.score);
   EXPECT_EQ(draws_used(seed), c.x_draw + 3);
   ASSERT_EQ(enemies().size(), 1u);
   expect_single(enemy_list, draws(seed, c.x_draw + 3), c.x_draw, c.kind, c.damage);
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, TierFallsThrough,
   ::testing::Values(FallCase{80, 2, 1, DRONE, 10, 1}, FallCase{299, 2, 1, DRONE, 10, 1},
                     FallCase{300, 8, 2, DROID, 10, 2}, FallCase{800, 10, 8, TURRET, 10, 2},
                     FallCase{1500, 10, 10, TURRET_DROID, 10, 2},
                     FallCase{2000, 20, 10, ROCKET, 50, 2}),
   [](const auto& info) { return "Score" + std::to_string(info.param.score); });

TEST_F(Spawn, EveryHeadingIsAWholeNumberFromZeroTo254)
{
   const int scores[] = {0, 80, 300, 800, 1500, 2000, 2750, 3750};
   std::set<int> seen;
   // A fixed seed and 8000 calls cycling through one score of each tier make the run repeatable,
   // and every record of a group or snake is checked too.
   srand(31337);
   for (int i = 0; i < 8000; ++i) {
      spawn_enemy(scores[i % 8]);
      for (ENEMY* e : enemies()) {
         // Low 16 bits clear means the 16.16 value is a whole number of heading units.
         ASSERT_EQ(e->angle & 0xFFFF, 0);
         ASSERT_GE(e->angle, 0);
         ASSERT_LE(e->angle, fx(254)) << "kind " << e->kind;
         seen.insert(e->angle >> 16);
      }
      list_clear(enemy_list, last_enemy);
   }
   EXPECT_EQ(*seen.begin(), 0);
   EXPECT_EQ(*seen.rbegin(), 254);
   // Both ends plus 255 distinct values mean every heading from 0 to 254 came up, as a draw % 255
   // allows.
   EXPECT_EQ(seen.size(), 255u);
}

// ---- Swarms -----------------------------------------------------------------

TEST_F(Spawn, BlockSwarmOfNineOnOnePointRowByRow)
{
   // At score 2000 the swarm is the top tier, so its 1 in 20 draw comes first; an odd second draw
   // picks the block form.
   unsigned seed = seed_where([] { return rand() % 20 == 0 && (rand() & 1) != 0; });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(2000);
   // Two chance draws, x at index 2, y at 3, then one heading draw per drone from index 4.
   EXPECT_EQ(draws_used(seed), 4 + 9);
   std::vector<int> d = draws(seed, 13);
   std::vector<ENEMY*> all = enemies();
   ASSERT_EQ(all.size(), 9u);
   for (int i = 0; i < 9; ++i) {
      const ENEMY* e = all[i];
      EXPECT_EQ(e->kind, SWARM_DRONE);
      EXPECT_EQ(e->damage, 1);
      EXPECT_EQ(e->x, fx(d[2] % 1280));
      EXPECT_EQ(e->y, fx(d[3] % 1024));
      // Drone i takes row i / 3 and column i % 3 of a 3 by 3 grid of unit velocities: drone 0 gets
      // (-1, -1), drone 4 the still centre (0, 0), drone 8 gets (1, 1).
      EXPECT_EQ(e->xs, fx(i % 3 - 1)) << "drone " << i;
      EXPECT_EQ(e->ys, fx(i / 3 - 1)) << "drone " << i;
      EXPECT_EQ(e->angle, fx(d[4 + i] % 255)) << "drone " << i;
      EXPECT_EQ(e->counter, 0);
   }
}

TEST_F(Spawn, RingSwarmOfEightAtSpeedThree)
{
   // An even second draw picks the ring.
   unsigned seed = seed_where([] { return rand() % 20 == 0 && (rand() & 1) == 0; });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(2000);
   EXPECT_EQ(draws_used(seed), 4 + 8);
   std::vector<int> d = draws(seed, 12);
   std::vector<ENEMY*> all = enemies();
   ASSERT_EQ(all.size(), 8u);
   for (int i = 0; i < 8; ++i) {
      const ENEMY* e = all[i];
      // Headings 32 apart split the circle of 256 units into eight directions; each drone moves
      // along its own at three times the unit vector.
      const fixed a = fx(32 * i);
      EXPECT_EQ(e->kind, SWARM_DRONE);
      EXPECT_EQ(e->damage, 1);
      EXPECT_EQ(e->x, fx(d[2] % 1280));
      EXPECT_EQ(e->y, fx(d[3] % 1024));
      EXPECT_EQ(e->xs, 3 * fixcos(a)) << "drone " << i;
      EXPECT_EQ(e->ys, 3 * fixsin(a)) << "drone " << i;
      EXPECT_EQ(e->angle, fx(d[4 + i] % 255)) << "drone " << i;
   }
}

// ---- Asteroids --------------------------------------------------------------

TEST_F(Spawn, AsteroidFromItsFiveDraws)
{
   unsigned seed = seed_where([] { return rand() % 40 == 0; });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(2750);
   // At score 2750 the asteroid tier is the top one, so its 1 in 40 draw comes first, then x, y,
   // two drift draws and the heading: six in all.
   EXPECT_EQ(draws_used(seed), 6);
   std::vector<int> d = draws(seed, 6);
   ASSERT_EQ(enemies().size(), 1u);
   const ENEMY* e = enemy_list;
   EXPECT_EQ(e->kind, ASTEROID);
   EXPECT_EQ(e->damage, 6);
   EXPECT_EQ(e->x, fx(d[1] % 1280));
   EXPECT_EQ(e->y, fx(d[2] % 1024));
   // A draw % 3 - 1 gives -1, 0 or 1 pixel per tick on each axis; unlike the single enemies above,
   // the counter starts at 20.
   EXPECT_EQ(e->xs, fx(d[3] % 3 - 1));
   EXPECT_EQ(e->ys, fx(d[4] % 3 - 1));
   EXPECT_EQ(e->angle, fx(d[5] % 255));
   EXPECT_EQ(e->counter, 20);
}

TEST_F(Spawn, AsteroidsDriftAtMostOnePixelATickPerAxis)
{
   std::set<fixed> xs, ys;
   int asteroids = 0, at_rest = 0;
   srand(404);
   while (asteroids < 900) {
      spawn_enemy(2750);
      if (last_enemy->kind == ASTEROID) {
         ++asteroids;
         xs.insert(last_enemy->xs);
         ys.insert(last_enemy->ys);
         at_rest += last_enemy->xs == 0 && last_enemy->ys == 0;
         EXPECT_EQ(last_enemy->counter, 20);
      }
      list_clear(enemy_list, last_enemy);
   }
   EXPECT_EQ(xs, (std::set<fixed>{-fx(1), 0, fx(1)}));
   EXPECT_EQ(ys, (std::set<fixed>{-fx(1), 0, fx(1)}));
   // Nine equally likely drift pairs put about 100 of 900 at rest; the bounds 50 and 200 allow
   // half to double that.
   EXPECT_GT(at_rest, 900 / 9 / 2);  // about 1 in 9
   EXPECT_LT(at_rest, 900 / 9 * 2);
}

// ---- Snakes -----------------------------------------------------------------

TEST_F(Spawn, SnakeLiesInARowTailFirstAndIsNotPushedAway)
{
   unsigned seed = seed_where([] { return rand() % 20 == 0; });
   ASSERT_NE(seed, 0u);
   std::vector<int> d = draws(seed, 4);
   // d[1] % 1264 rounded down to a multiple of 8, plus 8, gives a head x from 8 to 1264: 1263
   // becomes 1256 + 8 = 1264 and 5 becomes 0 + 8 = 8; y gives 8 to 1008 the same way.
   const int hx = ((d[1] % 1264) & ~7) + 8;
   const int hy = ((d[2] % 1008) & ~7) + 8;
   // Two to nine bodies from the fourth draw.
   const int n = d[3] % 8 + 2;
   // The ship right on the head, and close to every body.
   px = fx(hx);
   py = fx(hy) + fx(10);
   srand(seed);
   spawn_enemy(3750);
   // Only four draws: bodies and head take no heading draw, which is why their angles are 0.
   EXPECT_EQ(draws_used(seed), 4);
   std::vector<ENEMY*> all = enemies();
   ASSERT_EQ(static_cast<int>(all.size()), n + 1);
   for (int i = 0; i < n; ++i) {
      const ENEMY* b = all[i];
      EXPECT_EQ(b->kind, SNAKE_BODY);
      EXPECT_EQ(b->damage, 5);
      // Bodies come first in the list, tail first: with n = 3 they sit at hx + 24, hx + 16 and hx
      // + 8, and the head, created last, at hx.
      EXPECT_EQ(b->x, fx(hx + 8 * (n - i))) << "body " << i;
      EXPECT_EQ(b->y, fx(hy));
      EXPECT_EQ(b->angle, 0);
      EXPECT_EQ(b->xs, 0);
      EXPECT_EQ(b->ys, 0);
      EXPECT_EQ(b->counter, 0);
   }
   const ENEMY* head = all.back();
   EXPECT_EQ(head->kind, SNAKE_HEAD);
   EXPECT_EQ(head->damage, 10);
   EXPECT_EQ(head->x, fx(hx));
   EXPECT_EQ(head->y, fx(hy));
   EXPECT_EQ(head->angle, 0);
}

TEST_F(Spawn, SnakeHeadsOnTheEightPixelGridWithTwoToNineBodies)
{
   std::set<int> lengths;
   int min_x = INT_MAX, max_x = INT_MIN, min_y = INT_MAX, max_y = INT_MIN, snakes = 0;
   srand(8);
   for (int i = 0; i < 40000; ++i) {
      spawn_enemy(3750);
      const ENEMY* head = last_enemy;
      if (head->kind == SNAKE_HEAD) {
         int hx = head->x >> 16, hy = head->y >> 16;
         // In 16.16 a multiple of 8.0 has its low 19 bits clear, since 8.0 is 1 << 19.
         ASSERT_EQ(head->x & 0x7FFFF, 0);  // a multiple of 8.0
         ASSERT_EQ(head->y & 0x7FFFF, 0);
         min_x = std::min(min_x, hx);
         max_x = std::max(max_x, hx);
         min_y = std::min(min_y, hy);
         max_y = std::max(max_y, hy);
         lengths.insert(static_cast<int>(enemies().size()) - 1);
         ++snakes;
      }
      list_clear(enemy_list, last_enemy);
   }
   // About 2000 snakes are expected at 1 in 20, which lets the extremes 8, 1264 and 1008 and every
   // length turn up.
   ASSERT_GT(snakes, 1000);
   EXPECT_EQ(min_x, 8);
   EXPECT_EQ(max_x, 1264);
   EXPECT_EQ(min_y, 8);
   EXPECT_EQ(max_y, 1008);
   EXPECT_EQ(lengths, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// ---- The push-away ------------------------------------------------------------

struct SpawnPushCase {
   int score;
   int chance;
   int kind;
   int x_draw;   // index of the draw that gives x; y is the next one
};
void PrintTo(const SpawnPushCase& c, std::ostream* os) { *os << "score " << c.score; }

class SpawnPushAway : public Spawn, public ::testing::WithParamInterface<SpawnPushCase> {};

TEST_P(SpawnPushAway, SpawnPointMovesAHundredPixelsFromTheShip)
{
   const SpawnPushCase& c = GetParam();
   // A chance of 1 stands for the drone tier, which makes no chance draw; otherwise the first draw
   // must accept the score's top tier.
   unsigned seed = seed_where([&] { return c.chance == 1 || rand() % c.chance == 0; });
   ASSERT_NE(seed, 0u);
   std::vector<int> d = draws(seed, c.x_draw + 2);
   // x_draw is where the position draws start: 0 with no chance draw, 1 after one, 2 after the
   // swarm's two.
   const int x = d[c.x_draw] % 1280, y = d[c.x_draw + 1] % 1024;
   // The ship 30 to the right and 20 above the point.
   px = fx(x + 30);
   py = fx(y - 20);
   srand(seed);
   spawn_enemy(c.score);
   std::vector<ENEMY*> all = enemies();
   ASSERT_FALSE(all.empty());
   for (const ENEMY* e : all) {
      EXPECT_EQ(e->kind, c.kind);
      // The spot is 100 pixels left of and below the ship whatever the drawn point: with the ship
      // at (x + 30, y - 20) each record lands at (x - 70, y + 120), and every swarm member shares
      // it.
      EXPECT_EQ(e->x, px - fx(100));
      EXPECT_EQ(e->y, py + fx(100));
   }
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, SpawnPushAway,
   ::testing::Values(SpawnPushCase{0, 1, DRONE, 0}, SpawnPushCase{80, 2, DROID, 1},
                     SpawnPushCase{300, 8, TURRET, 1}, SpawnPushCase{800, 10, TURRET_DROID, 1},
                     SpawnPushCase{1500, 10, ROCKET, 1}, SpawnPushCase{2000, 20, SWARM_DRONE, 2},
                     SpawnPushCase{2750, 40, ASTEROID, 1}),
   [](const auto& info) { return "Score" + std::to_string(info.param.score); });

// ---- The mix at the top tier -----------------------------------------------------

TEST_F(Spawn, MixAtTheTopTier)
{
   std::map<int, int> by_kind;  // kind of the first record of each call
   const int calls = 20000;
   srand(20240);
   for (int i = 0; i < calls; ++i) {
      spawn_enemy(3750);
      ASSERT_NE(enemy_list, nullptr);
      ++by_kind[enemy_list->kind];
      list_clear(enemy_list, last_enemy);
   }
   auto share = [&](int kind) { return by_kind[kind] / static_cast<double>(calls); };
   // The shares follow from the refusal chain: snake 0.05, asteroid 0.95 / 40 ≈ 0.024, swarm 0.95
   // × 0.975 / 20 ≈ 0.046, rocket 0.880 / 10 ≈ 0.088, turret droid 0.792 / 10 ≈ 0.079, turret
   // 0.713 / 8 ≈ 0.089, and the remaining 0.624 split by the droid's low bit into 0.312 each.
   EXPECT_NEAR(share(DRONE), 0.312, 0.03);
   EXPECT_NEAR(share(DROID), 0.312, 0.03);
   EXPECT_NEAR(share(TURRET), 0.089, 0.025);
   EXPECT_NEAR(share(TURRET_DROID), 0.079, 0.025);
   EXPECT_NEAR(share(ROCKET), 0.088, 0.025);
   EXPECT_NEAR(share(SWARM_DRONE), 0.046, 0.015);
   EXPECT_NEAR(share(ASTEROID), 0.024, 0.01);
   EXPECT_NEAR(share(SNAKE_BODY), 0.05, 0.015);
   EXPECT_EQ(by_kind.count(SNAKE_HEAD), 0u);  // a snake starts with its tail
   EXPECT_EQ(by_kind.count(ENEMY_BULLET), 0u);
   EXPECT_EQ(by_kind.count(FRAGMENT), 0u);
}

// ---- The play tick's schedule --------------------------------------------------

class PlaySchedule : public EnemyTest {
protected:
   void SetUp() override
   {
      EnemyTest::SetUp();
      // Set up before start_game and play_tick are called.
      load_assets();
      init_noise(3);
      init_colours();
      draw_alg = 1;      // the grid: painted once, cheap to keep
      enter_temp_dir();  // a game over writes its score file here
   }
};

// A record that no enemy update has touched yet: velocity still 0 and a
// whole-number heading from the spawn draw.
bool untouched_drone(const ENEMY* e)
{
   // The null check lets it take last_enemy on an empty list.
   return e && e->kind == DRONE && e->xs == 0 && e->ys == 0 && (e->angle & 0xFFFF) == 0;
}

TEST_F(PlaySchedule, FirstNormalGameSpawnsInTick51ThenEvery51)
{
   start_game(NORMAL_GAME);
   srand(99);
   std::vector<int> spawned;
   for (int tick = 1; tick <= 160; ++tick) {
      play_tick();
      ASSERT_GE(plives, 0);
      // Only the newest record is checked, as a spawn appends at the end of the list.
      if (untouched_drone(last_enemy))
         spawned.push_back(tick);
      if (tick < 51) {
         ASSERT_EQ(enemy_list, nullptr) << "tick " << tick;
      }
   }
   // Spawns land 51 ticks apart; 160 ticks hold three of them.
   EXPECT_EQ(spawned, (std::vector<int>{51, 102, 153}));
   // The expected 7 is the ticks since the last spawn: 160 - 153.
   EXPECT_EQ(spawncount, 7);
}

TEST_F(PlaySchedule, RocketGameNeverSpawnsOnTheSchedule)
{
   start_game(ROCKET_GAME);
   phealth = 100000;  // the rocket's contact costs no life
   srand(5);
   for (int tick = 1; tick <= 200; ++tick) {
      play_tick();
      std::vector<ENEMY*> all = enemies();
      // The rocket game's one rocket is never joined by a scheduled spawn.
      ASSERT_LE(all.size(), 1u) << "tick " << tick;
      for (const ENEMY* e : all) {
         ASSERT_EQ(e->kind, ROCKET) << "tick " << tick;
      }
   }
   // Both counters rise by one each tick for 200 ticks, and the player keeps 2 lives.
   EXPECT_EQ(spawncount, 200);
   EXPECT_EQ(pscore, 200);
   EXPECT_EQ(plives, 2);
}
