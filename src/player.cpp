/*
 * Keeps the ship's state and moves it each tick, reads and saves the best scores for the current
 * mode, and turns held input into steering and shots. player_control changes the heading and
 * thrust and fires; player_update then wraps the heading, clamps the thrust, and applies drag,
 * thrust and the walls' push to the velocity and position. A single cooldown is shared by all
 * weapons. pweptime counts down one step per shot fired, and when it reaches zero the weapon falls
 * back to the standard one.
 */
#include "player.h"

#include "angles.h"
#include "bullet.h"
#include "draw.h"
#include "enemy.h"
#include "main.h"
#include "score_file.h"
#include "sound.h"
#include "sparks.h"

#include <initializer_list>

fixed px = 0, py = 0;
fixed pxs = 0, pys = 0;
fixed pangle = 0;
fixed pthrust = 0;
int phealth = 40;

static const char* const NORMAL_SCORE_FILE = "highscore";
static const char* const ROCKET_SCORE_FILE = "rocketscore";

void load_highscore()
{
   bestscore = read_score(NORMAL_SCORE_FILE);
   bestrocketscore = read_score(ROCKET_SCORE_FILE);
}

// Only the current mode's file is written.
void save_highscore()
{
   if (gamemode != NORMAL_GAME)
      write_score(ROCKET_SCORE_FILE, bestrocketscore);
   else
      write_score(NORMAL_SCORE_FILE, bestscore);
}

int pweapon = STANDARD;
int pweptime = 0;

const int levels[ENEMY_LEVELS] = {80, 300, 800, 1500, 2000, 2750, 3750};
const int uplevels[POWERUP_LEVELS] = {100, 600, 1200, 2200, 3000};

void reset_ship()
{
   px = itofix(START_X);
   py = itofix(START_Y);
   pxs = 0;
   pys = 0;
   pangle = 0;
   pthrust = 0;
}

// ---- Motion ---------------------------------------------------------------

constexpr fixed HEADING_WRAP = 255 << 16;  // 255.0, not a whole turn
// In 16.16 fixed point these are about 0.1, -0.05 and 0.99 (the drag factor applied each tick).
constexpr fixed MAX_THRUST = 6554;
constexpr fixed MIN_THRUST = -3277;
constexpr fixed DRAG = 64881;
constexpr fixed WALL_PUSH = 1 << 16;
constexpr int WALL_LOW = 47;
constexpr int WALL_RIGHT = 1232;
constexpr int WALL_BOTTOM = 976;

static void announce(const char* message)
{
   play_sound(newenemy);
   display_text(message, fixtoi(px), fixtoi(py));
}

static void announce_unlocks()
{
   // The score has to pass the threshold, not just reach it: at 81 the first kind (80) unlocks.
   // Each tick can raise each level by at most one step.
   if (pcurlevel < ENEMY_LEVELS && levels[pcurlevel] < pscore) {
      ++pcurlevel;
      announce("NEW ENEMY");
   }
   if (pcuruplevel < POWERUP_LEVELS && uplevels[pcuruplevel] < pscore) {
      ++pcuruplevel;
      announce("NEW POWERUP");
   }
}

static fixed wall_push(fixed pos, int high)
{
   // A position past the far wall, or at or below 47, adds 1.0 pixel a tick of velocity back
   // inward. For example, x = 1233 gives -1.0.
   int p = fixtoi(pos);
   if (p > high)
      return -WALL_PUSH;
   if (p <= WALL_LOW)
      return WALL_PUSH;
   return 0;
}

void player_update()
{
   if (gamemode == NORMAL_GAME)
      announce_unlocks();
   // Wrapping by 255.0 instead of 256.0 makes a heading of 257.0 become 2.0.
   while (fixtoi(pangle) > 255)
      pangle -= HEADING_WRAP;
   while (fixtoi(pangle) < 0)
      pangle += HEADING_WRAP;
   if (pthrust > MAX_THRUST)
      pthrust = MAX_THRUST;
   if (pthrust < MIN_THRUST)
      pthrust = MIN_THRUST;
   // Drag comes first, then thrust, then the move. The walls' push is added after the move, so it
   // only shifts the ship on the next tick.
   pxs = fixmul(pxs, DRAG);
   pys = fixmul(pys, DRAG);
   pxs += fixmul(fixcos(pangle), pthrust);
   pys += fixmul(fixsin(pangle), pthrust);
   px += pxs;
   py += pys;
   pxs += wall_push(px, WALL_RIGHT);
   pys += wall_push(py, WALL_BOTTOM);
}

// ---- Controls and weapons -------------------------------------------------

static bool held_left() { return key[KEY_LEFT] || joy[0].stick[0].axis[0].d1; }
static bool held_right() { return key[KEY_RIGHT] || joy[0].stick[0].axis[0].d2; }
static bool held_forward() { return key[KEY_UP] || joy[0].stick[0].axis[1].d1 || joy[0].button[1].b; }
static bool held_backward() { return key[KEY_DOWN] || joy[0].stick[0].axis[1].d2; }
static bool held_fire() { return key[KEY_LSHIFT] || joy[0].button[0].b; }

constexpr fixed TURN_STEP = 5 << 16;
// These are about 0.02 and 0.01 per tick. With neither key held, the thrust keeps 0.4 of itself
// each tick.
constexpr fixed THRUST_UP = 1311;
constexpr fixed THRUST_DOWN = 655;
constexpr fixed THRUST_DECAY = 26214;
constexpr fixed HALF_TURN = 128 << 16;

static void steer()
{
   if (held_left())
      pangle -= TURN_STEP;
   if (held_right())
      pangle += TURN_STEP;
   if (held_forward()) {
      pthrust += THRUST_UP;
      // The sparks fly opposite the heading: half of the 256-unit turn behind it.
      new_thrust(px, py, pangle - HALF_TURN);
   }
   else if (held_backward()) {
      pthrust -= THRUST_DOWN;
      new_thrust(px, py, pangle);
   }
   else
      pthrust = fixmul(pthrust, THRUST_DECAY);
}

// A bullet of speed k (whole pixels a tick) at offset o from the heading,
// carrying the ship's velocity and drawn at the angle given.
static void fire_bullet(int k, fixed direction, fixed drawn_at)
{
   // Multiplying the integer k by a fixed cosine scales a unit vector to k pixels a tick.
   new_bullet(px, py, k * fixcos(direction) + pxs, k * fixsin(direction) + pys, drawn_at);
}

struct Shot {
   int speed;
   int offset;  // whole angle units from the heading
};

static void fire_volley(std::initializer_list<Shot> shots)
{
   for (const Shot& s : shots)
      fire_bullet(s.speed, pangle + fix_of(s.offset), pangle);
}

static void fire_standard() { fire_volley({{8, 0}, {6, 8}, {6, -8}}); }

constexpr int SPIRAL_TURN = 21;
constexpr int SPIRAL_STEPS = 25;
constexpr int SPIRAL_VOLLEY_EVERY = 8;

static void fire_spiral()
{
   // Each shot turns the spiral a further 21 units as pweptime counts down. At pweptime 200 the
   // offset is 0; at 199 it is 24 × 21 = 504 units.
   fixed s = pangle + itofix(SPIRAL_TURN * (pweptime % SPIRAL_STEPS));
   fire_bullet(6, s - itofix(8), s);
   if (pweptime % SPIRAL_VOLLEY_EVERY == 0)
      fire_standard();
}

// Spiral leaves the cooldown as it stands, so once it has run out the spiral fires on every tick
// the button is held.
static int cooldown = 0;

static void fire_weapon()
{
   switch (pweapon) {
   case MACHINE_GUN:
      fire_volley({{10, 0}, {8, 8}, {8, -8}});
      cooldown = 3;
      break;
   case FIVE_WAY:
      fire_volley({{8, 0}, {6, 8}, {4, 16}, {6, -8}, {4, -16}});
      cooldown = 6;
      break;
   case NUKE:
      kill_enemies(1);
      cooldown = 20;
      break;
   case SPIRAL:
      fire_spiral();
      break;
   default:
      fire_standard();
      cooldown = 12;
      break;
   }
}

void player_control()
{
   steer();
   if (cooldown != 0)
      --cooldown;
   // The count falls before the test, so a cooldown of 3 allows a shot on every third tick, and 12
   // on every twelfth.
   if (!held_fire() || cooldown > 0)
      return;
   play_sound(shoot);
   fire_weapon();
   // A pweptime of 0 means no count is running. A nuke granted with 3 shots goes off three times
   // and then reverts to the standard weapon.
   if (pweptime != 0) {
      --pweptime;
      if (pweptime <= 0) {
         pweapon = STANDARD;
         display_text("STANDARD WEAPON", fixtoi(px), fixtoi(py));
      }
   }
}
