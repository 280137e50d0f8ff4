// Starting the game library: its tries against a display that is not ready
// yet, the lines that say why a start-up step failed, and the headless start
// of the session runner and the benchmarks.
#pragma once

#include <allegro.h>
#include <cerrno>
#include <string>

// The line printed when a step the game cannot run without fails: "vextora:
// WHAT: " and the library's reason, or that it gave none, then the system's
// error number and its text where the call left one (ERROR not 0).
std::string failure_line(const std::string& what, const char* reason, int error);

// The system's error number as the last checked call left it, read before
// anything else can change it.
extern int step_errno;

// A checked library call (0 on success), with the library's reason and
// errno cleared first: earlier probes (of sound cards, joysticks,
// configuration files) leave texts and numbers of their own behind, which
// would otherwise be given as the reason for an unrelated failure.
template <class Call>
bool succeeds(Call call)
{
   allegro_error[0] = '\0';
   errno = 0;
   bool ok = call() == 0;
   step_errno = errno;
   return ok;
}

// A step that the game cannot run without failed: its failure line, with
// the reason and errno of the last checked call. Returns the exit status.
int stop(const std::string& what);
// An allocation failed: the message alone (a library text left from an
// earlier call would mislead). Returns the exit status.
int out_of_memory(const char* what);
// One line of warning about a step the game can do without, with the
// library's reason where it gave one, and how the game goes on.
void warn(const char* what, const char* then = "playing without it");

// The images and samples that failed to load, named with the directory they
// were looked for in: a missing sample only warns; a game without its
// pictures cannot be played, so false when any image is missing.
bool report_missing_assets();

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

// The library's start with system-driver auto-detection, tried again while a
// named display may yet take the connection (see start_tries); says how
// often it was tried when it fails. Returns 0 or the exit status.
int start_system();

// For the session runner and the benchmarks: the library with no system
// driver, memory bitmaps for the screen and the back buffer, and the assets
// of the working directory. False (with a message) when an image is missing.
[[nodiscard]] bool start_headless();
