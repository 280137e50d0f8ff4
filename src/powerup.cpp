#include "powerup.h"

#include "angles.h"
#include "draw.h"
#include "list.h"
#include "main.h"
#include "player.h"
#include "sound.h"

#include <cstdlib>

POWERUP* powerup_list = nullptr;
POWERUP* last_powerup = nullptr;
const int pwr_rad[POWERUP_KINDS] = {12, 12, 12, 12, 12, 12};

enum PowerupKind { HUNDRED = 0, EXTRA_LIFE = 1 };

void new_powerup(fixed x, fixed y, int kind, int life)
{
   list_append(powerup_list, last_powerup,
               new POWERUP{x, y, kind, life, pwr_rad[kind], nullptr, nullptr});
}

void del_powerup(POWERUP* p)
{
   list_remove(powerup_list, last_powerup, p);
}

void kill_powerups()
{
   list_clear(powerup_list, last_powerup);
}

void draw_powerups(BITMAP* buffer)
{
   for (const POWERUP* p = powerup_list; p; p = p->after) {
      int ix = fixtoi(p->x), iy = fixtoi(p->y);
      if (!in_view(ix, iy))
         continue;
      draw_sprite(buffer, powerup_img[p->kind], ix + offsetx - pwr_rad[p->kind],
                  iy + offsety - pwr_rad[p->kind]);
      circle(buffer, ix + offsetx, iy + offsety, p->ring, makecol(255 - p->life, p->life, p->life));
   }
}

struct Grant {
   const char* text;
   int shots;  // for the weapons
};
static const Grant grants[POWERUP_KINDS] = {
   {"100", 0}, {"EXTRA LIFE", 0}, {"MG", 200}, {"5-WAY MG", 100}, {"NUKE", 3}, {"SPIRAL MG", 200},
};

constexpr int HUNDRED_POINTS = 100;

// Another power-up of the weapon in hand adds its shots; a different weapon
// replaces the one in hand and its shots are lost.
static void grant_weapon(int kind)
{
   if (pweapon != kind) {
      pweptime = 0;
      pweapon = kind;
   }
   pweptime += grants[kind].shots;
}

static void pick_up(const POWERUP* p)
{
   play_sound(power);
   if (p->kind == HUNDRED)
      pscore += HUNDRED_POINTS;
   else if (p->kind == EXTRA_LIFE)
      plives += 1;
   else
      grant_weapon(p->kind);
   display_text(grants[p->kind].text, fixtoi(p->x), fixtoi(p->y));
}

static void pulse_ring(POWERUP* p)
{
   if (p->life % 2 != 0) {
      p->ring += 1;
      if (p->ring > 2 * pwr_rad[p->kind])
         p->ring = pwr_rad[p->kind];
   }
}

static bool within_reach(const POWERUP* p)
{
   return touching(px, py, p->x, p->y, pwr_rad[p->kind] + SHIP_RADIUS);
}

void update_powerups()
{
   for (POWERUP* p = powerup_list; p;) {
      POWERUP* next = p->after;
      pulse_ring(p);
      if (within_reach(p)) {
         pick_up(p);
         del_powerup(p);
      }
      else if (--p->life < 0)
         del_powerup(p);
      p = next;
   }
}

// By tier: the chance, 1 in n, that the tier makes its own kind, and the
// life that kind starts with.
struct Tier {
   int chance;
   int life;
};
static const Tier tiers[POWERUP_LEVELS + 1] = {{1, 250}, {8, 200}, {4, 200},
                                               {6, 200}, {6, 150}, {10, 150}};

static int tier_of(int score)
{
   int tier = 0;
   while (tier < POWERUP_LEVELS && score >= uplevels[tier])
      ++tier;
   return tier;
}

// A failed chance rolls again one tier lower; the lowest always gives 100
// points. (A mask by 7 or 3 draws the same chance as a remainder by 8 or 4.)
void spawn_powerup(int score)
{
   int tier = tier_of(score);
   if (tier > 0 && rand() % tiers[tier].chance != 0) {
      spawn_powerup(uplevels[tier - 1] - 1);
      return;
   }
   fixed x = itofix(rand() % WORLD_WIDTH);
   fixed y = itofix(rand() % WORLD_HEIGHT);
   new_powerup(x, y, tier, tiers[tier].life);
}
