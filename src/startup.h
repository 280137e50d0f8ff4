// Start-up: the library and its tries, the devices, the failure lines, the
// headless start and the world's start.
#pragma once

#include <string>

// Start-up steps up to the loop; returns 0, or the exit status when the
// program cannot run (no graphics mode, missing images). An ending signal
// that comes meanwhile stops it between steps, returning 0.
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
