// The ship's bullets.
#pragma once

#include <allegro.h>

struct BULLET {
   fixed x, y;      // centre, world pixels
   fixed xs, ys;    // velocity per tick
   fixed angle;     // the angle the sprite is drawn at; not its direction of flight
   BITMAP* sprite;
   BULLET* before;
   BULLET* after;
};

// The list's first and last records; both null when it is empty.
extern BULLET* bullet_list;
extern BULLET* last_bullet;

constexpr int BULLET_RADIUS = 6;

void new_bullet(fixed x, fixed y, fixed xs, fixed ys, fixed angle);
void del_bullet(BULLET* b);
void draw_bullets(BITMAP* dest);
void update_bullets();
void del_all_bullets();

// The first bullet in list order that touches (touching() in angles.h) a
// body at (x, y) with the given reach. Between build_bullet_grid and
// drop_bullet_grid, while no bullet moves, it looks only at the bullets near
// (x, y); the answer is the same.
BULLET* first_bullet_touching(fixed x, fixed y, int reach);
void build_bullet_grid();
void drop_bullet_grid();
