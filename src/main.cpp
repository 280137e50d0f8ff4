// The program itself: start-up and the fixed-rate main loop, the menu, a
// game in play with its game over and HUD, and the two full-screen filters.
#include "main.h"

#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "library_start.h"
#include "player.h"
#include "powerup.h"
#include "sound.h"
#include "sparks.h"
#include "sprites.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

// ---- Start-up and the main loop --------------------------------------------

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
int powerup_count = 0;
BITMAP* back_buffer = nullptr;

// 50 ticks a second in the library's 1193181 Hz timer clock.
constexpr long TICK_PERIOD = 23863;
constexpr int ONE_SECOND_MS = 1000;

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
   hold_end_signals();
   int started = start_system();
   release_end_signals();
   if (ending())
      return 0;
   if (started != 0)
      return started;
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

// ---- The menu --------------------------------------------------------------

int selection = 0;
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
   if (rand() % 20 == 0) {
      int x = rand() % SCREEN_WIDTH;
      int y = rand() % SCREEN_HEIGHT;
      new_explosion(itofix(x), itofix(y));
   }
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
   while (selection < 0)
      selection += MENU_ITEMS;
   selection = selection % MENU_ITEMS;
   return true;
}

constexpr int NORMAL_LIVES = 4;
constexpr int ROCKET_LIVES = 2;
constexpr int START_HEALTH = 40;

void start_game(int mode)
{
   plives = mode == ROCKET_GAME ? ROCKET_LIVES : NORMAL_LIVES;
   phealth = START_HEALTH;
   reset_ship();
   pscore = 0;
   pcurlevel = 0;
   pweapon = STANDARD;
   pweptime = 0;
   kill_enemies(0);
   if (mode == ROCKET_GAME) {
      // The rocket is made before the mode is stored: it waits at the start
      // only when the game before this one was a rocket game too.
      new_random_rocket();
      del_all_bullets();
      gamemode = ROCKET_GAME;
   }
   else {
      kill_powerups();
      del_all_bullets();
      gamemode = NORMAL_GAME;
   }
}

static void draw_menu_item(int i)
{
   int top = BAR_TOP + BAR_PITCH * i;
   int bar = selection == i ? makecol16(0, 255 - pulse, pulse) : makecol16(127, 127, 127);
   rectfill(back_buffer, BAR_LEFT, top, BAR_RIGHT, top + BAR_HEIGHT, bar);
   if (selection == i)
      rectfill(back_buffer, 348 - pulse / 10, top + 4, 356 - pulse / 10, top + 12,
               makecol16(127, 127, 127));
   textout_ex(back_buffer, font, menu_items[i], 176, top + 4, 0, -1);
}

constexpr int MENU_PANEL_X = 160;
constexpr int MENU_PANEL_Y = 120;

void menu_frame()
{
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

// ---- A game in play: the play tick, game over and the HUD ------------------

int plives = MENU_SHOWING;
int pscore = 0;
int gamemode = NORMAL_GAME;
int pcurlevel = 0;
int pcuruplevel = 0;
int spawncount = 0;
int bestscore = 0;
int bestrocketscore = 0;

constexpr int SPAWN_EVERY = 50;
constexpr int POWERUP_AFTER = 80;
constexpr int POWERUP_CHANCE = 10;

static void update_best()
{
   if (gamemode == NORMAL_GAME) {
      if (pscore > bestscore)
         bestscore = pscore;
   }
   else if (pscore > bestrocketscore)
      bestrocketscore = pscore;
}

static void spawn_schedules()
{
   ++spawncount;
   if (gamemode != NORMAL_GAME)
      ++pscore;
   else if (spawncount > SPAWN_EVERY) {
      spawn_enemy(pscore);
      spawncount = 0;
   }
   ++powerup_count;
   if (gamemode == NORMAL_GAME && powerup_count > POWERUP_AFTER) {
      if (rand() % POWERUP_CHANCE == 0) {
         spawn_powerup(pscore);
         powerup_count = 0;
      }
   }
}

static void game_over()
{
   offsetx = 0;
   offsety = 0;
   // The file gets the best including this last tick's points, which the
   // best-score update below would otherwise only raise after the save.
   update_best();
   saving_scores.store(true);
   save_highscore();
   saving_scores.store(false);
   display_text("GAME OVER", 240, 200);
}

void play_tick()
{
   player_control();
   player_update();
   update_enemies();
   update_bullets();
   update_powerups();
   update_offset();
   spawn_schedules();
   if (in_menu())
      game_over();
   update_player_img();
   update_bg(0);
   update_best();
   if (key[KEY_ESC]) {
      offsetx = 0;
      offsety = 0;
      plives = MENU_SHOWING;
      menu_latch = 1;
      update_bg(0);
   }
}

constexpr int HUD_X = 160;
constexpr int HUD_Y = 240;
constexpr int HUD_W = 320;
constexpr int HUD_H = 240;
constexpr int LIVES_X = 162;
constexpr int LIVES_Y = 455;
constexpr int LIFE_PITCH = 26;

// The HUD panel is mostly transparent: drawn from its opaque runs (see
// draw_panel) only its opaque strip costs anything.
void draw_hud_panel(BITMAP* dest)
{
   static PanelSprite kept;
   draw_panel(dest, hud, kept, HUD_X, HUD_Y, HUD_W, HUD_H);
}

void play_frame()
{
   draw_game(back_buffer, 0);
   draw_hud_panel(back_buffer);
   textprintf_ex(back_buffer, numbers, 390, 455, 0, -1, "%d", pscore);
   for (int i = 0; i < plives; ++i)
      draw_sprite(back_buffer, plainplayer, LIVES_X + LIFE_PITCH * i, LIVES_Y);
   turn_sprite(back_buffer, player, LIVES_X + LIFE_PITCH * plives, LIVES_Y, pangle);
}

// ---- The full-screen filters -----------------------------------------------

// The kept result bitmap, replaced by one of the source's size when a source
// is larger in either side: the filters write it unclipped. A new bitmap
// starts black, so a frame that a filter never writes shows black.
// Null when no bitmap could be made: the filter then draws nothing (and
// tries again at its next call).
static BITMAP* result_for(BITMAP*& kept, const BITMAP* source)
{
   if (!kept || source->w > kept->w || source->h > kept->h) {
      if (kept)
         destroy_bitmap(kept);
      kept = create_bitmap(source->w, source->h);
      if (kept)
         clear_bitmap(kept);
   }
   return kept;
}

void draw_red_glasses(BITMAP* source, BITMAP* dest)
{
   static BITMAP* out = nullptr;
   if (!result_for(out, source))
      return;
   for (int y = 0; y < source->h; ++y)
      for (int x = 0; x < source->w; ++x) {
         int c = _getpixel16(source, x, y);
         int grey = (getr16(c) + getg16(c) + getb16(c)) / 3;
         int g = rand() % 255;
         int b = rand() % 255;
         _putpixel16(out, x, y, makecol16(grey, g, b));
      }
   blit(out, dest, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}

// 4 x centre - left - right - above - below, clamped to 0 ... 255.
static int laplacian(int centre, int left, int right, int above, int below)
{
   int v = 4 * centre - left - right - above - below;
   return std::min(std::max(v, 0), 255);
}

static int edge_grey(BITMAP* s, int x, int y)
{
   int c = _getpixel16(s, x, y), l = _getpixel16(s, x - 1, y), r = _getpixel16(s, x + 1, y),
       a = _getpixel16(s, x, y - 1), b = _getpixel16(s, x, y + 1);
   int red = laplacian(getr16(c), getr16(l), getr16(r), getr16(a), getr16(b));
   int green = laplacian(getg16(c), getg16(l), getg16(r), getg16(a), getg16(b));
   int blue = laplacian(getb16(c), getb16(l), getb16(r), getb16(a), getb16(b));
   return (red + green + blue) / 3;
}

void draw_edge_detected(BITMAP* source, BITMAP* dest)
{
   static BITMAP* edges = nullptr;
   if (!result_for(edges, source))
      return;
   for (int y = 1; y <= source->h - 2; ++y)
      for (int x = 1; x <= source->w - 2; ++x) {
         int grey = edge_grey(source, x, y);
         _putpixel16(edges, x, y, makecol16(grey, grey, grey));
      }
   blit(edges, dest, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}
