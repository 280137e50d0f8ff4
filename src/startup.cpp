// Start-up: the library and its tries, the devices, the failure lines, the
// headless start and the world's start.
#include "startup.h"

#include "draw.h"
#include "images.h"
#include "main.h"
#include "player.h"
#include "sound.h"
#include "sprites.h"
#include "view.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>

// 50 ticks a second in the library's 1193181 Hz timer clock.
constexpr long TICK_PERIOD = 23863;
constexpr int ONE_SECOND_MS = 1000;

static std::string working_directory()
{
   char buf[PATH_MAX];
   return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// A game without its pictures cannot be played: say which files are missing
// and where they were looked for, rather than crash on the first drawing.
static bool report_missing_assets()
{
   std::string dir = working_directory();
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

// A window where there is a desktop: the library's plain auto-detection
// prefers a full-screen driver, which on a desktop without a mode switch
// centres the game in a black screen-sized window. Elsewhere (a console's
// frame buffer) the plain auto-detection finds the display.
static int set_graphics_mode()
{
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) == 0)
      return 0;
   return set_gfx_mode(GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
}

// One line of warning about a step the game can do without, with the
// library's reason where it gave one, and how the game goes on.
static void warn(const char* what, const char* then = "playing without it")
{
   if (allegro_error[0])
      fprintf(stderr, "vextora: warning: %s: %s; %s\n", what, allegro_error, then);
   else
      fprintf(stderr, "vextora: warning: %s; %s\n", what, then);
}

std::string failure_line(const std::string& what, const char* reason, int error)
{
   std::string line = "vextora: " + what + ": ";
   line += reason && reason[0] ? reason : "the library gave no reason";
   if (error != 0)
      line += "; errno " + std::to_string(error) + " (" + strerror(error) + ")";
   return line;
}

// The system's error number as the last checked call left it, read before
// anything else can change it.
static int step_errno = 0;

// A step that the game cannot run without failed.
static int stop(const std::string& what)
{
   fprintf(stderr, "%s\n", failure_line(what, allegro_error, step_errno).c_str());
   return EXIT_FAILURE_STATUS;
}

// An allocation failed: the message is the reason, and the library has
// none to add (a text left from an earlier call would mislead).
static int out_of_memory(const char* what)
{
   fprintf(stderr, "vextora: %s\n", what);
   return EXIT_FAILURE_STATUS;
}

// A checked library call, with the library's reason and errno cleared
// first: earlier probes (of sound cards, joysticks, configuration files)
// leave texts and numbers of their own behind, which would otherwise be
// given as the reason for an unrelated failure.
template <class Call>
static bool succeeds(Call call)
{
   allegro_error[0] = '\0';
   errno = 0;
   bool ok = call() == 0;
   step_errno = errno;
   return ok;
}

int start_tries(const char* display)
{
   return display && display[0] ? START_TRIES : 1;
}

static void wait_ms(int ms)
{
   std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The library's start, tried again while a named display may yet take the
// connection (see start_tries); says how often it was tried when it fails.
static int start_system()
{
   StartTries made = retry_start(
      [] { return succeeds([] { return install_allegro(SYSTEM_AUTODETECT, &errno, atexit); }); },
      start_tries(getenv("DISPLAY")), FIRST_RETRY_WAIT_MS, wait_ms);
   if (made.ok)
      return 0;
   std::string what = "cannot start the game library (is there a display?)";
   if (made.tries > 1)
      what += " after " + std::to_string(made.tries) + " tries in " +
              std::to_string(made.waited_ms) + " ms";
   return stop(what);
}

// The input and sound devices. The game is playable by the keyboard or by
// joystick 0 alone, and in silence, so none of them stops the start-up: a
// failure only warns. The library's sound auto-detection succeeds with its
// silent driver when it finds no device; that is said too. Zero joysticks
// found is no failure (a desktop has none) and is not mentioned.
void install_devices()
{
   if (!succeeds(install_keyboard))
      warn("cannot read the keyboard", "playing by joystick 0 alone");
   if (!succeeds([] { return install_joystick(JOY_TYPE_AUTODETECT); }))
      warn("cannot read the joystick");
   if (!succeeds([] { return install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr); }))
      warn("cannot start the sound");
   else if (digi_driver->id == DIGI_NONE)
      warn("found no sound device", "playing without sound");
}

// An ending signal came: start-up stops at the step it is at and the
// program ends as after Exit (the loop never starts).
static bool ending() { return end_signal() != 0; }

// The library and its devices, up to the running timers.
static int start_library()
{
   unsigned ignored = ignored_end_signals();
   if (start_system() != 0)
      return EXIT_FAILURE_STATUS;
   catch_end_signals(ignored);
   watch_display();
   set_color_depth(16);
   if (!succeeds(set_graphics_mode))
      return stop("cannot set a 640 x 480 graphics mode");
   release_screen_segments();
   set_window_title("Vextora");
   back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
   if (!back_buffer)
      return out_of_memory("out of memory for the back buffer");
   install_devices();
   if (ending())
      return 0;
   if (!succeeds([] { return install_int_ex(count, TICK_PERIOD) | install_int(secondcount, ONE_SECOND_MS); }))
      return stop("cannot start the game's timers");
   return 0;
}

int startup()
{
   int status = start_library();
   if (status != 0 || ending())
      return status;
   load_images();
   if (ending())
      return 0;
   load_sounds();
   if (ending())
      return 0;
   if (!bg || !player)
      return out_of_memory("out of memory for the world and ship bitmaps");
   if (!report_missing_assets())
      return EXIT_FAILURE_STATUS;
   if (!start_world(time(nullptr)))
      return EXIT_FAILURE_STATUS;
   return 0;
}

bool start_headless()
{
   install_allegro(SYSTEM_NONE, &errno, atexit);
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

bool start_world(unsigned seed)
{
   load_highscore();
   srandom(seed);
   init_noise(3);
   init_colours();
   update_bg(1);
   update_player_img();
   if (!plainplayer) {
      fprintf(stderr, "vextora: out of memory for the ship's plain copy\n");
      return false;
   }
   prepare_turns(bullet1);
   for (BITMAP* sprite : enemy_img)
      prepare_turns(sprite);
   return true;
}
