// The play tick: the spawn schedules, the rocket game's point per tick, game
// over with its score file, the key that leaves a game, which half of the
// loop runs, and the play frame with its HUD.
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "game_helpers.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// What every play-tick test needs: the images (bg, the ship mask) and the
// ship's key colours.
void ready_to_play()
{
   load_assets();
   init_colours();
}

// ---- Spawn schedules ---------------------------------------------------

TEST(SpawnSchedule, NormalGameCountsEveryTickAndRestartsAfterPassing50)
{
   ready_to_play();
   start_game(NORMAL_GAME);
   for (int t = 1; t <= 160; ++t) {
      play_tick();
      ASSERT_EQ(spawncount, t % 51) << "tick " << t;
      if (t <= 80) {
         ASSERT_EQ(powerup_count, t) << "tick " << t;
      }
   }
   EXPECT_EQ(pscore, 0);
}

TEST(SpawnSchedule, FirstRestartOfTheFirstGameIsItsFiftyFirstTick)
{
   ready_to_play();
   start_game(NORMAL_GAME);
   for (int t = 1; t <= 50; ++t)
      play_tick();
   EXPECT_EQ(spawncount, 50);
   play_tick();
   EXPECT_EQ(spawncount, 0);
   play_tick();
   EXPECT_EQ(spawncount, 1);
}

TEST(SpawnSchedule, CountCarriedIntoANewGameGoesOn)
{
   ready_to_play();
   spawncount = 49;
   start_game(NORMAL_GAME);
   play_tick();
   EXPECT_EQ(spawncount, 50);
   play_tick();
   EXPECT_EQ(spawncount, 0);
}

TEST(SpawnSchedule, RocketGameScoresOnePointATickAndNeverRestarts)
{
   ready_to_play();
   start_game(ROCKET_GAME);  // draws the first rocket's place and heading
   // The rocket waits out the whole game here: homing in, it would draw for
   // its exhaust and soon take the ship's lives.
   ASSERT_NE(enemy_list, nullptr);
   enemy_list->counter = 1000;
   srand(99);
   int first = rand();
   srand(99);
   for (int t = 1; t <= 200; ++t) {
      play_tick();
      ASSERT_EQ(pscore, t);
      ASSERT_EQ(spawncount, t);
      ASSERT_EQ(powerup_count, t);
   }
   EXPECT_EQ(rand(), first);  // no power-up draw in the rocket game
   EXPECT_EQ(bestrocketscore, 200);
   EXPECT_EQ(bestscore, 0);
}

// The score stays 0, so every enemy spawn is a drone: three draws, for its
// place across, its place down and its heading.
constexpr int DRONE_SPAWN_DRAWS = 3;
// A power-up spawned below 100 points: no chance draw, then x and y.
constexpr int POWERUP_SPAWN_DRAWS = 2;

TEST(SpawnSchedule, NoPowerUpDrawUpTo80Ticks)
{
   ready_to_play();
   srand(5);
   std::vector<int> draws;
   for (int i = 0; i <= DRONE_SPAWN_DRAWS; ++i)
      draws.push_back(rand());
   srand(5);
   start_game(NORMAL_GAME);
   for (int t = 1; t <= 80; ++t)
      play_tick();
   EXPECT_EQ(powerup_count, 80);
   // the 51st tick spawned a drone, and that is all that drew
   ASSERT_NE(enemy_list, nullptr);
   EXPECT_EQ(enemy_list->kind, DRONE);
   EXPECT_EQ(enemy_list->after, nullptr);
   EXPECT_EQ(rand(), draws[DRONE_SPAWN_DRAWS]);
}

// A seed whose first draw is (or is not) a multiple of 10.
unsigned seed_with_first_draw(bool multiple_of_ten)
{
   for (unsigned s = 1;; ++s) {
      srand(s);
      if ((rand() % 10 == 0) == multiple_of_ten)
         return s;
   }
}

class PowerUpDraw : public ::testing::TestWithParam<bool> {};

TEST_P(PowerUpDraw, OneDrawATickPast80AndRestartOnAMultipleOfTen)
{
   ready_to_play();
   bool hit = GetParam();
   unsigned seed = seed_with_first_draw(hit);
   srand(seed);
   std::vector<int> draws;
   for (int i = 0; i <= 1 + POWERUP_SPAWN_DRAWS; ++i)
      draws.push_back(rand());
   start_game(NORMAL_GAME);
   powerup_count = 80;
   srand(seed);
   play_tick();
   EXPECT_EQ(powerup_count, hit ? 0 : 81);
   // A hit spawns a power-up, whose place takes the next two draws.
   EXPECT_EQ(list_length(powerup_list), hit ? 1 : 0);
   EXPECT_EQ(rand(), draws[hit ? 1 + POWERUP_SPAWN_DRAWS : 1]);
}

INSTANTIATE_TEST_SUITE_P(FirstDraw, PowerUpDraw, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                            return std::string(info.param ? "MultipleOfTen" : "Other");
                         });

TEST(SpawnSchedule, PowerUpCountRestartsOnlyOnTheDrawThatHits)
{
   ready_to_play();
   start_game(NORMAL_GAME);
   powerup_count = 81;
   srand(31337);
   std::vector<int> draws;
   for (int i = 0; i < 500; ++i)
      draws.push_back(rand());
   srand(31337);
   // Over 80 each tick takes the next draw and a multiple of ten restarts.
   // An enemy spawn in the same tick comes first and takes its drone's draws.
   int expected = 81, next_draw = 0, restarts = 0, spawn = spawncount, spawns = 0;
   for (int t = 0; t < 400; ++t) {
      play_tick();
      if (++spawn > 50) {
         spawn = 0;
         next_draw += DRONE_SPAWN_DRAWS;
         ++spawns;
         ASSERT_NE(enemy_list, nullptr) << "tick " << t;
      }
      if (++expected > 80 && draws[next_draw++] % 10 == 0) {
         expected = 0;
         ++restarts;
         next_draw += POWERUP_SPAWN_DRAWS;
      }
      ASSERT_EQ(powerup_count, expected) << "tick " << t;
      // each drone goes again at once, before it can reach the ship and
      // draw for an explosion, and each power-up before it can be picked up
      list_clear(enemy_list, last_enemy);
      kill_powerups();
   }
   EXPECT_GE(restarts, 2);
   EXPECT_EQ(spawns, 7);
   EXPECT_EQ(rand(), draws[next_draw]);
}

// In a tick that spawns both ways the enemy spawn draws first: a seed whose
// fourth draw would restart the power-up count but whose first would not.
TEST(SpawnSchedule, EnemySpawnDrawsBeforeThePowerUpDraw)
{
   ready_to_play();
   unsigned seed = 0;
   std::vector<int> draws;
   for (unsigned s = 1; s < 100000 && !seed; ++s) {
      srand(s);
      draws.clear();
      for (int i = 0; i <= DRONE_SPAWN_DRAWS + 1; ++i)
         draws.push_back(rand());
      if (draws[0] % 10 != 0 && draws[DRONE_SPAWN_DRAWS] % 10 == 0)
         seed = s;
   }
   ASSERT_NE(seed, 0u);
   start_game(NORMAL_GAME);
   spawncount = 50;
   powerup_count = 80;
   srand(seed);
   play_tick();
   EXPECT_EQ(spawncount, 0);
   ASSERT_NE(enemy_list, nullptr);
   EXPECT_EQ(enemy_list->kind, DRONE);
   EXPECT_EQ(powerup_count, 0);
   EXPECT_EQ(list_length(powerup_list), 1);
}

TEST(SpawnSchedule, RocketGameNeverDrawsEvenPast80)
{
   ready_to_play();
   start_game(ROCKET_GAME);
   ASSERT_NE(enemy_list, nullptr);
   enemy_list->counter = 10;  // the rocket still waits: no exhaust to draw for
   powerup_count = 500;
   srand(8);
   int first = rand();
   srand(8);
   play_tick();
   EXPECT_EQ(powerup_count, 501);
   EXPECT_EQ(rand(), first);
}

// ---- Game over and leaving a game --------------------------------------

struct GameOverCase {
   const char* name;
   int mode;
   const char* file;
   const char* other_file;
};

void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

class GameOver : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOver, WritesTheBestIncludingTheLastTickAndShowsTheText)
{
   ready_to_play();
   enter_temp_dir();
   const GameOverCase& c = GetParam();
   bestscore = 100;
   bestrocketscore = 10;
   start_game(c.mode);
   for (int t = 0; t < 14; ++t)
      play_tick();
   // Out in a corner, so that the view offsets are far from 0.
   px = itofix(1100);
   py = itofix(900);
   play_tick();
   ASSERT_NE(offsetx, 0);
   ASSERT_NE(offsety, 0);
   int final_score;
   if (c.mode == NORMAL_GAME) {
      pscore = 250;  // points made in the very tick that loses the last ship
      final_score = 250;
   }
   else
      final_score = pscore + 1;  // the rocket game's point of the last tick
   plives = -1;  // as the enemy update leaves it on losing the last ship
   play_tick();

   EXPECT_EQ(plives, -1);
   EXPECT_EQ(pscore, final_score);
   EXPECT_EQ(offsetx, 0);
   EXPECT_EQ(offsety, 0);
   unsigned char b[4] = {static_cast<unsigned char>(final_score >> 24),
                         static_cast<unsigned char>(final_score >> 16),
                         static_cast<unsigned char>(final_score >> 8),
                         static_cast<unsigned char>(final_score)};
   EXPECT_EQ(read_file(c.file), std::string(reinterpret_cast<char*>(b), 4));
   EXPECT_NE(access(c.other_file, F_OK), 0);
   bool normal = c.mode == NORMAL_GAME;
   EXPECT_EQ(normal ? bestscore : bestrocketscore, final_score);
   EXPECT_EQ(normal ? bestrocketscore : bestscore, normal ? 10 : 100);
   ASSERT_EQ(count_texts("GAME OVER"), 1);
   for (const ShownText& t : shown_texts())
      if (t.message == "GAME OVER") {
         EXPECT_EQ(t.x, 240);
         EXPECT_EQ(t.y, 200);
      }
   EXPECT_EQ(menu_latch, 0);

   // The next tick is a menu tick: the pulse moves, the schedules stand.
   int count = spawncount, p = pulse;
   ASSERT_TRUE(logic_tick());
   EXPECT_EQ(spawncount, count);
   EXPECT_EQ(pulse, p + 10);
}

TEST_P(GameOver, BestThatIsNotBeatenIsWrittenAsItStands)
{
   ready_to_play();
   enter_temp_dir();
   const GameOverCase& c = GetParam();
   bestscore = 70000;
   bestrocketscore = 70000;
   start_game(c.mode);
   play_tick();
   plives = -1;
   play_tick();
   EXPECT_EQ(read_file(c.file), std::string("\x00\x01\x11\x70", 4));
}

INSTANTIATE_TEST_SUITE_P(
   Modes, GameOver,
   ::testing::Values(GameOverCase{"Normal", NORMAL_GAME, "highscore", "rocketscore"},
                     GameOverCase{"Rocket", ROCKET_GAME, "rocketscore", "highscore"}),
   [](const ::testing::TestParamInfo<GameOverCase>& info) { return std::string(info.param.name); });

TEST(LeavingAGame, EscapeEndsItWithoutAFileButWithTheBestUpdated)
{
   ready_to_play();
   enter_temp_dir();
   bestscore = 100;
   start_game(NORMAL_GAME);
   px = itofix(1100);
   py = itofix(900);
   play_tick();
   ASSERT_NE(offsetx, 0);
   pscore = 300;
   key[KEY_ESC] = 1;
   play_tick();
   key[KEY_ESC] = 0;
   EXPECT_EQ(plives, MENU_SHOWING);
   EXPECT_EQ(menu_latch, 1);
   EXPECT_EQ(offsetx, 0);
   EXPECT_EQ(offsety, 0);
   EXPECT_EQ(bestscore, 300);
   EXPECT_NE(access("highscore", F_OK), 0);
   EXPECT_NE(access("rocketscore", F_OK), 0);
   EXPECT_EQ(count_texts("GAME OVER"), 0);
}

TEST(LeavingAGame, EscapeInTheRocketGameCountsThatTicksPoint)
{
   ready_to_play();
   enter_temp_dir();
   start_game(ROCKET_GAME);
   for (int t = 0; t < 9; ++t)
      play_tick();
   key[KEY_ESC] = 1;
   play_tick();
   key[KEY_ESC] = 0;
   EXPECT_EQ(pscore, 10);
   EXPECT_EQ(bestrocketscore, 10);
   EXPECT_NE(access("rocketscore", F_OK), 0);
}

TEST(LeavingAGame, EscapeInTheGameOverTickStillWritesTheFileAndLatches)
{
   ready_to_play();
   enter_temp_dir();
   start_game(NORMAL_GAME);
   play_tick();
   pscore = 42;
   plives = -1;
   key[KEY_ESC] = 1;
   play_tick();
   key[KEY_ESC] = 0;
   EXPECT_EQ(read_file("highscore"), std::string("\x00\x00\x00\x2A", 4));
   EXPECT_EQ(menu_latch, 1);
   EXPECT_EQ(plives, MENU_SHOWING);
}

// ---- Which half of the loop runs ---------------------------------------

struct LivesCase {
   int lives;
   bool menu;
};

void PrintTo(const LivesCase& c, std::ostream* os) { *os << "lives " << c.lives; }

class TickByLives : public ::testing::TestWithParam<LivesCase> {};

TEST_P(TickByLives, MenuBelowZeroElsePlay)
{
   ready_to_play();
   if (GetParam().lives >= 0) {
      start_game(NORMAL_GAME);
      plives = GetParam().lives;
   }
   int count = spawncount, p = pulse;
   ASSERT_TRUE(logic_tick());
   EXPECT_EQ(spawncount, GetParam().menu ? count : count + 1);
   EXPECT_EQ(pulse, GetParam().menu ? p + 10 : p);
   EXPECT_EQ(plives, GetParam().lives);
}

INSTANTIATE_TEST_SUITE_P(Lives, TickByLives,
                         ::testing::Values(LivesCase{MENU_SHOWING, true}, LivesCase{0, false},
                                           LivesCase{3, false}));

// The frame with the rate lines cut off: rows below them, as the screen shows.
int differing_below_rate_lines(BITMAP* a, BITMAP* b) { return differing_pixels(a, b, 0, 24, 639, 479); }

// The key that starts a normal game, pressed in a menu tick.
void start_from_the_menu()
{
   update_player_img();  // as at start-up
   key[KEY_ENTER] = 1;
   ASSERT_TRUE(logic_tick());
   key[KEY_ENTER] = 0;
   ASSERT_EQ(plives, 4);
}

// A play tick in which the last ship is lost.
void lose_the_last_ship()
{
   enter_temp_dir();  // the game over writes its score file
   start_game(NORMAL_GAME);
   play_tick();
   plives = -1;
   play_tick();
}

struct FrameCase {
   const char* name;
   void (*tick)();       // what runs before the frame
   void (*shown)();      // the half's frame that must show
   void (*not_shown)();  // the other half's frame
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class Frames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Frames, FrameAfterTheTickIsOfTheHalfItLeftRunning)
{
   const FrameCase& c = GetParam();
   ready_to_play();
   fake_screen();
   back_buffer = create_bitmap(640, 480);
   ASSERT_NO_FATAL_FAILURE(c.tick());
   draw_frame();

   BITMAP* want = create_bitmap(640, 480);
   clear_bitmap(back_buffer);
   c.shown();
   blit(back_buffer, want, 0, 0, 0, 0, 640, 480);
   EXPECT_EQ(differing_below_rate_lines(screen, want), 0);
   clear_bitmap(back_buffer);
   c.not_shown();
   EXPECT_GT(differing_below_rate_lines(screen, back_buffer), 1000);

   destroy_bitmap(want);
   destroy_bitmap(back_buffer);
   back_buffer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
   Ticks, Frames,
   ::testing::Values(
      FrameCase{"StartingAGameShowsAPlayFrame", start_from_the_menu, play_frame, menu_frame},
      FrameCase{"GameOverShowsAMenuFrame", lose_the_last_ship, menu_frame, play_frame}),
   [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// ---- The HUD -----------------------------------------------------------

struct HudCase {
   int lives;
   int score;
};

void PrintTo(const HudCase& c, std::ostream* os) { *os << c.lives << " lives, score " << c.score; }

class Hud : public ::testing::TestWithParam<HudCase> {};

TEST_P(Hud, SpareShipsThenTheShipInPlayAndTheScore)
{
   ready_to_play();
   update_player_img();
   start_game(NORMAL_GAME);
   plives = GetParam().lives;
   pscore = GetParam().score;
   back_buffer = create_bitmap(640, 480);

   // Solid stand-ins for the panel and both ship images make every pixel of
   // the lower half known.
   int white = makecol16(255, 255, 255), spare = makecol16(0, 200, 0),
       current = makecol16(200, 0, 200);
   BITMAP* real_hud = hud;
   BITMAP* real_plain = plainplayer;
   BITMAP* real_player = player;
   BITMAP* panel = create_bitmap(320, 240);
   BITMAP* plain = create_bitmap(24, 24);
   BITMAP* ship = create_bitmap(24, 24);
   clear_to_color(panel, white);
   clear_to_color(plain, spare);
   // The ship in play is see-through on its right half, as the real sprite
   // is around its outline: nothing may lie under it.
   clear_to_color(ship, makecol16(255, 0, 255));
   rectfill(ship, 0, 0, 11, 23, current);
   hud = panel;
   plainplayer = plain;
   player = ship;

   clear_bitmap(back_buffer);
   play_frame();

   BITMAP* want = create_bitmap(640, 480);
   clear_to_color(want, white);
   for (int i = 0; i < GetParam().lives; ++i)
      rectfill(want, 162 + 26 * i, 455, 162 + 26 * i + 23, 478, spare);
   int cx = 162 + 26 * GetParam().lives;
   rectfill(want, cx, 455, cx + 11, 478, current);
   textprintf_ex(want, numbers, 390, 455, 0, -1, "%d", GetParam().score);
   EXPECT_GT(differing_pixels(want, panel, 390, 455, 479, 479), 0);  // the score shows
   EXPECT_EQ(differing_pixels(back_buffer, want, 160, 240, 479, 479), 0);
   EXPECT_EQ(getpixel(back_buffer, cx, 455), current);
   EXPECT_EQ(getpixel(back_buffer, cx + 12, 460), white);

   hud = real_hud;
   plainplayer = real_plain;
   player = real_player;
   for (BITMAP* b : {panel, plain, ship, want, back_buffer})
      destroy_bitmap(b);
   back_buffer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Lives, Hud,
                         ::testing::Values(HudCase{0, 0}, HudCase{1, 7}, HudCase{4, 1234},
                                           HudCase{4, 98765}));

}  // namespace
