// Small helpers shared by the enemy tests: fixed-point literals that are safe
// for negative values, records placed exactly where a test wants them, list
// walks and seed searches for the random draws.
#pragma once

#include "enemy.h"
#include "game_helpers.h"
#include "list.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Kept apart from the enemy list tests' helpers, which have functions of the
// same names.
namespace behaviour_tests {

// Whole pixels or angle units in 16.16, for any sign.

// The smallest fixed-point step, 1/65536.
constexpr fixed TINY = 1;

constexpr fixed EAST = 0;
constexpr fixed SOUTH = fx(64);
constexpr fixed WEST = fx(128);
constexpr fixed NORTH = fx(192);

// Creates an enemy through new_enemy and then puts it exactly at (x, y), so
// the push-away from the ship cannot move it. Returns the new tail.
inline ENEMY* place(int kind, fixed x, fixed y, fixed angle = 0, int damage = 10)
{
   new_enemy(x, y, 0, 0, angle, kind, damage);
   ENEMY* e = last_enemy;
   e->x = x;
   e->y = y;
   return e;
}

inline std::vector<ENEMY*> enemies() { return records(enemy_list); }

// The bearing from (x, y) toward the ship, as the game takes it.
inline fixed bearing_from(fixed x, fixed y) { return fixatan2(py - y, px - x); }

// Where the ship lies from an enemy, for the kinds that take the bearing.
struct BearingCase {
   const char* name;
   fixed dx, dy;  // ship minus enemy
};
inline void PrintTo(const BearingCase& c, std::ostream* os) { *os << c.name; }

// Mirrored and swapped offsets give different bearings, so a swapped
// argument order or a reversed difference cannot pass.
inline const BearingCase BEARINGS[] = {
   {"RightAndBelow", fx(100), fx(30)},
   {"BelowAndRight", fx(30), fx(100)},
   {"LeftAndAbove", -fx(37) - 0x8000, -fx(12) - 0x2000},
   {"StraightUp", 0, -fx(80)},
   {"StraightLeft", -fx(200), 0},
   {"QuarterPixelBelow", fx(300), 0x4000},
   {"UpAndRight", fx(64), -fx(320)},
};

// The enemy sits on fractions of a pixel so that rounding to whole pixels
// before the bearing would show.
constexpr fixed BX = fx(500) + 0x4000;   // 500.25
constexpr fixed BY = fx(400) + 0xC000;   // 400.75

// The first n numbers that rand() gives after srand(seed).
inline std::vector<int> draws(unsigned seed, int n)
{
   srand(seed);
   std::vector<int> d;
   for (int i = 0; i < n; ++i)
      d.push_back(rand());
   return d;
}

// The first seed from which the draws satisfy `wanted`; 0 when none of the
// first million does.
inline unsigned seed_where(const std::function<bool()>& wanted)
{
   for (unsigned s = 1; s < 1000000; ++s) {
      srand(s);
      if (wanted())
         return s;
   }
   return 0;
}

// How many numbers the code drew since srand(seed): compares the next draw
// with the sequence. -1 when it is none of the first `limit`.
inline int draws_used(unsigned seed, int limit = 64)
{
   int next = rand();
   std::vector<int> d = draws(seed, limit);
   for (int i = 0; i < limit; ++i)
      if (d[i] == next)
         return i;
   return -1;
}

// Frees whatever a test left in the enemy and spark lists.
class EnemyTest : public ::testing::Test {
protected:
   void SetUp() override { init_headless(); }
   void TearDown() override
   {
      list_clear(enemy_list, last_enemy);
      del_all_sparks();
   }
};

}  // namespace behaviour_tests

using namespace behaviour_tests;
