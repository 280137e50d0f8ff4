// Small helpers shared by the enemy tests: walking the lists, placing records
// exactly where a test wants them and replaying the random draws.
#pragma once

#include "bullet.h"
#include "enemy.h"
#include "game_helpers.h"
#include "player.h"
#include "sparks.h"

#include <allegro.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

// Every explosion is 64 sparks, each drawing two jitters.
constexpr int EXPLOSION_SPARKS = 64;
constexpr int EXPLOSION_DRAWS = 2 * EXPLOSION_SPARKS;

inline fixed fx(double v) { return ftofix(v); }

// One pixel a tick.
constexpr fixed ONE = 1 << 16;

inline std::vector<ENEMY*> enemies() { return records(enemy_list); }

// Head and tail agree with the links both ways.
inline void expect_enemy_links()
{
   std::vector<ENEMY*> v = enemies();
   if (v.empty()) {
      EXPECT_EQ(enemy_list, nullptr);
      EXPECT_EQ(last_enemy, nullptr);
      return;
   }
   EXPECT_EQ(v.front()->before, nullptr);
   EXPECT_EQ(v.back(), last_enemy);
   for (size_t i = 1; i < v.size(); ++i)
      EXPECT_EQ(v[i]->before, v[i - 1]) << "record " << i;
}

// An enemy at exactly (x, y), past the push-away; returns the new tail.
inline ENEMY* place(int kind, fixed x, fixed y, int damage = 0, fixed xs = 0, fixed ys = 0,
                    fixed angle = 0)
{
   new_enemy(x, y, xs, ys, angle, kind, damage);
   last_enemy->x = x;
   last_enemy->y = y;
   return last_enemy;
}

// A countdown that outlasts the passes of a test: no turret or turret droid
// fires, no rocket homes in and no snake segment steps (an asteroid's count is
// its hit points, which only a hit takes).
inline void hold_still(ENEMY* e)
{
   if (e->kind != ASTEROID)
      e->counter = 3;
}

// Puts an enemy back at (x, y) without velocity after a pass in which its
// behaviour may have set it moving (a drone, a droid or a turret droid).
inline void back_to_rest(ENEMY* e, fixed x, fixed y)
{
   e->x = x;
   e->y = y;
   e->xs = 0;
   e->ys = 0;
}

// Far enough away that nothing in the world touches the ship or is pushed
// away from it.
inline void ship_far_away()
{
   px = fx(-5000);
   py = fx(-5000);
}

// The explosion sparks that start at (x, y), in list order from index `first`.
inline void expect_explosion_at(size_t first, fixed x, fixed y)
{
   std::vector<SPARK*> s = sparks();
   ASSERT_GE(s.size(), first + EXPLOSION_SPARKS);
   for (size_t i = first; i < first + EXPLOSION_SPARKS; ++i) {
      EXPECT_EQ(s[i]->x, x) << "spark " << i;
      EXPECT_EQ(s[i]->y, y) << "spark " << i;
   }
}

inline void skip_draws(int n)
{
   for (int i = 0; i < n; ++i)
      rand();
}

// The rule that keeps a new enemy off the ship: a coordinate less than 100
// pixels from the ship's goes to 100 pixels away on its own side.
inline fixed pushed_from(fixed v, fixed ship)
{
   const fixed reach = itofix(100);
   if (ship - v > 0 && ship - v < reach)
      return ship - reach;
   if (v - ship > 0 && v - ship < reach)
      return ship + reach;
   return v;
}

// What the three draws of a randomly placed rocket give.
struct RocketDraws {
   int x, y, heading;
};

inline RocketDraws draw_rocket()
{
   RocketDraws r;
   r.x = rand() % 1280;
   r.y = rand() % 1024;
   r.heading = rand() % 255;
   return r;
}

// A rocket made from those draws, as the game places it with the ship at
// (shipx, shipy) and the given start delay.
inline void expect_rocket(const ENEMY* e, const RocketDraws& r, fixed shipx, fixed shipy,
                          int counter)
{
   ASSERT_NE(e, nullptr);
   EXPECT_EQ(e->kind, ROCKET);
   EXPECT_EQ(e->x, pushed_from(itofix(r.x), shipx));
   EXPECT_EQ(e->y, pushed_from(itofix(r.y), shipy));
   EXPECT_EQ(e->xs, 0);
   EXPECT_EQ(e->ys, 0);
   EXPECT_EQ(e->angle, itofix(r.heading));
   EXPECT_EQ(e->damage, 50);
   EXPECT_EQ(e->counter, counter);
}

// A seed whose rocket, drawn after `skipped` other draws, lands less than
// 100 pixels across from the ship's start but not on its column.
inline unsigned seed_for_rocket_near_start(int skipped)
{
   for (unsigned seed = 1; seed < 100000; ++seed) {
      srand(seed);
      skip_draws(skipped);
      RocketDraws r = draw_rocket();
      if (r.x != 640 && std::abs(r.x - 640) < 100 && std::abs(r.y - 512) >= 100)
         return seed;
   }
   ADD_FAILURE() << "no seed found";
   return 1;
}
