// The game's turned sprite drawing must give exactly the library's
// rotate_sprite pixels, also for corners left of or above the frame.
#include "draw.h"
#include "support.h"

#include <cstring>
#include <gtest/gtest.h>

// Compares a w by h window of two 16-bit bitmaps row by row. Pixel offsets are doubled to get byte
// offsets, since each pixel takes two bytes.
static bool same_pixels(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h)
{
   for (int y = 0; y < h; ++y)
      if (memcmp(a->line[ay + y] + 2 * ax, b->line[by + y] + 2 * bx, 2 * w) != 0)
         return false;
   return true;
}

// The parameter is an angle in whole Allegro angle units, turned into fixed point with itofix.
class TurnSprite : public ::testing::TestWithParam<int> {};

TEST_P(TurnSprite, MatchesTheLibraryAtEveryCorner)
{
   load_assets();
   fixed angle = itofix(GetParam());
   BITMAP* mine = create_bitmap(64, 64);
   BITMAP* library = create_bitmap(64, 64);
   // Corners run along x = 0, 3, ..., 39 with y at half of x. The whole 64 by 64 frame must match
   // the library's output for each one.
   for (int x = 0; x < 40; x += 3) {
      clear_bitmap(mine);
      clear_bitmap(library);
      turn_sprite(mine, enemy_img[5], x, x / 2, angle);
      rotate_sprite(library, enemy_img[5], x, x / 2, angle);
      ASSERT_TRUE(same_pixels(mine, 0, 0, library, 0, 0, 64, 64)) << x;
   }
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

TEST_P(TurnSprite, CornerOutsideTheFrameIsTheSameSpriteClipped)
{
   load_assets();
   fixed angle = itofix(GetParam());
   BITMAP* edge = create_bitmap(64, 64);
   BITMAP* inside = create_bitmap(164, 164);
   clear_bitmap(edge);
   clear_bitmap(inside);
   // The corner (-13, -7) is compared with the same sprite drawn at (87, 93) in a larger bitmap.
   // The window at (100, 100) must match, so clipping neither shifts nor changes the sprite.
   turn_sprite(edge, enemy_img[5], -13, -7, angle);
   turn_sprite(inside, enemy_img[5], 100 - 13, 100 - 7, angle);
   EXPECT_TRUE(same_pixels(edge, 0, 0, inside, 100, 100, 64, 64));
   destroy_bitmap(edge);
   destroy_bitmap(inside);
}

// Allegro angles run 256 to a full circle, so 64 and 128 are a quarter and a half turn, and 37 and
// 200 are uneven angles.
INSTANTIATE_TEST_SUITE_P(Angles, TurnSprite, ::testing::Values(0, 37, 64, 128, 200));
