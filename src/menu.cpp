// The menu: its state, inputs, drift, tick and frame.
#include "menu.h"

#include "draw.h"
#include "game_state.h"
#include "images.h"
#include "main.h"
#include "play.h"
#include "sparks.h"
#include "sprites.h"
#include "view.h"

#include <cstdlib>

// Selection is only wrapped back into 0 ... 2 at the end of menu_tick, so between the inputs and
// that wrap it can briefly be -1 or 3.
int selection = 0;
// The pulse runs from 127 in steps of 10 up to 207, turns, falls to 27 and turns again, so it
// stays within 27 ... 207.
int pulse = 127;
int pulse_step = 10;
int drift_x = 5;
int drift_y = 2;
int menu_latch = 0;
const char* const menu_items[MENU_ITEMS] = {"Normal game", "Rocket game", "Exit"};

constexpr int MAX_DRIFT = 5;
constexpr int PULSE_TOP = 200;
constexpr int PULSE_BOTTOM = 31;
constexpr int PULSE_STEP = 10;

static void drift(int& velocity)
{
   // On 19 ticks in 20 the velocity is nudged by -2 ... 2; on the rest it is left as it is.
   if (rand() % 20 != 0)
      velocity += rand() % 5 - 2;
}

static void clamp_drift(int& velocity)
{
   if (velocity > MAX_DRIFT)
      velocity = MAX_DRIFT;
   else if (velocity < -MAX_DRIFT)
      velocity = -MAX_DRIFT;
}

// The view bounces between the world's edges.
static void bounce(int& offset, int& velocity, int far_edge)
{
   // The offset is 0 at the world's top or left edge and grows negative as the view moves on, so
   // it is kept within -far_edge ... 0.
   if (offset > 0) {
      offset = 0;
      velocity = -velocity;
   }
   else if (offset < -far_edge) {
      offset = -far_edge;
      velocity = -velocity;
   }
}

static void drift_view()
{
   // The nudge is added to the offset before the clamp, so one tick can move the view by up to 7
   // pixels (5 nudged to 7) even though the velocity kept afterwards is at most 5.
   drift(drift_x);
   drift(drift_y);
   offsetx += drift_x;
   offsety += drift_y;
   clamp_drift(drift_x);
   clamp_drift(drift_y);
   bounce(offsetx, drift_x, WORLD_WIDTH - SCREEN_WIDTH);
   bounce(offsety, drift_y, WORLD_HEIGHT - SCREEN_HEIGHT);
}

constexpr int BAR_LEFT = 172;
constexpr int BAR_RIGHT = 360;
constexpr int BAR_TOP = 216;
constexpr int BAR_HEIGHT = 16;
constexpr int BAR_PITCH = 32;

static void menu_effects()
{
   // About one tick in 20 adds an explosion at a random point on the screen.
   if (rand() % 20 == 0) {
      int x = rand() % SCREEN_WIDTH;
      int y = rand() % SCREEN_HEIGHT;
      new_explosion(itofix(x), itofix(y));
   }
   // The sparks come from the right end of the selected bar, at its middle height: for selection 1
   // that is y = 32 + 216 + 8 = 256.
   new_thrust(itofix(BAR_RIGHT), itofix(selection * BAR_PITCH + BAR_TOP + BAR_HEIGHT / 2), 0);
   pulse += pulse_step;
   if (pulse > PULSE_TOP)
      pulse_step = -PULSE_STEP;
   if (pulse <= PULSE_BOTTOM)
      pulse_step = PULSE_STEP;
}

static bool held_down() { return key[KEY_DOWN] || joy[0].stick[0].axis[1].d2; }
static bool held_up() { return key[KEY_UP] || joy[0].stick[0].axis[1].d1; }
static bool held_quit() { return key[KEY_ESC] || joy[0].button[1].b; }
static bool held_activate() { return key[KEY_ENTER] || joy[0].button[0].b; }

// The first two items start the two modes, in the order of their numbers.
static_assert(NORMAL_GAME == 0 && ROCKET_GAME == 1, "the menu's items start the modes");
constexpr int EXIT_ITEM = 2;

// Only the first held input, in the order down, up, quit, activate, counts;
// each acts once per press. Returns false when the program is to end.
static bool menu_inputs()
{
   // The latch is cleared only on a tick when none of the four inputs is held. Quit while latched
   // keeps it set, so the leave key held on from play does not end the program.
   if (held_down()) {
      if (!menu_latch) {
         menu_latch = 1;
         selection += 1;
      }
   }
   else if (held_up()) {
      if (!menu_latch) {
         menu_latch = 1;
         selection -= 1;
      }
   }
   else if (held_quit()) {
      if (!menu_latch)
         return false;
   }
   else if (!held_activate())
      menu_latch = 0;
   else if (!menu_latch) {
      if (selection == EXIT_ITEM)
         return false;
      start_game(selection);
   }
   return true;
}

bool menu_tick()
{
   drift_view();
   update_bg(1);
   menu_effects();
   if (!menu_inputs())
      return false;
   // The wrap makes the list circular: up from 0 gives -1 and so 2; down from 2 gives 3 and so 0.
   while (selection < 0)
      selection += MENU_ITEMS;
   selection = selection % MENU_ITEMS;
   return true;
}

static void draw_menu_item(int i)
{
   int top = BAR_TOP + BAR_PITCH * i;
   // The selected bar shifts from green to blue as the pulse rises; other bars are plain grey.
   int bar = selection == i ? makecol16(0, 255 - pulse, pulse) : makecol16(127, 127, 127);
   rectfill(back_buffer, BAR_LEFT, top, BAR_RIGHT, top + BAR_HEIGHT, bar);
   // The grey square slides left as the pulse rises: at 27 it spans x 346 ... 354, and at 207 it
   // spans 328 ... 336.
   if (selection == i)
      rectfill(back_buffer, 348 - pulse / 10, top + 4, 356 - pulse / 10, top + 12,
               makecol16(127, 127, 127));
   textout_ex(back_buffer, font, menu_items[i], 176, top + 4, 0, -1);
}

constexpr int MENU_PANEL_X = 160;
constexpr int MENU_PANEL_Y = 120;

void menu_frame()
{
   // Kept across frames and passed to draw_panel on every call.
   static PanelSprite kept;
   draw_game(back_buffer, 1);
   draw_panel(back_buffer, menu_bg, kept, MENU_PANEL_X, MENU_PANEL_Y, SCREEN_WIDTH, SCREEN_HEIGHT);
   for (int i = 0; i < MENU_ITEMS; ++i)
      draw_menu_item(i);
   textprintf_ex(back_buffer, font, 176, 316, 0, -1, "Last game: %d (%s)", pscore,
                 gamemode != NORMAL_GAME ? "rocket" : "normal");
   textprintf_ex(back_buffer, font, 176, 332, 0, -1, "Best normal game: %d", bestscore);
   textprintf_ex(back_buffer, font, 176, 348, 0, -1, "Best rocket game: %d", bestrocketscore);
}
