// The enemy pass of the play tick: motion, countdowns, the world walls and a
// pass that goes on past removed records; then how the game start, the play
// tick and the frame use the enemies.
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "enemy_fixtures.h"
#include "main.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// ---- Motion and countdown ------------------------------------------------

// A swarm drone only spins by itself, so its flight shows the bare move.
TEST(EnemyMotion, MovesByItsVelocityOncePerPass)
{
   ship_far_away();
   ENEMY* e = place(SWARM_DRONE, itofix(100), itofix(200), 0, fx(1.5), fx(-0.25));
   update_enemies();
   EXPECT_EQ(e->x, fx(101.5));
   EXPECT_EQ(e->y, fx(199.75));
   update_enemies();
   EXPECT_EQ(e->x, itofix(103));
   EXPECT_EQ(e->y, fx(199.5));
   EXPECT_EQ(e->xs, fx(1.5));  // nothing else changes the velocity inside the world
   EXPECT_EQ(e->ys, fx(-0.25));
}

// What a kind's own behaviour, which runs right after the countdown, makes
// of the counted-down value: a turret droid that may fire reloads to 20 and
// a snake segment whose count reached 0 steps and waits 6 again. (With the
// ship far up and to the left no turret faces it, so none fires.)
static int counter_after_behaviour(int kind, int counted)
{
   if (kind == TURRET_DROID && counted <= 0)
      return 20;
   if ((kind == SNAKE_HEAD || kind == SNAKE_BODY) && counted == 0)
      return 6;
   return counted;
}

TEST(EnemyMotion, CountersCountDownExceptTheAsteroids)
{
   ship_far_away();
   const int starts[] = {5, 1, 0, -3};
   for (int kind = 0; kind < ENEMY_KINDS; ++kind)
      for (int start : starts)
         place(kind, itofix(200 + 40 * kind), itofix(500))->counter = start;
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   // the turret droids' shots come after the records placed here
   const size_t placed = static_cast<size_t>(ENEMY_KINDS) * 4;
   ASSERT_GE(v.size(), placed);
   for (size_t i = 0; i < placed; ++i) {
      int start = starts[i % 4];
      int kind = static_cast<int>(i / 4);
      ASSERT_EQ(v[i]->kind, kind);
      int counted = kind == ASTEROID || start == 0 ? start : start - 1;
      EXPECT_EQ(v[i]->counter, counter_after_behaviour(kind, counted))
         << "kind " << kind << " from " << start;
   }
   // one shot for each turret droid that got to 0 or below: from 1, 0 and -3
   ASSERT_EQ(v.size(), placed + 3);
   for (size_t i = placed; i < v.size(); ++i)
      EXPECT_EQ(v[i]->kind, ENEMY_BULLET);
}

// ---- Walls ---------------------------------------------------------------

// Kinds whose own behaviour leaves velocity and position alone: the swarm
// drone, the asteroid and the fragment only spin, a rocket still waiting for
// its start does nothing, and a snake segment between two steps stands still.
struct EnemyWallCase {
   const char* name;
   int kind;
   fixed x, y;
   fixed wantxs, wantys;
   int counter = 0;
};

void PrintTo(const EnemyWallCase& c, std::ostream* os) { *os << c.name; }

class EnemyWalls : public ::testing::TestWithParam<EnemyWallCase> {};

TEST_P(EnemyWalls, PushOnlyStrictlyOutside)
{
   const EnemyWallCase& c = GetParam();
   ship_far_away();
   ENEMY* e = place(c.kind, c.x, c.y);
   if (c.kind != ASTEROID)
      e->counter = c.counter;
   update_enemies();
   ASSERT_EQ(enemy_list, e);
   EXPECT_EQ(e->xs, c.wantxs);
   EXPECT_EQ(e->ys, c.wantys);
   EXPECT_EQ(e->x, c.x);   // the position is never clamped
   EXPECT_EQ(e->y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
   Cases, EnemyWalls,
   ::testing::Values(
      EnemyWallCase{"LeftWallExactly", SWARM_DRONE, 0, itofix(500), 0, 0},
      EnemyWallCase{"RightWallExactly", SWARM_DRONE, itofix(1280), itofix(500), 0, 0},
      EnemyWallCase{"TopWallExactly", SWARM_DRONE, itofix(600), 0, 0, 0},
      EnemyWallCase{"BottomWallExactly", SWARM_DRONE, itofix(600), itofix(1024), 0, 0},
      EnemyWallCase{"JustLeft", SWARM_DRONE, -1, itofix(500), ONE, 0},
      EnemyWallCase{"JustRight", SWARM_DRONE, itofix(1280) + 1, itofix(500), -ONE, 0},
      EnemyWallCase{"JustAbove", ROCKET, itofix(600), -1, 0, ONE, 10},
      EnemyWallCase{"JustBelow", ROCKET, itofix(600), itofix(1024) + 1, 0, -ONE, 10},
      EnemyWallCase{"FarCorner", ASTEROID, itofix(1400), fx(-90), -ONE, ONE},
      EnemyWallCase{"NearCorner", SWARM_DRONE, fx(-3), itofix(1100), ONE, -ONE},
      EnemyWallCase{"FragmentOutside", FRAGMENT, fx(-3), itofix(500), ONE, 0},
      EnemyWallCase{"SnakeHeadOutside", SNAKE_HEAD, fx(-10), fx(-10), 0, 0, 3},
      EnemyWallCase{"SnakeBodyOutside", SNAKE_BODY, itofix(1300), itofix(1030), 0, 0, 3}),
   [](const ::testing::TestParamInfo<EnemyWallCase>& info) {
      return std::string(info.param.name);
   });

TEST(EnemyWalls, PushGrowsEveryTickUntilBackInside)
{
   ship_far_away();
   ENEMY* e = place(SWARM_DRONE, itofix(1282), itofix(500));
   const int want_x[] = {1282, 1281, 1279, 1277};
   const int want_xs[] = {-1, -2, -2, -2};
   for (int t = 0; t < 4; ++t) {
      update_enemies();
      EXPECT_EQ(e->x, itofix(want_x[t])) << "tick " << t;
      EXPECT_EQ(e->xs, fx(want_xs[t])) << "tick " << t;
   }
}

// ---- The pass ------------------------------------------------------------

TEST(EnemyUpdate, PassGoesOnPastRemovedRecords)
{
   px = itofix(640);
   py = itofix(512);
   place(DRONE, itofix(100), itofix(100));  // shot
   ENEMY* b = place(DROID, itofix(200), itofix(100), 0, ONE, 0);
   place(DRONE, itofix(640), itofix(512), 1);  // touches the ship
   ENEMY* d = place(TURRET, itofix(900), itofix(100), 0, 0, ONE);
   new_bullet(itofix(100), itofix(100), 0, 0, 0);
   update_enemies();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 2u);
   EXPECT_EQ(v[0], b);
   EXPECT_EQ(v[1], d);
   EXPECT_EQ(b->x, itofix(201));
   EXPECT_EQ(d->y, itofix(101));
   EXPECT_EQ(phealth, 39);
   EXPECT_EQ(pscore, score[DRONE]);
   expect_enemy_links();
}

// ---- Game start ----------------------------------------------------------

TEST(EnemyWiring, NormalGameStartClearsEnemiesAndBullets)
{
   ship_far_away();
   pscore = 99;
   place(DRONE, itofix(10), itofix(20));
   place(TURRET, itofix(30), itofix(40));
   new_bullet(0, 0, 0, 0, 0);
   new_bullet(0, 0, 0, 0, 0);
   start_game(NORMAL_GAME);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(pscore, 0);
   EXPECT_FALSE(textdata[0].active);
   ASSERT_EQ(sparks().size(), 2u * EXPLOSION_SPARKS);
   expect_explosion_at(0, itofix(10), itofix(20));
   expect_explosion_at(EXPLOSION_SPARKS, itofix(30), itofix(40));
   EXPECT_EQ(gamemode, NORMAL_GAME);
}

struct StartCase {
   const char* name;
   int mode_before;
   int counter;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class RocketGameStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(RocketGameStart, PlacesOneRocketAfterClearingTheOldEnemies)
{
   const StartCase& c = GetParam();
   gamemode = c.mode_before;
   ship_far_away();
   place(DROID, itofix(10), itofix(20));
   new_bullet(0, 0, 0, 0, 0);
   unsigned seed = seed_for_rocket_near_start(EXPLOSION_DRAWS);
   srand(seed);
   start_game(ROCKET_GAME);
   srand(seed);
   skip_draws(EXPLOSION_DRAWS);   // the old droid's explosion comes first
   RocketDraws r = draw_rocket();
   std::vector<ENEMY*> v = enemies();
   ASSERT_EQ(v.size(), 1u);
   expect_rocket(v[0], r, itofix(640), itofix(512), c.counter);
   EXPECT_NE(v[0]->x, itofix(r.x));   // kept away from the ship's start
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(gamemode, ROCKET_GAME);
   expect_explosion_at(0, itofix(10), itofix(20));
}

INSTANTIATE_TEST_SUITE_P(
   Cases, RocketGameStart,
   ::testing::Values(StartCase{"AfterNormalGameRocketStartsAtOnce", NORMAL_GAME, 0},
                     StartCase{"AfterRocketGameRocketWaits", ROCKET_GAME, 100}),
   [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// ---- Play tick and frame -------------------------------------------------

static void start_playing()
{
   load_assets();
   plives = 2;
   phealth = 40;
   px = itofix(640);
   py = itofix(512);
}

TEST(EnemyWiring, PlayTickTestsANewBulletWhereItWasFired)
{
   start_playing();
   // The spiral at 7 firing ticks left: one bullet, off to the left and a
   // little up, and no cooldown.
   pweapon = SPIRAL;
   pweptime = 7;
   place(DRONE, itofix(653), itofix(512), 10);  // 13 pixels ahead of the muzzle
   key[KEY_LSHIFT] = 1;
   play_tick();
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(pweptime, 6);
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(pscore, 5);       // hit before the bullet moved away
   EXPECT_EQ(phealth, 40);     // and so it never touched the ship
   EXPECT_EQ(bullet_list, nullptr);
}

TEST(EnemyWiring, PlayTickTestsContactAfterTheShipMoved)
{
   start_playing();
   pxs = itofix(30);
   place(ENEMY_BULLET, itofix(670), itofix(512), 5);  // where the ship is going
   play_tick();
   EXPECT_GT(px, itofix(665));
   EXPECT_EQ(phealth, 35);
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(EnemyWiring, PlayTickMovesTheEnemiesOnce)
{
   start_playing();
   ENEMY* e = place(DROID, itofix(100), itofix(100), 0, itofix(3), fx(-2));
   e->counter = 10;
   play_tick();
   EXPECT_EQ(e->x, itofix(103));
   EXPECT_EQ(e->y, itofix(98));
   EXPECT_EQ(e->counter, 9);
}

TEST(EnemyWiring, MenuTickLeavesTheEnemiesAlone)
{
   load_assets();
   plives = MENU_SHOWING;
   ship_far_away();
   ENEMY* e = place(DROID, itofix(100), itofix(100), 0, itofix(3), 0);
   e->counter = 10;
   ASSERT_TRUE(logic_tick());
   EXPECT_EQ(e->x, itofix(100));
   EXPECT_EQ(e->counter, 10);
}

// The frame's layers with plain-coloured sprites: background, bullets,
// enemies, then the ship on top; the menu shows none of the three.
class EnemyFrameLayers : public ::testing::Test {
protected:
   BITMAP* frame = nullptr;
   int bg_colour = 0, bullet_colour = 0, enemy_colour = 0, ship_colour = 0;

   void SetUp() override
   {
      load_assets();
      frame = create_bitmap(640, 480);
      bg_colour = makecol16(40, 40, 40);
      bullet_colour = makecol16(255, 0, 0);
      enemy_colour = makecol16(0, 255, 0);
      ship_colour = makecol16(0, 0, 255);
      clear_to_color(bg, bg_colour);
      clear_to_color(bullet1, bullet_colour);
      clear_to_color(enemy_img[TURRET], enemy_colour);
      clear_to_color(player, ship_colour);
      px = itofix(220);
      py = itofix(200);
      place(TURRET, itofix(200), itofix(200));       // frame 184 ... 215
      new_bullet(itofix(200), itofix(200), 0, 0, 0);  // under the turret
      new_bullet(itofix(400), itofix(400), 0, 0, 0);  // on its own
   }

   void TearDown() override { destroy_bitmap(frame); }
};

TEST_F(EnemyFrameLayers, PlayFrameDrawsEnemiesOverBulletsAndUnderTheShip)
{
   draw_game(frame, 0);
   EXPECT_EQ(getpixel(frame, 200, 200), enemy_colour);
   EXPECT_EQ(getpixel(frame, 190, 190), enemy_colour);
   EXPECT_EQ(getpixel(frame, 212, 200), ship_colour);   // the ship starts at x 208
   EXPECT_EQ(getpixel(frame, 400, 400), bullet_colour);
   EXPECT_EQ(getpixel(frame, 300, 300), bg_colour);
}

TEST_F(EnemyFrameLayers, MenuFrameDrawsNoEnemies)
{
   draw_game(frame, 1);
   EXPECT_EQ(getpixel(frame, 200, 200), bg_colour);
   EXPECT_EQ(getpixel(frame, 190, 190), bg_colour);
   EXPECT_EQ(getpixel(frame, 400, 400), bg_colour);
}
