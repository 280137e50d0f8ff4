// A game in play: its start, the play tick with the spawn schedules and
// the game over, and the play frame with its HUD.
#include "play.h"

#include "bullet.h"
#include "draw.h"
#include "game_state.h"
#include "images.h"
#include "main.h"
#include "menu.h"
#include "player.h"
#include "sprites.h"
#include "texts.h"
#include "view.h"


int powerup_count = 0;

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
