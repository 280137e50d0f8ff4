#include "bullet.h"

#include "angles.h"
#include "draw.h"
#include "list.h"
#include "sprites.h"

#include <cstdint>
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
