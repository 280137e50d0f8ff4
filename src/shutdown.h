// Ending the program: the ending signals, a lost display, and a shutdown bounded in time.
#pragma once

#include <atomic>
#include <csignal>

// The status of a program that cannot run or has lost its display.
constexpr int EXIT_FAILURE_STATUS = 1;

// SIGTERM, SIGINT and SIGHUP end the program as the menu's Exit does, and
// then the process ends as that signal, so that whoever started it (a shell
// loop, a service manager) sees it killed by the signal. Their handler only
// notes the first that came; the loop leaves at its next tick boundary and
// start-up between its steps, so nothing is left half-done (a game in
// progress is left as ESC leaves it, unsaved), and the library then shuts
// down from the main thread as after Exit. The library's own handler shuts
// it down inside the handler, wherever the main thread was, and aborts when
// that was inside a frame.

// Where the clean end has not come this long after the signal (a start-up
// step blocked in a library call that never returns), the process ends as
// the signal at once, saying so.
constexpr unsigned END_GRACE_S = 3;

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Which of the three the program was started with ignored, a bit for each in
// the order above. Those stay ignored, as whoever started the program asked
// (nohup, a background job of a script). To be read before the library
// starts: it puts handlers of its own in place.
unsigned ignored_end_signals();
// Our handlers in place of the library's, for the signals not in `ignored`.
void catch_end_signals(unsigned ignored);

// The library's start puts handlers of its own in place for some of the
// ending signals (over an ignored one too), and one of those that came
// meanwhile would shut the library down from inside its own start. So
// through that start the three are held back: blocked on this thread, and
// so in every thread the library starts meanwhile, while a thread of ours
// takes those not ignored at start and notes the first as our handler
// does, with its bound, so that a start stuck inside the library still
// ends by the signal. hold_end_signals reads which are ignored first.
void hold_end_signals();
// After the library's start: our thread stopped, our handlers (or the
// ignore) in place of the library's, then the signals' mask as it was
// before the hold, so that one that came in the last moments reaches our
// handler; an ignored one that came meanwhile is dropped.
void release_end_signals();
// The first ending signal that came, 0 while none has.
int end_signal();
// The status that a shell shows for the program's end after its loop: 0, or
// 128 + the ending signal's number.
int end_status();

// Set while the game over's score is being saved: the end for a lost display
// lets that finish first.
extern std::atomic<bool> saving_scores;

// The end when the connection to the display is lost: a message and status
// 1 at once, without the library's shutdown, which would wait on the dead
// connection (and on locks of the thread that met the loss) for good.
[[noreturn]] void end_on_lost_display();

// A bound on the shutdown: if the process has not ended `seconds` after this
// call, it says so and ends at once, as the ending signal that came (even
// one held back meanwhile) or else with `status`.
void arm_shutdown_watchdog(int status, unsigned seconds);

// The library's shutdown on the main thread, after the loop, as after the
// menu's Exit: ending signals that come meanwhile wait, and the watchdog
// bounds it. Then an ending signal that came, before or during it, ends the
// process as that signal; otherwise it returns the status.
int shut_down(int status);

// The library's own screen memory marked for removal once the graphics mode
// is set, so that an end without the library's shutdown leaves none behind.
void release_screen_segments();

// A lost connection to the display ends the program as end_on_lost_display
// says, in place of Xlib's exit() on whichever thread met the loss.
void watch_display();
