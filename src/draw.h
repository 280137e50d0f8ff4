// The frame's world window, the background with its styles and colours,
// and the ship's colouring.
#pragma once

#include <allegro.h>
#include <cstdint>

// The world window of a frame: the background, the sparks and, in play,
// the bullets, enemies, power-ups and the ship, then the floating texts.
void draw_game(BITMAP* dest, int menu);

// Whether draw_game's first step, the copy of the background window, writes
// every pixel inside the destination's clipping rectangle: the window lies
// wholly inside bg and the rectangle within the 640 x 480 it is copied to.
// A frame need not clear what that copy covers.
bool background_covers(const BITMAP* dest);

// Colours, made once the pixel layout is known.
extern uint16_t magic_pink;
extern uint16_t cyan;
extern uint16_t yellow;
constexpr int BG_STYLES = 5;
extern int colour[BG_STYLES];
extern int inv_col[BG_STYLES];
void init_colours();

// The background: the phase field of the animated style, the current style,
// and the repaint of bg once per tick.
constexpr int NOISE_ROWS = 128;
constexpr int NOISE_COLS = 160;
constexpr int CELL = 8;
extern fixed noise[NOISE_ROWS * NOISE_COLS];
extern int draw_alg;
void init_noise(int passes);
void update_bg(int menu);

// The white walls around the playing field that the repaint draws in play;
// `reference` draws them with the library's rect, which the direct writes
// must match pixel for pixel.
void draw_walls(BITMAP* dest, bool reference = false);

// The animated style's cells for rows r0 <= r < r1 and columns c0 <= c < c1.
// The repaint writes the bitmap's rows directly; `reference` draws the same
// cells with rectfill, which the fast path must match pixel for pixel.
void paint_noise(BITMAP* dest, int e, int mul, int c0, int c1, int r0, int r1,
                 bool reference = false);

// The ship sprite coloured from its mask by health and position.
void update_player_img();
