// The sprites' own drawing gives exactly the library's pixels: the turn
// written out, also for corners left of or above the frame, the panels drawn
// from their opaque runs, and the turned images kept for the bullet and
// enemy sprites, within their bounds.
#include "angles.h"
#include "bullet.h"
#include "canvas.h"
#include "draw.h"
#include "enemy.h"
#include "game_helpers.h"
#include "library_start.h"
#include "main.h"
#include "player.h"
#include "sprites.h"
#include "support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

static bool same_pixels(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h)
{
   for (int y = 0; y < h; ++y)
      if (memcmp(a->line[ay + y] + 2 * ax, b->line[by + y] + 2 * bx, 2 * w) != 0)
         return false;
   return true;
}

class TurnSprite : public ::testing::TestWithParam<int> {};

TEST_P(TurnSprite, MatchesTheLibraryAtEveryCorner)
{
   load_assets();
   fixed angle = itofix(GetParam());
   BITMAP* mine = create_bitmap(64, 64);
   BITMAP* library = create_bitmap(64, 64);
   for (int x = 0; x < 40; x += 3) {
      clear_bitmap(mine);
      clear_bitmap(library);
      turn_sprite(mine, enemy_img[5], x, x / 2, angle);
      rotate_sprite(library, enemy_img[5], x, x / 2, angle);
      ASSERT_TRUE(same_pixels(mine, 0, 0, library, 0, 0, 64, 64)) << x;
   }
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

TEST_P(TurnSprite, CornerOutsideTheFrameIsTheSameSpriteClipped)
{
   load_assets();
   fixed angle = itofix(GetParam());
   BITMAP* edge = create_bitmap(64, 64);
   BITMAP* inside = create_bitmap(164, 164);
   clear_bitmap(edge);
   clear_bitmap(inside);
   turn_sprite(edge, enemy_img[5], -13, -7, angle);
   turn_sprite(inside, enemy_img[5], 100 - 13, 100 - 7, angle);
   EXPECT_TRUE(same_pixels(edge, 0, 0, inside, 100, 100, 64, 64));
   destroy_bitmap(edge);
   destroy_bitmap(inside);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnSprite, ::testing::Values(0, 37, 64, 128, 200));

// A panel with transparent holes of every size, including whole rows, and
// rows that end in a transparent or an opaque run, besides the committed
// images.
static BITMAP* holey_panel(int w, int h)
{
   BITMAP* b = create_bitmap(w, h);
   for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
         bool hole = (x * 7 + y * 3) % 11 < 4 || y % 17 == 0 || (x > w - 5 && y % 2);
         putpixel(b, x, y, hole ? bitmap_mask_color(b) : makecol16(x, y, 99));
      }
   return b;
}

// Runs of random lengths of the mask colour and of colours one bit away from
// it (the top bit of a lane too), which a search a word at a time must tell
// apart lane by lane.
static BITMAP* near_mask_panel(int w, int h)
{
   BITMAP* b = create_bitmap(w, h);
   const int mask = bitmap_mask_color(b);
   srand(7);
   for (int y = 0; y < h; ++y)
      for (int x = 0; x < w;) {
         bool hole = rand() % 2 == 0;
         for (int n = 1 + rand() % 9; n > 0 && x < w; --n, ++x)
            putpixel(b, x, y, hole ? mask : mask ^ (1 << rand() % 16));
      }
   return b;
}

struct PanelCase {
   const char* name;
   int x, y, w, h;  // where the masked copy goes and the area it copies
   bool narrow;     // the destination clipped to a smaller rectangle
};

TEST(FastPaths, PanelsAreTheMaskedCopy)
{
   load_assets();
   const PanelCase cases[] = {
      {"hud", 160, 240, 320, 240, false},
      {"menu", 160, 120, 640, 480, false},
      {"hud clipped", 160, 240, 320, 240, true},
      {"over the edges", -50, 400, 640, 480, false},
      {"area smaller than the image", 160, 120, 100, 60, false},
   };
   BITMAP* mine = create_bitmap(640, 480);
   BITMAP* library = create_bitmap(640, 480);
   BITMAP* own = holey_panel(320, 240);
   BITMAP* odd = holey_panel(37, 23);  // rows not a whole number of words
   BITMAP* near = near_mask_panel(301, 200);
   for (const PanelCase& c : cases)
      for (BITMAP* image : {hud, menu_bg, own, odd, near}) {
         PanelSprite kept;
         for (int pass = 0; pass < 2; ++pass) {  // the second from the kept sprite
            for (BITMAP* b : {mine, library}) {
               set_clip_rect(b, c.narrow ? 200 : 0, c.narrow ? 250 : 0, c.narrow ? 400 : 639,
                             c.narrow ? 470 : 479);
               clear_to_color(b, makecol16(10, 200, 30));
            }
            draw_panel(mine, image, kept, c.x, c.y, c.w, c.h);
            masked_blit(image, library, 0, 0, c.x, c.y, c.w, c.h);
            EXPECT_TRUE(same_bytes(mine, library)) << c.name << " pass " << pass;
         }
      }
   // Right on the clipping rectangle's edges and one pixel over each.
   const int cl = 200, ct = 250, cr = 401, cb = 471;  // right and bottom exclusive
   const int xs[] = {cl - 1, cl, cr - odd->w, cr - odd->w + 1};
   const int ys[] = {ct - 1, ct, cb - odd->h, cb - odd->h + 1};
   for (int x : xs)
      for (int y : ys) {
         PanelSprite edge;
         for (int pass = 0; pass < 2; ++pass) {
            for (BITMAP* b : {mine, library}) {
               set_clip_rect(b, 0, 0, 639, 479);
               clear_to_color(b, makecol16(10, 200, 30));
               set_clip_rect(b, cl, ct, cr - 1, cb - 1);
            }
            draw_panel(mine, odd, edge, x, y, 640, 480);
            masked_blit(odd, library, 0, 0, x, y, 640, 480);
            EXPECT_TRUE(same_bytes(mine, library)) << "at " << x << "," << y << " pass " << pass;
         }
      }
   for (BITMAP* b : {mine, library})
      set_clip_rect(b, 0, 0, 639, 479);
   // The kept sprite follows a replaced image.
   PanelSprite kept;
   for (BITMAP* image : {hud, own, hud}) {
      clear_bitmap(mine);
      clear_bitmap(library);
      draw_panel(mine, image, kept, 160, 240, 320, 240);
      masked_blit(image, library, 0, 0, 160, 240, 320, 240);
      EXPECT_TRUE(same_bytes(mine, library));
   }
   for (int pass = 0; pass < 2; ++pass) {
      clear_bitmap(mine);
      clear_bitmap(library);
      draw_hud_panel(mine);
      masked_blit(hud, library, 0, 0, 160, 240, 320, 240);
      EXPECT_TRUE(same_bytes(mine, library)) << "HUD panel, pass " << pass;
   }
   destroy_bitmap(own);
   destroy_bitmap(odd);
   destroy_bitmap(near);
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

// Every sprite the game turns: the bullet, the enemies and the ship.
static std::vector<BITMAP*> turned_sprites()
{
   std::vector<BITMAP*> all = {bullet1, player};
   for (BITMAP* b : enemy_img)
      all.push_back(b);
   return all;
}

// Whole headings with any number of whole turns above them (negative ones
// too, as a wrapped enemy heading has), and any 16.16 angle at all.
static fixed random_angle(int i)
{
   uint32_t turns = static_cast<uint32_t>(rand()) << 24;
   if (i % 3 == 2)
      return static_cast<fixed>(static_cast<uint32_t>(rand()) * 2u ^ static_cast<uint32_t>(rand()));
   return static_cast<fixed>(turns + (static_cast<uint32_t>(rand() % 256) << 16));
}

TEST(FastPaths, TurnedSpritesAreTheLibrarysTurnedSprites)
{
   load_assets();
   BITMAP* mine = create_bitmap(160, 130);
   BITMAP* library = create_bitmap(160, 130);
   srand(5);
   std::vector<BITMAP*> sprites = turned_sprites();
   for (int i = 0; i < 12000; ++i) {
      BITMAP* sprite = sprites[i % sprites.size()];
      fixed angle = random_angle(i);
      // Corners across the whole frame and beyond its edges; every fourth
      // case clipped to a smaller rectangle.
      int x = rand() % 240 - 80, y = rand() % 210 - 80;
      bool narrow = i % 4 == 0;
      for (BITMAP* b : {mine, library}) {
         set_clip_rect(b, 0, 0, 159, 129);
         clear_to_color(b, makecol16(0, 40, 90));
         set_clip_rect(b, narrow ? 17 : 0, narrow ? 9 : 0, narrow ? 130 : 159, narrow ? 111 : 129);
      }
      for (int pass = 0; pass < 2; ++pass) {  // the second from the kept image
         draw_turned(mine, sprite, x, y, angle);
         turn_sprite(library, sprite, x, y, angle);
         ASSERT_TRUE(same_bytes(mine, library))
             << "sprite " << i % sprites.size() << " at " << x << "," << y << " angle " << angle
             << " pass " << pass;
      }
   }
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

// The start-up of the program, the session runner and the benchmarks, up to
// the loop: every kept turn of the bullet and enemy sprites is made here.
static void start_up()
{
   load_assets();
   fake_screen();
   back_buffer = create_bitmap(640, 480);
   enter_temp_dir();  // for the score files of a game over
   ASSERT_TRUE(start_world(1));
}

// The sprites the game draws through draw_turned, each once.
static std::vector<BITMAP*> drawn_turned()
{
   std::vector<BITMAP*> all = {bullet1};
   for (BITMAP* b : enemy_img)
      if (std::find(all.begin(), all.end(), b) == all.end())
         all.push_back(b);
   return all;
}

// The sprite drawn by draw_turned at (x, y) at the whole angles from 0 on,
// `step` apart, gives the library's turn: false, with a failure naming the
// angle, at the first that does not.
static bool whole_angles_are_the_librarys(BITMAP* mine, BITMAP* library, BITMAP* sprite, int x,
                                          int y, int step = 1)
{
   for (int a = 0; a < 256; a += step) {
      for (BITMAP* b : {mine, library})
         clear_to_color(b, makecol16(a, 90, 20));
      draw_turned(mine, sprite, x, y, itofix(a));
      turn_sprite(library, sprite, x, y, itofix(a));
      if (!same_bytes(mine, library)) {
         ADD_FAILURE() << sprite->w << "x" << sprite->h << " angle " << a;
         return false;
      }
   }
   return true;
}

// Each sprite at each whole angle, drawn twice over (the second time from the
// kept images), largest sprite first and then the small ones from the same
// scratch square, gives the library's turn.
static void expect_kept_turns_are_the_librarys(std::vector<BITMAP*> sprites)
{
   BITMAP* mine = create_bitmap(150, 150);
   BITMAP* library = create_bitmap(150, 150);
   std::sort(sprites.begin(), sprites.end(),
             [](BITMAP* a, BITMAP* b) { return a->w * a->h > b->w * b->h; });
   for (int pass = 0; pass < 2; ++pass)
      for (BITMAP* sprite : sprites)
         ASSERT_TRUE(whole_angles_are_the_librarys(mine, library, sprite, 40, 41)) << "pass " << pass;
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

// Every image the game can keep, made as each is first drawn.
TEST(FastPaths, EveryKeptTurnOfTheGamesSpritesIsTheLibrarys)
{
   load_assets();
   update_player_img();
   expect_kept_turns_are_the_librarys(turned_sprites());
}

// The images the start-up makes, in its own order, from the one scratch
// square: each is the library's turn, and drawing them makes none anew.
TEST(FastPaths, TurnsKeptAtStartUpAreTheLibrarys)
{
   start_up();
   long made = kept_turns_made();
   expect_kept_turns_are_the_librarys(drawn_turned());
   EXPECT_EQ(kept_turns_made(), made);
}

// After the start-up no frame of play makes a kept turn: not in either kind
// of game under random input, nor with every enemy kind at every whole
// heading and bullets at every whole angle in view.
TEST(FastPaths, PlayFramesMakeNoKeptTurnAfterStartUp)
{
   start_up();
   const long made = kept_turns_made();
   EXPECT_EQ(made, static_cast<long>(256 * drawn_turned().size()));
   srand(13);
   const Input inputs[] = {UP, DOWN, LEFT, RIGHT, FIRE};
   for (int mode : {NORMAL_GAME, ROCKET_GAME}) {
      start_game(mode);
      for (int t = 0; t < 1500 && !in_menu(); ++t) {
         if (t % 8 == 0) {
            release_all();
            for (Input in : inputs)
               hold(in, KEYBOARD, rand() % 2 == 0);
         }
         logic_tick();
         draw_frame();
      }
      release_all();
      start_game(mode);
      for (int a = 0; a < 256; ++a) {
         for (int kind = 0; kind < ENEMY_KINDS; ++kind)
            new_enemy(px + itofix(120 + kind * 8), py + fix_of(a % 64 - 32), 0, 0, itofix(a),
                      kind, 10);
         new_bullet(px - itofix(150), py + fix_of(a % 64 - 32), 0, 0, itofix(a));
         if (a % 16 == 15) {
            draw_frame();
            kill_enemies(0);
            del_all_bullets();
         }
      }
      EXPECT_EQ(kept_turns_made(), made) << "game mode " << mode;
   }
}

// Each sprite and whole angle keeps an image of its own: a second pass over
// all of them, and angles a whole turn or 64.0 apart, make no new one.
TEST(FastPaths, KeptTurnsNeverPushEachOtherOut)
{
   load_assets();
   BITMAP* frame = create_bitmap(200, 200);
   std::vector<BITMAP*> sprites = turned_sprites();
   std::sort(sprites.begin(), sprites.end());
   sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
   long before = kept_turns_made();
   for (int pass = 0; pass < 3; ++pass) {
      for (BITMAP* sprite : sprites)
         for (int a = 0; a < 256; ++a)
            draw_turned(frame, sprite, 60, 60, itofix(a) + (pass == 2 ? itofix(256 * 3) : 0));
      EXPECT_EQ(kept_turns_made() - before, static_cast<long>(256 * sprites.size())) << pass;
   }
   for (int n = 0; n < 4; ++n) {  // two streams 64.0 apart, drawn in turn
      draw_turned(frame, bullet1, 60, 60, itofix(10));
      draw_turned(frame, bullet1, 60, 60, itofix(74));
   }
   EXPECT_EQ(kept_turns_made() - before, static_cast<long>(256 * sprites.size()));
   destroy_bitmap(frame);
}

// The kept image takes the sprite's depth, not the global one: a 16-bit
// sprite turned while the global depth is 32 must still draw the very
// pixels of the library's own turn (a 32-bit kept image crashed it).
TEST(FastPaths, TurnedBulletKeepsTheSpritesDepthWhateverTheGlobalDepth)
{
   load_assets();
   BITMAP* mine = create_bitmap_ex(16, 64, 64);
   BITMAP* library = create_bitmap_ex(16, 64, 64);
   set_color_depth(32);
   for (int angle : {0, 37, 64, 200}) {
      for (BITMAP* b : {mine, library})
         clear_to_color(b, makecol16(0, 40, 90));
      draw_turned(mine, bullet1, 20, 20, itofix(angle));
      draw_turned(mine, bullet1, 20, 20, itofix(angle));
      turn_sprite(library, bullet1, 20, 20, itofix(angle));
      turn_sprite(library, bullet1, 20, 20, itofix(angle));
      ASSERT_TRUE(same_bytes(mine, library)) << "angle " << angle;
   }
   set_color_depth(16);
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

// Draws the sprite by draw_turned and by the library at whole angles (every
// seventh, then all of them), wholly inside a frame large enough to hold it
// turned: the same pixels.
static void expect_drawn_as_the_library(BITMAP* sprite)
{
   const int side = 2 * std::max(sprite->w, sprite->h) + 8;
   BITMAP* mine = create_bitmap(side, side);
   BITMAP* library = create_bitmap(side, side);
   for (int pass = 0; pass < 2; ++pass)
      ASSERT_TRUE(whole_angles_are_the_librarys(mine, library, sprite, side / 4, side / 4, pass ? 1 : 7))
         << "pass " << pass;
   destroy_bitmap(mine);
   destroy_bitmap(library);
}

// Sprites beyond the size whose turns are kept (a 200 x 200 one, and ones a
// pixel over the bound on one side) are turned by the library each time,
// with its very pixels, and no image is kept for them, also when start-up
// asks for them; one on the bound is kept.
TEST(FastPaths, LargeSpritesAreTurnedByTheLibrary)
{
   load_assets();
   const int over = KEPT_TURN_SIDE + 1;
   for (auto [w, h] : {std::pair{200, 200}, std::pair{over, KEPT_TURN_SIDE},
                       std::pair{KEPT_TURN_SIDE, over}}) {
      BITMAP* sprite = holey_panel(w, h);
      prepare_turns(sprite);
      expect_drawn_as_the_library(sprite);
      EXPECT_EQ(kept_turns_made(), 0) << w << "x" << h;
      EXPECT_EQ(kept_turn_bytes(), 0) << w << "x" << h;
      destroy_bitmap(sprite);
   }
   BITMAP* on_the_bound = holey_panel(KEPT_TURN_SIDE, KEPT_TURN_SIDE);
   prepare_turns(on_the_bound);
   EXPECT_EQ(kept_turns_made(), 256);
   expect_drawn_as_the_library(on_the_bound);
   EXPECT_EQ(kept_turns_made(), 256);
   destroy_bitmap(on_the_bound);
}

// However many sprites ask for kept turns, all the kept images together stay
// within the bound; the sprites past it are turned by the library, with its
// very pixels. The game's own sprites take well under half of it.
TEST(FastPaths, KeptTurnsStayWithinTheMemoryBound)
{
   start_up();
   const long own = kept_turn_bytes();
   EXPECT_GT(own, 0);
   EXPECT_LT(own, KEPT_TURN_BYTES / 2);
   std::vector<BITMAP*> sprites;
   long made = 0;
   for (int n = 0; n < 20; ++n) {
      sprites.push_back(holey_panel(KEPT_TURN_SIDE, KEPT_TURN_SIDE));
      made = kept_turns_made();
      prepare_turns(sprites.back());
      EXPECT_LE(kept_turn_bytes(), KEPT_TURN_BYTES) << n;
      if (kept_turns_made() - made < 256)
         break;
   }
   ASSERT_LT(kept_turns_made() - made, 256) << "the bound was never reached";
   made = kept_turns_made();
   BITMAP* past = holey_panel(KEPT_TURN_SIDE, KEPT_TURN_SIDE);
   prepare_turns(past);
   expect_drawn_as_the_library(past);
   expect_drawn_as_the_library(sprites.back());
   EXPECT_EQ(kept_turns_made(), made);
   EXPECT_LE(kept_turn_bytes(), KEPT_TURN_BYTES);
   destroy_bitmap(past);
   for (BITMAP* b : sprites)
      destroy_bitmap(b);
}
