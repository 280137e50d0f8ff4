// The world background: the animated colour field with its pulse, tint,
// window and phase advance; the grids, the scatter style and the border; the
// F1 key that steps between the styles; and the smoothing of the phase field.
#include "canvas.h"
#include "draw.h"
#include "main.h"
#include "player.h"
#include "support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <tuple>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int ROWS = 128, COLS = 160, CELLS = ROWS * COLS;
constexpr uint32_t STEP = 10u << 16;   // the phase advance of one repaint
constexpr fixed ONE_TURN = 0xFFFFFF;   // 256.0 less one, as a mask

void setup()
{
   load_assets();
   init_colours();
}

// noise_mul of the k-th style-0 repaint, k from 1: 127 down to 32, back up to
// 128, and round again every 192 repaints.
int pulse_of_repaint(int k)
{
   int p = k % 192;
   if (p == 0)
      return 128;
   return p <= 96 ? 128 - p : 32 + (p - 96);
}

// A cell's colour for an angle within one turn: red across, green down, blue
// the sine plus one times the amplitude, 256 drawn as 255.
int cell_colour(int r, int c, int e, int mul, fixed angle)
{
   int blue = ((fixsin(angle) + 65536) * mul) >> 16;
   if (blue > 255)
      blue = 255;
   return makecol16((e + c) / 2, (e + r) / 2, blue);
}

// Whether bg shows rows r0..r1-1 and columns c0..c1-1 of the colour field for
// the given phases (reduced to one turn here).
::testing::AssertionResult window_shows(int r0, int r1, int c0, int c1, int e, int mul,
                                        const std::vector<fixed>& phases)
{
   for (int r = r0; r < r1; ++r)
      for (int c = c0; c < c1; ++c) {
         int want = cell_colour(r, c, e, mul, phases[r * COLS + c] & ONE_TURN);
         int got = _getpixel16(bg, 8 * c, 8 * r);
         int far = _getpixel16(bg, 8 * c + 7, 8 * r + 7);
         if (got != want || far != want)
            return ::testing::AssertionFailure()
                   << "cell " << r << "," << c << ": " << got << "/" << far << ", want " << want;
      }
   return ::testing::AssertionSuccess();
}

// Angles spread over the whole turn, fractions included.
std::vector<fixed> varied_field(unsigned seed)
{
   srand(seed);
   std::vector<fixed> v(CELLS);
   for (fixed& f : v)
      f = ((rand() % 256) << 16) | (rand() & 0xFFFF);
   return v;
}

void load_field(const std::vector<fixed>& v) { std::copy(v.begin(), v.end(), noise); }

std::vector<fixed> current_field() { return std::vector<fixed>(noise, noise + CELLS); }

// ---- Style 0: the animated colour field ------------------------------------

TEST(ColourField, PulseSwingsBetween32And128)
{
   setup();
   std::vector<fixed> field = varied_field(3);
   field[0] = 0;            // sine 0: blue is noise_mul itself
   field[1] = itofix(64);   // sine 1.0: blue is twice noise_mul, at most 255
   for (int k = 1; k <= 400; ++k) {
      load_field(field);  // the same phases for every repaint
      update_bg(1);
      ASSERT_TRUE(window_shows(0, 61, 0, 81, 0, pulse_of_repaint(k), field)) << "repaint " << k;
      if (k == 1 || k == 193) {
         EXPECT_EQ(_getpixel16(bg, 0, 0), makecol16(0, 0, 127)) << k;
      }
      if (k == 96) {
         EXPECT_EQ(_getpixel16(bg, 0, 0), makecol16(0, 0, 32));
         EXPECT_EQ(_getpixel16(bg, 8, 0), makecol16(0, 0, 64));
      }
      if (k == 192) {
         EXPECT_EQ(_getpixel16(bg, 0, 0), makecol16(0, 0, 128));
         EXPECT_EQ(_getpixel16(bg, 8, 0), makecol16(0, 0, 255));
      }
   }
}

TEST(ColourField, PulseAndPhasesStandStillWhileAnotherStyleShows)
{
   setup();
   std::vector<fixed> field = varied_field(4);
   for (int k = 1; k <= 10; ++k) {
      load_field(field);
      update_bg(1);
   }
   draw_alg = 2;
   load_field(field);
   for (int i = 0; i < 5; ++i)
      update_bg(1);
   EXPECT_EQ(current_field(), field);
   draw_alg = 0;
   update_bg(1);
   EXPECT_TRUE(window_shows(0, 61, 0, 81, 0, pulse_of_repaint(11), field));
}

TEST(ColourField, EveryRepaintAdvancesEveryPhaseByTen)
{
   setup();
   std::vector<fixed> field = varied_field(5);
   load_field(field);
   offsetx = -320;
   offsety = -272;
   update_bg(1);
   update_bg(0);
   for (int i = 0; i < CELLS; ++i)
      ASSERT_EQ(static_cast<uint32_t>(noise[i]), static_cast<uint32_t>(field[i]) + 2 * STEP)
         << "cell " << i;  // inside and outside the window alike
}

// The phases are never reduced, so in a long style-0 session they pass 2^31
// and later wrap past 2^32; the picture must not notice either.
TEST(ColourField, PhasesPassingTwoToThe31And32DrawTheSameAsWithinOneTurn)
{
   setup();
   srand(99);
   std::vector<uint32_t> start(CELLS);
   for (int i = 0; i < CELLS; ++i) {
      uint32_t below = 1 + static_cast<uint32_t>(rand()) % (20 * STEP);
      start[i] = (i % 2 ? 0u : 0x80000000u) - below;  // within 20 repaints of the wrap
      noise[i] = static_cast<fixed>(start[i]);
   }
   clear_to_color(bg, 0);
   Canvas expected(1280, 1024, 0);
   for (int k = 1; k <= 25; ++k) {
      update_bg(1);
      std::vector<fixed> advanced = current_field();
      std::vector<fixed> reduced(CELLS);
      for (int i = 0; i < CELLS; ++i) {
         ASSERT_EQ(static_cast<uint32_t>(advanced[i]), start[i] + k * STEP) << "cell " << i;
         reduced[i] = static_cast<fixed>((start[i] + (k - 1) * STEP) & ONE_TURN);
      }
      ASSERT_TRUE(window_shows(0, 61, 0, 81, 0, pulse_of_repaint(k), reduced)) << "repaint " << k;
      // The same window painted from the reduced angles, pixel for pixel.
      load_field(reduced);
      paint_noise(expected, 0, pulse_of_repaint(k), 0, 81, 0, 61, true);
      load_field(advanced);
      ASSERT_TRUE(same_bytes(bg, expected)) << "repaint " << k;
   }
}

struct TintCase {
   fixed heading;
   int e;
};

void PrintTo(const TintCase& c, std::ostream* os)
{
   *os << "heading " << fixtof(c.heading) << " e " << c.e;
}

class HeadingTint : public ::testing::TestWithParam<TintCase> {};

// e raises red and green; it shows where the colour steps fall along the
// first row and column.
TEST_P(HeadingTint, FollowsTheWholePartOfTheHeading)
{
   setup();
   pangle = GetParam().heading;
   update_bg(1);  // phases all 0 at program start, first repaint: blue 127
   EXPECT_TRUE(window_shows(0, 61, 0, 81, GetParam().e, 127, std::vector<fixed>(CELLS, 0)));
}

INSTANTIATE_TEST_SUITE_P(
   Headings, HeadingTint,
   ::testing::Values(TintCase{0, 0}, TintCase{itofix(64), 128}, TintCase{itofix(125), 250},
                     TintCase{itofix(130), 250}, TintCase{itofix(192), 126},
                     TintCase{itofix(255), 0}, TintCase{itofix(127), 254},
                     TintCase{itofix(128), 254},  // 255 - h, not 256 - h
                     TintCase{ftofix(130.99), 250}, TintCase{ftofix(255.99), 0},
                     TintCase{ftofix(63.5), 126}));

struct WindowCase {
   int offsetx, offsety;
   int first_row, last_row, first_col, last_col;
};

void PrintTo(const WindowCase& w, std::ostream* os)
{
   *os << "offsets " << w.offsetx << "," << w.offsety;
}

class ColourFieldWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ColourFieldWindow, RepaintsExactlyTheCellsAroundTheView)
{
   const WindowCase& w = GetParam();
   setup();
   const int sentinel = makecol16(255, 255, 255);  // red never reaches 255 in a cell
   clear_to_color(bg, sentinel);
   offsetx = w.offsetx;
   offsety = w.offsety;
   update_bg(1);
   for (int r = 0; r < ROWS; ++r)
      for (int c = 0; c < COLS; ++c) {
         bool inside = w.first_row <= r && r <= w.last_row && w.first_col <= c && c <= w.last_col;
         ASSERT_EQ(_getpixel16(bg, 8 * c, 8 * r) != sentinel, inside) << "cell " << r << "," << c;
         ASSERT_EQ(_getpixel16(bg, 8 * c + 7, 8 * r + 7) != sentinel, inside)
            << "cell " << r << "," << c;
      }
}

INSTANTIATE_TEST_SUITE_P(
   Offsets, ColourFieldWindow,
   ::testing::Values(WindowCase{0, 0, 0, 60, 0, 80}, WindowCase{-640, -544, 67, 127, 79, 159},
                     WindowCase{-320, -272, 33, 94, 39, 120},
                     WindowCase{-4, -4, 0, 60, 0, 80},      // c0 -1 raised to 0
                     WindowCase{-8, -8, 0, 61, 0, 81},      // c0 0: 82 columns
                     WindowCase{-636, -540, 66, 127, 78, 159},
                     WindowCase{-327, -279, 33, 94, 39, 120}));

struct CellCase {
   int e;
   fixed phase;
   int mul;
   int blue;
};

void PrintTo(const CellCase& k, std::ostream* os)
{
   *os << "e " << k.e << " phase " << fixtof(k.phase) << " mul " << k.mul;
}

class CellColour : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellColour, BlueFollowsThePhaseAndRedAndGreenThePlace)
{
   const CellCase& k = GetParam();
   setup();
   noise[0] = k.phase;           // row 0, column 0
   noise[COLS + 1] = k.phase;    // row 1, column 1
   Canvas cells(16, 16);
   paint_noise(cells, k.e, k.mul, 0, 2, 0, 2);
   EXPECT_EQ(_getpixel16(cells, 0, 0), makecol16(k.e / 2, k.e / 2, k.blue));
   EXPECT_EQ(_getpixel16(cells, 7, 7), makecol16(k.e / 2, k.e / 2, k.blue));
   EXPECT_EQ(_getpixel16(cells, 8, 8), makecol16((k.e + 1) / 2, (k.e + 1) / 2, k.blue));
   EXPECT_EQ(_getpixel16(cells, 15, 15), makecol16((k.e + 1) / 2, (k.e + 1) / 2, k.blue));
}

INSTANTIATE_TEST_SUITE_P(
   Phases, CellColour,
   ::testing::Values(CellCase{0, 0, 128, 128}, CellCase{0, 0, 127, 127},
                     CellCase{0, itofix(64), 128, 255},  // 256 drawn as 255
                     CellCase{0, itofix(64), 127, 254}, CellCase{0, itofix(64), 32, 64},
                     CellCase{0, itofix(192), 128, 0}, CellCase{0, itofix(192), 32, 0},
                     CellCase{100, 0, 32, 32}, CellCase{254, itofix(64), 128, 255}));

// The repaint writes the bitmap's rows directly; it must leave exactly what
// rectfill would.
TEST(ColourField, RowWritesMatchRectfillByteForByte)
{
   setup();
   srand(2024);
   for (fixed& ph : noise)
      ph = static_cast<fixed>((static_cast<uint32_t>(rand()) << 16) ^ static_cast<uint32_t>(rand()));
   struct Case {
      int e, mul, c0, c1, r0, r1;
   } cases[] = {
      {0, 128, 0, 160, 0, 128},    // the whole grid
      {0, 127, 0, 81, 0, 61},      // the start-up window
      {254, 32, 79, 160, 67, 128}, // the bottom right window
      {126, 77, 39, 121, 33, 95},  // the window at the world centre
      {37, 100, 5, 6, 7, 8},       // one cell
      {200, 128, 159, 160, 127, 128},
   };
   const int sentinel = makecol16(255, 255, 255);
   Canvas fast(1280, 1024), reference(1280, 1024);
   for (const Case& c : cases) {
      clear_to_color(fast, sentinel);
      clear_to_color(reference, sentinel);
      paint_noise(fast, c.e, c.mul, c.c0, c.c1, c.r0, c.r1, false);
      paint_noise(reference, c.e, c.mul, c.c0, c.c1, c.r0, c.r1, true);
      EXPECT_NE(_getpixel16(fast, 8 * c.c0, 8 * c.r0), sentinel);
      EXPECT_TRUE(same_bytes(fast, reference))
         << "window rows " << c.r0 << ".." << c.r1 << " columns " << c.c0 << ".." << c.c1;
   }
   // Random tints, pulses and windows, some of them empty.
   for (int i = 0; i < 60; ++i) {
      int e = rand() % 255, mul = 32 + rand() % 97;
      int c0 = rand() % 161, c1 = rand() % 161, r0 = rand() % 129, r1 = rand() % 129;
      clear_to_color(fast, sentinel);
      clear_to_color(reference, sentinel);
      paint_noise(fast, e, mul, c0, c1, r0, r1, false);
      paint_noise(reference, e, mul, c0, c1, r0, r1, true);
      ASSERT_TRUE(same_bytes(fast, reference))
         << "tint " << e << " pulse " << mul << " rows " << r0 << ".." << r1 << " columns " << c0
         << ".." << c1;
   }
}

// ---- Styles 1 to 3: the grids ----------------------------------------------

bool on_border(int x, int y)
{
   bool side = (x == 48 || x == 1232) && 48 <= y && y <= 976;
   bool edge = (y == 48 || y == 976) && 48 <= x && x <= 1232;
   return side || edge;
}

struct GridCase {
   int style;
   int line, ground;  // colours
};

void PrintTo(const GridCase& g, std::ostream* os) { *os << "style " << g.style; }

class GridStyle : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridStyle, DrawsItsLinesOnlyInTheFirstCallAfterTheSwitch)
{
   const GridCase& g = GetParam();
   setup();
   draw_alg = g.style;
   clear_to_color(bg, g.ground);
   update_bg(1);
   // Eight lines at y 0..896 and ten at x 0..1152, nothing at the far edges.
   for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1280; ++x)
         ASSERT_EQ(_getpixel16(bg, x, y), x % 128 == 0 || y % 128 == 0 ? g.line : g.ground)
            << x << "," << y;

   clear_to_color(bg, g.ground);
   update_bg(1);
   EXPECT_TRUE(all_pixels(bg, g.ground));

   update_bg(0);  // in play: the border and nothing else
   const int white = makecol16(255, 255, 255);
   for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1280; ++x)
         ASSERT_EQ(_getpixel16(bg, x, y), on_border(x, y) ? white : g.ground) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
   Styles, GridStyle,
   ::testing::Values(GridCase{1, makecol16(192, 0, 0), makecol16(64, 0, 0)},
                     GridCase{2, makecol16(0, 192, 0), makecol16(0, 64, 0)},
                     GridCase{3, makecol16(0, 0, 192), makecol16(0, 0, 64)}));

// After another style has been shown, the grid is drawn afresh.
TEST(GridStyle, SelectedAgainDrawsAfresh)
{
   setup();
   draw_alg = 1;
   update_bg(1);
   draw_alg = 0;
   update_bg(1);
   draw_alg = 1;
   clear_to_color(bg, makecol16(64, 0, 0));
   update_bg(1);
   EXPECT_EQ(_getpixel16(bg, 128, 500), makecol16(192, 0, 0));
   EXPECT_EQ(_getpixel16(bg, 500, 896), makecol16(192, 0, 0));
}

// ---- Style 4: grey dots and dark shapes ------------------------------------

struct Dot {
   int grey, x, y;
};
struct Shape {
   int x, y, w, h, kind, r, g, b;
};

// Whether a point lies within a shape's outer bounds.
bool covers(const Shape& s, int x, int y)
{
   if (s.kind <= 1)
      return std::abs(x - s.x) <= s.w && std::abs(y - s.y) <= s.h;
   return s.x <= x && x <= s.x + s.w && s.y <= y && y <= s.y + s.h;
}

class ScatterStyle : public ::testing::TestWithParam<unsigned> {};

TEST_P(ScatterStyle, DrawsDotsThenShapesInTheGeneratorsOrder)
{
   setup();
   draw_alg = 4;
   clear_to_color(bg, 0);
   srand(GetParam());
   update_bg(1);
   int next_draw = rand();

   // The same draws again: 131 dots, the count, then eight draws a shape.
   srand(GetParam());
   std::vector<Dot> dots(131);
   for (Dot& d : dots) {
      d.grey = rand() % 256;
      d.x = rand() % 1280;
      d.y = rand() % 1024;
   }
   std::vector<Shape> shapes(rand() % 10 + 4);
   for (Shape& s : shapes) {
      s.x = rand() % 1280;
      s.y = rand() % 1024;
      s.w = rand() % 30 + 20;
      s.h = rand() % 30 + 20;
      s.kind = rand() % 4;
      s.r = rand() % 64;
      s.g = rand() % 64;
      s.b = rand() % 64;
   }
   EXPECT_EQ(next_draw, rand());  // not one draw more or fewer

   int dots_seen = 0;
   for (size_t i = 0; i < dots.size(); ++i) {
      const Dot& d = dots[i];
      bool hidden = std::any_of(shapes.begin(), shapes.end(),
                                [&](const Shape& s) { return covers(s, d.x, d.y); });
      for (size_t j = i + 1; j < dots.size(); ++j)
         hidden |= dots[j].x == d.x && dots[j].y == d.y;
      if (hidden)
         continue;
      EXPECT_EQ(_getpixel16(bg, d.x, d.y), makecol16(d.grey, d.grey, d.grey)) << "dot " << i;
      ++dots_seen;
   }
   EXPECT_GT(dots_seen, 100);

   // A filled shape shows its colour inside, where no later shape lies over it.
   for (size_t i = 0; i < shapes.size(); ++i) {
      const Shape& s = shapes[i];
      if (s.kind == 1 || s.kind == 3)
         continue;
      int x = s.kind == 0 ? s.x : s.x + s.w / 2, y = s.kind == 0 ? s.y : s.y + s.h / 2;
      if (x >= 1280 || y >= 1024)
         continue;
      bool hidden = std::any_of(shapes.begin() + i + 1, shapes.end(),
                                [&](const Shape& later) { return covers(later, x, y); });
      if (!hidden) {
         EXPECT_EQ(_getpixel16(bg, x, y), makecol16(s.r, s.g, s.b)) << "shape " << i;
      }
   }

   // All of it, drawn once more with the library's own calls.
   Canvas expected(1280, 1024, 0);
   for (const Dot& d : dots)
      putpixel(expected, d.x, d.y, makecol16(d.grey, d.grey, d.grey));
   for (const Shape& s : shapes) {
      int c = makecol16(s.r, s.g, s.b);
      switch (s.kind) {
      case 0: ellipsefill(expected, s.x, s.y, s.w, s.h, c); break;
      case 1: ellipse(expected, s.x, s.y, s.w, s.h, c); break;
      case 2: rectfill(expected, s.x, s.y, s.x + s.w, s.y + s.h, c); break;
      default: rect(expected, s.x, s.y, s.x + s.w, s.y + s.h, c); break;
      }
   }
   EXPECT_TRUE(same_bytes(bg, expected));

   // With the style unchanged nothing more is drawn and no number is taken.
   clear_to_color(bg, 0);
   srand(5);
   update_bg(1);
   int after = rand();
   srand(5);
   EXPECT_EQ(after, rand());
   EXPECT_TRUE(all_pixels(bg, 0));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScatterStyle, ::testing::Values(1u, 42u, 2024u, 777777u));

// ---- The border ------------------------------------------------------------

class Border : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(Border, IsWhiteOverEveryStyleInPlayAndAbsentInTheMenu)
{
   const int style = std::get<0>(GetParam());
   const bool in_play = std::get<1>(GetParam());
   setup();
   srand(1);
   draw_alg = style;
   clear_to_color(bg, 0);
   update_bg(in_play ? 0 : 1);
   const int white = makecol16(255, 255, 255);
   int white_on_border = 0;
   for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1280; ++x)
         if (on_border(x, y))
            white_on_border += _getpixel16(bg, x, y) == white;
   EXPECT_EQ(white_on_border, in_play ? 2 * (1185 + 929) - 4 : 0);
   // One pixel wide: the pixels beside it are the style's own.
   for (auto p : {std::make_pair(47, 500), std::make_pair(49, 500), std::make_pair(1231, 500),
                  std::make_pair(1233, 500), std::make_pair(500, 47), std::make_pair(500, 49),
                  std::make_pair(500, 975), std::make_pair(500, 977)})
      EXPECT_NE(_getpixel16(bg, p.first, p.second), white) << p.first << "," << p.second;
}

// The walls written into the rows are the library's rect, over any
// background, and where the clipping rectangle cuts them.
TEST(Border, DirectWritesMatchTheLibrarysRect)
{
   setup();
   srand(99);
   Canvas fast(1280, 1024), reference(1280, 1024);
   const struct {
      int cl, ct, cr, cb;  // clipping rectangle, both ends included
   } clips[] = {
      {0, 0, 1279, 1023}, {48, 48, 1232, 976}, {49, 0, 1279, 1023},
      {0, 0, 1231, 1023}, {0, 100, 1279, 975}, {300, 200, 700, 600},
   };
   for (const auto& c : clips) {
      for (BITMAP* b : {static_cast<BITMAP*>(fast), static_cast<BITMAP*>(reference)}) {
         set_clip_rect(b, 0, 0, 1279, 1023);
         for (int i = 0; i < 2000; ++i)
            _putpixel16(b, (i * 7919) % 1280, (i * 104729) % 1024, makecol16(i % 256, 7, 99));
         set_clip_rect(b, c.cl, c.ct, c.cr, c.cb);
      }
      draw_walls(fast);
      draw_walls(reference, true);
      EXPECT_TRUE(same_bytes(fast, reference)) << c.cl << "," << c.ct << " " << c.cr << "," << c.cb;
   }
}

INSTANTIATE_TEST_SUITE_P(StylesAndFlag, Border,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Bool()));

// ---- The background-style key ----------------------------------------------

TEST(StyleKey, EachPressStepsOnceAndClearsToTheNewStylesColour)
{
   setup();
   menu_latch = 1;
   const int white = makecol16(255, 255, 255);
   const struct {
      int style, ground;
   } presses[] = {
      {1, makecol16(64, 0, 0)}, {2, makecol16(0, 64, 0)}, {3, makecol16(0, 0, 64)},
      {4, makecol16(0, 0, 0)},  {0, makecol16(0, 0, 0)},  {1, makecol16(64, 0, 0)},
   };
   for (const auto& p : presses) {
      clear_to_color(bg, white);
      key[KEY_F1] = 1;
      tick_prologue();
      EXPECT_EQ(draw_alg, p.style);
      EXPECT_EQ(style_latch, 1);
      EXPECT_TRUE(all_pixels(bg, p.ground)) << "style " << p.style;

      // Held down: nothing more.
      clear_to_color(bg, white);
      for (int i = 0; i < 3; ++i)
         tick_prologue();
      EXPECT_EQ(draw_alg, p.style);
      EXPECT_TRUE(all_pixels(bg, white));

      key[KEY_F1] = 0;
      tick_prologue();
      EXPECT_EQ(style_latch, 0);
      EXPECT_EQ(draw_alg, p.style);
      EXPECT_TRUE(all_pixels(bg, white));
   }
   EXPECT_EQ(menu_latch, 1);  // the menu's latch is a separate one
}

// ---- The phase field -------------------------------------------------------

// The fill as init_noise makes it: one draw a cell, row after row.
std::vector<fixed> replay_fill(unsigned seed)
{
   srand(seed);
   std::vector<fixed> v(CELLS);
   for (fixed& f : v)
      f = (rand() % 256) * 65536;
   return v;
}

// One smoothing pass done here, in place, in the same visiting order.
void smooth_in_place(std::vector<fixed>& v)
{
   for (int r = 0; r < ROWS; ++r)
      for (int c = 0; c < COLS; ++c) {
         long long sum = 0;
         int n = 0;
         for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, ROWS - 1); ++rr)
            for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, COLS - 1); ++cc) {
               sum += v[rr * COLS + cc];
               ++n;
            }
         v[r * COLS + c] = static_cast<fixed>(sum / n);
      }
}

class UnsmoothedField : public ::testing::TestWithParam<int> {};

TEST_P(UnsmoothedField, HoldsTheWholeAnglesDrawnRowAfterRow)
{
   init_headless();
   srand(11);
   init_noise(GetParam());
   int next_draw = rand();
   std::vector<fixed> want = replay_fill(11);
   EXPECT_EQ(next_draw, rand());  // one draw a cell
   EXPECT_EQ(current_field(), want);
}

INSTANTIATE_TEST_SUITE_P(NoPass, UnsmoothedField, ::testing::Values(0, -3));

fixed at(const std::vector<fixed>& v, int r, int c) { return v[r * COLS + c]; }

// A pass works in place: the row above and the cell to the left already hold
// their new values when a cell is averaged.
TEST(SmoothedField, OnePassAveragesEachCellWithItsNeighboursInPlace)
{
   init_headless();
   srand(11);
   init_noise(1);
   const std::vector<fixed> a = replay_fill(11);   // before the pass
   const std::vector<fixed> n = current_field();   // after it
   // Corners average 4 cells, edges 6, the rest 9.
   EXPECT_EQ(at(n, 0, 0), (at(a, 0, 0) + at(a, 0, 1) + at(a, 1, 0) + at(a, 1, 1)) / 4);
   EXPECT_EQ(at(n, 0, 1), (at(n, 0, 0) + at(a, 0, 1) + at(a, 0, 2) + at(a, 1, 0) + at(a, 1, 1) +
                           at(a, 1, 2)) / 6);
   EXPECT_EQ(at(n, 0, 159),
             (at(n, 0, 158) + at(a, 0, 159) + at(a, 1, 158) + at(a, 1, 159)) / 4);
   EXPECT_EQ(at(n, 1, 0), (at(n, 0, 0) + at(n, 0, 1) + at(a, 1, 0) + at(a, 1, 1) + at(a, 2, 0) +
                           at(a, 2, 1)) / 6);
   EXPECT_EQ(at(n, 1, 1), (at(n, 0, 0) + at(n, 0, 1) + at(n, 0, 2) + at(n, 1, 0) + at(a, 1, 1) +
                           at(a, 1, 2) + at(a, 2, 0) + at(a, 2, 1) + at(a, 2, 2)) / 9);
   EXPECT_EQ(at(n, 127, 0), (at(n, 126, 0) + at(n, 126, 1) + at(a, 127, 0) + at(a, 127, 1)) / 4);
   EXPECT_EQ(at(n, 127, 159),
             (at(n, 126, 158) + at(n, 126, 159) + at(n, 127, 158) + at(a, 127, 159)) / 4);
   EXPECT_EQ(at(n, 127, 80), (at(n, 126, 79) + at(n, 126, 80) + at(n, 126, 81) + at(n, 127, 79) +
                              at(a, 127, 80) + at(a, 127, 81)) / 6);

   std::vector<fixed> want = a;
   smooth_in_place(want);
   EXPECT_EQ(n, want);
}

TEST(SmoothedField, ThreePassesAsAtStartUp)
{
   init_headless();
   srand(5);
   init_noise(3);
   std::vector<fixed> want = replay_fill(5);
   for (int p = 0; p < 3; ++p)
      smooth_in_place(want);
   EXPECT_EQ(current_field(), want);
   for (fixed f : want) {
      ASSERT_GE(f, 0);
      ASSERT_LE(f, itofix(255));
   }
}

}  // namespace
