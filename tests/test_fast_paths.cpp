// The faster drawing paths of the sparks and the frame give exactly the
// plain paths' pixels: spark lines the library's lines, and a frame that
// skips its clear the frame drawn over a cleared buffer.
#include "canvas.h"
#include "draw.h"
#include "main.h"
#include "sparks.h"
#include "support.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The library's general path: its own line stepping with its own clipped
// putpixel for every point.
static void library_putpixel(BITMAP* b, int x, int y, int c) { putpixel(b, x, y, c); }

TEST(FastPaths, SparkLinesAreTheLibrarysLines)
{
   BITMAP* mine = create_bitmap(200, 150);
   BITMAP* library = create_bitmap(200, 150);
   BITMAP* stepped = create_bitmap(200, 150);
   srand(1);
   // Lines in every direction: short ones as sparks have, some long, many
   // crossing the edges or wholly outside; some clipped to a smaller
   // rectangle as well.
   for (int i = 0; i < 30000; ++i) {
      bool narrow = i % 4 == 0;
      for (BITMAP* b : {mine, library, stepped}) {
         clear_bitmap(b);
         set_clip_rect(b, narrow ? 20 : 0, narrow ? 10 : 0, narrow ? 150 : 199, narrow ? 120 : 149);
      }
      int reach = i % 5 == 0 ? 300 : 20;
      int x1 = rand() % 320 - 60, y1 = rand() % 270 - 60;
      int x2 = x1 + rand() % (2 * reach + 1) - reach, y2 = y1 + rand() % (2 * reach + 1) - reach;
      int c = makecol16(rand() % 256, rand() % 256, rand() % 256);
      spark_line(mine, x1, y1, x2, y2, c);
      line(library, x1, y1, x2, y2, c);
      do_line(stepped, x1, y1, x2, y2, c, library_putpixel);
      ASSERT_TRUE(same_bytes(mine, library)) << x1 << "," << y1 << " " << x2 << "," << y2;
      ASSERT_TRUE(same_bytes(mine, stepped)) << x1 << "," << y1 << " " << x2 << "," << y2;
   }
   destroy_bitmap(mine);
   destroy_bitmap(library);
   destroy_bitmap(stepped);
}

// Every direction and length up to 70 pixels, drawn wholly inside, gives the
// library's points (including the single point of a line of no length).
TEST(FastPaths, SparkLineStepsEveryDirectionAsTheLibrary)
{
   BITMAP* mine = create_bitmap(160, 160);
   BITMAP* stepped = create_bitmap(160, 160);
   for (int dx = -70; dx <= 70; ++dx)
      for (int dy = -70; dy <= 70; ++dy) {
         clear_bitmap(mine);
         clear_bitmap(stepped);
         int c = makecol16(255, 128 + dx, 128 + dy);
         spark_line(mine, 80, 80, 80 + dx, 80 + dy, c);
         do_line(stepped, 80, 80, 80 + dx, 80 + dy, c, library_putpixel);
         ASSERT_TRUE(same_bytes(mine, stepped)) << dx << "," << dy;
      }
   destroy_bitmap(mine);
   destroy_bitmap(stepped);
}

struct ClearCase {
   const char* name;
   int offsetx, offsety;
   bool covers;
};

// A frame skips its clear only where the background copy writes every
// pixel, so what the back buffer held before never shows: the same frame
// drawn over junk and over black is the same.
TEST(FastPaths, FrameClearIsSkippedOnlyWhereTheBackgroundCovers)
{
   load_assets();
   fake_screen();
   init_colours();
   update_player_img();
   const ClearCase cases[] = {
      {"top left", 0, 0, true},          {"bottom right", -640, -544, true},
      {"middle", -311, -97, true},       {"past the left", 3, -20, false},
      {"one past the left", 1, -20, false},
      {"past the top", -20, 1, false},   {"past the right", -641, -20, false},
      {"past the bottom", -20, -545, false},
   };
   BITMAP* over_black = create_bitmap(640, 480);
   BITMAP* over_junk = create_bitmap(640, 480);
   for (int menu = 0; menu < 2; ++menu)
      for (const ClearCase& c : cases) {
         plives = menu ? MENU_SHOWING : 2;
         offsetx = c.offsetx;
         offsety = c.offsety;
         clear_bitmap(over_black);
         clear_to_color(over_junk, makecol16(250, 10, 200));
         EXPECT_EQ(background_covers(over_junk), c.covers) << c.name;
         for (BITMAP* b : {over_black, over_junk}) {
            back_buffer = b;
            draw_frame();
         }
         EXPECT_TRUE(same_bytes(over_black, over_junk)) << c.name << " menu " << menu;
      }
   // A clipping rectangle beyond the copied 640 x 480 is not covered.
   BITMAP* larger = create_bitmap(700, 480);
   offsetx = offsety = 0;
   EXPECT_FALSE(background_covers(larger));
   set_clip_rect(larger, 0, 0, 639, 479);
   EXPECT_TRUE(background_covers(larger));
   back_buffer = nullptr;
   destroy_bitmap(larger);
   destroy_bitmap(over_black);
   destroy_bitmap(over_junk);
}
