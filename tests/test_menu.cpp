// The menu: its inputs and press latch, the drifting view, the exhaust and
// explosions, the pulsing highlight, starting a game and the menu frame.
#include "bullet.h"
#include "draw.h"
#include "game_helpers.h"
#include "main.h"
#include "player.h"
#include "sparks.h"
#include "support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Held inputs of one menu tick, as a set of bits.
constexpr int D = 1, U = 2, Q = 4, A = 8;

// One tick of a script: the inputs held during it, what menu_tick must return, and the selection
// and plives it must leave behind.
struct MenuStep {
   // A bitwise OR of D, U, Q and A. A bit that is absent means that input is released for this
   // tick.
   int held;
   // False means menu_tick reported that the program ends.
   bool keeps_running;
   int selection;
   int lives;  // MENU_SHOWING while the menu still shows
};

struct MenuScript {
   const char* name;
   std::vector<MenuStep> steps;
};

// gtest prints a parameter through this overload, so a failing case shows the script's name rather
// than its raw bytes.
void PrintTo(const MenuScript& c, std::ostream* os) { *os << c.name; }

// Each script checks the press latch: an input still held from the previous tick does nothing. In
// the first script, D held for three ticks moves the selection from 0 to 1 only once. After a
// release, D moves it to 2, and the next press wraps it to 0. Up from 0 wraps to 2. Activate gives
// plives 4 on item 0 and 2 on item 1.
const MenuScript scripts[] = {
   {"DownMovesOncePerPressAndWraps",
    {{D, true, 1, MENU_SHOWING}, {D, true, 1, MENU_SHOWING}, {D, true, 1, MENU_SHOWING},
     {0, true, 1, MENU_SHOWING}, {D, true, 2, MENU_SHOWING}, {0, true, 2, MENU_SHOWING},
     {D, true, 0, MENU_SHOWING}, {D, true, 0, MENU_SHOWING}}},
   {"UpFromNormalGameReachesExit",
    {{U, true, 2, MENU_SHOWING}, {U, true, 2, MENU_SHOWING}, {0, true, 2, MENU_SHOWING},
     {U, true, 1, MENU_SHOWING}, {0, true, 1, MENU_SHOWING}, {U, true, 0, MENU_SHOWING}}},
   {"DownWinsOverUp",
    {{D | U, true, 1, MENU_SHOWING}, {0, true, 1, MENU_SHOWING}, {U | D, true, 2, MENU_SHOWING}}},
   {"DownWithActivateOnlyMoves",
    {{D | A, true, 1, MENU_SHOWING}, {A, true, 1, MENU_SHOWING}, {A, true, 1, MENU_SHOWING},
     {0, true, 1, MENU_SHOWING}, {A, true, 1, 2}}},
   {"DownWithQuitOnlyMoves",
    {{D | Q, true, 1, MENU_SHOWING}, {Q, true, 1, MENU_SHOWING}, {0, true, 1, MENU_SHOWING},
     {Q, false, 1, MENU_SHOWING}}},
   {"UpWithQuitOnlyMoves",
    {{U | Q, true, 2, MENU_SHOWING}, {Q, true, 2, MENU_SHOWING}, {0, true, 2, MENU_SHOWING}}},
   {"QuitEndsTheProgram", {{Q, false, 0, MENU_SHOWING}}},
   {"QuitWinsOverActivate", {{Q | A, false, 0, MENU_SHOWING}}},
   {"ActivateStartsANormalGame", {{A, true, 0, 4}}},
   {"ActivateOnRocketGameStartsIt",
    {{D, true, 1, MENU_SHOWING}, {0, true, 1, MENU_SHOWING}, {A, true, 1, 2}}},
   {"ActivateOnExitEndsTheProgram",
    {{U, true, 2, MENU_SHOWING}, {0, true, 2, MENU_SHOWING}, {A, false, 2, MENU_SHOWING}}},
};

// Combine runs each of the 11 scripts once from the keyboard and once from the joystick, 22 cases
// in all.
class MenuInputs : public ::testing::TestWithParam<std::tuple<MenuScript, Source>> {};

TEST_P(MenuInputs, FollowTheScript)
{
   load_assets();
   const MenuScript& script = std::get<0>(GetParam());
   Source src = std::get<1>(GetParam());
   int n = 0;
   for (const MenuStep& s : script.steps) {
      ++n;
      // Every input is first released and then set from the step's bits, so each tick's held set
      // is exactly s.held.
      release_all();
      hold(DOWN, src, s.held & D);
      hold(UP, src, s.held & U);
      hold(QUIT, src, s.held & Q);
      hold(ACTIVATE, src, s.held & A);
      // ASSERT stops the script at the first wrong return, because the later steps assume the
      // program is still running.
      ASSERT_EQ(menu_tick(), s.keeps_running) << "tick " << n;
      EXPECT_EQ(selection, s.selection) << "tick " << n;
      EXPECT_EQ(plives, s.lives) << "tick " << n;
   }
   // Once a game has started, plives tells the mode apart: 2 belongs only to the rocket game.
   if (!in_menu()) {
      EXPECT_EQ(gamemode, plives == 2 ? ROCKET_GAME : NORMAL_GAME);
   }
}

INSTANTIATE_TEST_SUITE_P(
   Scripts, MenuInputs,
   ::testing::Combine(::testing::ValuesIn(scripts), ::testing::Values(KEYBOARD, JOYSTICK)),
   [](const ::testing::TestParamInfo<MenuInputs::ParamType>& info) {
      // For example, "QuitEndsTheProgram" run from the keyboard becomes
      // "QuitEndsTheProgramKeyboard".
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == KEYBOARD ? "Keyboard" : "Joystick");
   });

// With F1 held, the arrows still move once per press. The trace is 0, then 1 and 2 from the two
// downs, then 1, 0 and a wrap to 2 from the three ups.
TEST(Menu, HeldStyleKeyChangesNothingInTheInputs)
{
   load_assets();
   key[KEY_F1] = 1;
   for (int held : {D, 0, D, 0, U, 0, U, 0, U}) {
      key[KEY_DOWN] = held == D;
      key[KEY_UP] = held == U;
      ASSERT_TRUE(logic_tick());
   }
   EXPECT_EQ(selection, 2);
   // The key array is shared by every test, so the held keys are cleared here.
   release_all();
}

// Escape leaves the game and sets menu_latch. The menu keeps running while Escape is still down.
// Releasing it clears the latch, and only a fresh press then quits.
TEST(Menu, EscapeThatLeftAGameMustBeReleasedBeforeItQuits)
{
   load_assets();
   init_colours();
   start_game(NORMAL_GAME);
   key[KEY_ESC] = 1;
   play_tick();
   ASSERT_EQ(plives, MENU_SHOWING);
   EXPECT_EQ(menu_latch, 1);
   EXPECT_TRUE(menu_tick());
   EXPECT_TRUE(menu_tick());
   // This release is the tick that drops the latch; without it the next press would count as still
   // held.
   key[KEY_ESC] = 0;
   EXPECT_TRUE(menu_tick());
   EXPECT_EQ(menu_latch, 0);
   key[KEY_ESC] = 1;
   EXPECT_FALSE(menu_tick());
   key[KEY_ESC] = 0;
}

// Runs one game of the given mode up to its game-over tick, started from
// the menu as a player would.
void play_until_game_over(int mode)
{
   // The mode number doubles as its item's position in the menu, so activating the current
   // selection starts that mode.
   selection = mode;
   release_all();
   hold(ACTIVATE, KEYBOARD);
   ASSERT_TRUE(menu_tick());
   release_all();
   // A non-negative plives confirms that the activation started a game rather than leaving the
   // menu up.
   ASSERT_GE(plives, 0);
   for (int i = 0; i < 5; ++i)
      play_tick();
   plives = -1;  // as the enemy update leaves it on losing the last ship
   play_tick();
   // The game-over tick leaves plives at -1, so the next logic tick runs the menu half.
   ASSERT_EQ(plives, -1);
}

class AfterGameOver : public ::testing::TestWithParam<int> {};

TEST_P(AfterGameOver, HeldButtonZeroStartsTheSameGameAgain)
{
   load_assets();
   init_colours();
   // The game-over tick writes a score file, so each test runs in a directory of its own.
   enter_temp_dir();
   int mode = GetParam();
   play_until_game_over(mode);
   // Unlike leaving with Escape, a game over leaves the latch clear, so a button already held acts
   // on the very next menu tick.
   EXPECT_EQ(menu_latch, 0);
   // Button 0 activates the selection, which still equals the mode just played, so the same game
   // starts again with the score reset.
   joy[0].button[0].b = 1;
   EXPECT_TRUE(menu_tick());
   EXPECT_EQ(plives, mode == ROCKET_GAME ? 2 : 4);
   EXPECT_EQ(gamemode, mode);
   EXPECT_EQ(pscore, 0);
   joy[0].button[0].b = 0;
}

TEST_P(AfterGameOver, HeldButtonOneEndsTheProgram)
{
   load_assets();
   init_colours();
   enter_temp_dir();
   play_until_game_over(GetParam());
   // Button 1 quits even though it was never released after the game.
   joy[0].button[1].b = 1;
   EXPECT_FALSE(menu_tick());
   joy[0].button[1].b = 0;
}

TEST_P(AfterGameOver, HeldStickMovesTheSelectionOnce)
{
   load_assets();
   init_colours();
   enter_temp_dir();
   int mode = GetParam();
   play_until_game_over(mode);
   // The stick is held down over two ticks, yet the selection moves once: 0 goes to 1 and 1 goes
   // to 2.
   joy[0].stick[0].axis[1].d2 = 1;
   EXPECT_TRUE(menu_tick());
   EXPECT_TRUE(menu_tick());
   EXPECT_EQ(selection, mode + 1);
   joy[0].stick[0].axis[1].d2 = 0;
}

INSTANTIATE_TEST_SUITE_P(Modes, AfterGameOver, ::testing::Values(NORMAL_GAME, ROCKET_GAME),
                         [](const ::testing::TestParamInfo<int>& info) {
                            return std::string(info.param == ROCKET_GAME ? "Rocket" : "Normal");
                         });

// ---- The drift ---------------------------------------------------------

class MenuDrift : public ::testing::TestWithParam<unsigned> {};

// For each seed, 6000 menu ticks must keep the view inside [-640,0] by [-544,0] and the drift
// inside ±5. Each of the four limits must also be reached exactly, which the edge clamp makes
// possible.
TEST_P(MenuDrift, ViewStaysOnTheBackgroundAndVisitsEveryEdge)
{
   load_assets();
   draw_alg = 1;  // the grid is painted once: keeps thousands of ticks quick
   srand(GetParam());
   // Each extreme starts at the opposite limit, so the first tick's values replace it.
   int min_x = 0, max_x = -640, min_y = 0, max_y = -544;
   for (int t = 1; t <= 6000; ++t) {
      ASSERT_TRUE(logic_tick());
      ASSERT_GE(offsetx, -640) << "tick " << t;
      ASSERT_LE(offsetx, 0) << "tick " << t;
      ASSERT_GE(offsety, -544) << "tick " << t;
      ASSERT_LE(offsety, 0) << "tick " << t;
      ASSERT_GE(drift_x, -5) << "tick " << t;
      ASSERT_LE(drift_x, 5) << "tick " << t;
      ASSERT_GE(drift_y, -5) << "tick " << t;
      ASSERT_LE(drift_y, 5) << "tick " << t;
      min_x = std::min(min_x, offsetx);
      max_x = std::max(max_x, offsetx);
      min_y = std::min(min_y, offsety);
      max_y = std::max(max_y, offsety);
   }
   EXPECT_EQ(min_x, -640);
   EXPECT_EQ(max_x, 0);
   EXPECT_EQ(min_y, -544);
   EXPECT_EQ(max_y, 0);
   // No input is held, so the selection and the menu state must stay untouched.
   EXPECT_EQ(selection, 0);
   EXPECT_EQ(plives, MENU_SHOWING);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MenuDrift, ::testing::Values(1u, 77u, 20240u));

// What one menu tick is expected to do with the generator, worked out
// from the same seed: the view and, on an explosion tick, its position.
struct DriftTick {
   // The drift and offsets are the values expected after the tick. ex and ey are meaningful only
   // when explosion is true.
   int drift_x, drift_y, offsetx, offsety;
   bool explosion;
   int ex, ey;
};

// This mirrors one axis of the drift. One draw decides whether to change it, which happens in 19
// of 20 cases. A second draw then adds a value from -2 to +2. So the step uses either one or two
// draws, and the count must match the game's.
void expected_drift_step(int& v)
{
   if (rand() % 20 != 0)
      v += rand() % 5 - 2;
}

// This clamps an offset that ran past 0 or -far and reverses the velocity. For example, offset 3
// and v 4 become offset 0 and v -4.
void expected_edge(int& offset, int& v, int far)
{
   if (offset > 0) {
      offset = 0;
      v = -v;
   }
   else if (offset < -far) {
      offset = -far;
      v = -v;
   }
}

// This replays a menu tick's draws in the game's order: drift x, drift y, the explosion chance,
// its position, 128 jitter draws, then 10 exhaust draws. The starting values dx 5, dy 2 and
// offsets 0 must match the menu's state after load_assets.
std::vector<DriftTick> expected_menu_ticks(unsigned seed, int ticks)
{
   srand(seed);
   std::vector<DriftTick> out;
   int dx = 5, dy = 2, ox = 0, oy = 0;
   for (int t = 0; t < ticks; ++t) {
      expected_drift_step(dx);
      expected_drift_step(dy);
      // The offset moves by the velocity before it is clamped. For example, with dx 5 and a draw
      // of +2, dx becomes 7 and ox becomes 7. dx is then clamped to 5, and the edge sets ox to 0
      // and dx to -5.
      ox += dx;
      oy += dy;
      dx = std::max(-5, std::min(5, dx));
      dy = std::max(-5, std::min(5, dy));
      expected_edge(ox, dx, 640);
      expected_edge(oy, dy, 544);
      DriftTick d{dx, dy, ox, oy, false, 0, 0};
      // An explosion comes on about one tick in 20, at a point anywhere on the 640 by 480 screen.
      if (rand() % 20 == 0) {
         d.explosion = true;
         d.ex = rand() % 640;
         d.ey = rand() % 480;
         for (int i = 0; i < 64 * 2; ++i)  // each explosion spark's jitter
            rand();
      }
      for (int i = 0; i < 5 * 2; ++i)  // each exhaust spark's jitter
         rand();
      out.push_back(d);
   }
   return out;
}

TEST(Menu, DriftExplosionsAndExhaustReplayFromTheSeed)
{
   load_assets();
   const unsigned seed = 4242;
   const int ticks = 600;
   std::vector<DriftTick> expected = expected_menu_ticks(seed, ticks);
   // This is the draw that follows the model's last one. At the end, the real run must leave the
   // generator at the same point.
   int after_model = rand();

   // Item 2 puts the exhaust at y = 2 * 32 + 224 = 288.
   selection = 2;
   // Reseeding makes the real menu ticks consume the very draws the model used.
   srand(seed);
   int explosions = 0;
   for (int t = 0; t < ticks; ++t) {
      std::vector<SPARK*> before = sparks();
      ASSERT_TRUE(menu_tick());
      std::vector<SPARK*> all = sparks();
      // New sparks are appended, so this tick's sparks are the suffix past the old length.
      std::vector<SPARK*> made(all.begin() + before.size(), all.end());
      const DriftTick& e = expected[t];
      ASSERT_EQ(drift_x, e.drift_x) << "tick " << t;
      ASSERT_EQ(drift_y, e.drift_y) << "tick " << t;
      ASSERT_EQ(offsetx, e.offsetx) << "tick " << t;
      ASSERT_EQ(offsety, e.offsety) << "tick " << t;
      // An explosion tick makes 64 explosion sparks and then the 5 exhaust sparks, 69 in all.
      ASSERT_EQ(made.size(), e.explosion ? 69u : 5u) << "tick " << t;
      size_t first_exhaust = 0;
      if (e.explosion) {
         ++explosions;
         for (int i = 0; i < 64; ++i) {
            // Every explosion spark starts at the drawn point, in fixed point. Only their jitter
            // differs.
            EXPECT_EQ(made[i]->x, itofix(e.ex));
            EXPECT_EQ(made[i]->y, itofix(e.ey));
         }
         first_exhaust = 64;
      }
      // The exhaust leaves the highlighted bar's right end, heading along +x.
      for (size_t i = first_exhaust; i < made.size(); ++i) {
         EXPECT_EQ(made[i]->x, itofix(360));
         EXPECT_EQ(made[i]->y, itofix(2 * 32 + 224));
         EXPECT_GT(made[i]->xs, itofix(2));
      }
   }
   // With a 1-in-20 chance over 600 ticks, the explosion path must have run many times for the
   // checks above to mean anything.
   EXPECT_GT(explosions, 10);
   EXPECT_EQ(rand(), after_model);  // no draw more or less than the model's
}

TEST(Menu, ExhaustFollowsTheSelection)
{
   load_assets();
   // The exhaust row follows the item: 224, 256 and 288.
   for (int sel : {0, 1, 2}) {
      selection = sel;
      ASSERT_TRUE(menu_tick());
      // The exhaust is the last thing the tick makes: its five sparks end the list.
      std::vector<SPARK*> all = sparks();
      ASSERT_GE(all.size(), 5u);
      for (size_t i = all.size() - 5; i < all.size(); ++i) {
         EXPECT_EQ(all[i]->x, itofix(360)) << sel;
         EXPECT_EQ(all[i]->y, itofix(sel * 32 + 224)) << sel;
      }
   }
}

// The pulse starts at 127 and rises by 10 each tick. The tick that reaches 207 turns the step
// down. The tick that reaches 27 turns it up, so 37 comes next.
TEST(Menu, PulseRunsBetween27And207InStepsOfTen)
{
   load_assets();
   std::vector<int> expected;
   for (int v = 137; v <= 207; v += 10)
      expected.push_back(v);
   for (int period = 0; period < 3; ++period) {
      for (int v = 197; v >= 27; v -= 10)
         expected.push_back(v);
      for (int v = 37; v <= 207; v += 10)
         expected.push_back(v);
   }
   for (size_t t = 0; t < expected.size(); ++t) {
      ASSERT_TRUE(menu_tick());
      ASSERT_EQ(pulse, expected[t]) << "tick " << t + 1;
   }
   // The last expected value is 207, whose tick has already turned the step.
   EXPECT_EQ(pulse_step, -10);
}

TEST(Menu, PulseTurnsAbove200AndAtOrBelow31)
{
   load_assets();
   // Pulse and step are set by hand; next is the value after one tick and after the value after a
   // second tick.
   struct Turn {
      int pulse, step;
      int next, after;
   };
   const Turn turns[] = {
      {41, -10, 31, 41},    // 31 already turns it up
      {51, -10, 41, 31},
      {190, 10, 200, 210},  // 200 does not turn it down
      {191, 10, 201, 191},
   };
   for (const Turn& t : turns) {
      pulse = t.pulse;
      pulse_step = t.step;
      ASSERT_TRUE(menu_tick());
      EXPECT_EQ(pulse, t.next) << t.pulse;
      ASSERT_TRUE(menu_tick());
      EXPECT_EQ(pulse, t.after) << t.pulse;
   }
}

// ---- Starting a game ---------------------------------------------------

class GameStart : public ::testing::TestWithParam<int> {};

// Every piece of state is given an unusual value. start_game must reset the ship, score, level,
// weapon, mode and bullets, and leave everything else exactly as it was.
TEST_P(GameStart, SetsTheShipAndScoreAndKeepsTheCarriedState)
{
   load_assets();
   int mode = GetParam();
   plives = MENU_SHOWING;
   phealth = 3;
   px = itofix(17);
   py = itofix(900);
   pxs = 12345;
   pys = -777;
   pangle = itofix(250);
   pthrust = -3000;
   pscore = 4321;
   pcurlevel = 6;
   pweapon = SPIRAL;
   pweptime = 150;
   // The mode is set opposite to the one being started, so the reset is visible.
   gamemode = mode == ROCKET_GAME ? NORMAL_GAME : ROCKET_GAME;
   pcuruplevel = 3;
   spawncount = -42;
   powerup_count = 77;
   bestscore = 55;
   bestrocketscore = 66;
   selection = mode;
   pulse = 57;
   pulse_step = -10;
   drift_x = -3;
   drift_y = 4;
   menu_latch = 1;
   draw_alg = 2;
   offsetx = -10;
   offsety = -20;
   // Three bullets make the list non-empty, so the check that both ends are null means something.
   for (int i = 0; i < 3; ++i)
      new_bullet(itofix(100 + i), itofix(100), 0, 0, 0);
   new_thrust(itofix(50), itofix(60), 0);
   display_text("HELLO", 10, 20);

   start_game(mode);

   EXPECT_EQ(plives, mode == ROCKET_GAME ? 2 : 4);
   EXPECT_EQ(phealth, 40);
   expect_ship_at_its_start();
   EXPECT_EQ(pscore, 0);
   EXPECT_EQ(pcurlevel, 0);
   EXPECT_EQ(pweapon, 0);
   EXPECT_EQ(pweptime, 0);
   EXPECT_EQ(gamemode, mode);
   EXPECT_EQ(bullet_list, nullptr);
   EXPECT_EQ(last_bullet, nullptr);
   // Left as they were.
   EXPECT_EQ(pcuruplevel, 3);
   EXPECT_EQ(spawncount, -42);
   EXPECT_EQ(powerup_count, 77);
   EXPECT_EQ(bestscore, 55);
   EXPECT_EQ(bestrocketscore, 66);
   EXPECT_EQ(selection, mode);
   EXPECT_EQ(pulse, 57);
   EXPECT_EQ(pulse_step, -10);
   EXPECT_EQ(drift_x, -3);
   EXPECT_EQ(drift_y, 4);
   EXPECT_EQ(menu_latch, 1);
   EXPECT_EQ(draw_alg, 2);
   EXPECT_EQ(offsetx, -10);
   EXPECT_EQ(offsety, -20);
   // The spark list survives the start: the test expects exactly the sparks that were already
   // there.
   EXPECT_EQ(sparks().size(), 5u);
   EXPECT_EQ(count_texts("HELLO"), 1);
}

TEST_P(GameStart, KeepsTheWeaponCooldown)
{
   // A nuke leaves a cooldown of 20; the next game's first volley waits for it.
   init_headless();
   pweapon = NUKE;
   pweptime = 3;
   key[KEY_LSHIFT] = 1;
   player_control();
   ASSERT_EQ(pweptime, 2);
   key[KEY_LSHIFT] = 0;

   start_game(GetParam());
   // A spiral from a pickup, with a firing time that makes single bullets.
   pweapon = SPIRAL;
   pweptime = 999;
   key[KEY_LSHIFT] = 1;
   // The nuke's cooldown outlasts start_game, so 19 calls pass with no bullet and only the 20th
   // call fires.
   for (int t = 1; t < 20; ++t) {
      player_control();
      ASSERT_EQ(bullet_list, nullptr) << "tick " << t;
   }
   player_control();
   EXPECT_EQ(bullets().size(), 1u);
   EXPECT_EQ(pweptime, 998);
   key[KEY_LSHIFT] = 0;
}

INSTANTIATE_TEST_SUITE_P(Modes, GameStart, ::testing::Values(NORMAL_GAME, ROCKET_GAME),
                         [](const ::testing::TestParamInfo<int>& info) {
                            return std::string(info.param == ROCKET_GAME ? "Rocket" : "Normal");
                         });

// ---- The menu frame ----------------------------------------------------

struct MenuFrameCase {
   const char* name;
   int selection, pulse, score, mode, best, best_rocket;
   // This is the first score line the frame must print, built from score and mode.
   const char* last_line;
};

void PrintTo(const MenuFrameCase& c, std::ostream* os) { *os << c.name; }

// The pulse values cover the low end, the middle and the high end of its range.
const MenuFrameCase frame_cases[] = {
   {"BeforeTheFirstGame", 0, 127, 0, NORMAL_GAME, 0, 0, "Last game: 0 (normal)"},
   {"RocketGameHighlightedAtLowPulse", 1, 27, 345, ROCKET_GAME, 9000, 345,
    "Last game: 345 (rocket)"},
   {"ExitHighlightedAtHighPulse", 2, 207, 1200, NORMAL_GAME, 1500, 77, "Last game: 1200 (normal)"},
};

class MenuFrame : public ::testing::TestWithParam<MenuFrameCase> {};

TEST_P(MenuFrame, DrawsPanelBarsMarkerItemsAndScoreLines)
{
   load_assets();
   const MenuFrameCase& c = GetParam();
   selection = c.selection;
   pulse = c.pulse;
   pscore = c.score;
   gamemode = c.mode;
   bestscore = c.best;
   bestrocketscore = c.best_rocket;

   // A plain world with one marked window, and a plain white panel, so that
   // every pixel of the frame is known.
   int outside = makecol16(200, 0, 0), window = makecol16(0, 0, 120);
   int white = makecol16(255, 255, 255), grey = makecol16(127, 127, 127);
   // The window rectangle is exactly 640 by 480. The offsets of -100 and -50 make the view show
   // only the window, so any outside colour in the frame means a misplaced background.
   clear_to_color(bg, outside);
   rectfill(bg, 100, 50, 739, 529, window);
   offsetx = -100;
   offsety = -50;
   // The real panel is kept so it can be put back, since menu_bg is shared by later tests.
   BITMAP* real_panel = menu_bg;
   BITMAP* panel = create_bitmap(320, 240);
   clear_to_color(panel, white);
   menu_bg = panel;
   back_buffer = create_bitmap(640, 480);
   clear_bitmap(back_buffer);

   menu_frame();

   BITMAP* want = create_bitmap(640, 480);
   clear_to_color(want, window);
   // The panel is drawn centred: 320 by 240 at (160,120) reaches (479,359).
   rectfill(want, 160, 120, 479, 359, white);
   const char* items[3] = {"Normal game", "Rocket game", "Exit"};
   for (int i = 0; i < 3; ++i) {
      // The highlight mixes green 255 - pulse with blue pulse. For example, pulse 27 gives
      // (0,228,27).
      int bar = i == c.selection ? makecol16(0, 255 - c.pulse, c.pulse) : grey;
      // Each bar spans x 172..360 and 17 rows, starting 32 rows below the one before.
      rectfill(want, 172, 216 + 32 * i, 360, 232 + 32 * i, bar);
      if (i == c.selection)
         rectfill(want, 348 - c.pulse / 10, 220 + 32 * i, 356 - c.pulse / 10, 228 + 32 * i, grey);
      textout_ex(want, font, items[i], 176, 220 + 32 * i, 0, -1);
   }
   // The score lines sit 16 rows apart at 316, 332 and 348, in colour 0 with a transparent
   // background.
   textout_ex(want, font, c.last_line, 176, 316, 0, -1);
   textout_ex(want, font, ("Best normal game: " + std::to_string(c.best)).c_str(), 176, 332, 0,
              -1);
   textout_ex(want, font, ("Best rocket game: " + std::to_string(c.best_rocket)).c_str(), 176,
              348, 0, -1);

   EXPECT_EQ(differing_pixels(back_buffer, want, 0, 0, 639, 479), 0);
   // The pieces the comparison rests on, spelled out.
   int sel_top = 216 + 32 * c.selection;
   EXPECT_EQ(getpixel(back_buffer, 172, sel_top), makecol16(0, 255 - c.pulse, c.pulse));
   EXPECT_EQ(getpixel(back_buffer, 360, sel_top + 16), makecol16(0, 255 - c.pulse, c.pulse));
   EXPECT_EQ(getpixel(back_buffer, 361, sel_top), white);
   EXPECT_EQ(getpixel(back_buffer, 172, sel_top + 17), white);
   EXPECT_EQ(getpixel(back_buffer, 348 - c.pulse / 10, sel_top + 4), grey);
   EXPECT_EQ(getpixel(back_buffer, 356 - c.pulse / 10, sel_top + 12), grey);
   EXPECT_EQ(getpixel(back_buffer, 347 - c.pulse / 10, sel_top + 4),
             makecol16(0, 255 - c.pulse, c.pulse));
   // The next item wraps past Exit to the first item, and its bar must be plain grey.
   int other_top = 216 + 32 * ((c.selection + 1) % 3);
   EXPECT_EQ(getpixel(back_buffer, 340, other_top + 8), grey);

   // Globals are restored and back_buffer nulled so later tests see the usual state.
   menu_bg = real_panel;
   destroy_bitmap(panel);
   destroy_bitmap(want);
   destroy_bitmap(back_buffer);
   back_buffer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(States, MenuFrame, ::testing::ValuesIn(frame_cases),
                         [](const ::testing::TestParamInfo<MenuFrameCase>& info) {
                            return std::string(info.param.name);
                         });

TEST(MenuFrame, MarkerMovesLeftAsThePulseRises)
{
   load_assets();
   back_buffer = create_bitmap(640, 480);
   int grey = makecol16(127, 127, 127);
   // Pulse 27 puts the marker's left edge at 346, pulse 207 at 328.
   for (auto [p, left] : {std::pair{27, 346}, std::pair{207, 328}, std::pair{127, 336}}) {
      pulse = p;
      clear_bitmap(back_buffer);
      menu_frame();
      EXPECT_EQ(getpixel(back_buffer, left, 224), grey) << p;
      EXPECT_EQ(getpixel(back_buffer, left + 8, 224), grey) << p;
      // One column outside the marker on each side must already be bar colour, which shows the
      // marker is exactly nine columns wide.
      EXPECT_EQ(getpixel(back_buffer, left - 1, 224), makecol16(0, 255 - p, p)) << p;
      EXPECT_EQ(getpixel(back_buffer, left + 9, 224), makecol16(0, 255 - p, p)) << p;
   }
   destroy_bitmap(back_buffer);
   back_buffer = nullptr;
}

}  // namespace
