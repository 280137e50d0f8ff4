#include "bullet.h"

#include "draw.h"
#include "list.h"

BULLET* bullet_list = nullptr;
BULLET* last_bullet = nullptr;

void new_bullet(fixed x, fixed y, fixed xs, fixed ys, fixed angle)
{
   list_append(bullet_list, last_bullet, new BULLET{x, y, xs, ys, angle, bullet1, nullptr, nullptr});
}

void del_bullet(BULLET* b)
{
   list_remove(bullet_list, last_bullet, b);
}

void draw_bullets(BITMAP* dest)
{
   for (const BULLET* b = bullet_list; b; b = b->after) {
      int sx = fixtoi(b->x), sy = fixtoi(b->y);
      if (in_view(sx, sy))
         turn_sprite(dest, b->sprite, sx + offsetx - BULLET_RADIUS, sy + offsety - BULLET_RADIUS,
                     b->angle);
   }
}

static bool outside_world(const BULLET* b)
{
   return b->x < 0 || b->x > itofix(WORLD_WIDTH) || b->y < 0 || b->y > itofix(WORLD_HEIGHT);
}

void update_bullets()
{
   for (BULLET* b = bullet_list; b;) {
      b->x += b->xs;
      b->y += b->ys;
      BULLET* next = b->after;
      if (outside_world(b))
         del_bullet(b);
      b = next;
   }
}

void del_all_bullets()
{
   list_clear(bullet_list, last_bullet);
}
