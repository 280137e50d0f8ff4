/*
 * Keeps the live enemies in a doubly linked list from enemy_list to last_enemy, linked through
 * before and after. It also moves them each tick, resolves their hits and runs each kind's
 * behaviour. new_enemy and the spawn functions add to the list; the update, the hit handling and
 * some behaviours remove from it while it is being walked. update_enemies builds the bullet grid
 * before the enemy pass and drops it after, so every first_bullet_touching call falls between the
 * two. The ship position, score, health, lives and game mode are shared globals that this code
 * reads and changes.
 */
#include "enemy.h"

#include "angles.h"
#include "bullet.h"
#include "draw.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "powerup.h"
#include "sound.h"
#include "sparks.h"
#include "sprites.h"

#include <cstdio>
#include <cstdlib>

// Both ends of the enemy list; every insertion and removal passes both to the list helpers, so
// they must stay consistent.
ENEMY* enemy_list = nullptr;
ENEMY* last_enemy = nullptr;

// Indexed by EnemyKind. The radius serves both for touching and for placing the sprite, whose
// top-left corner is drawn at the centre minus the radius.
const int radius[ENEMY_KINDS] = {8, 12, 16, 4, 16, 16, 8, 32, 8, 4, 4};
const int score[ENEMY_KINDS] = {5, 8, 25, 3, 20, 50, 5, 12, 8, 40, 25};

// ---- The list -------------------------------------------------------------

constexpr fixed PUSH_AWAY = 100 << 16;
constexpr int ROCKET_GAME_DELAY = 100;
constexpr int ASTEROID_HIT_POINTS = 20;

// Bullets and fragments start at their shooter or asteroid, and snake segments must keep their
// 8-pixel spacing, so these kinds keep the position they are given.
static bool pushed_away(int kind)
{
   return kind != ENEMY_BULLET && kind != FRAGMENT && kind != SNAKE_HEAD && kind != SNAKE_BODY;
}

// Moves a coordinate less than 100 pixels from the ship's to 100 pixels
// away, on the side it was on.
static fixed push_from(fixed v, fixed ship)
{
   // Example: ship at 500 and v at 450 gives a gap of 50, so v becomes 400; v equal to the ship's
   // value matches neither test and stays.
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
   // In the rocket game every new enemy, bullets included, starts with a 100-tick countdown that
   // the rocket, turret and snake behaviours wait out.
   if (gamemode == ROCKET_GAME)
      e->counter = ROCKET_GAME_DELAY;
   // An asteroid's counter holds hit points: take_hit spends one per hit while it is above 0, so
   // the 21st hit bursts it.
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
         draw_turned(buf, enemy_img[e->kind], cx - radius[e->kind] + offsetx,
                     cy - radius[e->kind] + offsety, e->angle);
   }
}

constexpr int POINTS_TEXT = 32;

// A nuke scores hundreds of enemies at once: once every text slot is taken
// the message would be dropped, so it is not even formatted.
static void show_points(int points, fixed x, fixed y)
{
   if (!text_slot_free())
      return;
   char buffer[POINTS_TEXT];
   snprintf(buffer, sizeof buffer, "%d", points);
   display_text(buffer, fixtoi(x), fixtoi(y));
}

// Frees each node directly rather than through del_enemy, then clears the tail; a nonzero scored
// awards each kind's points.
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

// The segment before e is the one behind it; promoting it to a head lets the rear part move on as
// a snake of its own. A head before e is left as it is.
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
   // Angles are in Allegro's 256-unit turn, so this heading lies in 0 to 254.
   fixed heading = itofix(rand() % 255);
   new_enemy(x, y, 0, 0, heading, ROCKET, ROCKET_DAMAGE);
}

static void push_from_walls(ENEMY* e)
{
   // The nudge is added each tick the enemy stays outside, so its velocity keeps turning back
   // toward the world until it returns.
   if (e->x < 0)
      e->xs += ONE;
   else if (e->x > itofix(WORLD_WIDTH))
      e->xs -= ONE;
   if (e->y < 0)
      e->ys += ONE;
   else if (e->y > itofix(WORLD_HEIGHT))
      e->ys -= ONE;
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
      // Eight directions 32 units (an eighth of a turn) apart, each jittered by 0 to 15 units, at
      // 3 pixels a tick.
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
   // Points are scored on every hit, even one that only costs an asteroid a hit point. In the
   // rocket game each hit adds two rockets, so the count grows by one per rocket destroyed.
   if (BULLET* b = first_bullet_touching(e->x, e->y, radius[e->kind] + BULLET_RADIUS)) {
      int points = score[e->kind];
      pscore += points;
      show_points(points, e->x, e->y);
      new_explosion(b->x, b->y);
      del_bullet(b);
      bool removed = take_hit(e);
      if (gamemode == ROCKET_GAME) {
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
   // This empties the enemy list, including the enemy whose contact cost the life.
   kill_enemies(0);
   kill_powerups();
   reset_ship();
   if (gamemode == ROCKET_GAME)
      new_random_rocket();
}

enum class Contact { NONE, DESTROYED, LIFE_LOST };

static Contact ship_contact(ENEMY* e)
{
   // The ship survives at exactly 0 health. Example: 5 health against a 10-damage drone leaves -5,
   // so a life is lost.
   if (!touching(px, py, e->x, e->y, radius[e->kind] + SHIP_RADIUS))
      return Contact::NONE;
   phealth -= e->damage;
   if (phealth < 0) {
      lose_life();
      return Contact::LIFE_LOST;
   }
   new_explosion(e->x, e->y);
   // A ship contact destroys the enemy but scores nothing.
   remove_enemy(e);
   return Contact::DESTROYED;
}

static void update_each_enemy()
{
   for (ENEMY* e = enemy_list; e;) {
      // Saved first, because the steps below may delete e. After a lost life the whole list is
      // freed, which is why the loop returns rather than follow next.
      ENEMY* next = e->after;
      e->x += e->xs;
      e->y += e->ys;
      // Asteroids are skipped because their counter holds hit points. Other countdowns stop at 0.
      if (e->counter != 0 && e->kind != ASTEROID)
         e->counter -= 1;
      // Snakes move only in grid steps, so they are not nudged.
      if (e->kind != SNAKE_HEAD && e->kind != SNAKE_BODY)
         push_from_walls(e);
      // Behaviour runs only for an enemy that neither took a bullet nor touched the ship this
      // tick.
      if (!bullet_scan(e)) {
         Contact c = ship_contact(e);
         if (c == Contact::LIFE_LOST)
            return;
         if (c == Contact::NONE)
            control_enemy(e);
      }
      e = next;
   }
}

void update_enemies()
{
   build_bullet_grid();
   update_each_enemy();
   drop_bullet_grid();
}

// ---- Behaviours -----------------------------------------------------------

constexpr fixed SPIN_FAST = 5 << 16;
constexpr fixed SPIN_SLOW = 2 << 16;
constexpr fixed TURRET_TURN = 2 << 16;
// 62259 / 65536 is about 0.95 per tick.
constexpr fixed ROCKET_DRAG = 62259;
constexpr fixed ROCKET_TOP_SPEED = 9 << 16;
constexpr fixed SNAKE_STEP = 8 << 16;
constexpr int SNAKE_STEP_TICKS = 6;

struct Gun {
   int speed;
   int damage;
   int reload;
};
constexpr Gun TURRET_GUN = {4, 2, 50};
constexpr Gun TURRET_DROID_GUN = {6, 5, 20};

static void fire_at_ship(ENEMY* e, fixed bearing, const Gun& gun)
{
   // The reload becomes the counter, and the turret kinds fire again only once the counter has run
   // down to 0.
   e->counter = gun.reload;
   fixed xs = gun.speed * fixcos(bearing), ys = gun.speed * fixsin(bearing);
   play_sound(enemyshoot);
   new_enemy(e->x, e->y, xs, ys, bearing, ENEMY_BULLET, gun.damage);
}

// One pixel a tick toward the ship on each axis; level with it, unchanged.
static fixed chase_axis(fixed v, fixed ship, fixed speed)
{
   // Returns a velocity, not a position.
   if (v < ship)
      return ONE;
   if (v > ship)
      return -ONE;
   return speed;
}

static void drone(ENEMY* e)
{
   e->angle = wrap_add(e->angle, SPIN_FAST);
   e->xs = chase_axis(e->x, px, e->xs);
   e->ys = chase_axis(e->y, py, e->ys);
}

static void droid(ENEMY* e, fixed b)
{
   e->angle = wrap_add(e->angle, SPIN_SLOW);
   // Recomputed from the bearing each tick, so the droid homes at 4 pixels a tick.
   e->xs = 4 * fixcos(b);
   e->ys = 4 * fixsin(b);
}

// The difference is never brought into a half turn, so a turret may swing
// the long way round.
static void turret(ENEMY* e, fixed b)
{
   e->xs = 0;
   e->ys = 0;
   fixed d = wrap_sub(b, e->angle);
   // Turns 2 units a tick and fires only once it is within 2 units of the bearing.
   if (d < -TURRET_TURN)
      e->angle = wrap_sub(e->angle, TURRET_TURN);
   else if (d > TURRET_TURN)
      e->angle = wrap_add(e->angle, TURRET_TURN);
   else if (e->counter <= 0)
      fire_at_ship(e, b, TURRET_GUN);
}

static void enemy_bullet(ENEMY* e)
{
   // Runs only when the bullet has not hit the ship this tick.
   if (e->x < 0 || e->x > itofix(WORLD_WIDTH) || e->y < 0 || e->y > itofix(WORLD_HEIGHT))
      del_enemy(e);
}

static void turret_droid(ENEMY* e, fixed b)
{
   e->xs = 2 * fixcos(b);
   e->ys = 2 * fixsin(b);
   e->angle = b;
   if (e->counter <= 0)
      fire_at_ship(e, b, TURRET_DROID_GUN);
}

static void rocket(ENEMY* e, fixed b)
{
   if (e->counter != 0)
      return;
   // The exhaust is drawn half a turn (128 units) behind the heading.
   new_thrust(e->x, e->y, e->angle - itofix(128));
   e->xs += fixcos(b) >> 1;
   e->ys += fixsin(b) >> 1;
   // Half a pixel of thrust followed by the drag settles where v = (v + 0.5) × 0.95, at 9.5 pixels
   // a tick; the cap holds the positive direction at 9.
   e->xs = fixmul(e->xs, ROCKET_DRAG);
   e->ys = fixmul(e->ys, ROCKET_DRAG);
   if (e->xs > ROCKET_TOP_SPEED)
      e->xs = ROCKET_TOP_SPEED;
   if (e->ys > ROCKET_TOP_SPEED)
      e->ys = ROCKET_TOP_SPEED;
   e->angle = b;
}

constexpr fixed EAST = 0;
constexpr fixed SOUTH = 64 << 16;
constexpr fixed WEST = 128 << 16;
constexpr fixed NORTH = 192 << 16;
constexpr fixed SNAKE_EDGE = 24 << 16;
constexpr fixed DEAD_ZONE = 4 << 16;

static fixed toward_ship(const ENEMY* e)
{
   // Tested in this order, each with a 4-pixel dead zone. With the ship within 4 pixels on both
   // axes, none of the first three holds and the result is SOUTH.
   if (e->x - DEAD_ZONE > px)
      return WEST;
   if (e->y - DEAD_ZONE > py)
      return NORTH;
   if (e->x + DEAD_ZONE < px)
      return EAST;
   return SOUTH;
}

static fixed snake_heading(const ENEMY* e)
{
   // Within 24 pixels of an edge the head turns inward. Otherwise it chases the ship 1 time in 5,
   // picks one of the four headings 1 time in 10 of the rest, or keeps its heading.
   if (e->x < SNAKE_EDGE)
      return EAST;
   if (e->x > itofix(WORLD_WIDTH) - SNAKE_EDGE)
      return WEST;
   if (e->y < SNAKE_EDGE)
      return SOUTH;
   if (e->y > itofix(WORLD_HEIGHT) - SNAKE_EDGE)
      return NORTH;
   if (rand() % 5 == 0)
      return toward_ship(e);
   if (rand() % 10 == 0)
      return (rand() % 4) * SOUTH;
   return e->angle;
}

static void snake_head(ENEMY* e)
{
   if (e->counter != 0)
      return;
   e->counter = SNAKE_STEP_TICKS;
   e->angle = snake_heading(e);
   if (e->angle == EAST)
      e->x += SNAKE_STEP;
   else if (e->angle == SOUTH)
      e->y += SNAKE_STEP;
   else if (e->angle == WEST)
      e->x -= SNAKE_STEP;
   else if (e->angle == NORTH)
      e->y -= SNAKE_STEP;
}

// A body takes the place of the segment ahead of it before that one moves.
static void snake_body(ENEMY* e)
{
   if (e->counter != 0)
      return;
   // Heads and bodies made together share the same countdown and the same 6-tick reset, so they
   // all step on the same ticks.
   e->counter = SNAKE_STEP_TICKS;
   e->x = e->after->x;
   e->y = e->after->y;
   e->angle = e->after->angle;
}

void control_enemy(ENEMY* e)
{
   // The bearing from the enemy to the ship, in 256-unit angles.
   fixed b = fixatan2(py - e->y, px - e->x);
   switch (e->kind) {
   case DRONE: drone(e); break;
   case DROID: droid(e, b); break;
   case TURRET: turret(e, b); break;
   case ENEMY_BULLET: enemy_bullet(e); break;
   case TURRET_DROID: turret_droid(e, b); break;
   case ROCKET: rocket(e, b); break;
   case SWARM_DRONE:
   case ASTEROID:
   // These kinds drift on their velocity alone and only spin.
   case FRAGMENT: e->angle = wrap_add(e->angle, SPIN_FAST); break;
   case SNAKE_HEAD: snake_head(e); break;
   case SNAKE_BODY: snake_body(e); break;
   default: break;
   }
}

// ---- Spawning -------------------------------------------------------------

constexpr int ENEMY_DAMAGE = 10;
constexpr int SWARM_DAMAGE = 1;
constexpr int ASTEROID_DAMAGE = 6;
constexpr int SNAKE_BODY_DAMAGE = 5;

static void spawn_single(int kind, int damage)
{
   int x = rand() % WORLD_WIDTH;
   int y = rand() % WORLD_HEIGHT;
   int heading = rand() % 255;
   new_enemy(itofix(x), itofix(y), 0, 0, itofix(heading), kind, damage);
}

static void swarm_drone(fixed x, fixed y, fixed xs, fixed ys)
{
   new_enemy(x, y, xs, ys, itofix(rand() % 255), SWARM_DRONE, SWARM_DAMAGE);
}

static void spawn_swarm()
{
   // Either nine drones with every pairing of -1, 0 and 1 on the two axes (so one stays still), or
   // a ring of eight at 3 pixels a tick, an eighth of a turn apart.
   bool block = (rand() & 1) != 0;
   fixed cx = itofix(rand() % WORLD_WIDTH);
   fixed cy = itofix(rand() % WORLD_HEIGHT);
   if (block) {
      for (int vy = -1; vy <= 1; ++vy)
         for (int vx = -1; vx <= 1; ++vx)
            swarm_drone(cx, cy, fix_of(vx), fix_of(vy));
   }
   else {
      for (fixed a = 0; a < itofix(256); a += itofix(32))
         swarm_drone(cx, cy, 3 * fixcos(a), 3 * fixsin(a));
   }
}

static void spawn_asteroid()
{
   int x = rand() % WORLD_WIDTH;
   int y = rand() % WORLD_HEIGHT;
   int xs = rand() % 3 - 1;
   int ys = rand() % 3 - 1;
   int heading = rand() % 255;
   new_enemy(itofix(x), itofix(y), fix_of(xs), fix_of(ys), itofix(heading), ASTEROID,
             ASTEROID_DAMAGE);
}

// Clears the low three bits, aligning a value down to a multiple of 8.
constexpr int GRID_MASK = ~7;

static void spawn_snake()
{
   // Example: 1263 masks to 1256, plus 8 gives 1264, so heads fall on the 8-pixel grid from 8 to
   // 1264. The 2 to 9 bodies trail to the right, 8 pixels apart.
   int hx = ((rand() % 1264) & GRID_MASK) + 8;
   int hy = ((rand() % 1008) & GRID_MASK) + 8;
   int bodies = rand() % 8 + 2;
   // The farthest body first and the head last: each body's successor in the
   // list is the segment ahead of it, which it follows.
   for (int n = bodies; n >= 1; --n)
      new_enemy(itofix(hx + 8 * n), itofix(hy), 0, 0, 0, SNAKE_BODY, SNAKE_BODY_DAMAGE);
   new_enemy(itofix(hx), itofix(hy), 0, 0, 0, SNAKE_HEAD, ENEMY_DAMAGE);
}

// The chance, 1 in n, that a tier makes its own kind; by tier, 0 unused.
constexpr int TIER_CHANCE[ENEMY_LEVELS + 1] = {1, 2, 8, 10, 10, 20, 40, 20};

static int tier_of(int score)
{
   int tier = 0;
   // Counts the thresholds in levels that the score has reached; a score below levels[0] gives
   // tier 0.
   while (tier < ENEMY_LEVELS && score >= levels[tier])
      ++tier;
   return tier;
}

static void spawn_tier(int tier)
{
   switch (tier) {
   case 0: spawn_single(DRONE, ENEMY_DAMAGE); break;
   case 1: spawn_single(DROID, ENEMY_DAMAGE); break;
   case 2: spawn_single(TURRET, ENEMY_DAMAGE); break;
   case 3: spawn_single(TURRET_DROID, ENEMY_DAMAGE); break;
   case 4: spawn_single(ROCKET, ROCKET_DAMAGE); break;
   case 5: spawn_swarm(); break;
   case 6: spawn_asteroid(); break;
   // Tier 7 and above make snakes.
   default: spawn_snake(); break;
   }
}

// Each tier above the lowest makes its own kind only by chance, and otherwise
// rolls again in the tier below, so earlier kinds keep coming. (A bit mask
// and a remainder by the same power of two give the same chance draw.)
void spawn_enemy(int score)
{
   int tier = tier_of(score);
   if (tier > 0 && rand() % TIER_CHANCE[tier] != 0)
      spawn_enemy(levels[tier - 1] - 1);
   else
      spawn_tier(tier);
}
