// Power-ups: points, an extra life or a special weapon, lying in the world
// inside a pulsing ring for a few seconds.
#pragma once

#include <allegro.h>

constexpr int POWERUP_KINDS = 6;

struct POWERUP {
   fixed x, y;   // centre, world pixels
   int kind;     // 0 hundred points, 1 extra life, 2..5 the weapons
   int life;     // ticks left
   int ring;     // radius of the ring drawn around it
   POWERUP* before;
   POWERUP* after;
};

extern POWERUP* powerup_list;
extern POWERUP* last_powerup;
// By kind: the radius the kind touches with.
extern const int pwr_rad[POWERUP_KINDS];

void new_powerup(fixed x, fixed y, int kind, int life);
void del_powerup(POWERUP* p);
void draw_powerups(BITMAP* buffer);
void update_powerups();
void spawn_powerup(int score);
void kill_powerups();
