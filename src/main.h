// The fixed-rate main loop: the clock counters that the library's timer
// thread counts, one logic tick, one frame, and the program's main.
#pragma once

#include "shutdown.h"

#include <allegro.h>
#include <atomic>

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
extern BITMAP* back_buffer;  // the 640 x 480 memory bitmap every frame is composed in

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
