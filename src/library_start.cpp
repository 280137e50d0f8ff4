// Starting the game library: its tries, the failure lines and the headless start.
#include "library_start.h"

#include "draw.h"
#include "main.h"
#include "sound.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

// Set by every succeeds call, and read by stop.
int step_errno = 0;

std::string failure_line(const std::string& what, const char* reason, int error)
{
   std::string line = "vextora: " + what + ": ";
   // A null or empty reason gives fixed text: failure_line("x", "", 0) yields "vextora: x: the
   // library gave no reason".
   line += reason && reason[0] ? reason : "the library gave no reason";
   if (error != 0)
      line += "; errno " + std::to_string(error) + " (" + strerror(error) + ")";
   return line;
}

int stop(const std::string& what)
{
   // The reason and errno come from the last succeeds call, which cleared both beforehand.
   fprintf(stderr, "%s\n", failure_line(what, allegro_error, step_errno).c_str());
   return EXIT_FAILURE_STATUS;
}

int out_of_memory(const char* what)
{
   fprintf(stderr, "vextora: %s\n", what);
   return EXIT_FAILURE_STATUS;
}

void warn(const char* what, const char* then)
{
   if (allegro_error[0])
      fprintf(stderr, "vextora: warning: %s: %s; %s\n", what, allegro_error, then);
   else
      fprintf(stderr, "vextora: warning: %s; %s\n", what, then);
}

static std::string working_directory()
{
   char buf[PATH_MAX];
   // When getcwd fails, for example on a path longer than PATH_MAX, the messages name "." instead.
   return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// Rather than crash on the first drawing, say which files are missing and
// where they were looked for.
bool report_missing_assets()
{
   std::string dir = working_directory();
   // Missing sounds only warn, and they are listed even when every image loaded.
   for (const std::string& s : missing_sounds)
      fprintf(stderr, "vextora: warning: cannot load %s/%s; playing without it\n",
              dir.c_str(), s.c_str());
   if (missing_images.empty())
      return true;
   fprintf(stderr, "vextora: cannot load these images from %s:\n", dir.c_str());
   for (const std::string& s : missing_images)
      fprintf(stderr, "  %s\n", s.c_str());
   return false;
}

int start_tries(const char* display)
{
   // A null or empty DISPLAY gives one try.
   return display && display[0] ? START_TRIES : 1;
}

// The wait between tries, cut short by an ending signal: the program then
// ends instead of trying again.
static void wait_ms(int ms)
{
   constexpr int STEP_MS = 10;
   // Sleeps in steps of at most 10 ms and checks for a signal between them; a 25 ms wait sleeps
   // 10, 10, then 5.
   for (int waited = 0; waited < ms && end_signal() == 0; waited += STEP_MS)
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(STEP_MS, ms - waited)));
}

static bool try_start()
{
   // The signal is checked before each try, so no new start begins after one has come.
   return end_signal() == 0 &&
          succeeds([] { return install_allegro(SYSTEM_AUTODETECT, &errno, atexit); });
}

int start_system()
{
   // With a named display: up to 5 tries, with waits of 100 + 200 + 400 + 800 = 1500 ms.
   StartTries made =
      retry_start(try_start, start_tries(getenv("DISPLAY")), FIRST_RETRY_WAIT_MS, wait_ms);
   if (made.ok)
      return 0;
   if (end_signal() != 0)
      return EXIT_FAILURE_STATUS;  // the program ends by the signal: no failure to tell
   std::string what = "cannot start the game library (is there a display?)";
   // More than one try happens only with a named display.
   if (made.tries > 1)
      what += " after " + std::to_string(made.tries) + " tries in " +
              std::to_string(made.waited_ms) + " ms";
   return stop(what);
}

bool start_headless()
{
   install_allegro(SYSTEM_NONE, &errno, atexit);
   // Set before the bitmaps are made, since create_bitmap takes the current colour depth.
   set_color_depth(16);
   screen = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
   back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
   load_images();
   load_sounds();
   if (!missing_images.empty())
      fprintf(stderr, "vextora: cannot load %s\n", missing_images.front().c_str());
   if (!screen || !back_buffer || !bg || !player) {
      fprintf(stderr, "vextora: out of memory for the screen bitmaps\n");
      return false;
   }
   return missing_images.empty();
}
