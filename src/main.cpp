// The fixed-rate main loop: the clock counters, one logic tick, one frame,
// and the program's main.
#include "main.h"

#include "draw.h"
#include "game_state.h"
#include "images.h"
#include "menu.h"
#include "play.h"
#include "sparks.h"
#include "startup.h"
#include "texts.h"
#include "view.h"

std::atomic<int> timer{0};
std::atomic<int> seconds{0};

void count() { timer.fetch_add(1); }
void secondcount() { seconds.fetch_add(1); }

// Read and reset in one step: a second that the timer thread counts between
// a separate read and reset would be lost from the rate figures.
int take_seconds() { return seconds.exchange(0); }

int frame_count = 0;
int tick_count = 0;
int fps = 0;
int lps = 0;
int style_latch = 0;
BITMAP* back_buffer = nullptr;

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
   int secs = take_seconds();
   if (secs > 0) {
      fps = frame_count / secs;
      frame_count = 0;
      lps = tick_count / secs;
      tick_count = 0;
   }
   update_texts();
   update_sparks();
   background_style_key();
}

bool logic_tick()
{
   tick_prologue();
   if (in_menu())
      return menu_tick();
   play_tick();
   return true;
}

void draw_frame()
{
   if (!background_covers(back_buffer))
      clear_bitmap(back_buffer);
   if (in_menu())
      menu_frame();
   else
      play_frame();
   int white = makecol16(255, 255, 255);
   textprintf_ex(back_buffer, font, 8, 8, 0, white, "%d fps", fps);
   textprintf_ex(back_buffer, font, 8, 16, 0, white, "%d lps", lps);
   blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

bool main_pass()
{
   if (end_signal() != 0 || !run_due_ticks(logic_tick))
      return false;
   ++frame_count;
   draw_frame();
   return true;
}

int vextora_main()
{
   int status = startup();
   if (status == 0) {
      while (main_pass()) {
      }
      status = end_status();
   }
   return shut_down(status);
}
