#include "bullet.h"

#include "draw.h"
#include "angles.h"
#include "list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

BULLET* bullet_list = nullptr;
BULLET* last_bullet = nullptr;

// ---- The grid of the enemies' bullet scan ----------------------------------

// Every enemy of an update looks for the first bullet in list order that it
// touches: with many of both, a walk of the whole list per enemy is the one
// cost that grows with the product of the two counts. While the enemies are
// updated the bullets stand still, so they are filed once by 64-pixel cell
// (coordinates beyond the world in the edge cells), each with its place in
// the list; an enemy then tests only the bullets of the cells its reach can
// cover and takes the one earliest in the list. A bullet spent in the scan
// leaves its cell; any other change to the list drops the grid.
namespace {

struct Filed {
   BULLET* b;
   int order;  // place in the list when filed
};

constexpr int GRID_SHIFT = 16 + 6;  // 64-pixel cells of 16.16 coordinates
constexpr int GRID_COLS = (WORLD_WIDTH >> 6) + 1;
constexpr int GRID_ROWS = (WORLD_HEIGHT >> 6) + 1;
// Below this many bullets the plain walk is cheaper than filing them.
constexpr int GRID_FROM = 16;

bool grid_live = false;
std::vector<Filed> grid[GRID_ROWS][GRID_COLS];
std::vector<std::vector<Filed>*> grid_used;

int cell_of(int64_t v, int cells)
{
   int64_t c = v >> GRID_SHIFT;
   return static_cast<int>(c < 0 ? 0 : c >= cells ? cells - 1 : c);
}

std::vector<Filed>& cell_at(fixed x, fixed y)
{
   return grid[cell_of(y, GRID_ROWS)][cell_of(x, GRID_COLS)];
}

}  // namespace

void drop_bullet_grid()
{
   for (std::vector<Filed>* cell : grid_used)
      cell->clear();
   grid_used.clear();
   grid_live = false;
}

void build_bullet_grid()
{
   drop_bullet_grid();
   if (list_length(bullet_list) < GRID_FROM)
      return;
   int order = 0;
   for (BULLET* b = bullet_list; b; b = b->after) {
      std::vector<Filed>& cell = cell_at(b->x, b->y);
      if (cell.empty())
         grid_used.push_back(&cell);
      cell.push_back(Filed{b, order++});
   }
   grid_live = true;
}

BULLET* first_bullet_touching(fixed x, fixed y, int reach)
{
   if (!grid_live) {
      for (BULLET* b = bullet_list; b; b = b->after)
         if (touching(b->x, b->y, x, y, reach))
            return b;
      return nullptr;
   }
   // touching() needs each difference within (-far, far].
   const int64_t far = (static_cast<int64_t>(reach) << 16) - 0x8000;
   int c0 = cell_of(x - far, GRID_COLS), c1 = cell_of(x + far, GRID_COLS);
   int r0 = cell_of(y - far, GRID_ROWS), r1 = cell_of(y + far, GRID_ROWS);
   const Filed* first = nullptr;
   for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
         for (const Filed& f : grid[r][c]) {
            if (first && f.order > first->order)
               break;  // a cell holds its bullets in list order
            if (touching(f.b->x, f.b->y, x, y, reach)) {
               first = &f;
               break;
            }
         }
   return first ? first->b : nullptr;
}

static void unfile(BULLET* b)
{
   std::vector<Filed>& cell = cell_at(b->x, b->y);
   for (auto it = cell.begin(); it != cell.end(); ++it)
      if (it->b == b) {
         cell.erase(it);
         return;
      }
}

// ---- The list -------------------------------------------------------------

void new_bullet(fixed x, fixed y, fixed xs, fixed ys, fixed angle)
{
   drop_bullet_grid();
   list_append(bullet_list, last_bullet, new BULLET{x, y, xs, ys, angle, bullet1, nullptr, nullptr});
}

void del_bullet(BULLET* b)
{
   if (grid_live)
      unfile(b);
   list_remove(bullet_list, last_bullet, b);
}

// A volley's bullets all carry the heading they were fired at, and most
// enemies spin by whole steps from a whole heading, so a frame turns the same
// few sprites to the same whole angles again and again. The turned image at a
// whole-pixel corner is the same wherever it is drawn, so each sprite is
// turned once per whole angle, its opaque pixels kept as spans, and then
// copied. Making an image costs more than one turn by the library, so the
// game makes all of its sprites' images at start-up (prepare_turns) and a
// frame of play only copies; a sprite never prepared has each image made
// when it is first drawn. Every whole angle of a sprite has a slot of its
// own, so no image ever pushes out another. An angle with a fraction (a
// bearing) changes from tick to tick and is turned as before, as is a sprite
// near the frame's edge, where the library clips while it turns.
//
// Kept images pay only for sprites of the size the game's own are: a large
// one would cost its area 256 times over (a 1280 x 1024 sprite some 700 MB),
// so only sprites up to KEPT_TURN_SIDE a side are kept, and all the kept
// images together stay within KEPT_TURN_BYTES (the game's own sprites take
// about 3.2 MB of it). Anything else is turned by the library each time, as
// it would be without them. So is everything once an allocation for a kept
// image has failed: the game plays on, no frame tries that again.
namespace {

struct KeptTurn {
   bool made = false;
   OpaqueRuns runs;  // placed from the unturned sprite's corner
};

constexpr int WHOLE_ANGLES = 256;

struct SpriteTurns {
   BITMAP* sprite;
   int w, h;
   KeptTurn turn[WHOLE_ANGLES];
};

// The game turns a dozen sprites; a test or a caller with more than this
// many gets the library's turn for the rest.
constexpr size_t KEPT_SPRITES = 32;
std::unique_ptr<SpriteTurns> kept[KEPT_SPRITES];
size_t kept_sprites = 0;
long turns_made = 0;
long kept_bytes = 0;  // the records and the runs they hold
bool keeping = true;  // false once an allocation has failed

int margin_for(const BITMAP* sprite)
{
   // Half the diagonal beyond each side, and a pixel to spare.
   int side = sprite->w > sprite->h ? sprite->w : sprite->h;
   return side / 2 + 1;
}

// The most that one turned image of the sprite can take: every pixel of
// its square opaque, each row in runs of one pixel.
long most_bytes_of_turn(const BITMAP* sprite)
{
   long side = sprite->w + 2L * margin_for(sprite);
   long pixels = side * side, spans = side * ((side + 1) / 2);
   return pixels * static_cast<long>(sizeof(uint16_t)) + spans * static_cast<long>(sizeof(Span));
}

// Whether `bytes` more still keep every kept image within the bound.
bool room_for(long bytes) { return kept_bytes + bytes <= KEPT_TURN_BYTES; }

void allocation_failed() { keeping = false; }

// The sprite's record of kept images, made now if it is new; null when its
// images are not kept.
SpriteTurns* turns_of(BITMAP* sprite)
{
   for (size_t i = 0; i < kept_sprites; ++i) {
      SpriteTurns* k = kept[i].get();
      if (k->sprite == sprite && k->w == sprite->w && k->h == sprite->h)
         return k;
   }
   if (!keeping || sprite->w > KEPT_TURN_SIDE || sprite->h > KEPT_TURN_SIDE ||
       kept_sprites >= KEPT_SPRITES || !room_for(sizeof(SpriteTurns) + most_bytes_of_turn(sprite)))
      return nullptr;
   try {
      kept[kept_sprites] = std::make_unique<SpriteTurns>();
   }
   catch (const std::bad_alloc&) {
      allocation_failed();
      return nullptr;
   }
   kept_bytes += sizeof(SpriteTurns);
   SpriteTurns* k = kept[kept_sprites++].get();
   k->sprite = sprite;
   k->w = sprite->w;
   k->h = sprite->h;
   return k;
}

// A transparent square that the sprite is turned onto, kept between misses
// and grown for a larger sprite. It is transparent again after each use:
// the turn writes only opaque pixels, and the kept runs take all of them.
// Null when no square can be made: the library then turns the sprite.
BITMAP* scratch_for(int side)
{
   static BITMAP* scratch = nullptr;
   if (!scratch || scratch->w < side) {
      if (scratch)
         destroy_bitmap(scratch);
      scratch = create_bitmap_ex(16, side, side);
      if (!scratch) {
         allocation_failed();
         return nullptr;
      }
      clear_to_color(scratch, bitmap_mask_color(scratch));
   }
   set_clip_rect(scratch, 0, 0, side - 1, side - 1);
   return scratch;
}

// The box that the turned rectangle can cover about its centre (cx, cy), two
// pixels to spare on every side, within the w x h square.
struct Box {
   int x0, y0, x1, y1;  // x0 <= x < x1, y0 <= y < y1
};

Box turned_box(const BITMAP* sprite, fixed angle, fixed cx, fixed cy, int w, int h)
{
   int64_t c = std::abs(fixcos(angle)), s = std::abs(fixsin(angle));
   int64_t ex = (sprite->w * c + sprite->h * s) / 2 + (2 << 16);
   int64_t ey = (sprite->w * s + sprite->h * c) / 2 + (2 << 16);
   auto lo = [](int64_t v) { return v < 0 ? 0 : static_cast<int>(v >> 16); };
   auto hi = [](int64_t v, int n) { return std::min(n, static_cast<int>((v >> 16) + 1)); };
   return Box{lo(cx - ex), lo(cy - ey), hi(cx + ex, w), hi(cy + ey, h)};
}

long bytes_of(const OpaqueRuns& runs)
{
   return static_cast<long>(runs.spans.capacity() * sizeof(Span) +
                            runs.pixels.capacity() * sizeof(uint16_t));
}

bool make_turn(KeptTurn& k, BITMAP* sprite, fixed angle)
{
   if (!keeping || !room_for(most_bytes_of_turn(sprite)))
      return false;
   int m = margin_for(sprite);
   int w = sprite->w + 2 * m, h = sprite->h + 2 * m;
   BITMAP* square = scratch_for(w > h ? w : h);
   if (!square)
      return false;
   turn_sprite(square, sprite, m, m, angle);
   const Box box = turned_box(sprite, angle, fix_of(m) + sprite->w * 0x8000,
                              fix_of(m) + sprite->h * 0x8000, w, h);
   try {
      gather_runs(square, box.x0, box.y0, box.x1, box.y1, m, m, true, k.runs);
   }
   catch (const std::bad_alloc&) {
      // What was gathered goes; the square, which may still hold pixels
      // that were not, is never used again.
      k.runs = OpaqueRuns();
      allocation_failed();
      return false;
   }
   kept_bytes += bytes_of(k.runs);
   k.made = true;
   ++turns_made;
   return true;
}

// The kept turn for this sprite and angle, made now if it is new; null when
// the angle has a fraction or no slot is left.
const KeptTurn* kept_turn(BITMAP* sprite, fixed angle)
{
   angle &= ONE_TURN_MASK;
   if (angle & 0xFFFF)
      return nullptr;
   SpriteTurns* turns = turns_of(sprite);
   if (!turns)
      return nullptr;
   KeptTurn& k = turns->turn[angle >> 16];
   if (!k.made && !make_turn(k, sprite, angle))
      return nullptr;
   return &k;
}

}  // namespace

long kept_turns_made() { return turns_made; }
long kept_turn_bytes() { return kept_bytes; }

void prepare_turns(BITMAP* sprite)
{
   if (!sprite || bitmap_color_depth(sprite) != 16)
      return;
   SpriteTurns* turns = turns_of(sprite);
   if (!turns)
      return;
   for (int a = 0; a < WHOLE_ANGLES; ++a) {
      KeptTurn& k = turns->turn[a];
      if (!k.made && !make_turn(k, sprite, itofix(a)))
         return;  // the bound is reached or memory ran out: the library turns the rest
   }
}

void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, fixed angle)
{
   int m = margin_for(sprite);
   bool inside = x - m >= dest->cl && y - m >= dest->ct && x + sprite->w + m <= dest->cr &&
                 y + sprite->h + m <= dest->cb;
   const KeptTurn* k = nullptr;
   if (inside && is_memory_bitmap(dest) && bitmap_color_depth(dest) == 16 &&
       bitmap_color_depth(sprite) == 16)
      k = kept_turn(sprite, angle);
   if (k)
      copy_runs(dest, k->runs, x, y);
   else
      turn_sprite(dest, sprite, x, y, angle);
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
   drop_bullet_grid();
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
   drop_bullet_grid();
   list_clear(bullet_list, last_bullet);
}
