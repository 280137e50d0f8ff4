// Power-ups: pickup reach, what each kind gives, the ring's pulse and colour,
// ageing, drawing and culling, the spawn tiers, and how the play tick, game
// starts and life losses treat the list.
#include "draw.h"
#include "enemy.h"
#include "game_state.h"
#include "images.h"
#include "list.h"
#include "play.h"
#include "player.h"
#include "powerup.h"
#include "support.h"
#include "texts.h"
#include "view.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr fixed HALF = 1 << 15;  // half a pixel in 16.16

int powerups() { return list_length(powerup_list); }

// The floating texts started so far, in the order they were started (every
// slot is free when the program starts, so they fill from slot 0 on).
struct Shown {
   std::string message;
   int x, y;
};

std::vector<Shown> shown_texts()
{
   std::vector<Shown> out;
   for (int i = 0; i < TEXT_SLOTS; ++i)
      if (textdata[i].active)
         out.push_back({text[i], textdata[i].x, textdata[i].y});
   return out;
}

// The first n values the generator gives after srand(seed).
std::vector<int> draws_after(unsigned seed, int n)
{
   srand(seed);
   std::vector<int> v;
   for (int i = 0; i < n; ++i)
      v.push_back(rand());
   return v;
}

// A seed whose first draws satisfy `wanted`, for cases that need one outcome.
template <class Pred>
unsigned seed_where(Pred wanted)
{
   for (unsigned seed = 1; seed < 100000; ++seed) {
      srand(seed);
      if (wanted())
         return seed;
   }
   ADD_FAILURE() << "no seed found";
   return 1;
}

// The ship well away from everything a test places in the world.
void ship_far_away()
{
   px = itofix(5000);
   py = itofix(5000);
}

struct BitmapDeleter {
   void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap cleared_bitmap(int w, int h)
{
   Bitmap b(create_bitmap(w, h));
   clear_bitmap(b.get());
   return b;
}

bool all_black(BITMAP* b)
{
   for (int y = 0; y < b->h; ++y)
      for (int x = 0; x < b->w; ++x)
         if (getpixel(b, x, y) != makecol16(0, 0, 0))
            return false;
   return true;
}

}  // namespace

// ---- Reach -----------------------------------------------------------------

struct ReachCase {
   const char* name;
   fixed dx, dy;  // px - x and py - y
   bool picked;
   friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupReach : public testing::TestWithParam<ReachCase> {};

TEST_P(PowerupReach, PickedUpOnlyBelowTwentyFourWholePixels)
{
   init_headless();
   const ReachCase& c = GetParam();
   fixed x = itofix(400), y = itofix(300);
   px = x + c.dx;
   py = y + c.dy;
   new_powerup(x, y, 0, 250);
   update_powerups();
   EXPECT_EQ(powerup_list == nullptr, c.picked);
   EXPECT_EQ(pscore, c.picked ? 100 : 0);
}

INSTANTIATE_TEST_SUITE_P(
   Distances, PowerupReach,
   testing::Values(ReachCase{"Right23", itofix(23), 0, true},
                   ReachCase{"Right24", itofix(24), 0, false},
                   ReachCase{"Left23", -itofix(23), 0, true},
                   ReachCase{"Left24", -itofix(24), 0, false},
                   ReachCase{"Below23", 0, itofix(23), true},
                   ReachCase{"Above24", 0, -itofix(24), false},
                   // halves go upward: +23.5 is 24, -23.5 is -23
                   ReachCase{"PlusHalf", itofix(23) + HALF, 0, false},
                   ReachCase{"MinusHalf", -(itofix(23) + HALF), 0, true},
                   ReachCase{"DownPlusHalf", 0, itofix(23) + HALF, false},
                   ReachCase{"UpMinusHalf", 0, -(itofix(23) + HALF), true},
                   ReachCase{"Diagonal545", itofix(16), itofix(17), true},
                   ReachCase{"Diagonal578", itofix(17), itofix(17), false},
                   ReachCase{"OnTop", 0, 0, true}),
   [](const testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

// The difference is rounded, not the two positions one by one: 100.25 - 76.75
// is 23.5, which rounds to 24, though 100 - 77 would be 23.
TEST(PowerupReach, RoundsTheDifferenceNotTheEnds)
{
   init_headless();
   px = itofix(100) + (1 << 14);
   py = itofix(300);
   new_powerup(itofix(76) + 3 * (1 << 14), itofix(300), 0, 250);
   update_powerups();
   EXPECT_EQ(powerups(), 1);
}

// ---- What a pickup gives -------------------------------------------------------

struct GrantCase {
   int kind;
   const char* message;
   friend void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.message; }
};

class PowerupGrant : public testing::TestWithParam<GrantCase> {};

TEST_P(PowerupGrant, ShowsItsTextAtTheRoundedPosition)
{
   init_headless();
   const GrantCase& c = GetParam();
   // 300.5 and 200.5 round up to 301 and 201.
   fixed x = itofix(300) + HALF, y = itofix(200) + HALF;
   px = x;
   py = y;
   new_powerup(x, y, c.kind, 200);
   update_powerups();
   EXPECT_EQ(powerup_list, nullptr);
   EXPECT_EQ(last_powerup, nullptr);
   std::vector<Shown> t = shown_texts();
   ASSERT_EQ(t.size(), 1u);
   EXPECT_EQ(t[0].message, c.message);
   EXPECT_EQ(t[0].x, 301);
   EXPECT_EQ(t[0].y, 201);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerupGrant,
                         testing::Values(GrantCase{0, "100"}, GrantCase{1, "EXTRA LIFE"},
                                         GrantCase{2, "MG"}, GrantCase{3, "5-WAY MG"},
                                         GrantCase{4, "NUKE"}, GrantCase{5, "SPIRAL MG"}),
                         [](const testing::TestParamInfo<GrantCase>& i) {
                            return "Kind" + std::to_string(i.param.kind);
                         });

TEST(PowerupGrant, HundredAddsToTheScoreOnly)
{
   init_headless();
   pscore = 1234;
   plives = 3;
   pweapon = FIVE_WAY;
   pweptime = 40;
   new_powerup(px, py, 0, 250);
   update_powerups();
   EXPECT_EQ(pscore, 1334);
   EXPECT_EQ(plives, 3);
   EXPECT_EQ(pweapon, FIVE_WAY);
   EXPECT_EQ(pweptime, 40);
}

TEST(PowerupGrant, ExtraLifeHasNoUpperLimit)
{
   init_headless();
   plives = 99;
   pscore = 7;
   for (int i = 0; i < 3; ++i) {
      new_powerup(px, py, 1, 200);
      update_powerups();
   }
   EXPECT_EQ(plives, 102);
   EXPECT_EQ(pscore, 7);
}

struct WeaponCase {
   int kind;
   int shots;
   friend void PrintTo(const WeaponCase& c, std::ostream* os) { *os << "kind " << c.kind; }
};

class PowerupWeapon : public testing::TestWithParam<WeaponCase> {};

TEST_P(PowerupWeapon, SameWeaponAddsItsShots)
{
   init_headless();
   const WeaponCase& c = GetParam();
   pweapon = c.kind;
   pweptime = 17;
   new_powerup(px, py, c.kind, 200);
   update_powerups();
   EXPECT_EQ(pweapon, c.kind);
   EXPECT_EQ(pweptime, 17 + c.shots);
}

TEST_P(PowerupWeapon, OtherWeaponIsReplacedAndItsShotsLost)
{
   init_headless();
   const WeaponCase& c = GetParam();
   for (int held : {STANDARD, MACHINE_GUN, FIVE_WAY, NUKE, SPIRAL}) {
      if (held == c.kind)
         continue;
      pweapon = held;
      pweptime = held == STANDARD ? 0 : 55;
      new_powerup(px, py, c.kind, 200);
      update_powerups();
      EXPECT_EQ(pweapon, c.kind) << "held " << held;
      EXPECT_EQ(pweptime, c.shots) << "held " << held;
   }
}

INSTANTIATE_TEST_SUITE_P(Weapons, PowerupWeapon,
                         testing::Values(WeaponCase{2, 200}, WeaponCase{3, 100}, WeaponCase{4, 3},
                                         WeaponCase{5, 200}),
                         [](const testing::TestParamInfo<WeaponCase>& i) {
                            return "Kind" + std::to_string(i.param.kind);
                         });

// Several within reach: all go in one update, in list order, each with its
// own text; one out of reach stays, and the list is left sound around it.
TEST(PowerupGrant, SeveralInOneTickGoInListOrder)
{
   init_headless();
   px = itofix(500);
   py = itofix(500);
   new_powerup(itofix(490), itofix(500), 3, 200);  // 5-way first...
   new_powerup(itofix(500), itofix(510), 0, 250);
   new_powerup(itofix(900), itofix(900), 4, 150);  // out of reach
   new_powerup(itofix(510), itofix(495), 2, 200);  // ...then the MG replaces it
   new_powerup(itofix(500), itofix(500), 1, 200);
   pscore = 0;
   plives = 1;
   update_powerups();

   std::vector<Shown> t = shown_texts();
   ASSERT_EQ(t.size(), 4u);
   EXPECT_EQ(t[0].message, "5-WAY MG");
   EXPECT_EQ(t[0].x, 490);
   EXPECT_EQ(t[1].message, "100");
   EXPECT_EQ(t[1].y, 510);
   EXPECT_EQ(t[2].message, "MG");
   EXPECT_EQ(t[2].x, 510);
   EXPECT_EQ(t[2].y, 495);
   EXPECT_EQ(t[3].message, "EXTRA LIFE");
   EXPECT_EQ(pweapon, MACHINE_GUN);
   EXPECT_EQ(pweptime, 200);
   EXPECT_EQ(pscore, 100);
   EXPECT_EQ(plives, 2);

   ASSERT_NE(powerup_list, nullptr);
   EXPECT_EQ(powerup_list, last_powerup);
   EXPECT_EQ(powerup_list->kind, 4);
   EXPECT_EQ(powerup_list->before, nullptr);
   EXPECT_EQ(powerup_list->after, nullptr);
   EXPECT_EQ(powerup_list->life, 149);
}

TEST(PowerupGrant, PlaysWithTheSoundsLoaded)
{
   load_assets();
   new_powerup(px, py, 0, 250);
   update_powerups();
   EXPECT_EQ(pscore, 100);
}

// ---- Ring and ageing ------------------------------------------------------------

TEST(PowerupRing, PulsesOnOddLivesAndWrapsAfterTwentyFour)
{
   init_headless();
   ship_far_away();
   new_powerup(itofix(100), itofix(100), 0, 250);
   std::vector<int> ring(1, powerup_list->ring);  // ring[n]: after n updates
   for (int n = 1; n <= 250; ++n) {
      update_powerups();
      ASSERT_NE(powerup_list, nullptr) << n;
      ring.push_back(powerup_list->ring);
   }
   EXPECT_EQ(ring[0], 12);
   EXPECT_EQ(ring[1], 12);  // life 250 is even: no step in the first update
   EXPECT_EQ(ring[2], 13);
   EXPECT_EQ(ring[3], 13);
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
         EXPECT_EQ(ring[n], ring[n - 26]) << n;  // a 26-tick cycle
      }
   }
}

TEST(PowerupRing, OddLifeStepsAtOnceAndTopOfRingWrapsToTheRadius)
{
   init_headless();
   ship_far_away();
   new_powerup(itofix(100), itofix(100), 2, 5);
   new_powerup(itofix(200), itofix(100), 3, 7);
   last_powerup->ring = 24;
   update_powerups();
   EXPECT_EQ(powerup_list->ring, 13);
   EXPECT_EQ(last_powerup->ring, 12);
   update_powerups();  // both lives now even
   EXPECT_EQ(powerup_list->ring, 13);
   EXPECT_EQ(last_powerup->ring, 12);
}

TEST(PowerupRing, SpawnedOnesStartEvenSoTheFirstUpdateKeepsTheRing)
{
   init_headless();
   ship_far_away();
   srand(4242);
   for (int score : {0, 150, 700, 1500, 2500, 3500, 9000})
      for (int i = 0; i < 20; ++i)
         spawn_powerup(score);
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
   load_assets();
   new_powerup(itofix(320), itofix(240), 0, 250);
   for (int n = 1; n <= 250; ++n)
      update_powerups();
   ASSERT_NE(powerup_list, nullptr);
   EXPECT_EQ(powerup_list->life, 0);

   Bitmap buf = cleared_bitmap(640, 480);
   draw_powerups(buf.get());
   int r = powerup_list->ring;
   EXPECT_EQ(getpixel(buf.get(), 320 + r, 240), makecol16(255, 0, 0));
   EXPECT_EQ(getpixel(buf.get(), 320, 240 + r), makecol16(255, 0, 0));

   update_powerups();  // the 251st
   EXPECT_EQ(powerup_list, nullptr);
   EXPECT_EQ(last_powerup, nullptr);
   Bitmap after = cleared_bitmap(640, 480);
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
      for (int k = powerups(); k < before; ++k)
         gone_after.push_back(n);
      before = powerups();
   }
   EXPECT_EQ(gone_after, (std::vector<int>{1, 2, 151, 201}));
}

// ---- Drawing ------------------------------------------------------------------

class PowerupDrawing : public testing::TestWithParam<int> {
protected:
   void SetUp() override
   {
      load_assets();
      init_colours();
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
   Bitmap buf = cleared_bitmap(640, 480);
   draw_powerups(buf.get());

   Bitmap want = cleared_bitmap(640, 480);
   draw_sprite(want.get(), powerup_img[kind], 201 - 12, 151 - 12);
   circle(want.get(), 201, 151, 17, makecol16(255 - 123, 123, 123));
   int wrong = 0;
   for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
         if (getpixel(buf.get(), x, y) != getpixel(want.get(), x, y) && ++wrong <= 5)
            ADD_FAILURE() << "pixel " << x << "," << y;
   EXPECT_EQ(wrong, 0);
   EXPECT_EQ(getpixel(buf.get(), 201 + 17, 151), makecol16(132, 123, 123));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerupDrawing, testing::Range(0, 6));

TEST_F(PowerupDrawing, ExtraLifeShowsThePlainShip)
{
   EXPECT_EQ(powerup_img[1], plainplayer);
   new_powerup(itofix(100), itofix(100), 1, 200);
   last_powerup->ring = 40;  // well clear of the sprite
   Bitmap buf = cleared_bitmap(640, 480);
   draw_powerups(buf.get());
   int shown = 0;
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
         int c = getpixel(plainplayer, x, y);
         if (c == makecol16(255, 0, 255))
            continue;  // see-through
         EXPECT_EQ(getpixel(buf.get(), 88 + x, 88 + y), c) << x << "," << y;
         ++shown;
      }
   EXPECT_GT(shown, 0);
}

TEST_F(PowerupDrawing, FreshRingIsNearlyCyan)
{
   new_powerup(itofix(320), itofix(240), 0, 250);
   Bitmap buf = cleared_bitmap(640, 480);
   draw_powerups(buf.get());
   EXPECT_EQ(getpixel(buf.get(), 320 - 12, 240), makecol16(5, 250, 250));
   EXPECT_EQ(getpixel(buf.get(), 320, 240 - 12), makecol16(5, 250, 250));
}

struct CullCase {
   const char* name;
   int offx, offy;
   fixed x, y;  // world centre
   bool drawn;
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
   Bitmap buf = cleared_bitmap(640, 480);
   draw_powerups(buf.get());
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
   offsetx = -200;
   offsety = -100;
   new_powerup(itofix(200), itofix(300), 0, 100);
   Bitmap buf = cleared_bitmap(640, 480);
   draw_powerups(buf.get());
   EXPECT_TRUE(all_black(buf.get()));
   px = itofix(200);
   py = itofix(300);
   update_powerups();
   EXPECT_EQ(powerup_list, nullptr);
   EXPECT_EQ(pscore, 100);
}

TEST(PowerupCulling, PickedUpFarOutsideTheView)
{
   init_headless();
   offsetx = 0;
   offsety = 0;
   px = py = itofix(1000);
   new_powerup(itofix(1010), itofix(1000), 2, 200);
   update_powerups();
   EXPECT_EQ(pweapon, MACHINE_GUN);
}

// ---- The list -------------------------------------------------------------------

TEST(PowerupList, AppendsInCreationOrderAndRemovesFromAnyPlace)
{
   init_headless();
   for (int which = 0; which < 3; ++which) {
      kill_powerups();
      for (int k = 0; k < 3; ++k)
         new_powerup(itofix(10 * k), itofix(20), k, 100 + k);
      POWERUP* p = powerup_list;
      for (int i = 0; i < which; ++i)
         p = p->after;
      del_powerup(p);
      std::vector<int> kinds, back;
      for (const POWERUP* q = powerup_list; q; q = q->after)
         kinds.push_back(q->kind);
      for (const POWERUP* q = last_powerup; q; q = q->before)
         back.insert(back.begin(), q->kind);
      std::vector<int> want;
      for (int k = 0; k < 3; ++k)
         if (k != which)
            want.push_back(k);
      EXPECT_EQ(kinds, want) << which;
      EXPECT_EQ(back, want) << which;
   }
}

TEST(PowerupList, NewRecordTakesItsFieldsAndTheKindsRadius)
{
   init_headless();
   new_powerup(itofix(12) + 5, -itofix(3), 4, 77);
   ASSERT_NE(last_powerup, nullptr);
   EXPECT_EQ(last_powerup->x, itofix(12) + 5);
   EXPECT_EQ(last_powerup->y, -itofix(3));
   EXPECT_EQ(last_powerup->kind, 4);
   EXPECT_EQ(last_powerup->life, 77);
   EXPECT_EQ(last_powerup->ring, 12);
   for (int k = 0; k < 6; ++k)
      EXPECT_EQ(pwr_rad[k], 12);
}

TEST(PowerupList, KillEmptiesTheList)
{
   init_headless();
   kill_powerups();  // an empty list is fine too
   EXPECT_EQ(powerup_list, nullptr);
   for (int k = 0; k < 6; ++k)
      new_powerup(itofix(k), itofix(k), k, 200);
   kill_powerups();
   EXPECT_EQ(powerup_list, nullptr);
   EXPECT_EQ(last_powerup, nullptr);
   new_powerup(0, 0, 0, 1);  // and it takes new ones afterwards
   EXPECT_EQ(powerup_list, last_powerup);
   EXPECT_EQ(powerups(), 1);
}

// ---- Spawning -------------------------------------------------------------------

namespace {

struct Expected {
   int kind, life;
   fixed x, y;
   int draws;
};

// The tiers from the top, each with its lower bound, its chance (1 in n),
// and the kind and life it makes; below the lowest bound, 100 points always.
Expected replay_spawn(unsigned seed, int score)
{
   struct Rule {
      int from, chance, kind, life;
   };
   static const Rule rules[] = {
      {3000, 10, 5, 150}, {2200, 6, 4, 150}, {1200, 6, 3, 200}, {600, 4, 2, 200}, {100, 8, 1, 200},
   };
   srand(seed);
   Expected e{0, 250, 0, 0, 0};
   for (const Rule& r : rules) {
      if (score < r.from)
         continue;
      ++e.draws;
      if (rand() % r.chance == 0) {
         e.kind = r.kind;
         e.life = r.life;
         break;
      }
      score = r.from - 1;
   }
   e.x = itofix(rand() % 1280);
   e.y = itofix(rand() % 1024);
   e.draws += 2;
   return e;
}

}  // namespace

class PowerupSpawn : public testing::TestWithParam<int> {};

// Each call makes exactly one power-up, by the tier walk above, and takes
// exactly one chance draw per tier visited plus the two position draws.
TEST_P(PowerupSpawn, FollowsTheTierWalkForManySeeds)
{
   init_headless();
   int score = GetParam();
   std::vector<int> seen(6, 0);
   for (unsigned seed = 1; seed <= 400; ++seed) {
      Expected e = replay_spawn(seed, score);
      int next = rand();
      int before = powerups();
      srand(seed);
      spawn_powerup(score);
      ASSERT_EQ(powerups(), before + 1) << seed;
      EXPECT_EQ(rand(), next) << "seed " << seed << ": wrong number of draws";
      const POWERUP* p = last_powerup;
      EXPECT_EQ(p->kind, e.kind) << seed;
      EXPECT_EQ(p->life, e.life) << seed;
      EXPECT_EQ(p->x, e.x) << seed;
      EXPECT_EQ(p->y, e.y) << seed;
      EXPECT_EQ(p->ring, 12) << seed;
      ++seen[p->kind];
   }
   // Every kind up to the score's own tier comes up, and none above it.
   int top = score >= 3000 ? 5 : score >= 2200 ? 4 : score >= 1200 ? 3 : score >= 600 ? 2
             : score >= 100 ? 1 : 0;
   for (int k = 0; k < 6; ++k) {
      if (k <= top)
         EXPECT_GT(seen[k], 0) << "kind " << k;
      else
         EXPECT_EQ(seen[k], 0) << "kind " << k;
   }
}

INSTANTIATE_TEST_SUITE_P(Scores, PowerupSpawn,
                         testing::Values(-50, 0, 99, 100, 599, 600, 1199, 1200, 2199, 2200, 2999,
                                         3000, 100000));

TEST(PowerupSpawn, BelowHundredDrawsOnlyThePosition)
{
   init_headless();
   std::vector<int> d = draws_after(77, 3);
   srand(77);
   spawn_powerup(99);
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->kind, 0);
   EXPECT_EQ(powerup_list->life, 250);
   EXPECT_EQ(powerup_list->x, itofix(d[0] % 1280));
   EXPECT_EQ(powerup_list->y, itofix(d[1] % 1024));
   EXPECT_EQ(rand(), d[2]);
}

struct ExactCase {
   const char* name;
   int score;
   int misses;  // chance draws that fail before the tier that gives it
   int kind, life;
   friend void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupSpawnOutcome : public testing::TestWithParam<ExactCase> {};

// Seeds picked for one outcome each: the tier's own chance hits, or misses
// fall tier by tier to the one that hits (the lowest needs no hit).
TEST_P(PowerupSpawnOutcome, GivesTheKindOfTheTierThatHits)
{
   init_headless();
   const ExactCase& c = GetParam();
   static const int chance_at[6] = {1, 8, 4, 6, 6, 10};
   int start = c.kind + c.misses;  // the score's own tier
   unsigned seed = seed_where([&] {
      for (int i = 0; i < c.misses; ++i)
         if (rand() % chance_at[start - i] == 0)
            return false;
      return c.kind == 0 || rand() % chance_at[c.kind] == 0;
   });
   int chances = c.misses + (c.kind > 0 ? 1 : 0);
   std::vector<int> d = draws_after(seed, chances + 3);
   srand(seed);
   spawn_powerup(c.score);
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->kind, c.kind);
   EXPECT_EQ(powerup_list->life, c.life);
   EXPECT_EQ(powerup_list->x, itofix(d[chances] % 1280));
   EXPECT_EQ(powerup_list->y, itofix(d[chances + 1] % 1024));
   EXPECT_EQ(rand(), d[chances + 2]);
}

INSTANTIATE_TEST_SUITE_P(
   Outcomes, PowerupSpawnOutcome,
   testing::Values(ExactCase{"HundredIsExtraLifeTier", 100, 0, 1, 200},
                   ExactCase{"ExtraLifeMissGivesHundred", 100, 1, 0, 250},
                   ExactCase{"FiveNinetyNineExtraLife", 599, 0, 1, 200},
                   ExactCase{"MachineGun", 600, 0, 2, 200},
                   ExactCase{"MachineGunMissFallsToExtraLife", 600, 1, 1, 200},
                   ExactCase{"FiveWay", 1200, 0, 3, 200},
                   ExactCase{"Nuke", 2200, 0, 4, 150},
                   ExactCase{"NukeTierTopIsStillNuke", 2999, 0, 4, 150},
                   ExactCase{"ThreeThousandIsSpiralTier", 3000, 0, 5, 150},
                   ExactCase{"SpiralMissRollsInNukeTier", 3000, 1, 4, 150},
                   ExactCase{"NukeMissRollsInFiveWayTier", 2500, 1, 3, 200},
                   ExactCase{"AllMissesGiveHundred", 3000, 5, 0, 250},
                   ExactCase{"HighScoreSpiral", 50000, 0, 5, 150}),
   [](const testing::TestParamInfo<ExactCase>& i) { return std::string(i.param.name); });

// ---- The play tick's schedule ------------------------------------------------------

class PowerupSchedule : public testing::Test {
protected:
   void SetUp() override
   {
      load_assets();
      init_colours();
      update_player_img();
      start_game(0);
      spawncount = -1000000;  // keeps the enemy schedule (and its draws) away
   }
};

TEST_F(PowerupSchedule, NoDrawAndNoSpawnWithinEightyTicks)
{
   powerup_count = 0;
   std::vector<int> d = draws_after(5, 1);
   srand(5);
   for (int t = 1; t <= 80; ++t)
      play_tick();
   EXPECT_EQ(powerup_count, 80);
   EXPECT_EQ(powerups(), 0);
   EXPECT_EQ(rand(), d[0]);  // nothing drawn at all
}

TEST_F(PowerupSchedule, FromTheEightyFirstTickOneDrawATickSpawnsOnZero)
{
   unsigned miss = seed_where([] { return rand() % 10 != 0; });
   std::vector<int> d = draws_after(miss, 2);
   powerup_count = 80;
   srand(miss);
   play_tick();
   EXPECT_EQ(powerups(), 0);
   EXPECT_EQ(powerup_count, 81);
   EXPECT_EQ(rand(), d[1]);  // exactly one draw

   unsigned hit = seed_where([] { return rand() % 10 == 0; });
   std::vector<int> h = draws_after(hit, 4);
   pscore = 0;
   srand(hit);
   play_tick();
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_count, 0);
   EXPECT_EQ(powerup_list->kind, 0);  // score below 100
   EXPECT_EQ(powerup_list->x, itofix(h[1] % 1280));
   EXPECT_EQ(powerup_list->y, itofix(h[2] % 1024));
   EXPECT_EQ(rand(), h[3]);
}

TEST_F(PowerupSchedule, NextSpawnNotWithinEightyTicksOfTheLast)
{
   unsigned hit = seed_where([] { return rand() % 10 == 0; });
   powerup_count = 80;
   srand(hit);
   play_tick();
   ASSERT_EQ(powerups(), 1);
   ASSERT_EQ(powerup_count, 0);
   // out of the resting ship's reach wherever it landed
   powerup_list->x = itofix(100);
   powerup_list->y = itofix(100);
   std::vector<int> d = draws_after(99, 1);
   srand(99);
   for (int t = 1; t <= 80; ++t)
      play_tick();
   EXPECT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_count, 80);
   EXPECT_EQ(rand(), d[0]);
}

TEST_F(PowerupSchedule, ScoreOfTheMomentChoosesTheKind)
{
   unsigned seed = seed_where([] { return rand() % 10 == 0 && rand() % 10 == 0; });
   powerup_count = 1000;
   pscore = 5000;
   px = itofix(5000);
   py = itofix(5000);
   srand(seed);
   play_tick();
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->kind, 5);
   EXPECT_EQ(powerup_list->life, 150);
}

TEST_F(PowerupSchedule, RocketGameSpawnsNoneAndDrawsNothingForThem)
{
   gamemode = 1;
   powerup_count = 1000;
   std::vector<int> d = draws_after(11, 1);
   srand(11);
   for (int t = 0; t < 30; ++t)
      play_tick();
   EXPECT_EQ(powerups(), 0);
   EXPECT_EQ(powerup_count, 1030);  // still counted
   EXPECT_EQ(rand(), d[0]);
}

TEST_F(PowerupSchedule, RocketGameStillUpdatesTheOnesLeft)
{
   gamemode = 1;
   powerup_count = 0;
   pscore = 0;
   new_powerup(itofix(100), itofix(100), 2, 40);
   new_powerup(px, py, 0, 250);  // under the ship
   play_tick();
   ASSERT_EQ(powerups(), 1);
   EXPECT_EQ(powerup_list->life, 39);
   EXPECT_EQ(pscore, 100 + 1);  // the pickup and the tick's point
   for (int t = 0; t < 40; ++t)
      play_tick();
   EXPECT_EQ(powerups(), 0);
}

// ---- Game starts, life loss and the nuke in a rocket game -------------------------

TEST(PowerupGameStart, NormalGameClearsTheListRocketGameKeepsIt)
{
   load_assets();
   new_powerup(itofix(100), itofix(100), 4, 150);
   new_powerup(itofix(900), itofix(700), 0, 250);
   start_game(1);
   EXPECT_EQ(powerups(), 2);
   start_game(0);
   EXPECT_EQ(powerups(), 0);
   EXPECT_EQ(last_powerup, nullptr);
}

// A nuke left from a normal game is picked up and fired in a rocket game: the
// rockets go with their points and no new one comes.
TEST(PowerupGameStart, NukeFromNormalGameClearsTheRocketsForGood)
{
   load_assets();
   start_game(0);
   new_powerup(itofix(300), itofix(300), 4, 150);
   plives = -1;  // left with the key that leaves a game
   start_game(1);
   ASSERT_EQ(powerups(), 1);
   ASSERT_EQ(gamemode, 1);
   for (int i = 0; i < 3; ++i)
      new_enemy(itofix(100 + 300 * i), itofix(800), 0, 0, 0, ROCKET, 50);
   int rockets = list_length(enemy_list);
   ASSERT_EQ(rockets, 4);  // the game's own and three more

   px = itofix(300);
   py = itofix(300);
   update_powerups();
   ASSERT_EQ(pweapon, NUKE);
   ASSERT_EQ(pweptime, 3);
   int before = pscore;
   key[KEY_LSHIFT] = 1;
   player_control();
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(last_enemy, nullptr);
   EXPECT_EQ(pscore, before + 50 * rockets);
   EXPECT_EQ(pweptime, 2);
   update_enemies();
   EXPECT_EQ(enemy_list, nullptr);
}

TEST(PowerupGameStart, NukeFiredDirectlyInRocketGame)
{
   init_headless();
   gamemode = 1;
   pscore = 10;
   for (int i = 0; i < 5; ++i)
      new_enemy(itofix(200 + 100 * i), itofix(200), 0, 0, 0, ROCKET, 50);
   pweapon = NUKE;
   pweptime = 1;
   key[KEY_LSHIFT] = 1;
   player_control();
   key[KEY_LSHIFT] = 0;
   EXPECT_EQ(enemy_list, nullptr);
   EXPECT_EQ(pscore, 10 + 5 * 50);
   EXPECT_EQ(pweapon, STANDARD);  // that was its last shot
}

struct ContactCase {
   const char* name;
   int health;
   bool life_lost;
   friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
};

class PowerupLifeLoss : public testing::TestWithParam<ContactCase> {};

// An enemy shot sitting on the ship (shots are not pushed away when made).
TEST_P(PowerupLifeLoss, OnlyALifeLossClearsThePowerups)
{
   init_headless();
   const ContactCase& c = GetParam();
   gamemode = 0;
   plives = 3;
   phealth = c.health;
   px = itofix(400);
   py = itofix(400);
   new_powerup(itofix(100), itofix(100), 0, 250);
   new_powerup(itofix(800), itofix(600), 5, 150);
   new_enemy(px, py, 0, 0, 0, ENEMY_BULLET, 10);
   update_enemies();
   EXPECT_EQ(plives, c.life_lost ? 2 : 3);
   EXPECT_EQ(powerups(), c.life_lost ? 0 : 2);
   if (c.life_lost) {
      EXPECT_EQ(last_powerup, nullptr);
   }
}

INSTANTIATE_TEST_SUITE_P(
   Health, PowerupLifeLoss,
   testing::Values(ContactCase{"BelowZero", 9, true}, ContactCase{"ExactlyZero", 10, false},
                   ContactCase{"Plenty", 40, false}),
   [](const testing::TestParamInfo<ContactCase>& i) { return std::string(i.param.name); });
