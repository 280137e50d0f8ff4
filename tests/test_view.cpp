// The view that follows the ship, and the order in which draw_game composes
// the world part of a frame.
#include "canvas.h"
#include "draw.h"
#include "main.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>

namespace {

struct OffsetCase {
   const char* name;
   fixed x, y;  // the ship
   int offsetx, offsety;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class ViewOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ViewOffsets, CentreOnTheWholePixelAndStopAtTheWorldEdge)
{
   const OffsetCase& c = GetParam();
   px = c.x;
   py = c.y;
   update_offset();
   EXPECT_EQ(offsetx, c.offsetx);
   EXPECT_EQ(offsety, c.offsety);
}

// The whole part is taken by a shift, so fractions never round up.
INSTANTIATE_TEST_SUITE_P(
   ShipPositions, ViewOffsets,
   ::testing::Values(OffsetCase{"WorldCentre", itofix(640), itofix(512), -320, -272},
                     OffsetCase{"FractionDropped", ftofix(700.99), ftofix(240.99), -380, 0},
                     OffsetCase{"HalfPixelPastCentre", ftofix(320.5), ftofix(240.5), 0, 0},
                     OffsetCase{"OnePixelPastCentre", itofix(321), itofix(241), -1, -1},
                     OffsetCase{"NearTopLeft", itofix(100), itofix(30), 0, 0},
                     OffsetCase{"PastLeftAndTopWalls", ftofix(-0.25), ftofix(-0.25), 0, 0},
                     OffsetCase{"JustBeforeTheClamp", ftofix(959.99), ftofix(783.99), -639, -543},
                     OffsetCase{"AtTheClamp", itofix(960), itofix(784), -640, -544},
                     OffsetCase{"BottomRightCorner", itofix(1279), itofix(1023), -640, -544},
                     OffsetCase{"PastRightAndBottomWalls", itofix(1290), itofix(1030), -640, -544}),
   [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

// The ship sprite as one solid colour (no magic pink), so that its footprint
// in the frame shows exactly where rotate_sprite put it.
int paint_ship_solid()
{
   load_assets();
   int ship = makecol16(0, 255, 0);
   clear_to_color(player, ship);
   clear_to_color(bg, makecol16(0, 0, 0));
   pangle = 0;
   return ship;
}

struct SpriteCase {
   const char* name;
   fixed x, y;
   int corner_x, corner_y;  // of the unturned 24 x 24 sprite in the frame
};

void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class ShipSprite : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(ShipSprite, TopLeftCornerIsTwelvePixelsBeforeTheWholePixelPosition)
{
   const SpriteCase& c = GetParam();
   paint_ship_solid();
   px = c.x;
   py = c.y;
   update_offset();
   Canvas frame(640, 480);
   draw_game(frame, 0);
   Box b = changed_box(frame);
   EXPECT_EQ(b.x0, std::max(c.corner_x, 0));
   EXPECT_EQ(b.y0, std::max(c.corner_y, 0));
   EXPECT_EQ(b.x1, std::min(c.corner_x + 23, 639));
   EXPECT_EQ(b.y1, std::min(c.corner_y + 23, 479));
   EXPECT_EQ(b.count, (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1));
}

INSTANTIATE_TEST_SUITE_P(
   ShipPositions, ShipSprite,
   ::testing::Values(SpriteCase{"WorldCentre", itofix(640), itofix(512), 308, 228},
                     // Not the nearest integer: 100.75 draws as 100.
                     SpriteCase{"FractionDropped", ftofix(100.75), ftofix(50.5), 88, 38},
                     SpriteCase{"ViewStoppedAtBottomRight", itofix(1279), itofix(1023), 627, 467},
                     SpriteCase{"ViewStoppedAtTopLeft", itofix(12), itofix(12), 0, 0}),
   [](const ::testing::TestParamInfo<SpriteCase>& info) { return std::string(info.param.name); });

// Beyond the left wall x -0.25 has the whole part -1: the view stays at 0 and
// the sprite hangs 13 pixels over the frame's left edge.
TEST(ShipSprite, PastTheLeftWallHangsOverTheFrameEdge)
{
   paint_ship_solid();
   px = ftofix(-0.25);
   py = itofix(300);
   update_offset();
   ASSERT_EQ(offsetx, 0);
   Canvas frame(640, 480);
   draw_game(frame, 0);
   Box b = changed_box(frame);
   EXPECT_EQ(b.x0, 0);
   EXPECT_EQ(b.x1, 10);  // -13 + 23
   EXPECT_EQ(b.y0, 228);  // y 300 is centred: the view follows it
   EXPECT_EQ(b.y1, 251);
}

// A pattern in which neighbouring pixels differ, so a window copied from the
// wrong corner cannot pass.
int pattern(int x, int y)
{
   return makecol16((x * 8) & 255, (y * 4) & 255, ((x / 32) * 24 + (y / 64) * 40) & 255);
}

class BackgroundWindow : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BackgroundWindow, IsTheViewRectangleOfTheWorldBackground)
{
   load_assets();
   for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1280; ++x)
         _putpixel16(bg, x, y, pattern(x, y));
   offsetx = GetParam().first;
   offsety = GetParam().second;
   Canvas frame(640, 480);
   draw_game(frame, 1);
   for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
         ASSERT_EQ(_getpixel16(frame, x, y), pattern(x - offsetx, y - offsety))
            << "frame pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Offsets, BackgroundWindow,
                         ::testing::Values(std::make_pair(0, 0), std::make_pair(-640, -544),
                                           std::make_pair(-321, -273), std::make_pair(-7, -500)));

// Zero velocity after creation, so the spark is one pixel where it stands.
void still_spark(int x, int y)
{
   new_spark(itofix(x), itofix(y), 0, 0, 0, 255, 255, 255, 48, 10);
   last_spark->xs = 0;
   last_spark->ys = 0;
}

// Ship at (100, 100) with the view at (0, 0): one spark under the ship, one
// beside it, and a text across the ship's lower half.
struct Scene {
   int ship, spark, text;
   Scene()
   {
      ship = paint_ship_solid();
      px = itofix(100);
      py = itofix(100);
      update_offset();
      still_spark(100, 100);
      still_spark(300, 300);
      display_text("MMMMMM", 100, 104);
      spark = makecol16(255, 255, 255);
      text = makecol16(250, 250, 5);
   }
};

int count_in_ship(BITMAP* frame, int colour)
{
   int n = 0;
   for (int y = 88; y < 112; ++y)
      for (int x = 88; x < 112; ++x)
         n += _getpixel16(frame, x, y) == colour;
   return n;
}

TEST(DrawGame, PlayFrameDrawsSparksThenShipThenTexts)
{
   Scene s;
   Canvas frame(640, 480);
   draw_game(frame, 0);
   EXPECT_EQ(_getpixel16(frame, 300, 300), s.spark);  // over the background
   EXPECT_EQ(_getpixel16(frame, 100, 100), s.ship);   // the ship covers the spark
   EXPECT_EQ(_getpixel16(frame, 100, 95), s.ship);
   EXPECT_GT(count_in_ship(frame, s.text), 0);        // the text covers the ship
   EXPECT_EQ(count_in_ship(frame, s.spark), 0);
}

TEST(DrawGame, MenuFrameLeavesTheShipOut)
{
   Scene s;
   Canvas frame(640, 480);
   draw_game(frame, 1);
   EXPECT_EQ(_getpixel16(frame, 100, 100), s.spark);
   EXPECT_EQ(_getpixel16(frame, 300, 300), s.spark);
   EXPECT_GT(count_in_ship(frame, s.text), 0);
   EXPECT_EQ(changed_box(frame, s.ship).count, 640 * 480);  // no ship pixel anywhere
}

TEST(DrawGame, MenuFrameDrawsSparksAndTextsAtOffsetsZero)
{
   Scene s;
   offsetx = -50;
   offsety = -40;
   Canvas menu(640, 480), play(640, 480);
   draw_game(menu, 1);
   draw_game(play, 0);
   EXPECT_EQ(_getpixel16(menu, 300, 300), s.spark);
   EXPECT_EQ(_getpixel16(play, 250, 260), s.spark);
   EXPECT_NE(_getpixel16(play, 300, 300), s.spark);
   Box menu_text = colour_box(menu, s.text), play_text = colour_box(play, s.text);
   ASSERT_GT(menu_text.count, 0);
   EXPECT_EQ(play_text.count, menu_text.count);
   EXPECT_GE(menu_text.y0, 104);  // stored rows 104..111
   EXPECT_LE(menu_text.y1, 111);
   EXPECT_EQ(play_text.x0, menu_text.x0 - 50);
   EXPECT_EQ(play_text.y0, menu_text.y0 - 40);
}

}  // namespace
