// The snake in its behaviour step: the head's edge rules and chance draws,
// its turn toward the ship, the body following the segment ahead, and a
// spawned snake on the move.
#include "enemy_support.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// ---- Snake head -----------------------------------------------------------

// Seeds for the head's chance draws.
bool keeps_heading() { return rand() % 5 != 0 && rand() % 10 != 0; }
bool turns_to_ship() { return rand() % 5 == 0; }

struct HeadCase {
   const char* name;
   fixed x, y;
   fixed start;
   fixed heading;
   bool edge;  // an edge rule: no draws
};
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class SnakeHeadRules : public EnemyTest, public ::testing::WithParamInterface<HeadCase> {};

fixed step_x(fixed heading) { return heading == EAST ? fx(8) : heading == WEST ? -fx(8) : 0; }
fixed step_y(fixed heading) { return heading == SOUTH ? fx(8) : heading == NORTH ? -fx(8) : 0; }

TEST_P(SnakeHeadRules, EdgesFirstThenTheChanceDraws)
{
   const HeadCase& c = GetParam();
   px = fx(640);
   py = fx(512);
   unsigned seed = seed_where(keeps_heading);
   ASSERT_NE(seed, 0u);
   ENEMY* h = place(SNAKE_HEAD, c.x, c.y, c.start);
   srand(seed);
   control_enemy(h);
   EXPECT_EQ(draws_used(seed), c.edge ? 0 : 2);
   EXPECT_EQ(h->angle, c.heading);
   EXPECT_EQ(h->x, c.x + step_x(c.heading));
   EXPECT_EQ(h->y, c.y + step_y(c.heading));
   EXPECT_EQ(h->counter, 6);
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, SnakeHeadRules,
   ::testing::Values(
      HeadCase{"LeftOf24", fx(16), fx(500), NORTH, EAST, true},
      HeadCase{"JustLeftOf24", fx(24) - TINY, fx(500), NORTH, EAST, true},
      HeadCase{"On24GoesOn", fx(24), fx(500), NORTH, NORTH, false},
      HeadCase{"OutsideLeft", -fx(40), fx(500), SOUTH, EAST, true},
      HeadCase{"JustRightOf1256", fx(1256) + TINY, fx(500), EAST, WEST, true},
      HeadCase{"On1256GoesOn", fx(1256), fx(500), EAST, EAST, false},
      HeadCase{"JustAbove24", fx(700), fx(24) - TINY, EAST, SOUTH, true},
      HeadCase{"On24DownGoesOn", fx(700), fx(24), WEST, WEST, false},
      HeadCase{"JustBelow1000", fx(700), fx(1000) + TINY, EAST, NORTH, true},
      HeadCase{"On1000GoesOn", fx(700), fx(1000), SOUTH, SOUTH, false},
      HeadCase{"LeftBeatsBottom", fx(16), fx(1010), WEST, EAST, true},
      HeadCase{"RightBeatsTop", fx(1260), fx(10), EAST, WEST, true},
      HeadCase{"TopBeatsBottomRule", fx(700), fx(8), NORTH, SOUTH, true}),
   [](const auto& info) { return std::string(info.param.name); });

struct ShipRuleCase {
   const char* name;
   fixed dx, dy;  // ship minus head
   fixed heading;
};
void PrintTo(const ShipRuleCase& c, std::ostream* os) { *os << c.name; }

class SnakeTowardShip : public EnemyTest, public ::testing::WithParamInterface<ShipRuleCase> {};

TEST_P(SnakeTowardShip, DeadZoneOfFourPixels)
{
   const ShipRuleCase& c = GetParam();
   const fixed x = fx(600), y = fx(504);
   px = x + c.dx;
   py = y + c.dy;
   unsigned seed = seed_where(turns_to_ship);
   ASSERT_NE(seed, 0u);
   ENEMY* h = place(SNAKE_HEAD, x, y, fx(128) == c.heading ? EAST : WEST);
   fixed start = h->angle;
   srand(seed);
   control_enemy(h);
   EXPECT_EQ(draws_used(seed), 1);
   EXPECT_EQ(h->angle, c.heading) << "from " << (start >> 16);
   EXPECT_EQ(h->x, x + step_x(c.heading));
   EXPECT_EQ(h->y, y + step_y(c.heading));
}

INSTANTIATE_TEST_SUITE_P(
   Enemies, SnakeTowardShip,
   ::testing::Values(ShipRuleCase{"LeftPastTheZone", -fx(4) - TINY, 0, WEST},
                     ShipRuleCase{"LeftOnTheZone", -fx(4), 0, SOUTH},
                     ShipRuleCase{"LeftBeatsUp", -fx(50), -fx(50), WEST},
                     ShipRuleCase{"UpPastTheZone", 0, -fx(4) - TINY, NORTH},
                     ShipRuleCase{"UpBeatsRight", fx(100), -fx(100), NORTH},
                     ShipRuleCase{"RightPastTheZone", fx(4) + TINY, -fx(4), EAST},
                     ShipRuleCase{"RightOnTheZone", fx(4), -fx(4), SOUTH},
                     ShipRuleCase{"WithinTheZone", fx(3), fx(3), SOUTH},
                     ShipRuleCase{"OnTheHead", 0, 0, SOUTH},
                     ShipRuleCase{"StraightBelow", 0, fx(100), SOUTH},
                     ShipRuleCase{"BelowRight", fx(100), fx(100), EAST}),
   [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, SnakeHeadTakesARandomQuarterWithTheThirdDraw)
{
   px = fx(640);
   py = fx(512);
   for (int k = 0; k < 4; ++k) {
      unsigned seed =
         seed_where([k] { return rand() % 5 != 0 && rand() % 10 == 0 && rand() % 4 == k; });
      ASSERT_NE(seed, 0u);
      // Start facing the opposite way of the pick, unless the pick repeats.
      ENEMY* h = place(SNAKE_HEAD, fx(300), fx(300), fx(64 * ((k + 2) % 4)));
      srand(seed);
      control_enemy(h);
      EXPECT_EQ(draws_used(seed), 3) << "quarter " << k;
      EXPECT_EQ(h->angle, fx(64 * k));
      EXPECT_EQ(h->x, fx(300) + step_x(fx(64 * k)));
      EXPECT_EQ(h->y, fx(300) + step_y(fx(64 * k)));
      list_clear(enemy_list, last_enemy);
   }
}

TEST_F(EnemyTest, SnakeSegmentsWaitForTheirCounter)
{
   px = fx(640);
   py = fx(512);
   new_enemy(fx(308), fx(300), 0, 0, 0, SNAKE_BODY, 5);
   ENEMY* body = last_enemy;
   ENEMY* head = place(SNAKE_HEAD, fx(300), fx(300), WEST);
   head->counter = 3;
   body->counter = 3;
   srand(5);
   control_enemy(body);
   control_enemy(head);
   EXPECT_EQ(draws_used(5), 0);
   EXPECT_EQ(head->x, fx(300));
   EXPECT_EQ(body->x, fx(308));
   EXPECT_EQ(head->angle, WEST);
   EXPECT_EQ(body->angle, 0);
   EXPECT_EQ(head->counter, 3);
   EXPECT_EQ(body->counter, 3);
}

TEST_F(EnemyTest, SnakeBodyTakesThePlaceOfTheSegmentAhead)
{
   px = fx(640);
   py = fx(512);
   new_enemy(fx(392), fx(300), 0, 0, 0, SNAKE_BODY, 5);
   ENEMY* body = last_enemy;
   ENEMY* head = place(SNAKE_HEAD, fx(400), fx(300) + 0x8000, SOUTH);
   head->counter = 4;  // the head's own timer does not matter to the body
   control_enemy(body);
   EXPECT_EQ(body->x, fx(400));
   EXPECT_EQ(body->y, fx(300) + 0x8000);
   EXPECT_EQ(body->angle, SOUTH);
   EXPECT_EQ(body->counter, 6);
   EXPECT_EQ(head->x, fx(400));
}

TEST_F(EnemyTest, HeadWithAnOddHeadingTurnsButDoesNotStep)
{
   // Only the four quarters step; a promoted head always has one of them,
   // but a head given another heading keeps its place.
   px = fx(640);
   py = fx(512);
   unsigned seed = seed_where(keeps_heading);
   ENEMY* h = place(SNAKE_HEAD, fx(300), fx(300), fx(10));
   srand(seed);
   control_enemy(h);
   EXPECT_EQ(h->angle, fx(10));
   EXPECT_EQ(h->x, fx(300));
   EXPECT_EQ(h->y, fx(300));
   EXPECT_EQ(h->counter, 6);
}

// ---- A spawned snake on the move ------------------------------------------

TEST_F(EnemyTest, NewSnakeFoldsBackAndKeepsItsSpacing)
{
   px = 0;
   py = 0;
   // A seed that gives a snake away from the edges and the ship, whose head
   // keeps heading +x in its first step.
   unsigned seed = seed_where([] {
      if (rand() % 20 != 0)
         return false;
      int hx = ((rand() % 1264) & ~7) + 8;
      int hy = ((rand() % 1008) & ~7) + 8;
      rand();
      return hx >= 200 && hx <= 1100 && hy >= 200 && hy <= 900 && keeps_heading();
   });
   ASSERT_NE(seed, 0u);
   srand(seed);
   spawn_enemy(3750);
   std::vector<ENEMY*> snake = enemies();
   ASSERT_GE(snake.size(), 3u);
   ENEMY* head = snake.back();
   ASSERT_EQ(head->kind, SNAKE_HEAD);
   const fixed hx = head->x, hy = head->y;
   const int n = static_cast<int>(snake.size()) - 1;

   update_enemies();
   // Each body moved up one place, the head moved onto the spot the body
   // next to it left.
   EXPECT_EQ(head->x, hx + fx(8));
   EXPECT_EQ(head->y, hy);
   for (int i = 0; i < n; ++i) {
      int place_no = n - i;  // the body that was n - i places behind the head
      EXPECT_EQ(snake[i]->x, hx + fx(8 * (place_no - 1))) << "body " << place_no;
      EXPECT_EQ(snake[i]->y, hy);
      EXPECT_EQ(snake[i]->counter, 6);
   }

   // Then every sixth tick a step, always 8 pixels between neighbours.
   for (int tick = 2; tick <= 6 * 6 + 1; ++tick) {
      fixed before_x = head->x, before_y = head->y;
      update_enemies();
      ASSERT_EQ(enemies().size(), snake.size());
      bool stepped = head->x != before_x || head->y != before_y;
      if ((tick - 1) % 6 == 0)
         ASSERT_TRUE(stepped) << "tick " << tick;
      else
         ASSERT_FALSE(stepped) << "tick " << tick;
      for (int i = 0; i < n; ++i) {
         ENEMY* ahead = snake[i]->after;
         fixed ddx = ahead->x - snake[i]->x, ddy = ahead->y - snake[i]->y;
         ASSERT_TRUE((std::abs(ddx) == fx(8) && ddy == 0) || (ddx == 0 && std::abs(ddy) == fx(8)))
            << "segment " << i << " at tick " << tick;
      }
   }
}
