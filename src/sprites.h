// Sprite drawing: the library's turn, copies through opaque runs, and kept turned images.
#pragma once

#include "angles.h"

#include <allegro.h>
#include <cstdint>
#include <vector>

// The library's rotate_sprite: the sprite turned about its centre, its
// unturned top-left corner at (x, y). Written out here so that a corner left
// of or above the frame, as a sprite near the edge has, stays defined
// arithmetic (the library's inline form shifts the negative corner left).
inline void turn_sprite(BITMAP* bmp, BITMAP* sprite, int x, int y, fixed angle)
{
   bmp->vtable->pivot_scaled_sprite_flip(bmp, sprite, fix_of(x) + (sprite->w * 0x10000) / 2,
                                         fix_of(y) + (sprite->h * 0x10000) / 2, sprite->w << 15,
                                         sprite->h << 15, angle, 0x10000, FALSE);
}

// The opaque pixels of a 16-bit image as runs, kept to be copied onto frames
// at the cost of those pixels alone: a mostly transparent panel or a turned
// sprite's square costs only its opaque part.
struct Span {
   int16_t row, col, len;
};
struct OpaqueRuns {
   std::vector<Span> spans;
   std::vector<uint16_t> pixels;  // the spans' pixels, one after another
};

// The runs of the pixels of a 16-bit memory bitmap that are not its mask
// colour, within x0 <= x < x1 and y0 <= y < y1, placed from (ox, oy). With
// `clear` the gathered pixels are set to the mask colour.
void gather_runs(BITMAP* src, int x0, int y0, int x1, int y1, int ox, int oy, bool clear,
                 OpaqueRuns& runs);

// Copies the runs, placed from (x, y), into a 16-bit memory bitmap; every
// run must lie inside it.
void copy_runs(BITMAP* dest, const OpaqueRuns& runs, int x, int y);

// The same pixels as turn_sprite, from a kept turned image where the sprite
// lies wholly inside the destination's clipping rectangle and the angle is
// whole. The image is kept for the sprite bitmap, so only sprites whose
// pixels never change, and that live as long as the program (as every
// loaded image does), may be drawn this way: a bitmap freed and another made
// at its address would be drawn from the old one's image. The ship,
// recoloured in every tick, is turned by the library. Images are kept only
// for sprites of at most KEPT_TURN_SIDE pixels a side, within
// KEPT_TURN_BYTES for all of them; past that, or once memory has run out
// for one, the library turns the sprite each time. kept_turns_made counts
// the images made so far, kept_turn_bytes the memory they take.
constexpr int KEPT_TURN_SIDE = 64;
constexpr long KEPT_TURN_BYTES = 8L << 20;
void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, fixed angle);
long kept_turns_made();
long kept_turn_bytes();
// Makes the sprite's kept images for all its whole angles now, so that no
// frame pays for one; those it cannot make within the bound are turned by
// the library.
void prepare_turns(BITMAP* sprite);

// A panel image drawn as the masked copy of a w x h area from its corner to
// (x, y), through the image's opaque runs, kept for that image. The runs
// are known by the image's address, so the image must not change or be
// freed while they are kept (the panels are loaded once for the run).
struct PanelSprite {
   BITMAP* image = nullptr;
   OpaqueRuns runs;
};
void draw_panel(BITMAP* dest, BITMAP* image, PanelSprite& kept, int x, int y, int w, int h);
