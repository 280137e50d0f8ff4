// The view that follows the ship through the world.
#include "view.h"

#include "player.h"

int offsetx = 0;
int offsety = 0;

constexpr int MAX_OFFSET_X = WORLD_WIDTH - SCREEN_WIDTH;
constexpr int MAX_OFFSET_Y = WORLD_HEIGHT - SCREEN_HEIGHT;

void update_offset()
{
   // A ship at world x 1200 gives 320 - 1200 = -880, which is clamped to -640 so the world's right
   // edge meets the screen's; at x 100 it gives 220, which is clamped to 0.
   offsetx = SCREEN_WIDTH / 2 - whole(px);
   offsety = SCREEN_HEIGHT / 2 - whole(py);
   if (offsetx > 0)
      offsetx = 0;
   if (offsetx < -MAX_OFFSET_X)
      offsetx = -MAX_OFFSET_X;
   if (offsety > 0)
      offsety = 0;
   if (offsety < -MAX_OFFSET_Y)
      offsety = -MAX_OFFSET_Y;
}
