// Loading of the images, the font and the samples.
#include "draw.h"
#include "sample_checks.h"
#include "sound.h"
#include "support.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(AssetLoading, EveryFileLoadsWithTheSizesTheDrawingAssumes)
{
   load_assets();
   EXPECT_EQ(bg->w, 1280);
   EXPECT_EQ(bg->h, 1024);
   EXPECT_EQ(player->w, 24);
   EXPECT_EQ(player_mask->w, 24);
   EXPECT_EQ(player_mask->h, 24);
   EXPECT_EQ(bullet1->w, 12);
   EXPECT_EQ(bullet1->h, 12);
   const int radius[11] = {8, 12, 16, 4, 16, 16, 8, 32, 8, 4, 4};
   for (int kind = 0; kind < 11; ++kind) {
      ASSERT_NE(enemy_img[kind], nullptr) << kind;
      EXPECT_EQ(enemy_img[kind]->w, 2 * radius[kind]) << kind;
      EXPECT_EQ(enemy_img[kind]->h, 2 * radius[kind]) << kind;
   }
   for (int kind : {0, 2, 3, 4, 5}) {
      ASSERT_NE(powerup_img[kind], nullptr) << kind;
      EXPECT_EQ(powerup_img[kind]->w, 24);
      EXPECT_EQ(powerup_img[kind]->h, 24);
   }
   for (BITMAP* b : {bg, player, player_mask, bullet1, menu_bg, hud})
      EXPECT_EQ(bitmap_color_depth(b), 16);
   EXPECT_NE(numbers, nullptr);
   for (SAMPLE* s : {shoot, enemyshoot, newenemy, power}) {
      ASSERT_NE(s, nullptr);
      EXPECT_GT(s->len, 0u);
      EXPECT_LT(s->len, s->freq / 2u);  // each under half a second
   }
}

TEST(AssetLoading, SwarmDroneSharesTheDroneBitmap)
{
   load_assets();
   EXPECT_EQ(enemy_img[6], enemy_img[0]);
}

TEST(AssetLoading, ShipStartsMagicPinkAndExtraLifeImageEmpty)
{
   load_assets();
   int pink = makecol16(255, 0, 255);
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
         ASSERT_EQ(getpixel(player, x, y), pink) << x << "," << y;
   EXPECT_EQ(powerup_img[1], nullptr);
   EXPECT_EQ(plainplayer, nullptr);
}

TEST(AssetLoading, ShipMaskUsesTheKeyColours)
{
   load_assets();
   int pink = makecol16(255, 0, 255), cyan = makecol16(0, 255, 255),
       yellow = makecol16(255, 255, 0);
   int seen_pink = 0, seen_cyan = 0, seen_yellow = 0;
   for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
         int c = getpixel(player_mask, x, y);
         seen_pink += c == pink;
         seen_cyan += c == cyan;
         seen_yellow += c == yellow;
      }
   EXPECT_GT(seen_pink, 0);
   EXPECT_GT(seen_cyan, 0);
   EXPECT_GT(seen_yellow, 0);
}

TEST(AssetLoading, FontHasTheDigits)
{
   load_assets();
   BITMAP* b = create_bitmap(200, 40);
   clear_to_color(b, makecol16(255, 255, 255));
   textprintf_ex(b, numbers, 0, 0, 0, -1, "%d", 1234567890);
   int black = 0;
   for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x)
         black += getpixel(b, x, y) == 0;
   destroy_bitmap(b);
   EXPECT_GT(black, 40);
   EXPECT_GT(text_length(numbers, "0123456789"), 10 * 4);
   EXPECT_LE(text_height(numbers), 24);
}

// From a copy of the asset tree with some files taken away.
static void copy_assets_without(std::initializer_list<const char*> gone)
{
   fs::path source = fs::current_path();
   std::string dir = enter_temp_dir();
   fs::copy(source / "images", fs::path(dir) / "images");
   fs::copy(source / "sounds", fs::path(dir) / "sounds");
   for (const char* f : gone)
      fs::remove(fs::path(dir) / f);
}

TEST(AssetLoading, MissingFilesAreNamedAndLaterFilesStillLoad)
{
   init_headless();
   copy_assets_without({"images/player_mask.tga", "images/turret.tga",
                        "images/testfont.tga", "sounds/shoot.wav"});
   load_images();
   load_sounds();
   EXPECT_EQ(missing_images, (std::vector<std::string>{
                                "images/player_mask.tga", "images/testfont.tga",
                                "images/turret.tga"}));
   EXPECT_EQ(missing_sounds, std::vector<std::string>{"sounds/shoot.wav"});
   EXPECT_EQ(player_mask, nullptr);
   EXPECT_EQ(enemy_img[2], nullptr);
   EXPECT_NE(bullet1, nullptr);
   EXPECT_NE(enemy_img[10], nullptr);
   EXPECT_NE(powerup_img[5], nullptr);
   EXPECT_EQ(shoot, nullptr);
   EXPECT_NE(power, nullptr);
}

TEST(AssetLoading, TooSmallShipMaskIsReported)
{
   init_headless();
   copy_assets_without({"images/player_mask.tga"});
   BITMAP* small = create_bitmap_ex(24, 20, 24);
   clear_to_color(small, makecol24(255, 0, 255));
   ASSERT_EQ(save_bitmap("images/player_mask.tga", small, nullptr), 0);
   destroy_bitmap(small);
   load_images();
   ASSERT_EQ(missing_images.size(), 1u);
   EXPECT_NE(missing_images[0].find("player_mask.tga"), std::string::npos);
}

// A sample that is not a plain readable file: warned about with its reason
// and skipped at once (a FIFO without waiting for a writer, which the alarm
// would end), as root and as an ordinary user, and the later samples load.
struct OddSample {
   const char* name;
   void (*make)(const char* path);
   const char* why;
   bool root_too;  // refused when root loads it as well
};

static void PrintTo(const OddSample& c, std::ostream* os) { *os << c.name; }

class OddSampleFiles : public ::testing::TestWithParam<OddSample> {};

static void load_sounds_refusing_shoot(const char* why)
{
   missing_sounds.clear();
   alarm(20);
   load_sounds();
   alarm(0);
   EXPECT_EQ(missing_sounds, std::vector<std::string>{std::string("sounds/shoot.wav (") + why + ")"});
   EXPECT_EQ(shoot, nullptr);
   for (SAMPLE** s : {&enemyshoot, &newenemy, &power}) {
      EXPECT_NE(*s, nullptr);
      destroy_sample(*s);
      *s = nullptr;
   }
}

TEST_P(OddSampleFiles, WarnedAndSkippedWithoutBlocking)
{
   init_headless();
   copy_assets_without({"sounds/shoot.wav"});
   GetParam().make("sounds/shoot.wav");
   if (GetParam().root_too)
      load_sounds_refusing_shoot(GetParam().why);
   as_ordinary_user([] { load_sounds_refusing_shoot(GetParam().why); });
}

INSTANTIATE_TEST_SUITE_P(
   Kinds, OddSampleFiles,
   ::testing::Values(
      OddSample{"Fifo", [](const char* p) { ASSERT_EQ(mkfifo(p, 0644), 0); }, "not a regular file", true},
      OddSample{"Directory", [](const char* p) { ASSERT_EQ(mkdir(p, 0755), 0); }, "not a regular file", true},
      OddSample{"Unreadable",
                [](const char* p) {
                   fs::copy_file(fs::path(p).parent_path() / "powerup.wav", p);
                   ASSERT_EQ(chmod(p, 0), 0);
                },
                "Permission denied", false}),
   [](const ::testing::TestParamInfo<OddSample>& info) { return std::string(info.param.name); });

// ---- Samples of an absurd size ------------------------------------------------

// A WAV file of 8-bit mono sound whose "data" chunk declares `declared`
// bytes and whose file is `length` bytes long (the sound sparse, as zeros):
// a few header bytes can declare any size. `before` is a chunk of that many
// bytes put between the format and the sound; `format_length` is what the
// format chunk declares of its 16 bytes of fields; `empty` is a count of
// empty chunks put just before the sound.
struct WavFile {
   uint32_t declared;
   long long length;
   uint32_t before = 0;
   uint32_t format_length = 16;
   uint32_t empty = 0;
};

static std::string le32(uint32_t v)
{
   return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}

static void write_wav(const char* path, const WavFile& w)
{
   std::string head = "RIFF" + le32(0) + "WAVE" + "fmt " + le32(w.format_length);
   head += std::string("\x01\x00\x01\x00", 4) + le32(22050) + le32(22050) +
           std::string("\x01\x00\x08\x00", 4);
   if (w.before)
      head += "LIST" + le32(w.before) + std::string(w.before, 'x');
   for (uint32_t n = 0; n < w.empty; ++n)
      head += "JUNK" + le32(0);
   head += "data" + le32(w.declared);
   write_file(path, head);
   ASSERT_EQ(truncate(path, std::max<long long>(w.length, head.size())), 0);
}

static long long header_bytes(const WavFile& w)
{
   return 44 + (w.before ? 8 + w.before : 0) + 8LL * w.empty;
}

struct SizedSample {
   const char* name;
   WavFile wav;
   const char* why;  // what the warning gives; "" when the sample loads
};

static void PrintTo(const SizedSample& c, std::ostream* os) { *os << c.name; }

class SampleSizes : public ::testing::TestWithParam<SizedSample> {};

// What no sound of a game needs is refused before the library's loader
// reads it (which would take the whole declared size, 990 MB resident for a
// gigabyte); what a sound effect could sensibly be still loads.
TEST_P(SampleSizes, RefusedOnlyBeyondAnySoundEffect)
{
   init_headless();
   copy_assets_without({"sounds/shoot.wav"});
   WavFile wav = GetParam().wav;
   if (wav.length < 0)
      wav.length = header_bytes(wav) + wav.declared;
   write_wav("sounds/shoot.wav", wav);
   load_sounds();
   std::string why = GetParam().why;
   if (why.empty()) {
      EXPECT_TRUE(missing_sounds.empty()) << missing_sounds.front();
      ASSERT_NE(shoot, nullptr);
      EXPECT_EQ(shoot->len, wav.declared);
   }
   else {
      EXPECT_EQ(missing_sounds, std::vector<std::string>{"sounds/shoot.wav (" + why + ")"});
      EXPECT_EQ(shoot, nullptr);
   }
   EXPECT_NE(power, nullptr);
}

constexpr uint32_t BOUND = MAX_SAMPLE_BYTES;

INSTANTIATE_TEST_SUITE_P(
   Sizes, SampleSizes,
   ::testing::Values(
      SizedSample{"AGigabyte", {1u << 30, -1},
                  "declares 1073741824 bytes of sound, more than the game takes: at most 16777216"},
      SizedSample{"JustPastTheBound", {BOUND + 1, -1},
                  "declares 16777217 bytes of sound, more than the game takes: at most 16777216"},
      SizedSample{"JustPastTheBoundInAShortFile", {BOUND + 1, 44},
                  "declares 16777217 bytes of sound, more than the game takes: at most 16777216"},
      SizedSample{"PastTheBoundBehindAnotherChunk", {BOUND + 1, -1, 1000},
                  "declares 16777217 bytes of sound, more than the game takes: at most 16777216"},
      // The library's loader reads the format's fields whatever the chunk
      // declares, and the sound right after them.
      SizedSample{"PastTheBoundAfterAShortFormatChunk", {BOUND + 1, -1, 0, 0},
                  "declares 16777217 bytes of sound, more than the game takes: at most 16777216"},
      SizedSample{"AGigabyteOfSomethingAfterTheSound", {1000, 1LL << 30},
                  "is 1073741824 bytes, more than the game takes: at most 33554432"},
      // The loader walks any number of chunks to the sound, and so does the
      // check: behind a thousand empty ones, or as many as fill the largest
      // file taken, up to a sound header in its last bytes.
      SizedSample{"PastTheBoundBehindAThousandEmptyChunks", {2 * BOUND, 2 * BOUND, 0, 16, 1023},
                  "declares 33554432 bytes of sound, more than the game takes: at most 16777216"},
      SizedSample{"PastTheBoundBehindFiveThousandEmptyChunks", {BOUND + 1, -1, 0, 16, 5000},
                  "declares 16777217 bytes of sound, more than the game takes: at most 16777216"},
      SizedSample{"PastTheBoundAtTheEndOfAFileOfEmptyChunks",
                  {BOUND + 1, 2 * BOUND, 0, 16, (2 * BOUND - 44) / 8},
                  "declares 16777217 bytes of sound, more than the game takes: at most 16777216"},
      SizedSample{"BehindFiveThousandEmptyChunks", {1000, -1, 0, 16, 5000}, ""},
      SizedSample{"AtTheBound", {BOUND, -1}, ""},
      SizedSample{"AtTheBoundBehindAnotherChunk", {BOUND, -1, 100000}, ""},
      SizedSample{"ASecond", {22050, -1}, ""}),
   [](const ::testing::TestParamInfo<SizedSample>& info) { return std::string(info.param.name); });
