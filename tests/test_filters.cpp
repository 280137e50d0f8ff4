// The two full-screen filters: red glasses (brightness in red over green and
// blue noise) and the grey edge image.
//
// Both end with a copy of SCREEN_W x SCREEN_H, which is the graphics
// driver's size and 0 x 0 headless. To see what a filter made, a stand-in
// driver carrying only a size is put in place for the test; nothing but the
// two size fields of it is ever read by the copy.
#include "draw.h"
#include "main.h"
#include "support.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {

class ScreenSize {
public:
   ScreenSize(int w, int h) : saved_(gfx_driver)
   {
      driver_.w = w;
      driver_.h = h;
      gfx_driver = &driver_;
   }
   ~ScreenSize() { gfx_driver = saved_; }
   ScreenSize(const ScreenSize&) = delete;
   ScreenSize& operator=(const ScreenSize&) = delete;

private:
   GFX_DRIVER driver_{};
   GFX_DRIVER* saved_;
};

struct BitmapDeleter {
   void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap filled(int w, int h, int colour)
{
   Bitmap b(create_bitmap(w, h));
   clear_to_color(b.get(), colour);
   return b;
}

// What a destination holds before a filter's copy: nothing a filter makes.
int marker() { return makecol16(40, 200, 90); }

int black() { return makecol16(0, 0, 0); }
int white() { return makecol16(255, 255, 255); }

// Counts the pixels of `b` that differ from want(x, y), reporting a few.
template <class Want>
int mismatches(BITMAP* b, Want want, const std::string& what)
{
   int wrong = 0;
   for (int y = 0; y < b->h; ++y)
      for (int x = 0; x < b->w; ++x)
         if (getpixel(b, x, y) != want(x, y) && ++wrong <= 5)
            ADD_FAILURE() << what << ": pixel " << x << "," << y;
   return wrong;
}

int grey_of(int c) { return (getr16(c) + getg16(c) + getb16(c)) / 3; }

// Red glasses by hand from a seed: the result each pixel should get, drawing
// green then blue per pixel in row order.
std::vector<int> red_glasses_replay(BITMAP* source, unsigned seed)
{
   srand(seed);
   std::vector<int> out;
   for (int y = 0; y < source->h; ++y)
      for (int x = 0; x < source->w; ++x) {
         int g = rand() % 255;
         int b = rand() % 255;
         out.push_back(makecol16(grey_of(getpixel(source, x, y)), g, b));
      }
   return out;
}

}  // namespace

// ---- Red glasses ------------------------------------------------------------------

struct UniformCase {
   const char* name;
   int r, g, b;
   int grey;  // the red channel the result carries
   friend void PrintTo(const UniformCase& c, std::ostream* os) { *os << c.name; }
};

class RedGlassesUniform : public testing::TestWithParam<UniformCase> {};

TEST_P(RedGlassesUniform, RedIsTheGreyAndGreenBlueFollowTheDraws)
{
   init_headless();
   const UniformCase& c = GetParam();
   const int w = 7, h = 5;
   Bitmap src = filled(w, h, makecol16(c.r, c.g, c.b));
   Bitmap dest = filled(16, 12, marker());
   std::vector<int> want = red_glasses_replay(src.get(), 321);
   int next = rand();
   {
      ScreenSize screen_size(640, 480);
      srand(321);
      draw_red_glasses(src.get(), dest.get());
   }
   EXPECT_EQ(rand(), next) << "not exactly 2 x w x h draws";
   EXPECT_EQ(mismatches(dest.get(),
                        [&](int x, int y) {
                           return x < w && y < h ? want[y * w + x] : marker();
                        },
                        c.name),
             0);
   for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
         EXPECT_EQ(getr16(getpixel(dest.get(), x, y)), getr16(makecol16(c.grey, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(
   Colours, RedGlassesUniform,
   testing::Values(UniformCase{"Black", 0, 0, 0, 0}, UniformCase{"White", 255, 255, 255, 255},
                   UniformCase{"Red", 255, 0, 0, 85}, UniformCase{"Green", 0, 255, 0, 85},
                   UniformCase{"Blue", 0, 0, 255, 85}, UniformCase{"Yellow", 255, 255, 0, 170},
                   UniformCase{"Cyan", 0, 255, 255, 170}),
   [](const testing::TestParamInfo<UniformCase>& i) { return std::string(i.param.name); });

// Every pixel carries its own brightness: a source of all different colours,
// wider than tall so that a walk by columns would give other noise.
TEST(RedGlasses, EachPixelCarriesItsOwnBrightness)
{
   init_headless();
   const int w = 9, h = 4;
   Bitmap src(create_bitmap(w, h));
   for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
         putpixel(src.get(), x, y, makecol16(28 * x, 60 * y, 255 - 20 * x));
   Bitmap dest = filled(w, h, marker());
   std::vector<int> want = red_glasses_replay(src.get(), 9);
   {
      ScreenSize screen_size(640, 480);
      srand(9);
      draw_red_glasses(src.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(), [&](int x, int y) { return want[y * w + x]; }, "red"), 0);
}

// The noise is rand() % 255: never 255 before quantising. Over many pixels
// a % 256 would give other values, as would drawing blue before green.
TEST(RedGlasses, NoiseComesFromRemaindersBy255)
{
   init_headless();
   const int w = 32, h = 32;
   Bitmap src = filled(w, h, black());
   Bitmap dest = filled(w, h, marker());
   {
      ScreenSize screen_size(640, 480);
      srand(2024);
      draw_red_glasses(src.get(), dest.get());
   }
   srand(2024);
   int checked = 0;
   for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
         int g = rand() % 255, b = rand() % 255;
         ASSERT_LE(g, 254);
         ASSERT_LE(b, 254);
         int c = getpixel(dest.get(), x, y);
         EXPECT_EQ(c, makecol16(0, g, b)) << x << "," << y;
         ++checked;
      }
   EXPECT_EQ(checked, w * h);
}

// Headless there is no screen size: the copy moves nothing, yet the filter
// still makes every draw.
TEST(RedGlasses, WithoutGraphicsModeDrawsAllButCopiesNothing)
{
   init_headless();
   ASSERT_EQ(SCREEN_W, 0);
   ASSERT_EQ(SCREEN_H, 0);
   const int w = 11, h = 6;
   Bitmap src = filled(w, h, white());
   Bitmap dest = filled(w, h, marker());
   srand(17);
   std::vector<int> skip;
   for (int i = 0; i < 2 * w * h + 1; ++i)
      skip.push_back(rand());
   srand(17);
   draw_red_glasses(src.get(), dest.get());
   EXPECT_EQ(rand(), skip.back());
   EXPECT_EQ(mismatches(dest.get(), [](int, int) { return marker(); }, "untouched"), 0);
}

TEST(RedGlasses, CopyIsClippedToTheScreenSize)
{
   init_headless();
   Bitmap src = filled(10, 10, white());
   Bitmap dest = filled(10, 10, marker());
   std::vector<int> want = red_glasses_replay(src.get(), 5);
   {
      ScreenSize screen_size(4, 3);
      srand(5);
      draw_red_glasses(src.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(),
                        [&](int x, int y) { return x < 4 && y < 3 ? want[y * 10 + x] : marker(); },
                        "clipped"),
             0);
}

struct GrowCase {
   const char* name;
   int w1, h1, w2, h2;
   friend void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.name; }
};

class RedGlassesGrow : public testing::TestWithParam<GrowCase> {};

// A source larger in either side than the first one gets a result bitmap of
// its own size (run under the address sanitizer: nothing is written past it).
TEST_P(RedGlassesGrow, LargerSourceGetsAResultOfItsSize)
{
   init_headless();
   const GrowCase& c = GetParam();
   Bitmap first = filled(c.w1, c.h1, white());
   Bitmap second = filled(c.w2, c.h2, makecol16(255, 0, 0));
   Bitmap dest1 = filled(16, 16, marker());
   Bitmap dest2 = filled(16, 16, marker());
   std::vector<int> want = red_glasses_replay(second.get(), 77);
   ScreenSize screen_size(640, 480);
   draw_red_glasses(first.get(), dest1.get());
   srand(77);
   draw_red_glasses(second.get(), dest2.get());
   EXPECT_EQ(mismatches(dest2.get(),
                        [&](int x, int y) {
                           return x < c.w2 && y < c.h2 ? want[y * c.w2 + x] : marker();
                        },
                        c.name),
             0);
}

INSTANTIATE_TEST_SUITE_P(
   Sizes, RedGlassesGrow,
   testing::Values(GrowCase{"Both", 4, 3, 9, 7}, GrowCase{"WiderOnly", 4, 6, 12, 6},
                   GrowCase{"TallerOnly", 5, 2, 5, 11}, GrowCase{"WiderButShorter", 8, 3, 3, 8}),
   [](const testing::TestParamInfo<GrowCase>& i) { return std::string(i.param.name); });

// ---- Edge image -------------------------------------------------------------------

class EdgeUniform : public testing::TestWithParam<UniformCase> {};

TEST_P(EdgeUniform, UniformSourceGivesBlack)
{
   init_headless();
   const UniformCase& c = GetParam();
   Bitmap src = filled(12, 9, makecol16(c.r, c.g, c.b));
   Bitmap dest = filled(20, 20, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(src.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(),
                        [](int x, int y) { return x < 12 && y < 9 ? black() : marker(); }, c.name),
             0);
}

INSTANTIATE_TEST_SUITE_P(
   Colours, EdgeUniform,
   testing::Values(UniformCase{"Black", 0, 0, 0, 0}, UniformCase{"White", 255, 255, 255, 255},
                   UniformCase{"Red", 255, 0, 0, 85}, UniformCase{"Grey", 128, 128, 128, 128},
                   UniformCase{"Purple", 200, 40, 160, 0}),
   [](const testing::TestParamInfo<UniformCase>& i) { return std::string(i.param.name); });

struct SpotCase {
   const char* name;
   int r, g, b;
   friend void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }
};

class EdgeSpot : public testing::TestWithParam<SpotCase> {};

// One lit pixel inside black: each channel is clamped on its own before the
// three are averaged, so pure red gives a third of white, not white; its
// neighbours go below zero and are black, like the rest.
TEST_P(EdgeSpot, LitPixelKeepsItsClampedGreyAndNeighboursGoBlack)
{
   init_headless();
   const SpotCase& c = GetParam();
   Bitmap src = filled(9, 7, black());
   int lit = makecol16(c.r, c.g, c.b);
   putpixel(src.get(), 4, 3, lit);
   auto clamped = [](int v) { return std::min(4 * v, 255); };
   int grey = (clamped(getr16(lit)) + clamped(getg16(lit)) + clamped(getb16(lit))) / 3;
   Bitmap dest = filled(9, 7, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(src.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(),
                        [&](int x, int y) {
                           return x == 4 && y == 3 ? makecol16(grey, grey, grey) : black();
                        },
                        c.name),
             0);
}

INSTANTIATE_TEST_SUITE_P(
   Colours, EdgeSpot,
   testing::Values(SpotCase{"White", 255, 255, 255}, SpotCase{"Red", 255, 0, 0},
                   SpotCase{"Cyan", 0, 255, 255}, SpotCase{"DimGrey", 32, 32, 32},
                   SpotCase{"DimBlue", 0, 0, 40}),
   [](const testing::TestParamInfo<SpotCase>& i) { return std::string(i.param.name); });

TEST(EdgeImage, SingleWhitePixelIsWhiteAndItsFourNeighboursBlack)
{
   init_headless();
   Bitmap src = filled(5, 5, black());
   putpixel(src.get(), 2, 2, white());
   Bitmap dest = filled(5, 5, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(src.get(), dest.get());
   }
   EXPECT_EQ(getpixel(dest.get(), 2, 2), white());
   for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}})
      EXPECT_EQ(getpixel(dest.get(), x, y), black()) << x << "," << y;
}

// A dark hole in white: its four neighbours each see one dark side and come
// out white, while the frame next to them, never written, stays black.
TEST(EdgeImage, FrameIsBlackBesideALitInterior)
{
   init_headless();
   Bitmap src = filled(5, 5, white());
   putpixel(src.get(), 2, 2, black());
   Bitmap dest = filled(5, 5, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(src.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(),
                        [](int x, int y) {
                           bool beside = (x == 2 && (y == 1 || y == 3)) ||
                                         (y == 2 && (x == 1 || x == 3));
                           return beside ? white() : black();
                        },
                        "hole"),
             0);
}

// A lit pixel on the frame is never a centre: it stays black, and the pixel
// next to it inside sees it as a neighbour.
TEST(EdgeImage, LitFramePixelIsNotACentre)
{
   init_headless();
   Bitmap src = filled(6, 6, black());
   putpixel(src.get(), 0, 3, white());
   int mid = makecol16(64, 64, 64);
   putpixel(src.get(), 1, 3, mid);
   auto channel = [](int v) { return std::max(0, std::min(4 * v - 255, 255)); };
   int v = (channel(getr16(mid)) + channel(getg16(mid)) + channel(getb16(mid))) / 3;
   Bitmap dest = filled(6, 6, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(src.get(), dest.get());
   }
   EXPECT_EQ(getpixel(dest.get(), 0, 3), black());
   EXPECT_EQ(getpixel(dest.get(), 1, 3), makecol16(v, v, v));
}

struct NarrowCase {
   const char* name;
   int w, h;
   friend void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }
};

class EdgeNarrow : public testing::TestWithParam<NarrowCase> {};

// Under three pixels in either side there is no inside: nothing is written,
// so the copy brings the black of the new result. A checker source would
// show white wherever a pixel was wrongly computed.
TEST_P(EdgeNarrow, WritesNoPixelButStillCopies)
{
   init_headless();
   const NarrowCase& c = GetParam();
   Bitmap src(create_bitmap(c.w, c.h));
   for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
         putpixel(src.get(), x, y, (x + y) % 2 ? white() : black());
   Bitmap dest = filled(8, 8, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(src.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(),
                        [&](int x, int y) { return x < c.w && y < c.h ? black() : marker(); },
                        c.name),
             0);
}

INSTANTIATE_TEST_SUITE_P(
   Sizes, EdgeNarrow,
   testing::Values(NarrowCase{"OneByOne", 1, 1}, NarrowCase{"TwoByTwo", 2, 2},
                   NarrowCase{"TwoWide", 2, 7}, NarrowCase{"TwoHigh", 7, 2},
                   NarrowCase{"OneHigh", 6, 1}),
   [](const testing::TestParamInfo<NarrowCase>& i) { return std::string(i.param.name); });

TEST(EdgeImage, ThreeByThreeHasOneInsidePixel)
{
   init_headless();
   Bitmap src = filled(3, 3, black());
   putpixel(src.get(), 1, 1, white());
   Bitmap dest = filled(3, 3, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(src.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(),
                        [](int x, int y) { return x == 1 && y == 1 ? white() : black(); }, "3x3"),
             0);
}

TEST(EdgeImage, WithoutGraphicsModeCopiesNothing)
{
   init_headless();
   ASSERT_EQ(SCREEN_W, 0);
   Bitmap src = filled(8, 8, black());
   putpixel(src.get(), 4, 4, white());
   Bitmap dest = filled(8, 8, marker());
   draw_edge_detected(src.get(), dest.get());
   EXPECT_EQ(mismatches(dest.get(), [](int, int) { return marker(); }, "untouched"), 0);
}

// The result is computed even when nothing is copied: a later call with a
// smaller source overwrites only its own inside, and what the first call
// made still shows around it.
TEST(EdgeImage, ResultIsKeptBetweenCalls)
{
   init_headless();
   Bitmap big = filled(10, 10, black());
   putpixel(big.get(), 6, 6, white());
   Bitmap small = filled(4, 4, white());
   Bitmap ignored = filled(10, 10, marker());
   draw_edge_detected(big.get(), ignored.get());  // headless: no copy
   Bitmap dest = filled(12, 12, marker());
   {
      ScreenSize screen_size(640, 480);
      draw_edge_detected(small.get(), dest.get());
   }
   EXPECT_EQ(mismatches(dest.get(),
                        [](int x, int y) {
                           if (x >= 10 || y >= 10)
                              return marker();
                           return x == 6 && y == 6 ? white() : black();
                        },
                        "kept"),
             0);
}

class EdgeGrow : public testing::TestWithParam<GrowCase> {};

// A larger source replaces the kept result by one of its size; the lit pixel
// lies where only the larger result reaches.
TEST_P(EdgeGrow, LargerSourceGetsAResultOfItsSize)
{
   init_headless();
   const GrowCase& c = GetParam();
   Bitmap first = filled(c.w1, c.h1, black());
   putpixel(first.get(), c.w1 / 2, c.h1 / 2, white());
   Bitmap second = filled(c.w2, c.h2, black());
   int lx = c.w2 - 2, ly = c.h2 - 2;
   putpixel(second.get(), lx, ly, white());
   Bitmap dest1 = filled(16, 16, marker());
   Bitmap dest2 = filled(16, 16, marker());
   ScreenSize screen_size(640, 480);
   draw_edge_detected(first.get(), dest1.get());
   draw_edge_detected(second.get(), dest2.get());
   EXPECT_EQ(mismatches(dest2.get(),
                        [&](int x, int y) {
                           if (x >= c.w2 || y >= c.h2)
                              return marker();
                           return x == lx && y == ly ? white() : black();
                        },
                        c.name),
             0);
}

INSTANTIATE_TEST_SUITE_P(
   Sizes, EdgeGrow,
   testing::Values(GrowCase{"Both", 4, 4, 10, 8}, GrowCase{"WiderOnly", 5, 6, 13, 6},
                   GrowCase{"TallerOnly", 6, 5, 6, 12}, GrowCase{"WiderButShorter", 9, 4, 4, 9}),
   [](const testing::TestParamInfo<GrowCase>& i) { return std::string(i.param.name); });

// A result bitmap that cannot be made (here: the global depth is one the
// library has no bitmaps of) means the filter draws nothing at all; once a
// bitmap can be made again, the filter works as before.
TEST(Filters, WithoutAResultBitmapDrawNothing)
{
   ScreenSize screen(16, 16);
   Bitmap source = filled(16, 16, makecol16(200, 100, 50));
   Bitmap dest = filled(16, 16, makecol16(1, 2, 3));
   for (void (*filter)(BITMAP*, BITMAP*) : {draw_red_glasses, draw_edge_detected}) {
      set_color_depth(7);
      srand(3);
      filter(source.get(), dest.get());
      set_color_depth(16);
      int next = rand();
      srand(3);
      EXPECT_EQ(next, rand()) << "no noise was drawn";
      for (int y = 0; y < 16; ++y)
         for (int x = 0; x < 16; ++x)
            ASSERT_EQ(getpixel(dest.get(), x, y), makecol16(1, 2, 3)) << x << "," << y;
   }
   draw_red_glasses(source.get(), dest.get());
   EXPECT_NE(getpixel(dest.get(), 5, 5), makecol16(1, 2, 3));
}
