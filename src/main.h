// The program itself: start-up and the fixed-rate main loop with its clock
// counters, the menu, a game in play with its state, game over and HUD, and
// the two full-screen filters.
#pragma once

#include "shutdown.h"

#include <allegro.h>
#include <atomic>

// ---- Start-up and the main loop --------------------------------------------

// Logic ticks come due at 50 a second: `timer` counts those due and not yet
// run; `seconds` the whole seconds since the rate figures were last sampled.
// Both are counted on the library's timer thread.
extern std::atomic<int> timer;
extern std::atomic<int> seconds;
void count();
void secondcount();
// The seconds counted since the last call, and the counter back to 0.
int take_seconds();

// What the main function keeps for the whole run. They live at file scope
// so that the menu, the play tick and the tests can reach them.
extern int frame_count;  // frames drawn since the last rate sample
extern int tick_count;   // ticks run since the last rate sample, the sampling one included
extern int fps;          // the frames-per-second figure shown; 0 until the first sample
extern int lps;          // the ticks-per-second figure shown; 0 until the first sample
extern int style_latch;  // 1 from a press of the background-style key until it is up
// Play ticks, through games of both modes, since the last power-up spawn.
extern int powerup_count;
extern BITMAP* back_buffer;  // the 640 x 480 memory bitmap every frame is composed in

// Start-up steps up to the loop; returns 0, or the exit status when the
// program cannot run (no graphics mode, missing images). An ending signal
// that comes meanwhile stops it between steps, returning 0.
int startup();

// The keyboard, the joystick and the sound, once the graphics mode is set.
// A device that cannot be had only gives a warning on stderr, and so does
// sound auto-detection that finds no device; start-up goes on.
void install_devices();

// The start-up steps after loading: the score files, the seeding of the
// random generator, the background's phase field and colours, its first
// painting, the ship's first colouring and the kept turned images of the
// bullet and enemy sprites. False (with a message) when the ship's plain
// copy could not be made.
[[nodiscard]] bool start_world(unsigned seed);

// The program: start-up, then the loop. Returns the exit status.
int vextora_main();

// One logic tick: the prologue, then the menu or the play tick.
// Returns false when the menu ends the program.
bool logic_tick();
void tick_prologue();

// One frame into back_buffer, then shown on the screen.
void draw_frame();

// One pass of the main loop: every due tick, then one frame.
// Returns false when the program ends (an ending signal came, or the menu
// ended it).
bool main_pass();

// Runs ticks while the pass's count is below `timer`, re-read before every
// tick, then sets `timer` to 0. Returns false as soon as an ending signal has
// come or a tick asks the program to end. The loop passes logic_tick; it is
// a template so that the timing rules can be checked with a tick of a
// test's own.
template <class Tick>
bool run_due_ticks(Tick&& tick)
{
   for (int ran = 0; ran < timer.load(); ++ran) {
      if (end_signal() != 0 || !tick())
         return false;
   }
   timer.store(0);
   return true;
}

// ---- The menu --------------------------------------------------------------

constexpr int MENU_ITEMS = 3;

// The highlighted item, 0 ... 2, kept from one visit of the menu to the next.
extern int selection;
// The highlight's colour pulse and its step per tick (+10 or -10).
extern int pulse;
extern int pulse_step;
// The drifting view's velocity, pixels a tick, each within -5 ... 5.
extern int drift_x;
extern int drift_y;
// 1 from a menu input's press (or the leave key's) until a tick with none
// held: each input acts once per press.
extern int menu_latch;
extern const char* const menu_items[MENU_ITEMS];

// One tick of the menu; false when the program is to end.
bool menu_tick();
void menu_frame();

// The two modes, as `gamemode` holds them and as the menu's first two items
// start them.
constexpr int NORMAL_GAME = 0;
constexpr int ROCKET_GAME = 1;

// A new game of the mode (NORMAL_GAME or ROCKET_GAME), from the menu.
void start_game(int mode);

// ---- A game in play: its state, the play tick, game over and the HUD -------

// Lives left besides the ship in play; below 0 while the menu shows (see
// in_menu), which is how the program starts and how every game ends.
extern int plives;
// The score of the game in play, or of the last game while the menu shows.
extern int pscore;
// NORMAL_GAME or ROCKET_GAME: the mode of the game in play, or of the last
// one (NORMAL_GAME before the first).
extern int gamemode;
// How many of the enemy unlock thresholds (`levels`) this game's score has
// passed; 0 at each game's start.
extern int pcurlevel;
// How many of the power-up unlock thresholds (`uplevels`) have been passed;
// never reset, so it carries over from one game to the next.
extern int pcuruplevel;
// Play ticks since the last enemy spawn, in both modes; -100 after a life is
// lost, a pause before the spawns go on. Never reset by a new game.
extern int spawncount;
// The best score of each mode: read from its file at start-up and raised
// whenever a game's score passes it.
extern int bestscore;
extern int bestrocketscore;

// The lives value while the menu shows: the program starts so, and the key
// that leaves a game sets it.
constexpr int MENU_SHOWING = -1;

// Whether the menu is showing rather than a game.
inline bool in_menu() { return plives < 0; }

void play_tick();
void play_frame();
// The HUD's panel, drawn over the world window of a play frame.
void draw_hud_panel(BITMAP* dest);

// ---- The full-screen filters -----------------------------------------------

// Full-screen filters over a 16-bit bitmap (no frame path uses them): a red
// channel carrying the brightness over green and blue noise, and a grey edge
// image. Each keeps its result bitmap and copies its screen-sized corner to
// the destination.
void draw_red_glasses(BITMAP* source, BITMAP* dest);
void draw_edge_detected(BITMAP* source, BITMAP* dest);
