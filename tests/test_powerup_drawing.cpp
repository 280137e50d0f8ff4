// Power-ups on the screen: the ring's pulse and colour, how long each lasts,
// the sprite and ring drawn at the view's offset, and the culling at the
// view's edges.
#include "canvas.h"
#include "draw.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "powerup_support.h"
#include "support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The ship well away from everything a test places in the world.
void ship_far_away()
{
   // At 5000,5000 the ship is beyond the 24-pixel reach of every power-up these tests place, so
   // update_powerups only ages and pulses them and never picks one up.
   px = itofix(5000);
   py = itofix(5000);
}

// A canvas counts as empty only when every pixel is 16-bit black, so any sprite or ring pixel that
// draw_powerups puts down makes this false.
bool all_black(BITMAP* b) { return all_pixels(b, makecol16(0, 0, 0)); }

}  // namespace

// ---- Ring and ageing ------------------------------------------------------------

TEST(PowerupRing, PulsesOnOddLivesAndWrapsAfterTwentyFour)
{
   init_headless();
   ship_far_away();
   new_powerup(itofix(100), itofix(100), 0, 250);
   // ring[0] holds the value before any update, so index n matches the number of updates done.
   std::vector<int> ring(1, powerup_list->ring);  // ring[n]: after n updates
   // 250 updates bring life from 250 down to 0 without removing the record, so the list head can
   // be read after each one.
   for (int n = 1; n <= 250; ++n) {
      update_powerups();
      ASSERT_NE(powerup_list, nullptr) << n;
      ring.push_back(powerup_list->ring);
   }
   EXPECT_EQ(ring[0], 12);
   // The ring steps only on an update that sees an odd life: update 1 sees 250 and holds, update 2
   // sees 249 and steps.
   EXPECT_EQ(ring[1], 12);  // life 250 is even: no step in the first update
   EXPECT_EQ(ring[2], 13);
   EXPECT_EQ(ring[3], 13);
   // Stepping every second update gives ring[n] = 12 + n/2 (rounded down) up to 24, so ring[23] =
   // 12 + 11.
   EXPECT_EQ(ring[23], 23);
   EXPECT_EQ(ring[24], 24);
   EXPECT_EQ(ring[25], 24);
   EXPECT_EQ(ring[26], 12);  // 25 would exceed twice the radius
   EXPECT_EQ(ring[27], 12);
   EXPECT_EQ(ring[28], 13);
   for (int n = 0; n < static_cast<int>(ring.size()); ++n) {
      EXPECT_GE(ring[n], 12) << n;
      EXPECT_LE(ring[n], 24) << n;
      if (n >= 26) {
         // The 13 values from 12 to 24, each held for two updates, repeat every 26 updates.
         EXPECT_EQ(ring[n], ring[n - 26]) << n;  // a 26-tick cycle
      }
   }
}

TEST(PowerupRing, OddLifeStepsAtOnceAndTopOfRingWrapsToTheRadius)
{
   init_headless();
   ship_far_away();
   // Lives 5 and 7 are both odd, so both records step on the very first update.
   new_powerup(itofix(100), itofix(100), 2, 5);
   new_powerup(itofix(200), itofix(100), 3, 7);
   // Starting the second record at the top shows the wrap: stepping 24 would give 25, above twice
   // the radius, so it goes back to 12.
   last_powerup->ring = 24;
   update_powerups();
   EXPECT_EQ(powerup_list->ring, 13);
   EXPECT_EQ(last_powerup->ring, 12);
   // Each life has dropped by one, to 4 and 6, so neither ring moves.
   update_powerups();  // both lives now even
   EXPECT_EQ(powerup_list->ring, 13);
   EXPECT_EQ(last_powerup->ring, 12);
}

TEST(PowerupRing, SpawnedOnesStartEvenSoTheFirstUpdateKeepsTheRing)
{
   init_headless();
   ship_far_away();
   // A fixed seed makes the 140 spawns repeatable while covering every score tier.
   srand(4242);
   for (int score : {0, 150, 700, 1500, 2500, 3500, 9000})
      for (int i = 0; i < 20; ++i)
         spawn_powerup(score);
   // Every life spawn_powerup gives is even, so this first update leaves each ring at its starting
   // radius.
   update_powerups();
   for (const POWERUP* p = powerup_list; p; p = p->after) {
      EXPECT_EQ(p->ring, pwr_rad[p->kind]);
      EXPECT_EQ(p->ring, 12);
   }
}

TEST(PowerupAgeing, LifeTwoFiftyLastDrawnAtZeroInRedThenGone)
{
   init_headless();
   ship_far_away();
   // The sprites that draw_powerups blits come from load_assets.
   load_assets();
   new_powerup(itofix(320), itofix(240), 0, 250);
   for (int n = 1; n <= 250; ++n)
      update_powerups();
   ASSERT_NE(powerup_list, nullptr);
   EXPECT_EQ(powerup_list->life, 0);

   Canvas buf(640, 480);
   draw_powerups(buf.get());
   // The ring is read back, not hard-coded: 250 updates is 9 cycles of 26 plus 16, which gives 12
   // + 8 = 20.
   int r = powerup_list->ring;
   // The colour tests fit a ring colour of (255 - life, life, life), so life 0 draws pure red.
   EXPECT_EQ(getpixel(buf.get(), 320 + r, 240), makecol16(255, 0, 0));
   EXPECT_EQ(getpixel(buf.get(), 320, 240 + r), makecol16(255, 0, 0));

   // A record already at life 0 is removed on the next update, and both list ends are cleared.
   update_powerups();  // the 251st
   EXPECT_EQ(powerup_list, nullptr);
   EXPECT_EQ(last_powerup, nullptr);
   Canvas after(640, 480);
   draw_powerups(after.get());
   EXPECT_TRUE(all_black(after.get()));
}

TEST(PowerupAgeing, EachLifeLastsOneUpdateLongerThanItself)
{
   init_headless();
   ship_far_away();
   for (int life : {0, 1, 150, 200})
      new_powerup(itofix(100), itofix(100), 0, life);
   std::vector<int> gone_after;
   int before = powerups();
   for (int n = 1; n <= 202; ++n) {
      update_powerups();
      // One entry is pushed per record that vanished, so two records removed in the same update
      // would both be counted.
      for (int k = powerups(); k < before; ++k)
         gone_after.push_back(n);
      before = powerups();
   }
   // Life L lasts L + 1 updates: lives 0, 1, 150 and 200 go on updates 1, 2, 151 and 201, and the
   // loop runs one past the last.
   EXPECT_EQ(gone_after, (std::vector<int>{1, 2, 151, 201}));
}

// ---- Drawing ------------------------------------------------------------------

class PowerupDrawing : public testing::TestWithParam<int> {
protected:
   void SetUp() override
   {
      load_assets();
      init_colours();
      // plainplayer has to exist before a test compares powerup_img[1] with it.
      update_player_img();  // makes plainplayer, the extra-life image
   }
};

TEST_P(PowerupDrawing, SpriteAtCentreLessTwelveWithTheRingOverIt)
{
   int kind = GetParam();
   ASSERT_NE(powerup_img[kind], nullptr);
   offsetx = -100;
   offsety = -50;
   // 300.5, 200.5 round to 301, 201: frame centre (201, 151).
   new_powerup(itofix(300) + HALF, itofix(200) + HALF, kind, 123);
   last_powerup->ring = 17;
   Canvas buf(640, 480);
   draw_powerups(buf.get());

   Canvas want(640, 480);
   // The 24-pixel sprite is placed by its top-left corner, 12 pixels up and left of the centre.
   // The circle is drawn afterwards so that it covers the sprite where they overlap.
   draw_sprite(want.get(), powerup_img[kind], 201 - 12, 151 - 12);
   // Life 123 gives the colour (132, 123, 123) by the same rule as the other colour tests.
   circle(want.get(), 201, 151, 17, makecol16(255 - 123, 123, 123));
   int wrong = 0;
   for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
         if (getpixel(buf.get(), x, y) != getpixel(want.get(), x, y) && ++wrong <= 5)
            ADD_FAILURE() << "pixel " << x << "," << y;
   EXPECT_EQ(wrong, 0);
   EXPECT_EQ(getpixel(buf.get(), 201 + 17, 151), makecol16(132, 123, 123));
}

// One instance for each of the six kinds, 0 to 5.
INSTANTIATE_TEST_SUITE_P(Kinds, PowerupDrawing, testing::Range(0, 6));

TEST_F(PowerupDrawing, ExtraLifeShowsThePlainShip)
{
   // The extra-life kind uses the same bitmap pointer as the plain ship image, not a copy.
   EXPECT_EQ(powerup_img[1], plainplayer);
   new_powerup(itofix(100), itofix(100), 1, 200);
   // A radius of 40 puts the circle outside the 24 by 24 sprite box, so the pixels compared below
   // are sprite pixels only.
   last_powerup->ring = 40;  // well clear of the sprite
   Canvas buf(640, 480);
   draw_powerups(buf.get());
   int shown = 0;
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
         int c = getpixel(plainplayer, x, y);
         // Magenta is the mask colour that draw_sprite skips, so the canvas keeps black there.
         if (c == makecol16(255, 0, 255))
            continue;  // see-through
         // 88 is the centre 100 less 12, the sprite's top-left corner when there is no view
         // offset.
         EXPECT_EQ(getpixel(buf.get(), 88 + x, 88 + y), c) << x << "," << y;
         ++shown;
      }
   // This fails if the image were fully transparent, which would let the loop pass without
   // checking anything.
   EXPECT_GT(shown, 0);
}

TEST_F(PowerupDrawing, FreshRingIsNearlyCyan)
{
   new_powerup(itofix(320), itofix(240), 0, 250);
   Canvas buf(640, 480);
   draw_powerups(buf.get());
   // At life 250 the colour is (5, 250, 250), and the radius-12 ring passes through the left and
   // top points.
   EXPECT_EQ(getpixel(buf.get(), 320 - 12, 240), makecol16(5, 250, 250));
   EXPECT_EQ(getpixel(buf.get(), 320, 240 - 12), makecol16(5, 250, 250));
}

struct CullCase {
   const char* name;
   // The view offsets are written into offsetx and offsety before drawing.
   int offx, offy;
   fixed x, y;  // world centre
   // This is the expected result: whether anything at all appears on the canvas.
   bool drawn;
   // gtest shows the case name, not the raw bytes of the struct.
   friend void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupCulling : public testing::TestWithParam<CullCase> {};

TEST_P(PowerupCulling, DrawnOnlyStrictlyInsideTheView)
{
   load_assets();
   const CullCase& c = GetParam();
   offsetx = c.offx;
   offsety = c.offy;
   new_powerup(c.x, c.y, 0, 100);
   Canvas buf(640, 480);
   draw_powerups(buf.get());
   // The cases show culling by the rounded screen centre, which must lie strictly between 0 and
   // 639 and between 0 and 479. A centre on column 0 draws nothing, even though half the sprite
   // would fit.
   EXPECT_EQ(!all_black(buf.get()), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
   Edges, PowerupCulling,
   testing::Values(
      CullCase{"FirstColumn", 0, 0, itofix(0), itofix(200), false},
      CullCase{"SecondColumn", 0, 0, itofix(1), itofix(200), true},
      CullCase{"LastColumn", 0, 0, itofix(639), itofix(200), true},
      CullCase{"PastLastColumn", 0, 0, itofix(640), itofix(200), false},
      CullCase{"FirstRow", 0, 0, itofix(300), itofix(0), false},
      CullCase{"LastRow", 0, 0, itofix(300), itofix(479), true},
      CullCase{"PastLastRow", 0, 0, itofix(300), itofix(480), false},
      CullCase{"ScrolledFirstColumn", -200, -100, itofix(200), itofix(300), false},
      CullCase{"ScrolledSecondColumn", -200, -100, itofix(201), itofix(300), true},
      CullCase{"ScrolledFirstRow", -200, -100, itofix(400), itofix(100), false},
      CullCase{"ScrolledPastLastColumn", -200, -100, itofix(840), itofix(300), false},
      // half a pixel rounds up into the view, just under half stays out
      CullCase{"HalfRoundsIntoView", 0, 0, HALF, itofix(200), true},
      CullCase{"UnderHalfStaysOut", 0, 0, HALF - 1, itofix(200), false},
      CullCase{"FarOutside", 0, 0, itofix(1000), itofix(900), false}),
   [](const testing::TestParamInfo<CullCase>& i) { return std::string(i.param.name); });

TEST(PowerupCulling, NotDrawnOnTheFirstColumnButStillPickedUp)
{
   load_assets();
   // At an offset of -200, -100, the world point 200,300 falls on screen column 0, the first
   // culled column.
   offsetx = -200;
   offsety = -100;
   new_powerup(itofix(200), itofix(300), 0, 100);
   Canvas buf(640, 480);
   draw_powerups(buf.get());
   EXPECT_TRUE(all_black(buf.get()));
   px = itofix(200);
   py = itofix(300);
   update_powerups();
   EXPECT_EQ(powerup_list, nullptr);
   // Culling affects drawing only: the update still finds the ship on the record, removes it and
   // adds kind 0's 100 points.
   EXPECT_EQ(pscore, 100);
}

TEST(PowerupCulling, PickedUpFarOutsideTheView)
{
   init_headless();
   offsetx = 0;
   offsety = 0;
   px = py = itofix(1000);
   // The record is 10 pixels from the ship, within reach, and its screen position is far outside
   // the 640 by 480 view.
   new_powerup(itofix(1010), itofix(1000), 2, 200);
   update_powerups();
   EXPECT_EQ(pweapon, MACHINE_GUN);
}
