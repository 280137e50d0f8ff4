// What a frame shows and what it is drawn with: the images and the font
// loaded at start-up, the view of the world and the frame's world window, the
// background with its five styles and colours, the ship's colouring, and the
// floating texts.
#pragma once

#include "enemy.h"
#include "powerup.h"

#include <allegro.h>
#include <cstdint>
#include <string>
#include <vector>

// ---- The images and the font -----------------------------------------------

constexpr int SHIP_SIZE = 24;
// The power-up kind drawn with the ship's plain copy, and the enemy kind
// drawn with the drone's bitmap: neither has an image file of its own.
constexpr int EXTRA_LIFE_IMAGE = 1;
constexpr int SWARM_DRONE_IMAGE = 6;

// The world background, 1280 x 1024, painted by the background's repaint.
extern BITMAP* bg;
// The ship sprite, 24 x 24, coloured from player_mask in every tick.
extern BITMAP* player;
// The ship's colour-key mask, read pixel by pixel by the ship's colouring.
extern BITMAP* player_mask;
// The sprite of every ship bullet (from images/bullet2.tga).
extern BITMAP* bullet1;
// The menu's panel, drawn over the drifting background.
extern BITMAP* menu_bg;
// The play HUD's panel, drawn over the world window.
extern BITMAP* hud;
// The bitmap font of the HUD's score.
extern FONT* numbers;
// By enemy kind; the swarm drone's entry is the drone's bitmap itself.
extern BITMAP* enemy_img[ENEMY_KINDS];
// By power-up kind; the extra life's entry is plainplayer, once it is made.
extern BITMAP* powerup_img[POWERUP_KINDS];
// The ship as first coloured: the HUD's lives and the extra life's image.
extern BITMAP* plainplayer;

// Image files that failed to load: the path of a missing or unreadable one,
// "path (why)" for one refused before loading (broken, or unfit to use).
extern std::vector<std::string> missing_images;

// Makes bg and player and loads every image and the font, in a fixed order;
// a file that fails is noted in missing_images and the rest still load.
void load_images();

// ---- The view and the world window -----------------------------------------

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

// The world window of a frame: the background, the sparks and, in play,
// the bullets, enemies, power-ups and the ship, then the floating texts.
void draw_game(BITMAP* dest, int menu);

// Whether draw_game's first step, the copy of the background window, writes
// every pixel inside the destination's clipping rectangle: the window lies
// wholly inside bg and the rectangle within the 640 x 480 it is copied to.
// A frame need not clear what that copy covers.
bool background_covers(const BITMAP* dest);

// ---- The background --------------------------------------------------------

// Colours, made once the pixel layout is known: the three key colours of
// the ship's mask (magic pink also the sprites' transparent colour).
extern uint16_t magic_pink;
extern uint16_t cyan;
extern uint16_t yellow;
constexpr int BG_STYLES = 5;
// By background style: the grid's line colour (styles 1 ... 3), and the
// colour bg is cleared to when the style key steps to it (0 for style 0).
extern int colour[BG_STYLES];
extern int inv_col[BG_STYLES];
void init_colours();

// The background: the phase field of the animated style, the current style,
// and the repaint of bg once per tick.
constexpr int NOISE_ROWS = 128;
constexpr int NOISE_COLS = 160;
constexpr int CELL = 8;
// The animated style's phase of each 8 x 8 cell of the world, row by row;
// the repaint adds to the phases, which wrap and are never reduced.
extern fixed noise[NOISE_ROWS * NOISE_COLS];
// The background style: 0 the animated colour field, 1 ... 3 the red, green
// and blue grids, 4 grey dots and dark shapes.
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

// ---- The ship's colouring --------------------------------------------------

// The ship sprite coloured from its mask by health and position.
void update_player_img();

// ---- Floating texts --------------------------------------------------------

// Short messages (a hit's points, an announcement, "GAME OVER") that rise
// a pixel a tick and fade from yellow to blue.
constexpr int TEXT_SLOTS = 48;
constexpr int TEXT_LEN = 32;
struct TEXT_SLOT {
   int active;
   int x;     // horizontal centre
   int y;     // top edge; rises one pixel a tick
   int life;  // ticks left
};
// The slots, free where `active` is 0.
extern TEXT_SLOT textdata[TEXT_SLOTS];
// Each slot's text, at most 31 characters and its terminator.
extern char text[TEXT_SLOTS][TEXT_LEN];
// Starts a text at (x, y) in the first free slot; a full table drops it.
void display_text(const char* message, int x, int y);
// Whether display_text would find a slot.
bool text_slot_free();
void update_texts();
// In play at the view's offsets, in the menu at offsets 0.
void draw_texts(BITMAP* buffer, int menu);
