#include "loads.h"

#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "library_start.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "scratch_dir.h"
#include "sound.h"
#include "sparks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

void bench_start()
{
   if (chdir(VEXTORA_SOURCE_DIR) != 0)
      perror(VEXTORA_SOURCE_DIR);
   if (!start_headless())
      exit(2);
   // Score files of the benchmarked game overs, if any, go to a directory of
   // their own, removed at exit. No watcher process: under callgrind a fork
   // would write a profile of its own.
   static std::string scratch = scratch_base() + "/vextora-bench-XXXXXX";
   if (!mkdtemp(scratch.data()) || chdir(scratch.c_str()) != 0) {
      perror(scratch.c_str());
      exit(2);
   }
   atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratch, ignored);
   });
   if (!start_world(1))
      exit(2);
   // One frame of play first: what the drawing makes once and keeps (the
   // HUD's run-length sprite) is not a cost of every frame.
   prepare(Load::QUIET);
   draw_frame();
}

static void release_inputs()
{
   memset(const_cast<char*>(key), 0, KEY_MAX);
   joy[0] = JOYSTICK_INFO{};
}

// Enemies on a ring around the ship, all farther than any of them reaches in
// one tick, so the measured tick loses no life.
static void ring_of_enemies(int n, bool mixed)
{
   static const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
   for (int i = 0; i < n; ++i) {
      fixed a = itofix((i * 256) / n);
      int r = 150 + (i % 5) * 40;
      int kind = mixed ? kinds[i % 9] : 0;
      new_enemy(px + r * fixcos(a), py + r * fixsin(a), 0, 0, a, kind, 10);
   }
}

static void bullets_ahead(int n)
{
   for (int i = 0; i < n; ++i)
      new_bullet(px + itofix(30 + (i % 40) * 10), py + itofix((i / 40) * 12 - 24),
                 itofix(8), 0, 0);
}

static void explosions(int sparks)
{
   for (int i = 0; i < sparks / 64; ++i)
      new_explosion(px + itofix((i % 8) * 40 - 160), py + itofix((i / 8) * 40 - 120));
}

// Everything a repeat leaves behind, the floating texts too: the nuke's 300
// points texts would otherwise fill every slot for the repeats after it.
static void clear_world()
{
   kill_enemies(0);
   kill_powerups();
   del_all_bullets();
   del_all_sparks();
   for (TEXT_SLOT& t : textdata)
      t = TEXT_SLOT{};
   memset(text, 0, sizeof text);
}

static void start_normal_game()
{
   release_inputs();
   plives = -1;
   start_game(0);
   clear_world();
   srand(1);
   update_offset();
}

// The nuke's cooldown lives in the controls: let it run out first.
static void cool_down_weapons()
{
   for (int i = 0; i < 25; ++i)
      player_control();
   reset_ship();
   del_all_sparks();
   del_all_bullets();
}

void prepare(Load load)
{
   start_normal_game();
   switch (load) {
   case Load::QUIET:
      ring_of_enemies(10, false);
      break;
   case Load::BUSY:
      ring_of_enemies(100, true);
      bullets_ahead(200);
      explosions(2000);
      break;
   case Load::STORM:
      cool_down_weapons();
      ring_of_enemies(300, true);
      pweapon = NUKE;
      pweptime = 3;
      key[KEY_LSHIFT] = 1;
      break;
   case Load::MENU:
      plives = -1;
      explosions(320);
      break;
   }
}

void measured_tick()
{
   timer = 1;
   run_due_ticks(logic_tick);
}

void measured_frame()
{
   draw_frame();
}

void measured_background()
{
   update_bg(0);
}

static const char* const names[] = {"quiet", "busy", "storm", "menu"};

const char* load_name(Load load)
{
   return names[static_cast<int>(load)];
}

bool load_from_name(const char* name, Load& load)
{
   for (int i = 0; i < 4; ++i)
      if (strcmp(name, names[i]) == 0) {
         load = static_cast<Load>(i);
         return true;
      }
   return false;
}
