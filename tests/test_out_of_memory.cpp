// Memory that runs out while the turned sprites are kept: never an abort,
// the library turns them instead, with its very pixels, and no failing
// allocation is tried again.
#include "canvas.h"
#include "draw.h"
#include "failing_new.h"
#include "sprites.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

struct Failing {
   const char* name;
   std::size_t below;  // allocations of fewer bytes fail
};

static void PrintTo(const Failing& c, std::ostream* os) { *os << c.name; }

class OutOfMemory : public ::testing::TestWithParam<Failing> {};

TEST_P(OutOfMemory, TurnedSpritesFallBackToTheLibrary)
{
   load_assets();
   BITMAP* mine = create_bitmap(100, 100);
   BITMAP* library = create_bitmap(100, 100);
   allocations_fail(GetParam().below);
   bool thrown = false;
   try {
      prepare_turns(bullet1);
      for (BITMAP* sprite : enemy_img)
         prepare_turns(sprite);
      for (int a = 0; a < 256; a += 5)
         draw_turned(mine, enemy_img[7], 20, 20, itofix(a));
   }
   catch (...) {
      thrown = true;
   }
   allocations_succeed();
   EXPECT_FALSE(thrown);
   EXPECT_EQ(kept_turns_made(), 0);
   const long bytes = kept_turn_bytes();
   // With memory back, the sprites are still the library's, turned each time.
   for (BITMAP* sprite : {bullet1, enemy_img[0], enemy_img[7]})
      for (int a = 0; a < 256; ++a) {
         for (BITMAP* b : {mine, library})
            clear_to_color(b, makecol16(a, 90, 20));
         draw_turned(mine, sprite, 20, 20, itofix(a));
         turn_sprite(library, sprite, 20, 20, itofix(a));
         ASSERT_TRUE(same_bytes(mine, library)) << sprite->w << " angle " << a;
      }
   EXPECT_EQ(kept_turns_made(), 0);
   EXPECT_EQ(kept_turn_bytes(), bytes);
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

// A sprite's record of its kept images is some kilobytes; the runs of one
// image of the game's sprites are smaller.
INSTANTIATE_TEST_SUITE_P(Allocations, OutOfMemory,
                         ::testing::Values(Failing{"Every", static_cast<std::size_t>(-1)},
                                           Failing{"TheRuns", 4096}),
                         [](const ::testing::TestParamInfo<Failing>& info) {
                            return std::string(info.param.name);
                         });
