#include "enemy.h"

#include "angles.h"
#include "bullet.h"
#include "draw.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "sound.h"
#include "sparks.h"

#include <cstdio>
#include <cstdlib>

ENEMY* enemy_list = nullptr;
ENEMY* last_enemy = nullptr;

const int radius[11] = {8, 12, 16, 4, 16, 16, 8, 32, 8, 4, 4};
const int score[11] = {5, 8, 25, 3, 20, 50, 5, 12, 8, 40, 25};

// ---- The list -------------------------------------------------------------

constexpr fixed PUSH_AWAY = 100 << 16;
constexpr int ROCKET_GAME_DELAY = 100;
constexpr int ASTEROID_HIT_POINTS = 20;

static bool pushed_away(int kind)
{
   return kind != ENEMY_BULLET && kind != FRAGMENT && kind != SNAKE_HEAD && kind != SNAKE_BODY;
}

// Moves a coordinate less than 100 pixels from the ship's to 100 pixels
// away, on the side it was on.
static fixed push_from(fixed v, fixed ship)
{
   if (0 < ship - v && ship - v < PUSH_AWAY)
      v = ship - PUSH_AWAY;
   if (0 < v - ship && v - ship < PUSH_AWAY)
      v = ship + PUSH_AWAY;
   return v;
}

void new_enemy(fixed x, fixed y, fixed xs, fixed ys, fixed angle, int kind, int damage)
{
   if (pushed_away(kind)) {
      x = push_from(x, px);
      y = push_from(y, py);
   }
   ENEMY* e = new ENEMY{x, y, xs, ys, angle, kind, 0, damage, nullptr, nullptr};
   if (gamemode == 1)
      e->counter = ROCKET_GAME_DELAY;
   if (kind == ASTEROID)
      e->counter = ASTEROID_HIT_POINTS;
   list_append(enemy_list, last_enemy, e);
}

void del_enemy(ENEMY* e)
{
   list_remove(enemy_list, last_enemy, e);
}

void draw_enemies(BITMAP* buf)
{
   for (const ENEMY* e = enemy_list; e; e = e->after) {
      int cx = fixtoi(e->x), cy = fixtoi(e->y);
      if (in_view(cx, cy))
         turn_sprite(buf, enemy_img[e->kind], cx - radius[e->kind] + offsetx,
                     cy - radius[e->kind] + offsety, e->angle);
   }
}

constexpr int POINTS_TEXT = 32;

static void show_points(int points, fixed x, fixed y)
{
   char buffer[POINTS_TEXT];
   snprintf(buffer, sizeof buffer, "%d", points);
   display_text(buffer, fixtoi(x), fixtoi(y));
}

void kill_enemies(int scored)
{
   while (enemy_list) {
      ENEMY* e = enemy_list;
      if (scored) {
         pscore += score[e->kind];
         show_points(score[e->kind], e->x, e->y);
      }
      new_explosion(e->x, e->y);
      enemy_list = e->after;
      delete e;
   }
   last_enemy = nullptr;
}

void split_snake(ENEMY* e)
{
   if (e->before && e->before->kind == SNAKE_BODY)
      e->before->kind = SNAKE_HEAD;
   del_enemy(e);
}

// ---- The update -----------------------------------------------------------

constexpr fixed ONE = 1 << 16;
constexpr int FRAGMENTS = 8;
constexpr int FRAGMENT_SPEED = 3;
constexpr int FRAGMENT_DAMAGE = 2;
constexpr int ROCKET_DAMAGE = 50;
constexpr int LIFE_LOSS_HEALTH = 20;
constexpr int LIFE_LOSS_SPAWN_DELAY = -100;

void new_random_rocket()
{
   fixed x = itofix(rand() % WORLD_WIDTH);
   fixed y = itofix(rand() % WORLD_HEIGHT);
   fixed heading = itofix(rand() % 255);
   new_enemy(x, y, 0, 0, heading, ROCKET, ROCKET_DAMAGE);
}

static void push_from_walls(ENEMY* e)
{
   if (e->x < 0)
      e->xs += ONE;
   else if (e->x > itofix(WORLD_WIDTH))
      e->xs -= ONE;
   if (e->y < 0)
      e->ys += ONE;
   else if (e->y > itofix(WORLD_HEIGHT))
      e->ys -= ONE;
}

// Whether two centres lie closer than `reach` whole pixels.
static bool touching(fixed x1, fixed y1, fixed x2, fixed y2, int reach)
{
   int dx = fixtoi(x1 - x2), dy = fixtoi(y1 - y2);
   return dx * dx + dy * dy < reach * reach;
}

// A snake segment leaves through split_snake so that the snake behind it
// gets a head of its own.
static void remove_enemy(ENEMY* e)
{
   if (e->kind == SNAKE_HEAD || e->kind == SNAKE_BODY)
      split_snake(e);
   else
      del_enemy(e);
}

static void burst_asteroid(ENEMY* e)
{
   for (int i = 0; i < FRAGMENTS; ++i) {
      fixed a = itofix(32 * i);
      fixed xs = FRAGMENT_SPEED * fixcos(a + itofix(rand() % 16));
      fixed ys = FRAGMENT_SPEED * fixsin(a + itofix(rand() % 16));
      fixed heading = itofix(rand() % 255);
      new_enemy(e->x, e->y, xs, ys, heading, FRAGMENT, FRAGMENT_DAMAGE);
   }
   del_enemy(e);
}

// What a hit does to the enemy by kind: snakes split, an asteroid loses a
// hit point until it bursts, everything else is destroyed.
// Returns true when e was removed.
static bool take_hit(ENEMY* e)
{
   if (e->kind == ASTEROID && e->counter > 0) {
      e->counter -= 1;
      return false;
   }
   if (e->kind == ASTEROID)
      burst_asteroid(e);
   else
      remove_enemy(e);
   return true;
}

// The first bullet in list order that reaches e scores it and is spent.
// Returns true when e was removed.
static bool bullet_scan(ENEMY* e)
{
   for (BULLET* b = bullet_list; b; b = b->after) {
      if (!touching(b->x, b->y, e->x, e->y, radius[e->kind] + BULLET_RADIUS))
         continue;
      int points = score[e->kind];
      pscore += points;
      show_points(points, e->x, e->y);
      new_explosion(b->x, b->y);
      del_bullet(b);
      bool removed = take_hit(e);
      if (gamemode == 1) {
         new_random_rocket();
         new_random_rocket();
      }
      return removed;
   }
   return false;
}

static void lose_life()
{
   plives -= 1;
   phealth = LIFE_LOSS_HEALTH;
   spawncount = LIFE_LOSS_SPAWN_DELAY;
   kill_enemies(0);
   reset_ship();
   if (gamemode == 1)
      new_random_rocket();
}

enum class Contact { NONE, DESTROYED, LIFE_LOST };

static Contact ship_contact(ENEMY* e)
{
   if (!touching(px, py, e->x, e->y, radius[e->kind] + SHIP_RADIUS))
      return Contact::NONE;
   phealth -= e->damage;
   if (phealth < 0) {
      lose_life();
      return Contact::LIFE_LOST;
   }
   new_explosion(e->x, e->y);
   remove_enemy(e);
   return Contact::DESTROYED;
}

void update_enemies()
{
   for (ENEMY* e = enemy_list; e;) {
      ENEMY* next = e->after;
      e->x += e->xs;
      e->y += e->ys;
      if (e->counter != 0 && e->kind != ASTEROID)
         e->counter -= 1;
      if (e->kind != SNAKE_HEAD && e->kind != SNAKE_BODY)
         push_from_walls(e);
      if (!bullet_scan(e) && ship_contact(e) == Contact::LIFE_LOST)
         return;
      e = next;
   }
}

