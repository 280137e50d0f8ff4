// Enemies: the list, the update with its collisions, the behaviours of the
// eleven kinds and the spawning by score tier.
#pragma once

#include <allegro.h>

enum EnemyKind {
   DRONE = 0,
   DROID = 1,
   TURRET = 2,
   ENEMY_BULLET = 3,
   TURRET_DROID = 4,
   ROCKET = 5,
   SWARM_DRONE = 6,
   ASTEROID = 7,
   FRAGMENT = 8,
   SNAKE_HEAD = 9,
   SNAKE_BODY = 10,
};
constexpr int ENEMY_KINDS = 11;

struct ENEMY {
   fixed x, y;      // centre, world pixels
   fixed xs, ys;    // velocity per tick
   fixed angle;     // heading and drawing angle; never reduced, wraps
   int kind;
   int counter;     // the kind's countdown: fire cooldown, start delay, hit points, step timer
   int damage;      // health the ship loses on contact
   ENEMY* before;
   ENEMY* after;
};

extern ENEMY* enemy_list;
extern ENEMY* last_enemy;

// By kind: the radius the kind touches with, and the points a hit on it scores.
extern const int radius[ENEMY_KINDS];
extern const int score[ENEMY_KINDS];

void new_enemy(fixed x, fixed y, fixed xs, fixed ys, fixed angle, int kind, int damage);
void del_enemy(ENEMY* e);
void draw_enemies(BITMAP* buf);
void kill_enemies(int scored);
void split_snake(ENEMY* e);

void update_enemies();
void control_enemy(ENEMY* e);
void spawn_enemy(int score);

// A rocket at a random point of the world with a random heading, as the
// rocket game places them.
void new_random_rocket();
