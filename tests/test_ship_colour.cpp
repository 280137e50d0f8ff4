// The ship sprite coloured from its mask by health and position, and the
// plain copy made by the first colouring.
#include "canvas.h"
#include "draw.h"
#include "library_start.h"
#include "main.h"
#include "player.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum Key { PINK, CYAN, YELLOW, BLACK, OTHER };

int key_colour(Key k)
{
   switch (k) {
   case PINK: return makecol16(255, 0, 255);
   case CYAN: return makecol16(0, 255, 255);
   case YELLOW: return makecol16(255, 255, 0);
   case BLACK: return makecol16(0, 0, 0);
   default: return makecol16(40, 128, 200);
   }
}

// A mask of our own with every key colour in every row and column.
Key mask_key(int x, int y) { return static_cast<Key>((x + 2 * y) % 5); }

void use_test_mask()
{
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
         _putpixel16(player_mask, x, y, key_colour(mask_key(x, y)));
}

void setup()
{
   load_assets();
   init_colours();
}

struct ColourCase {
   const char* name;
   int health;
   fixed x, y;
   int m;  // the health weight the colours use
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ShipColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ShipColours, FollowHealthAndPosition)
{
   const ColourCase& k = GetParam();
   setup();
   use_test_mask();
   const int before = makecol16(0, 0, 255);  // what yellow must leave alone
   clear_to_color(player, before);
   phealth = k.health;
   px = k.x;
   py = k.y;
   update_player_img();
   const int X = k.x >> 16, Y = k.y >> 16;
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
         int want;
         switch (mask_key(x, y)) {
         case PINK:
            want = makecol16((k.m * (24 - x)) / 2, (k.m * y) / 2, (k.m * (Y / 5)) / 20);
            break;
         case CYAN: want = makecol16(10 * (24 - y), 10 * (24 - x), X / 6); break;
         case YELLOW: want = before; break;
         default: want = key_colour(mask_key(x, y)); break;
         }
         ASSERT_EQ(_getpixel16(player, x, y), want) << x << "," << y;
      }
}

INSTANTIATE_TEST_SUITE_P(
   States, ShipColours,
   ::testing::Values(ColourCase{"FullHealthAtStart", 40, 0, 0, 20},
                     ColourCase{"FullHealthAtWorldCentre", 40, itofix(640), itofix(512), 20},
                     ColourCase{"HealthTwentyLikeForty", 20, itofix(640), itofix(512), 20},
                     ColourCase{"Nineteen", 19, itofix(1279), itofix(1023), 19},
                     // 512 / 5 = 102 first, then 102 * 13 / 20 = 66
                     ColourCase{"ThirteenAtY512", 13, ftofix(99.9), itofix(512), 13},
                     // 13 * (62 / 5) / 20 = 7, where 13 * 62 / 5 / 20 would give 8
                     ColourCase{"QuotientBeforeProduct", 13, itofix(300), itofix(62), 13},
                     ColourCase{"NoHealth", 0, itofix(1000), itofix(900), 0},
                     // -5 / 6 and -4 / 5 truncate to 0
                     ColourCase{"SlightlyPastTopLeft", 20, ftofix(-5.0), ftofix(-4.0), 20},
                     ColourCase{"QuarterPastTopLeft", 20, ftofix(-0.25), ftofix(-0.25), 20}),
   [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(ShipColours, NoHealthTurnsThePinkAreasBlackAnywhere)
{
   setup();
   use_test_mask();
   phealth = 0;
   px = itofix(1200);
   py = itofix(1000);
   update_player_img();
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
         if (mask_key(x, y) == PINK) {
            ASSERT_EQ(_getpixel16(player, x, y), makecol16(0, 0, 0)) << x << "," << y;
         }
}

TEST(ShipColours, HalvingTruncatesAtTheRightmostColumn)
{
   setup();
   use_test_mask();
   phealth = 19;
   update_player_img();
   // (19 * (24 - 23)) / 2 = 9 at every pink pixel of column 23.
   int seen = 0;
   for (int y = 0; y < 24; ++y)
      if (mask_key(23, y) == PINK) {
         EXPECT_EQ(_getpixel16(player, 23, y), makecol16(9, (19 * y) / 2, 0)) << y;
         ++seen;
      }
   EXPECT_GT(seen, 0);
}

// Beyond the left or top wall the whole position is negative and the blue
// part goes below 0; it reaches makecol16 unclamped. makecol_depth runs the
// library's own compiled makecol16 on the same values.
TEST(ShipColours, PositionPastTheWallsGivesNegativeBlueUnclamped)
{
   setup();
   use_test_mask();
   phealth = 40;
   px = ftofix(-5.5);  // whole part -6: -6 / 6 = -1 (fixtoi would give -5 and 0)
   py = ftofix(-4.5);  // whole part -5: (20 * (-5 / 5)) / 20 = -1
   update_player_img();
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
         int want = -2;
         if (mask_key(x, y) == PINK)
            want = makecol_depth(16, 10 * (24 - x), 10 * y, -1) & 0xFFFF;
         else if (mask_key(x, y) == CYAN)
            want = makecol_depth(16, 10 * (24 - y), 10 * (24 - x), -1) & 0xFFFF;
         if (want != -2) {
            ASSERT_EQ(_getpixel16(player, x, y), want) << x << "," << y;
         }
      }
}

// With the real mask, the first colouring at start-up (health 40 at (0, 0))
// becomes the lives icon and the extra-life image, once and for good.
TEST(PlainShip, FirstColouringIsKeptAsTheLivesIcon)
{
   setup();
   ASSERT_EQ(plainplayer, nullptr);
   update_player_img();
   ASSERT_NE(plainplayer, nullptr);
   EXPECT_EQ(powerup_img[EXTRA_LIFE_IMAGE], plainplayer);
   EXPECT_EQ(plainplayer->w, 24);
   EXPECT_EQ(plainplayer->h, 24);
   const int pink = makecol16(255, 0, 255), cyan_key = makecol16(0, 255, 255),
             yellow_key = makecol16(255, 255, 0);
   std::vector<int> icon;
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
         int c = _getpixel16(player_mask, x, y);
         int want = c;
         if (c == pink)
            want = makecol16(240 - 10 * x, 10 * y, 0);
         else if (c == cyan_key)
            want = makecol16(240 - 10 * y, 240 - 10 * x, 0);
         else if (c == yellow_key)
            want = pink;  // never written: the sprite's own magic pink
         EXPECT_EQ(_getpixel16(player, x, y), want) << x << "," << y;
         EXPECT_EQ(_getpixel16(plainplayer, x, y), want) << x << "," << y;
         icon.push_back(_getpixel16(plainplayer, x, y));
      }

   BITMAP* first = plainplayer;
   phealth = 3;
   px = itofix(900);
   py = itofix(700);
   update_player_img();
   EXPECT_EQ(plainplayer, first);
   EXPECT_EQ(powerup_img[EXTRA_LIFE_IMAGE], first);
   int changed = 0;
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
         EXPECT_EQ(_getpixel16(plainplayer, x, y), icon[y * 24 + x]) << x << "," << y;
         changed += _getpixel16(player, x, y) != icon[y * 24 + x];
      }
   EXPECT_GT(changed, 0);  // the sprite itself did change
}

}  // namespace

// The plain ship copy is made at the first colouring; when it cannot be
// made the start-up stops with a message rather than draw through nothing.
TEST(ShipCopy, StartUpStopsWhenThePlainCopyCannotBeMade)
{
   load_assets();
   set_color_depth(7);  // no bitmap can be made at this depth
   testing::internal::CaptureStderr();
   bool started = start_world(1);
   std::string said = testing::internal::GetCapturedStderr();
   set_color_depth(16);
   EXPECT_FALSE(started);
   EXPECT_EQ(plainplayer, nullptr);
   EXPECT_EQ(powerup_img[1], nullptr);
   EXPECT_NE(said.find("vextora: out of memory for the ship's plain copy"), std::string::npos) << said;
}
