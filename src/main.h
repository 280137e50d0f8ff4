// Start-up, the fixed-rate main loop, the menu, the play tick with its HUD,
// the game-state globals and the two full-screen filters.
#pragma once

#include "shutdown.h"
#include "sprites.h"

#include <allegro.h>
#include <atomic>
#include <string>

// Clock counters, shared with the library's timer thread.
extern std::atomic<int> timer;
extern std::atomic<int> seconds;
void count();
void secondcount();
// The seconds counted since the last call, and the counter back to 0.
int take_seconds();

// Game state.
extern int plives;
extern int pscore;
extern int gamemode;
extern int pcurlevel;
extern int pcuruplevel;
extern int spawncount;
extern int bestscore;
extern int bestrocketscore;

// What the main function keeps for the whole run. They live at file scope of
// this module so that the play tick, the menu and the tests can reach them.
extern int frame_count;
extern int tick_count;
extern int fps;
extern int lps;
extern int style_latch;
extern int powerup_count;
extern BITMAP* back_buffer;

// The menu's long-lived state.
extern int selection;
extern int pulse;
extern int pulse_step;
extern int drift_x;
extern int drift_y;
extern int menu_latch;
extern const char* const menu_items[3];

// The program: start-up, then the loop. Returns the exit status.
int vextora_main();

// Start-up steps up to the loop; returns 0, or the exit status when the
// program cannot run (no graphics mode, missing images).
int startup();

// The keyboard, the joystick and the sound, once the graphics mode is set.
// A device that cannot be had only gives a warning on stderr, and so does
// sound auto-detection that finds no device; start-up goes on.
void install_devices();

// The line printed when a step the game cannot run without fails: "vextora:
// WHAT: " and the library's reason, or that it gave none, then the system's
// error number and its text where the call left one (ERROR not 0).
std::string failure_line(const std::string& what, const char* reason, int error);

// How often the library's start is tried. A named display (DISPLAY set and
// not empty) may refuse or drop the first connection and take one a moment
// later: an X server resets when its last client leaves, closing every
// connection still in its set-up, and one that is starting takes none yet.
// Without a named display no later try can find one, so there is one try.
constexpr int START_TRIES = 5;
// The wait before the second try, doubled before each later one: 1.5 s in all.
constexpr int FIRST_RETRY_WAIT_MS = 100;
int start_tries(const char* display);

struct StartTries {
   bool ok;        // the last try succeeded
   int tries;      // calls made
   int waited_ms;  // time waited between them
};

// Calls try_once (true on success) until it succeeds or has been called
// `tries` times, with wait(ms) between calls: first_wait_ms, then twice the
// wait before.
template <class Try, class Wait>
StartTries retry_start(Try&& try_once, int tries, int first_wait_ms, Wait&& wait)
{
   StartTries made{false, 0, 0};
   int ms = first_wait_ms;
   while (made.tries < tries) {
      if (made.tries > 0) {
         wait(ms);
         made.waited_ms += ms;
         ms *= 2;
      }
      ++made.tries;
      made.ok = try_once();
      if (made.ok)
         break;
   }
   return made;
}

// For the session runner and the benchmarks: the library with no system
// driver, memory bitmaps for the screen and the back buffer, and the assets
// of the working directory. False (with a message) when an image is missing.
[[nodiscard]] bool start_headless();

// The start-up steps after loading: the score files, the seeding of the
// random generator, the background's phase field and colours, its first
// painting, the ship's first colouring and the kept turned images of the
// bullet and enemy sprites. False (with a message) when the ship's plain
// copy could not be made.
[[nodiscard]] bool start_world(unsigned seed);

// One logic tick: the prologue, then the menu or the play tick.
// Returns false when the menu ends the program.
bool logic_tick();
void tick_prologue();
bool menu_tick();
void play_tick();
void start_game(int mode);

// One frame into back_buffer, then shown on the screen.
void draw_frame();
void menu_frame();
void play_frame();
void draw_hud_panel(BITMAP* dest);

// A panel image drawn as the masked copy of a w x h area from its corner to
// (x, y), through the image's opaque runs, kept for that image. The runs
// are known by the image's address, so the image must not change or be
// freed while they are kept (the panels are loaded once for the run).
struct PanelSprite {
   BITMAP* image = nullptr;
   OpaqueRuns runs;
};
void draw_panel(BITMAP* dest, BITMAP* image, PanelSprite& kept, int x, int y, int w, int h);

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

// Full-screen filters over a 16-bit bitmap (no frame path uses them): a red
// channel carrying the brightness over green and blue noise, and a grey edge
// image. Each keeps its result bitmap and copies its screen-sized corner to
// the destination.
void draw_red_glasses(BITMAP* source, BITMAP* dest);
void draw_edge_detected(BITMAP* source, BITMAP* dest);
