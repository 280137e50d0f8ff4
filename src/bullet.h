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

extern BULLET* bullet_list;
extern BULLET* last_bullet;

constexpr int BULLET_RADIUS = 6;

void new_bullet(fixed x, fixed y, fixed xs, fixed ys, fixed angle);
void del_bullet(BULLET* b);
void draw_bullets(BITMAP* dest);

// The same pixels as turn_sprite, from a kept turned image where the sprite
// lies wholly inside the destination's clipping rectangle and the angle is
// whole. The image is kept for the sprite bitmap, so only sprites whose
// pixels never change, and that live as long as the program (as every
// loaded image does), may be drawn this way: a bitmap freed and another made
// at its address would be drawn from the old one's image. The ship,
// recoloured in every tick, is turned by the library. Images are kept only
// for sprites of at most KEPT_TURN_SIDE pixels a side, within
// KEPT_TURN_BYTES for all of them; past that, or once memory has run out
// for one, the library turns the sprite each time. kept_turns_made counts
// the images made so far, kept_turn_bytes the memory they take.
constexpr int KEPT_TURN_SIDE = 64;
constexpr long KEPT_TURN_BYTES = 8L << 20;
void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, fixed angle);
long kept_turns_made();
long kept_turn_bytes();
// Makes the sprite's kept images for all its whole angles now, so that no
// frame pays for one; those it cannot make within the bound are turned by
// the library.
void prepare_turns(BITMAP* sprite);
void update_bullets();
void del_all_bullets();

// The first bullet in list order that touches (touching() in angles.h) a
// body at (x, y) with the given reach. Between build_bullet_grid and
// drop_bullet_grid, while no bullet moves, it looks only at the bullets near
// (x, y); the answer is the same.
BULLET* first_bullet_touching(fixed x, fixed y, int reach);
void build_bullet_grid();
void drop_bullet_grid();
