// The faster drawing paths give exactly the library's pixels.
#include "bullet.h"
#include "draw.h"
#include "main.h"
#include "sparks.h"
#include "support.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

static bool same_bitmaps(BITMAP* a, BITMAP* b)
{
   for (int y = 0; y < a->h; ++y)
      if (memcmp(a->line[y], b->line[y], 2 * a->w) != 0)
         return false;
   return true;
}

TEST(FastPaths, SparkLinesAreTheLibrarysLines)
{
   BITMAP* mine = create_bitmap(200, 150);
   BITMAP* library = create_bitmap(200, 150);
   srand(1);
   // Short lines in every direction, many crossing the edges; some clipped
   // to a smaller rectangle as well.
   for (int i = 0; i < 20000; ++i) {
      bool narrow = i % 4 == 0;
      for (BITMAP* b : {mine, library}) {
         clear_bitmap(b);
         set_clip_rect(b, narrow ? 20 : 0, narrow ? 10 : 0, narrow ? 150 : 199, narrow ? 120 : 149);
      }
      int x1 = rand() % 260 - 30, y1 = rand() % 210 - 30;
      int x2 = x1 + rand() % 41 - 20, y2 = y1 + rand() % 41 - 20;
      int c = makecol16(rand() % 256, rand() % 256, rand() % 256);
      spark_line(mine, x1, y1, x2, y2, c);
      line(library, x1, y1, x2, y2, c);
      ASSERT_TRUE(same_bitmaps(mine, library)) << x1 << "," << y1 << " " << x2 << "," << y2;
   }
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

TEST(FastPaths, HudPanelIsTheMaskedCopy)
{
   load_assets();
   BITMAP* mine = create_bitmap(640, 480);
   BITMAP* library = create_bitmap(640, 480);
   for (int pass = 0; pass < 2; ++pass) {  // the second draws from the kept sprite
      clear_to_color(mine, makecol16(10, 200, 30));
      clear_to_color(library, makecol16(10, 200, 30));
      draw_hud_panel(mine);
      masked_blit(hud, library, 0, 0, 160, 240, 320, 240);
      EXPECT_TRUE(same_bitmaps(mine, library));
   }
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

TEST(FastPaths, TurnedBulletsAreTheLibrarysTurnedSprites)
{
   load_assets();
   BITMAP* mine = create_bitmap(120, 100);
   BITMAP* library = create_bitmap(120, 100);
   srand(5);
   for (int i = 0; i < 4000; ++i) {
      // Whole-unit headings as volleys have them, and any 16.16 angle at all.
      fixed angle = i % 2 ? itofix(rand() % 256) : static_cast<fixed>(static_cast<uint32_t>(rand()) * 2u);
      int x = rand() % 140 - 20, y = rand() % 120 - 20;
      for (BITMAP* b : {mine, library})
         clear_to_color(b, makecol16(0, 40, 90));
      draw_turned(mine, bullet1, x, y, angle);
      turn_sprite(library, bullet1, x, y, angle);
      ASSERT_TRUE(same_bitmaps(mine, library)) << x << "," << y << " angle " << angle;
      // Drawn again from the kept image.
      draw_turned(mine, bullet1, x, y, angle);
      turn_sprite(library, bullet1, x, y, angle);
      ASSERT_TRUE(same_bitmaps(mine, library)) << "again " << x << "," << y;
   }
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

// The kept image takes the sprite's depth, not the global one: a 16-bit
// sprite turned while the global depth is 32 must still draw the very
// pixels of the library's own turn (a 32-bit kept image crashed it).
TEST(FastPaths, TurnedBulletKeepsTheSpritesDepthWhateverTheGlobalDepth)
{
   load_assets();
   BITMAP* mine = create_bitmap_ex(16, 64, 64);
   BITMAP* library = create_bitmap_ex(16, 64, 64);
   set_color_depth(32);
   for (int angle : {0, 37, 64, 200}) {
      for (BITMAP* b : {mine, library})
         clear_to_color(b, makecol16(0, 40, 90));
      draw_turned(mine, bullet1, 20, 20, itofix(angle));
      draw_turned(mine, bullet1, 20, 20, itofix(angle));
      turn_sprite(library, bullet1, 20, 20, itofix(angle));
      turn_sprite(library, bullet1, 20, 20, itofix(angle));
      ASSERT_TRUE(same_bitmaps(mine, library)) << "angle " << angle;
   }
   set_color_depth(16);
   destroy_bitmap(mine);
   destroy_bitmap(library);
}
