// The bullet list: appending, unlinking, clearing, moving with the world's
// exact bounds, and drawing with the view's culling.
#include "bullet.h"
#include "draw.h"
#include "game_helpers.h"
#include "main.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks both directions of the links and returns the bullets' x in whole
// pixels, which the tests use as the bullets' names.
std::vector<int> names_checking_links()
{
   std::vector<int> names;
   // prev trails one node behind the walk, so each node's before link is checked against the node
   // actually reached just before it; for the head that is nullptr.
   const BULLET* prev = nullptr;
   for (const BULLET* b = bullet_list; b; b = b->after) {
      EXPECT_EQ(b->before, prev);
      // Allegro's fixtoi rounds to the nearest whole, so a bullet made at itofix(n) reads back as
      // exactly n.
      names.push_back(fixtoi(b->x));
      prev = b;
   }
   // After the walk prev is the last node reached, which must be last_bullet; on an empty list
   // both are nullptr.
   EXPECT_EQ(last_bullet, prev);
   if (prev) {
      EXPECT_EQ(prev->after, nullptr);
   }
   if (bullet_list) {
      EXPECT_EQ(bullet_list->before, nullptr);
   }
   return names;
}

// Each name becomes a still bullet at x = name, y = 500, inside the world, so its x can serve as
// its identity in later checks.
void make_bullets(std::initializer_list<int> names)
{
   for (int n : names)
      new_bullet(itofix(n), itofix(500), 0, 0, 0);
}

TEST(BulletList, NewBulletsAreAppendedWithTheirValuesAndTheSprite)
{
   load_assets();
   // Raw values 1 to 5, far below one pixel, show that x, y, xs, ys and angle are stored unchanged
   // and in that order.
   new_bullet(1, 2, 3, 4, 5);
   new_bullet(itofix(10), itofix(20), -3, -4, itofix(64));
   // bullets() is read from the head, so index 0 being the first bullet made shows that new_bullet
   // appends at the tail.
   std::vector<BULLET*> all = bullets();
   ASSERT_EQ(all.size(), 2u);
   EXPECT_EQ(all[0]->x, 1);
   EXPECT_EQ(all[0]->y, 2);
   EXPECT_EQ(all[0]->xs, 3);
   EXPECT_EQ(all[0]->ys, 4);
   EXPECT_EQ(all[0]->angle, 5);
   EXPECT_EQ(all[1]->x, itofix(10));
   EXPECT_EQ(all[1]->angle, itofix(64));
   // Every bullet gets the same bullet1 sprite, which is why load_assets runs first.
   for (BULLET* b : all)
      EXPECT_EQ(b->sprite, bullet1);
   EXPECT_EQ(all[0]->after, all[1]);
   EXPECT_EQ(all[1]->before, all[0]);
   EXPECT_EQ(bullet_list, all[0]);
   EXPECT_EQ(last_bullet, all[1]);
   // Clearing here leaves the global list empty for the next test.
   del_all_bullets();
}

struct RemovalCase {
   const char* name;
   int count;                 // bullets in the list, named 100, 101, ...
   std::vector<int> removed;  // positions in the list, removed in this order
   // The names expected from head to tail once all removals are done.
   std::vector<int> left;
};

// gtest finds this PrintTo by argument lookup; printing only the name keeps failure output short.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class BulletRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(BulletRemoval, UnlinksInPlace)
{
   init_headless();
   const RemovalCase& c = GetParam();
   // Position i in the list gets name 100 + i.
   for (int i = 0; i < c.count; ++i)
      make_bullets({100 + i});
   // Pointers are taken before any removal, so removed holds original positions; for example All
   // removes the third, first, fourth and second of the original four.
   std::vector<BULLET*> all = bullets();
   for (int i : c.removed)
      del_bullet(all[i]);
   EXPECT_EQ(names_checking_links(), c.left);
   del_all_bullets();
}

// The cases cover each end, the middle, two adjacent nodes (the second unlink meets a neighbour
// just relinked) and every node in a mixed order; the lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
   Positions, BulletRemoval,
   ::testing::Values(RemovalCase{"Only", 1, {0}, {}},
                     RemovalCase{"Head", 4, {0}, {101, 102, 103}},
                     RemovalCase{"Tail", 4, {3}, {100, 101, 102}},
                     RemovalCase{"Middle", 4, {1}, {100, 102, 103}},
                     RemovalCase{"TwoNeighboursInTheMiddle", 4, {1, 2}, {100, 103}},
                     RemovalCase{"HeadThenTail", 4, {0, 3}, {101, 102}},
                     RemovalCase{"All", 4, {2, 0, 3, 1}, {}}),
   [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST(BulletList, AppendAfterRemovingTheTailLinksToTheNewTail)
{
   init_headless();
   make_bullets({100, 101});
   // Deleting the tail must move last_bullet back to 100, or the next append would link after a
   // freed node.
   del_bullet(last_bullet);
   make_bullets({102});
   EXPECT_EQ(names_checking_links(), (std::vector<int>{100, 102}));
   // Two head removals empty the list, so the append after them must set both the head and the
   // tail again.
   del_bullet(bullet_list);
   del_bullet(bullet_list);
   EXPECT_EQ(bullet_list, nullptr);
   make_bullets({103});
   EXPECT_EQ(names_checking_links(), (std::vector<int>{103}));
   del_all_bullets();
}

TEST(BulletList, ClearingEmptiesTheListAndAnEmptyListStaysEmpty)
{
   init_headless();
   // Clearing an already empty list must leave both ends null.
   del_all_bullets();
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(last_bullet, nullptr);
   make_bullets({1, 2, 3, 4, 5});
   del_all_bullets();
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(last_bullet, nullptr);
   // An update on an empty list must not bring anything back.
   update_bullets();
   EXPECT_EQ(bullet_list, nullptr);
   make_bullets({7});
   EXPECT_EQ(names_checking_links(), (std::vector<int>{7}));
   del_all_bullets();
}

// ---- Motion and the world's bounds -------------------------------------

struct BoundCase {
   const char* name;
   fixed x, y;  // where the move takes the bullet
   // Whether the bullet should survive one update at that position.
   bool stays;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class BulletBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BulletBounds, ExactFixedPointLimitsBothEndsIncluded)
{
   init_headless();
   const BoundCase& c = GetParam();
   // Start a few pixels off, so that the test also sees the move.
   fixed x0 = itofix(640), y0 = itofix(512);
   // The speed is target minus start, so one update lands exactly on (c.x, c.y);
   // JustLeftOfTheWorld moves by -1 - itofix(640) and lands one raw fixed unit left of 0.
   new_bullet(x0, y0, c.x - x0, c.y - y0, 0);
   update_bullets();
   if (c.stays) {
      ASSERT_NE(bullet_list, nullptr);
      EXPECT_EQ(bullet_list->x, c.x);
      EXPECT_EQ(bullet_list->y, c.y);
   }
   else {
      // A removed bullet must also clear last_bullet, since it was both head and tail.
      EXPECT_EQ(bullet_list, nullptr);
      EXPECT_EQ(last_bullet, nullptr);
   }
   del_all_bullets();
}

// Both ends are inclusive: 0, itofix(1280) and itofix(1024) stay, while one raw unit beyond any
// edge removes the bullet; FarOut is past two edges at once.
INSTANTIATE_TEST_SUITE_P(
   Positions, BulletBounds,
   ::testing::Values(BoundCase{"LeftEdge", 0, itofix(500), true},
                     BoundCase{"JustLeftOfTheWorld", -1, itofix(500), false},
                     BoundCase{"RightEdge", itofix(1280), itofix(500), true},
                     BoundCase{"JustRightOfTheWorld", itofix(1280) + 1, itofix(500), false},
                     BoundCase{"TopEdge", itofix(500), 0, true},
                     BoundCase{"JustAboveTheWorld", itofix(500), -1, false},
                     BoundCase{"BottomEdge", itofix(500), itofix(1024), true},
                     BoundCase{"JustBelowTheWorld", itofix(500), itofix(1024) + 1, false},
                     BoundCase{"BothCorners", itofix(1280), itofix(1024), true},
                     BoundCase{"OriginCorner", 0, 0, true},
                     BoundCase{"FarOut", fx(-300), itofix(2000), false}),
   [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(BulletMotion, EveryBulletMovesByItsSpeedEachUpdate)
{
   init_headless();
   // Ten updates of xs itofix(3) and ys fx(-2) take (100, 200) to (130, 180).
   new_bullet(itofix(100), itofix(200), itofix(3), fx(-2), 0);
   // 0x8000 is half a pixel, so ten of them add 5 to y (300 to 305), while fx(-10) takes x from
   // 900 to 800.
   new_bullet(itofix(900), itofix(300), fx(-10), 0x8000, itofix(7));
   for (int t = 0; t < 10; ++t)
      update_bullets();
   std::vector<BULLET*> all = bullets();
   ASSERT_EQ(all.size(), 2u);
   EXPECT_EQ(all[0]->x, itofix(130));
   EXPECT_EQ(all[0]->y, itofix(180));
   EXPECT_EQ(all[1]->x, itofix(800));
   EXPECT_EQ(all[1]->y, itofix(305));
   EXPECT_EQ(all[1]->angle, itofix(7));  // the drawing angle plays no part in the motion
   del_all_bullets();
}

TEST(BulletMotion, SeveralLeavingInOnePassAreAllRemovedAndTheRestStayLinked)
{
   init_headless();
   // Names 1..7 by x; the even ones sit at the right edge and step out.
   for (int n = 1; n <= 7; ++n) {
      // Even names start on the right edge with xs of one raw unit, so a single update puts them
      // just outside.
      bool leaves = n % 2 == 0;
      new_bullet(leaves ? itofix(1280) : itofix(n), itofix(500), leaves ? 1 : 0, 0, 0);
   }
   new_bullet(itofix(9), 0, 0, -1, 0);  // and one over the top, last in the list
   update_bullets();
   // Three middle nodes and the tail go in one pass; the survivors must still link both ways and
   // last_bullet must fall back to 7.
   EXPECT_EQ(names_checking_links(), (std::vector<int>{1, 3, 5, 7}));
   del_all_bullets();
}

TEST(BulletMotion, FiveWayVolleyLeavingTogetherEmptiesTheList)
{
   init_headless();
   // Each bullet moves from 1279 to 1281, so all five, head and tail included, leave in the same
   // update.
   for (int i = 0; i < 5; ++i)
      new_bullet(itofix(1279), itofix(200 + i), itofix(2), 0, 0);
   update_bullets();
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(last_bullet, nullptr);
}

// ---- Drawing -----------------------------------------------------------

// The expected picture of one bullet, drawn into a frame with a margin of 12
// on every side so that the sprite's corner is never left of or above it.
constexpr int MARGIN = 12;

// Draws bullet1 rotated by angle with its top-left corner 6 pixels up and left of the centre,
// shifted by MARGIN; a centre at x = 1 puts the corner at 1 - 6 + 12 = 7.
BITMAP* expected_bullet(int frame_x, int frame_y, fixed angle)
{
   BITMAP* b = create_bitmap(640 + 2 * MARGIN, 480 + 2 * MARGIN);
   clear_bitmap(b);
   rotate_sprite(b, bullet1, frame_x - 6 + MARGIN, frame_y - 6 + MARGIN, angle);
   return b;
}

// Pixels of the frame that differ from the expected picture.
int differing_from(BITMAP* frame, BITMAP* want)
{
   int n = 0;
   // Only the 640x480 frame is compared, each pixel against want read MARGIN further right and
   // down.
   for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
         n += getpixel(frame, x, y) != getpixel(want, x + MARGIN, y + MARGIN);
   return n;
}

struct BulletCullCase {
   const char* name;
   int frame_x, frame_y;  // the centre
   // Whether any pixel of the bullet should reach the frame.
   bool drawn;
};

void PrintTo(const BulletCullCase& c, std::ostream* os) { *os << c.name; }

class BulletCulling : public ::testing::TestWithParam<BulletCullCase> {};

TEST_P(BulletCulling, DrawnOnlyStrictlyInsideTheFrame)
{
   load_assets();
   const BulletCullCase& c = GetParam();
   // With the view offset at (-300, -200), a bullet at world (frame_x + 300, frame_y + 200) lands
   // on screen at (frame_x, frame_y).
   offsetx = -300;
   offsety = -200;
   // itofix(32) is an eighth of Allegro's 256-step turn, so the comparison also checks that the
   // angle reaches the rotation.
   const fixed angle = itofix(32);
   new_bullet(itofix(c.frame_x + 300), itofix(c.frame_y + 200), 0, 0, angle);
   BITMAP* frame = create_bitmap(640, 480);
   clear_bitmap(frame);
   draw_bullets(frame);
   // A drawn case must match the reference pixel for pixel; either way lit counts non-black
   // pixels, so an undrawn case must leave the frame black.
   if (c.drawn) {
      BITMAP* want = expected_bullet(c.frame_x, c.frame_y, angle);
      EXPECT_EQ(differing_from(frame, want), 0);
      destroy_bitmap(want);
   }
   int lit = 0;
   for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
         lit += getpixel(frame, x, y) != 0;
   EXPECT_EQ(lit > 0, c.drawn);
   destroy_bitmap(frame);
   del_all_bullets();
}

// Centres on column 0, row 0, column 640 or row 480 are culled, while 1 and 639/479 are drawn, so
// only centres strictly inside the frame are kept.
INSTANTIATE_TEST_SUITE_P(
   Positions, BulletCulling,
   ::testing::Values(BulletCullCase{"FirstColumn", 0, 200, false},
                     BulletCullCase{"SecondColumn", 1, 200, true},
                     BulletCullCase{"LastColumnAndRow", 639, 479, true},
                     BulletCullCase{"PastTheLastColumn", 640, 200, false},
                     BulletCullCase{"FirstRow", 300, 0, false},
                     BulletCullCase{"SecondRow", 300, 1, true},
                     BulletCullCase{"PastTheLastRow", 300, 480, false},
                     BulletCullCase{"Middle", 320, 240, true}),
   [](const ::testing::TestParamInfo<BulletCullCase>& info) {
      return std::string(info.param.name);
   });

TEST(BulletDrawing, CentreIsTakenToTheNearestPixel)
{
   load_assets();
   // With zero offsets, world and frame coordinates coincide.
   offsetx = 0;
   offsety = 0;
   BITMAP* frame = create_bitmap(640, 480);
   clear_bitmap(frame);
   // x 0.49998 is pixel 0, on the first column: not drawn; 0.5 is pixel 1: drawn.
   new_bullet(0x7FFF, itofix(100), 0, 0, 0);
   draw_bullets(frame);
   int lit = 0;
   // Only the top-left region is scanned, where a sprite centred near (0, 100) would appear.
   for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 20; ++x)
         lit += getpixel(frame, x, y) != 0;
   EXPECT_EQ(lit, 0);
   del_all_bullets();
   // 0x8000 rounds up on both axes, giving the centre (1, 101).
   new_bullet(0x8000, itofix(100) + 0x8000, 0, 0, 0);
   draw_bullets(frame);
   BITMAP* want = expected_bullet(1, 101, 0);
   EXPECT_EQ(differing_from(frame, want), 0);
   destroy_bitmap(frame);
   destroy_bitmap(want);
   del_all_bullets();
}

TEST(BulletDrawing, EmptyListDrawsNothing)
{
   load_assets();
   BITMAP* frame = create_bitmap(640, 480);
   // A non-black background makes any drawing visible, even one in colour 0.
   clear_to_color(frame, makecol16(10, 20, 30));
   draw_bullets(frame);
   int changed = 0;
   for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
         changed += getpixel(frame, x, y) != makecol16(10, 20, 30);
   EXPECT_EQ(changed, 0);
   destroy_bitmap(frame);
}

}  // namespace
