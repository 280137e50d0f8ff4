// The screen and the world by their sizes, and the view of the world that
// follows the ship: its offsets and what lies inside it.
#pragma once

#include <allegro.h>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int WORLD_WIDTH = 1280;
constexpr int WORLD_HEIGHT = 1024;

// The view: a world pixel (x, y) shows at (x + offsetx, y + offsety). In
// play the offsets keep the view inside the world, -640 ... 0 and
// -544 ... 0; the menu drifts them, and draws its sparks and texts with 0.
extern int offsetx;
extern int offsety;

// The offsets that centre the ship, held within the world's edges.
void update_offset();

// The whole part by an arithmetic shift: a fraction goes toward minus
// infinity. The ship's drawing position, the view and the ship's colouring
// take positions so, and the background's tint the heading.
inline int whole(fixed v) { return v >> 16; }

// Whether a centre in whole world pixels lies strictly inside the view, as
// bullets, enemies and power-ups need to be drawn.
inline bool in_view(int x, int y)
{
   return -offsetx < x && x < SCREEN_WIDTH - offsetx && -offsety < y && y < SCREEN_HEIGHT - offsety;
}
