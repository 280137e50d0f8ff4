// The two full-screen filters.
#pragma once

#include <allegro.h>

// Full-screen filters over a 16-bit bitmap (no frame path uses them): a red
// channel carrying the brightness over green and blue noise, and a grey edge
// image. Each keeps its result bitmap and copies its screen-sized corner to
// the destination.
void draw_red_glasses(BITMAP* source, BITMAP* dest);
void draw_edge_detected(BITMAP* source, BITMAP* dest);
