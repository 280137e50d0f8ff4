#include "main.h"

#include "draw.h"
#include "player.h"
#include "sound.h"
#include "sparks.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

std::atomic<int> timer{0};
std::atomic<int> seconds{0};

void count() { timer.fetch_add(1); }
void secondcount() { seconds.fetch_add(1); }

int plives = -1;
int pscore = 0;
int gamemode = 0;
int pcurlevel = 0;
int pcuruplevel = 0;
int spawncount = 0;
int bestscore = 0;
int bestrocketscore = 0;

int frame_count = 0;
int tick_count = 0;
int fps = 0;
int lps = 0;
int style_latch = 0;
int powerup_count = 0;
BITMAP* back_buffer = nullptr;

int selection = 0;
int pulse = 127;
int pulse_step = 10;
int drift_x = 5;
int drift_y = 2;
int menu_latch = 0;
const char* const menu_items[3] = {"Normal game", "Rocket game", "Exit"};

// 50 ticks a second in the library's 1193181 Hz timer clock.
constexpr long TICK_PERIOD = 23863;
constexpr int ONE_SECOND_MS = 1000;
constexpr int EXIT_FAILURE_STATUS = 1;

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
static bool set_graphics_mode()
{
   return set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) == 0 ||
          set_gfx_mode(GFX_AUTODETECT, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) == 0;
}

int startup()
{
   install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
   set_color_depth(16);
   if (!set_graphics_mode()) {
      fprintf(stderr, "vextora: cannot set a 640 x 480 graphics mode: %s\n", allegro_error);
      return EXIT_FAILURE_STATUS;
   }
   set_window_title("Vextora");
   back_buffer = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
   install_keyboard();
   install_joystick(JOY_TYPE_AUTODETECT);
   install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
   install_int_ex(count, TICK_PERIOD);
   install_int(secondcount, ONE_SECOND_MS);
   load_images();
   load_sounds();
   if (!back_buffer || !bg || !player) {
      fprintf(stderr, "vextora: out of memory for the screen bitmaps\n");
      return EXIT_FAILURE_STATUS;
   }
   if (!report_missing_assets())
      return EXIT_FAILURE_STATUS;
   load_highscore();
   srandom(time(nullptr));
   init_noise(3);
   init_colours();
   update_bg(1);
   update_player_img();
   return 0;
}

// F1 steps to the next background style once per press, clearing the world
// background to the new style's colour; the tick's repaint draws the style.
static void background_style_key()
{
   if (!key[KEY_F1]) {
      style_latch = 0;
      return;
   }
   if (style_latch)
      return;
   draw_alg = (draw_alg + 1) % BG_STYLES;
   clear_to_color(bg, inv_col[draw_alg]);
   style_latch = 1;
}

void tick_prologue()
{
   poll_joystick();
   ++tick_count;
   int secs = seconds.load();
   if (secs > 0) {
      fps = frame_count / secs;
      frame_count = 0;
      lps = tick_count / secs;
      tick_count = 0;
      seconds.store(0);
   }
   update_texts();
   update_sparks();
   background_style_key();
}

bool logic_tick()
{
   tick_prologue();
   return true;
}

void draw_frame()
{
   clear_bitmap(back_buffer);
   int white = makecol16(255, 255, 255);
   textprintf_ex(back_buffer, font, 8, 8, 0, white, "%d fps", fps);
   textprintf_ex(back_buffer, font, 8, 16, 0, white, "%d lps", lps);
   blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

bool main_pass()
{
   if (!run_due_ticks(logic_tick))
      return false;
   ++frame_count;
   draw_frame();
   return true;
}

int vextora_main()
{
   int status = startup();
   if (status != 0)
      return status;
   while (main_pass()) {
   }
   return 0;
}
