// Images, the view and world drawing, the background, the ship's colouring
// and the floating texts.
#pragma once

#include <allegro.h>
#include <cstdint>
#include <string>
#include <vector>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int WORLD_WIDTH = 1280;
constexpr int WORLD_HEIGHT = 1024;
constexpr int SHIP_SIZE = 24;
constexpr int ENEMY_KINDS = 11;
constexpr int POWERUP_KINDS = 6;
constexpr int EXTRA_LIFE_IMAGE = 1;
constexpr int SWARM_DRONE_IMAGE = 6;

// Bitmaps made at start-up and the loaded images and font.
extern BITMAP* bg;
extern BITMAP* player;
extern BITMAP* player_mask;
extern BITMAP* bullet1;
extern BITMAP* menu_bg;
extern BITMAP* hud;
extern FONT* numbers;
extern BITMAP* enemy_img[ENEMY_KINDS];
extern BITMAP* powerup_img[POWERUP_KINDS];
extern BITMAP* plainplayer;

// Image files that failed to load: the path of a missing or unreadable one,
// "path (why)" for one refused before loading (broken, or unfit to use).
extern std::vector<std::string> missing_images;

void load_images();

// The view: a world pixel (x, y) shows at (x + offsetx, y + offsety).
extern int offsetx;
extern int offsety;
void update_offset();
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

// Floating texts.
constexpr int TEXT_SLOTS = 48;
constexpr int TEXT_LEN = 32;
struct TEXT_SLOT {
   int active;
   int x;     // horizontal centre
   int y;     // top edge; rises one pixel a tick
   int life;  // ticks left
};
extern TEXT_SLOT textdata[TEXT_SLOTS];
extern char text[TEXT_SLOTS][TEXT_LEN];
void display_text(const char* message, int x, int y);
// Whether display_text would find a slot (a full table drops the message).
bool text_slot_free();
void update_texts();
void draw_texts(BITMAP* buffer, int menu);

// Whether a centre in whole world pixels lies strictly inside the view, as
// bullets, enemies and power-ups need to be drawn.
inline bool in_view(int x, int y)
{
   return -offsetx < x && x < SCREEN_WIDTH - offsetx && -offsety < y && y < SCREEN_HEIGHT - offsety;
}
