// Broken pictures are named and refused before the library reads them: cut
// short, a header of an absurd size or of a kind the library does not read,
// something that is not a file, a font picture without the glyph cells the
// score needs. Any sensible size loads.
#include "draw.h"
#include "image_checks.h"
#include "library_start.h"
#include "main.h"
#include "support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

static void copy_assets()
{
   fs::path source = fs::current_path();
   std::string dir = enter_temp_dir();
   fs::copy(source / "images", fs::path(dir) / "images");
}

// A TGA header: type, width, height, bits per pixel; colour map, first
// colour-map entry, descriptor byte and length of the image's name as given.
static std::string tga_header(int type, int w, int h, int bpp, int map_type = 0,
                              int map_colours = 0, int map_bits = 0, int first = 0,
                              int descriptor = 0, int name_length = 0)
{
   unsigned char b[18] = {};
   b[0] = static_cast<unsigned char>(name_length);
   b[1] = static_cast<unsigned char>(map_type);
   b[2] = static_cast<unsigned char>(type);
   b[3] = static_cast<unsigned char>(first);
   b[17] = static_cast<unsigned char>(descriptor);
   b[5] = map_colours & 0xFF;
   b[6] = map_colours >> 8;
   b[7] = static_cast<unsigned char>(map_bits);
   b[12] = w & 0xFF;
   b[13] = w >> 8;
   b[14] = h & 0xFF;
   b[15] = h >> 8;
   b[16] = static_cast<unsigned char>(bpp);
   return std::string(reinterpret_cast<char*>(b), sizeof b);
}

// A 24-bit picture coded in runs: each row one run of its first pixel's
// colour and then raw packets, never crossing the row's end.
static std::string rle_tga(BITMAP* b)
{
   std::string out = tga_header(10, b->w, b->h, 24);
   out[17] = 0x20;  // rows from the top
   auto pixel = [&](int x, int y) {
      int c = getpixel(b, x, y);
      return std::string{static_cast<char>(getb24(c)), static_cast<char>(getg24(c)),
                         static_cast<char>(getr24(c))};
   };
   for (int y = 0; y < b->h; ++y) {
      int x = 0;
      int c = getpixel(b, 0, y), run = 1;
      while (run < b->w && run < 128 && getpixel(b, run, y) == c)
         ++run;
      out += static_cast<char>(0x80 | (run - 1));
      out += pixel(0, y);
      x = run;
      while (x < b->w) {
         int n = std::min(128, b->w - x);
         out += static_cast<char>(n - 1);
         for (int i = 0; i < n; ++i)
            out += pixel(x + i, y);
         x += n;
      }
   }
   return out;
}

static std::string cut(const std::string& bytes, size_t keep) { return bytes.substr(0, keep); }

// A w x h picture of one grey in runs of 128 pixels: a large picture in a
// few bytes.
static std::string grey_runs(int w, int h)
{
   std::string out = tga_header(11, w, h, 8);
   for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; x += 128)
         out += {static_cast<char>(0x80 | (std::min(128, w - x) - 1)), '\x40'};
   return out;
}

struct BrokenImage {
   const char* name;
   std::string (*bytes)();
   const char* why;  // part of the reason given
};

static void PrintTo(const BrokenImage& c, std::ostream* os) { *os << c.name; }

class ImageChecks : public ::testing::TestWithParam<BrokenImage> {};

// In the place of the HUD panel: refused with its reason, nothing loaded,
// and the files after it still load.
TEST_P(ImageChecks, RefusedWithTheReason)
{
   init_headless();
   copy_assets();
   write_file("images/hud.tga", GetParam().bytes());
   load_images();
   ASSERT_EQ(missing_images.size(), 1u);
   EXPECT_EQ(missing_images[0].rfind("images/hud.tga (", 0), 0u) << missing_images[0];
   EXPECT_NE(missing_images[0].find(GetParam().why), std::string::npos) << missing_images[0];
   EXPECT_EQ(hud, nullptr);
   EXPECT_NE(numbers, nullptr);
   EXPECT_NE(powerup_img[5], nullptr);
}

static std::string real_hud() { return read_file(fs::current_path() / "images/hud.tga"); }

INSTANTIATE_TEST_SUITE_P(
   Files, ImageChecks,
   ::testing::Values(
      BrokenImage{"Empty", [] { return std::string(); }, "ends before its header"},
      BrokenImage{"HalfAHeader", [] { return tga_header(2, 320, 240, 24).substr(0, 9); },
                  "ends before its header"},
      BrokenImage{"HeaderOnly", [] { return tga_header(2, 320, 240, 24); },
                  "ends before its pixel data"},
      BrokenImage{"OnePixelShort", [] { return cut(real_hud(), real_hud().size() - 1); },
                  "ends before its pixel data"},
      BrokenImage{"HalfThePixels", [] { return cut(real_hud(), real_hud().size() / 2); },
                  "ends before its pixel data"},
      BrokenImage{"Huge", [] { return tga_header(2, 65535, 65535, 32); },
                  "declares 65535 x 65535 pixels, more than the game takes"},
      BrokenImage{"HugeInRuns", [] { return tga_header(10, 65535, 65535, 24) + "\xFF\x01\x02\x03"; },
                  "declares 65535 x 65535 pixels, more than the game takes"},
      BrokenImage{"WiderThanASide", [] { return tga_header(2, 8193, 1, 24) + std::string(8193 * 3, '\0'); },
                  "declares 8193 x 1 pixels, more than the game takes"},
      BrokenImage{"TallerThanASide", [] { return tga_header(2, 1, 8193, 24) + std::string(8193 * 3, '\0'); },
                  "declares 1 x 8193 pixels, more than the game takes"},
      BrokenImage{"MorePixelsThanAllowed", [] { return grey_runs(4097, 4096); },
                  "declares 4097 x 4096 pixels, more than the game takes: at most 8192 a side and "
                  "16777216 in all"},
      BrokenImage{"NoWidth", [] { return tga_header(2, 0, 10, 24); }, "empty picture"},
      BrokenImage{"NoHeight", [] { return tga_header(2, 10, 0, 24); }, "empty picture"},
      BrokenImage{"ColourMapTooLarge",
                  [] { return tga_header(1, 2, 2, 8, 1, 300, 24) + std::string(900 + 4, '\0'); },
                  "colour map"},
      BrokenImage{"UnknownKind", [] { return tga_header(5, 2, 2, 24) + std::string(12, '\0'); },
                  "not a kind of TGA"},
      BrokenImage{"OddDepth", [] { return tga_header(2, 2, 2, 12) + std::string(12, '\0'); },
                  "not a kind of TGA"},
      BrokenImage{"RunsCutShort",
                  [] {
                     std::string s = tga_header(10, 4, 2, 24);
                     return s + std::string("\x83\x01\x02\x03", 4);  // only the first row
                  },
                  "ends before its pixel data"},
      BrokenImage{"MapOf15BitEntries",
                  [] { return tga_header(1, 2, 2, 8, 1, 2, 15) + std::string(4 + 4, '\0'); },
                  "colour map"},
      BrokenImage{"MapNotFromItsFirstEntry",
                  [] { return tga_header(1, 2, 2, 8, 1, 2, 24, 1) + std::string(6 + 4, '\0'); },
                  "colour map"},
      BrokenImage{"MapCutShort", [] { return tga_header(1, 2, 2, 8, 1, 4, 24) + std::string(5, '\0'); },
                  "ends before its pixel data"},
      BrokenImage{"NameMakesItShort",
                  [] { return tga_header(2, 2, 2, 24, 0, 0, 0, 0, 0, 200) + std::string(200 + 11, 'n'); },
                  "ends before its pixel data"},
      BrokenImage{"ColourBeyondTheMap",
                  [] { return tga_header(1, 2, 1, 8, 1, 2, 24) + std::string(6, '\x40') + "\x01\xC8"; },
                  "colour map does not hold"},
      BrokenImage{"ColourBeyondTheMapInRuns",
                  [] { return tga_header(9, 2, 1, 8, 1, 2, 24) + std::string(6, '\x40') + "\x81\x02"; },
                  "colour map does not hold"},
      BrokenImage{"RightToLeft",
                  [] { return tga_header(2, 2, 2, 24, 0, 0, 0, 0, 0x10) + std::string(12, '\0'); },
                  "right to left"},
      BrokenImage{"Interleaved",
                  [] { return tga_header(2, 2, 2, 24, 0, 0, 0, 0, 0x40) + std::string(12, '\0'); },
                  "interleaved"},
      BrokenImage{"RawPacketCrossingARow",
                  [] { return tga_header(10, 4, 2, 24) + "\x05" + std::string(18, '\x10'); },
                  "crosses the end of a row"},
      BrokenImage{"RunCrossingARow",
                  [] {
                     std::string s = tga_header(10, 4, 2, 24);
                     return s + std::string("\x87\x01\x02\x03", 4);  // eight pixels in a row of four
                  },
                  "crosses the end of a row"}),
   [](const ::testing::TestParamInfo<BrokenImage>& info) { return std::string(info.param.name); });

// Every kind of TGA the library reads passes the check and loads, with the
// colours it holds: a 2 x 1 picture whose first pixel is the colour given.
struct GoodImage {
   const char* name;
   std::string bytes;
   int r, g, b;
};

static void PrintTo(const GoodImage& c, std::ostream* os) { *os << c.name; }

class ImageStillLoads : public ::testing::TestWithParam<GoodImage> {};

TEST_P(ImageStillLoads, PassesAndLoadsItsColours)
{
   init_headless();
   enter_temp_dir();
   write_file("pic.tga", GetParam().bytes);
   EXPECT_EQ(tga_problem("pic.tga"), "");
   BITMAP* b = load_bitmap("pic.tga", nullptr);
   ASSERT_NE(b, nullptr);
   EXPECT_EQ(b->w, 2);
   EXPECT_EQ(b->h, 1);
   int c = getpixel(b, 0, 0);
   destroy_bitmap(b);
   EXPECT_NEAR(getr16(c), GetParam().r, 12);
   EXPECT_NEAR(getg16(c), GetParam().g, 12);
   EXPECT_NEAR(getb16(c), GetParam().b, 12);
}

static const std::string RED_GREEN_MAP_24("\x00\x00\xFF\x00\xFF\x00", 6);  // BGR entries

INSTANTIATE_TEST_SUITE_P(
   Kinds, ImageStillLoads,
   ::testing::Values(
      GoodImage{"ColourMapped24", tga_header(1, 2, 1, 8, 1, 2, 24) + RED_GREEN_MAP_24 + std::string("\x01\x00", 2), 0, 255, 0},
      GoodImage{"ColourMapped16",
                tga_header(1, 2, 1, 8, 1, 2, 16) + std::string("\x00\x7C\xE0\x03", 4) + std::string("\x00\x01", 2), 255, 0, 0},
      GoodImage{"ColourMapped32",
                tga_header(1, 2, 1, 8, 1, 2, 32) + std::string("\xFF\x00\x00\xFF\x00\xFF\x00\xFF", 8) +
                   std::string("\x00\x01", 2),
                0, 0, 255},
      GoodImage{"ColourMappedRuns", tga_header(9, 2, 1, 8, 1, 2, 24) + RED_GREEN_MAP_24 + "\x81\x01", 0, 255, 0},
      GoodImage{"Grey", tga_header(3, 2, 1, 8) + "\x80\x10", 128, 128, 128},
      GoodImage{"GreyRuns", tga_header(11, 2, 1, 8) + "\x81\x80", 128, 128, 128},
      GoodImage{"TrueColour16", tga_header(2, 2, 1, 16) + std::string("\xE0\x03\x00\x00", 4), 0, 255, 0},
      GoodImage{"TrueColour15", tga_header(2, 2, 1, 15) + std::string("\x1F\x00\x00\x00", 4), 0, 0, 255},
      GoodImage{"TrueColour32",
                tga_header(2, 2, 1, 32) + std::string("\x00\x00\xFF\xFF\x00\x00\x00\xFF", 8), 255, 0, 0},
      GoodImage{"TopDownRows", tga_header(2, 2, 1, 24, 0, 0, 0, 0, 0x20) + std::string("\xFF\x00\x00\x00\x00\x00", 6),
                0, 0, 255},
      GoodImage{"WithAName", tga_header(2, 2, 1, 24, 0, 0, 0, 0, 0, 5) + "named" +
                                std::string("\x00\xFF\x00\x00\x00\x00", 6),
                0, 255, 0}),
   [](const ::testing::TestParamInfo<GoodImage>& info) { return std::string(info.param.name); });

// Sizes far from the world's that a picture may well have, up to the bounds
// against absurd ones, pass and load at their size.
class SizeTaken : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SizeTaken, PassesAndLoads)
{
   init_headless();
   enter_temp_dir();
   auto [w, h] = GetParam();
   write_file("pic.tga", grey_runs(w, h));
   EXPECT_EQ(tga_problem("pic.tga"), "");
   BITMAP* b = load_bitmap("pic.tga", nullptr);
   ASSERT_NE(b, nullptr);
   EXPECT_EQ(b->w, w);
   EXPECT_EQ(b->h, h);
   destroy_bitmap(b);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeTaken,
                         ::testing::Values(std::pair{1281, 1}, std::pair{1, 1025}, std::pair{1441, 22},
                                           std::pair{2000, 300}, std::pair{8192, 1},
                                           std::pair{1, 8192}, std::pair{8192, 2048}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                            return std::to_string(info.param.first) + "x" +
                                   std::to_string(info.param.second);
                         });

// Not a file at all: refused at once, a FIFO without waiting for a writer.
TEST(ImageChecks, NotAFileIsRefusedWithoutBlocking)
{
   init_headless();
   copy_assets();
   fs::remove("images/hud.tga");
   fs::remove("images/menu_bg.tga");
   ASSERT_EQ(mkfifo("images/hud.tga", 0644), 0);
   ASSERT_EQ(mkdir("images/menu_bg.tga", 0755), 0);
   alarm(20);
   load_images();
   alarm(0);
   EXPECT_EQ(missing_images, (std::vector<std::string>{"images/menu_bg.tga (not a regular file)",
                                                       "images/hud.tga (not a regular file)"}));
}

// A picture coded in runs, as other painting programs save them, is still
// read, and gives the very pixels of the plain one.
TEST(ImageChecks, RunLengthCodedPictureStillLoads)
{
   init_headless();
   copy_assets();
   set_color_conversion(COLORCONV_NONE);
   BITMAP* plain = load_bitmap("images/hud.tga", nullptr);
   ASSERT_NE(plain, nullptr);
   write_file("images/hud.tga", rle_tga(plain));
   EXPECT_EQ(tga_problem("images/hud.tga"), "");
   BITMAP* coded = load_bitmap("images/hud.tga", nullptr);
   ASSERT_NE(coded, nullptr);
   ASSERT_EQ(coded->w, plain->w);
   ASSERT_EQ(coded->h, plain->h);
   for (int y = 0; y < plain->h; ++y)
      for (int x = 0; x < plain->w; ++x)
         ASSERT_EQ(getpixel(coded, x, y), getpixel(plain, x, y)) << x << "," << y;
   destroy_bitmap(plain);
   destroy_bitmap(coded);
   set_color_conversion(COLORCONV_TOTAL);
   load_images();
   EXPECT_TRUE(missing_images.empty()) << missing_images.front();
   EXPECT_NE(hud, nullptr);
}

TEST(ImageChecks, EveryCommittedImagePasses)
{
   for (const fs::directory_entry& e : fs::directory_iterator("images"))
      EXPECT_EQ(tga_problem(e.path().c_str()), "") << e.path();
}

// ---- The score's font -------------------------------------------------------

// A 24-bit picture of the given size filled with one colour; `cells` glyph
// cells framed in yellow along its top, `pitch` apart (their frames shared)
// and `height` high with their frames.
static BITMAP* font_grid(int w, int h, int cells, int background, int pitch = 7, int height = 10)
{
   BITMAP* b = create_bitmap_ex(24, w, h);
   clear_to_color(b, background);
   int yellow = makecol24(255, 255, 0);
   for (int i = 0; i < cells; ++i)
      rect(b, i * pitch, 0, i * pitch + pitch, height - 1, yellow);
   return b;
}

static void save_font(BITMAP* b)
{
   ASSERT_EQ(save_bitmap("images/testfont.tga", b, nullptr), 0);
   destroy_bitmap(b);
}

// The same, saved as the font.
static void font_picture(int w, int h, int cells, int background)
{
   save_font(font_grid(w, h, cells, background));
}

struct BrokenFont {
   const char* name;
   int w, h, cells, background_grey;
   const char* why;
};

static void PrintTo(const BrokenFont& c, std::ostream* os) { *os << c.name; }

class FontChecks : public ::testing::TestWithParam<BrokenFont> {};

TEST_P(FontChecks, RefusedWithTheReason)
{
   init_headless();
   copy_assets();
   const BrokenFont& c = GetParam();
   font_picture(c.w, c.h, c.cells, makecol24(c.background_grey, c.background_grey, c.background_grey));
   load_images();
   ASSERT_EQ(missing_images.size(), 1u);
   EXPECT_EQ(missing_images[0].rfind("images/testfont.tga (", 0), 0u) << missing_images[0];
   EXPECT_NE(missing_images[0].find(c.why), std::string::npos) << missing_images[0];
   EXPECT_EQ(numbers, nullptr);
   EXPECT_NE(enemy_img[0], nullptr);
}

INSTANTIATE_TEST_SUITE_P(
   Pictures, FontChecks,
   ::testing::Values(BrokenFont{"OnePixel", 1, 1, 0, 0, "no glyph grid"},
                     BrokenFont{"EightSquareBlack", 8, 8, 0, 0, "no glyph grid"},
                     BrokenFont{"EightSquareWhite", 8, 8, 0, 255, "no glyph grid"},
                     BrokenFont{"WideWithoutCells", 1000, 1000, 0, 0, "no glyph grid"},
                     BrokenFont{"BeyondThePixelBound", 4097, 4096, 0, 0, "more than the game takes"},
                     BrokenFont{"OneCell", 64, 16, 1, 0, "holds 1 glyph cells"},
                     BrokenFont{"UpToTheDigit8", 200, 16, 25, 0, "needs the 26 from the space"}),
   [](const ::testing::TestParamInfo<BrokenFont>& info) { return std::string(info.param.name); });

TEST(FontChecks, CellsUpToTheDigit9Suffice)
{
   init_headless();
   copy_assets();
   font_picture(200, 16, 26, 0);
   load_images();
   EXPECT_TRUE(missing_images.empty()) << missing_images.front();
   ASSERT_NE(numbers, nullptr);
   EXPECT_GT(text_length(numbers, "0123456789"), 0);
}

// The count of cells is the one the library's font loader comes to.
TEST(FontChecks, CountIsTheLibrarysOwn)
{
   load_assets();
   set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
   BITMAP* b = load_bitmap("images/testfont.tga", nullptr);
   set_color_conversion(COLORCONV_TOTAL);
   ASSERT_NE(b, nullptr);
   int n = count_glyphs(b);
   destroy_bitmap(b);
   EXPECT_GE(n, '9' - ' ' + 1);
   EXPECT_EQ(get_font_range_end(numbers, -1) - get_font_range_begin(numbers, -1) + 1, n);
}

// Pictures wider than the world: the font of every glyph from the space on,
// 96 cells of 14 pixels in one row (1441 x 22), each glyph a white bar at
// its left, and a 2000 x 300 menu panel. They load, the font with its 96
// glyphs, and the game plays with them: menu and play frames, the score in
// that font.
TEST(FontChecks, PicturesWiderThanTheWorldLoadAndPlay)
{
   init_headless();
   copy_assets();
   BITMAP* grid = font_grid(1441, 22, 96, 0, 15, 22);
   for (int i = 0; i < 96; ++i)
      vline(grid, i * 15 + 1, 1, 20, makecol24(255, 255, 255));
   save_font(grid);
   BITMAP* panel = create_bitmap_ex(24, 2000, 300);
   clear_to_color(panel, makecol24(0, 128, 255));
   ASSERT_EQ(save_bitmap("images/menu_bg.tga", panel, nullptr), 0);
   destroy_bitmap(panel);

   load_images();
   ASSERT_TRUE(missing_images.empty()) << missing_images.front();
   ASSERT_NE(numbers, nullptr);
   EXPECT_EQ(get_font_range_begin(numbers, -1), ' ');
   EXPECT_EQ(get_font_range_end(numbers, -1) - get_font_range_begin(numbers, -1) + 1, 96);
   EXPECT_EQ(text_length(numbers, "0123456789"), 10 * 14);
   EXPECT_EQ(text_height(numbers), 20);
   EXPECT_EQ(menu_bg->w, 2000);

   fake_screen();
   back_buffer = create_bitmap(640, 480);
   ASSERT_TRUE(start_world(1));
   for (int t = 0; t < 50; ++t) {
      logic_tick();
      draw_frame();
   }
   EXPECT_EQ(getpixel(back_buffer, 300, 200), makecol16(0, 128, 255));  // the panel
   start_game(NORMAL_GAME);
   pscore = 1234567890;
   draw_frame();
   // Ten glyphs of the score, each its bar of 20 white pixels.
   int white = 0;
   for (int y = 455; y < 475; ++y)
      for (int x = 390; x < 390 + 10 * 14; ++x)
         white += getpixel(back_buffer, x, y) == makecol16(255, 255, 255);
   EXPECT_EQ(white, 10 * 20);
}
