#include "bullet.h"

#include "draw.h"
#include "angles.h"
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

// A volley's bullets all carry the heading they were fired at, so a frame
// turns the same small sprite to the same few angles again and again. The
// turned image at a whole-pixel corner is the same wherever it is drawn, so
// each (sprite, angle) is turned once into a transparent square and then
// copied; near the frame's edge, where the library would clip while it
// turns, the bullet is turned as before.
struct TurnedImage {
   BITMAP* sprite;
   fixed angle;
   BITMAP* image;    // the turned sprite on a transparent square
   RLE_SPRITE* rle;  // the same as a run-length sprite, cheap to copy
};
constexpr int TURNED_CACHE = 64;
static TurnedImage turned[TURNED_CACHE];

static int margin_for(const BITMAP* sprite)
{
   // Half the diagonal beyond each side, and a pixel to spare.
   int side = sprite->w > sprite->h ? sprite->w : sprite->h;
   return side / 2 + 1;
}

static RLE_SPRITE* turned_image(BITMAP* sprite, fixed angle)
{
   angle &= ONE_TURN_MASK;
   TurnedImage& t = turned[(angle >> 16) % TURNED_CACHE];
   if (t.rle && t.sprite == sprite && t.angle == angle)
      return t.rle;
   int m = margin_for(sprite);
   if (t.image && (t.image->w != sprite->w + 2 * m || t.image->h != sprite->h + 2 * m ||
                   bitmap_color_depth(t.image) != bitmap_color_depth(sprite))) {
      destroy_bitmap(t.image);
      t.image = nullptr;
   }
   if (!t.image)
      t.image = create_bitmap_ex(bitmap_color_depth(sprite), sprite->w + 2 * m, sprite->h + 2 * m);
   clear_to_color(t.image, bitmap_mask_color(t.image));
   turn_sprite(t.image, sprite, m, m, angle);
   if (t.rle)
      destroy_rle_sprite(t.rle);
   t.rle = get_rle_sprite(t.image);
   t.sprite = sprite;
   t.angle = angle;
   return t.rle;
}

void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, fixed angle)
{
   int m = margin_for(sprite);
   bool inside = x - m >= dest->cl && y - m >= dest->ct && x + sprite->w + m <= dest->cr &&
                 y + sprite->h + m <= dest->cb;
   if (!inside || bitmap_color_depth(dest) != bitmap_color_depth(sprite)) {
      turn_sprite(dest, sprite, x, y, angle);
      return;
   }
   draw_rle_sprite(dest, turned_image(sprite, angle), x - m, y - m);
}

void draw_bullets(BITMAP* dest)
{
   for (const BULLET* b = bullet_list; b; b = b->after) {
      int sx = fixtoi(b->x), sy = fixtoi(b->y);
      if (in_view(sx, sy))
         draw_turned(dest, b->sprite, sx + offsetx - BULLET_RADIUS, sy + offsety - BULLET_RADIUS,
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
