// What a frame shows and what it is drawn with: the images, the view and
// the world window, the background, the ship's colouring and the floating
// texts.
#include "draw.h"

#include "angles.h"
#include "bullet.h"
#include "image_checks.h"
#include "player.h"
#include "sparks.h"
#include "sprites.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// ---- The images and the font -----------------------------------------------

BITMAP* bg = nullptr;
BITMAP* player = nullptr;
BITMAP* player_mask = nullptr;
BITMAP* bullet1 = nullptr;
BITMAP* menu_bg = nullptr;
BITMAP* hud = nullptr;
FONT* numbers = nullptr;
BITMAP* enemy_img[ENEMY_KINDS] = {};
BITMAP* powerup_img[POWERUP_KINDS] = {};
BITMAP* plainplayer = nullptr;

std::vector<std::string> missing_images;

// Records the path with its reason in the "path (why)" form; it neither loads nor frees anything.
static void refuse(const char* path, const std::string& why)
{
   missing_images.push_back(std::string(path) + " (" + why + ")");
}

// Loading goes on through every file; the caller decides what a gap means.
// A file that its check refuses is never handed to the library's loader.
template <class Load>
static auto load_checked(const char* path, std::string (*problem)(const char*), Load load)
{
   // An empty answer from the check means the file is fit to load; any other text is the reason it
   // is refused.
   std::string why = problem(path);
   if (!why.empty()) {
      refuse(path, why);
      // A null of the loader's own pointer type, so the one template returns BITMAP* for images
      // and FONT* for the font.
      return decltype(load())(nullptr);
   }
   auto loaded = load();
   // A file that passes the check but still fails to load is noted by its path alone, without a
   // reason.
   if (!loaded)
      missing_images.push_back(path);
   return loaded;
}

static BITMAP* load_image(const char* path)
{
   // The lambda holds the load back until tga_problem has passed the file.
   return load_checked(path, tga_problem, [&] { return load_bitmap(path, nullptr); });
}

static FONT* load_font(const char* path)
{
   return load_checked(path, font_problem, [&] { return load_bitmap_font(path, nullptr, nullptr); });
}

// By enemy kind. The null entry sits at SWARM_DRONE_IMAGE (6), which the loading loop fills with
// the drone's bitmap instead of a file.
static const char* const enemy_files[ENEMY_KINDS] = {
   "images/drone.tga",      "images/droid.tga",  "images/turret.tga",
   "images/enemybullet.tga", "images/turretdroid.tga", "images/rocket.tga",
   nullptr,                 "images/asteroid.tga", "images/smallast.tga",
   "images/snakehead.tga",  "images/snakebody.tga",
};

// By power-up kind. The null entry is EXTRA_LIFE_IMAGE (1); update_player_img fills that slot with
// plainplayer on its first call.
static const char* const powerup_files[POWERUP_KINDS] = {
   "images/100.tga", nullptr, "images/mg.tga",
   "images/5mg.tga", "images/nuke.tga", "images/spiral.tga",
};

static const char* const NUMBERS_FONT = "images/testfont.tga";
static const char* const PLAYER_MASK = "images/player_mask.tga";

void load_images()
{
   bg = create_bitmap(WORLD_WIDTH, WORLD_HEIGHT);
   // Cleared to magic pink, the sprites' transparent colour, so the mask's yellow pixels, which
   // the ship's colouring never writes, stay see-through.
   player = create_bitmap(SHIP_SIZE, SHIP_SIZE);
   if (player)  // without it start-up stops, once every file has been tried
      clear_to_color(player, makecol16(255, 0, 255));

   player_mask = load_image(PLAYER_MASK);
   // The colouring reads a full 24 x 24 square of the mask with _getpixel16, so a smaller mask is
   // noted as refused; the pointer itself stays set.
   if (player_mask && (player_mask->w < SHIP_SIZE || player_mask->h < SHIP_SIZE))
      refuse(PLAYER_MASK, "smaller than 24 x 24");
   bullet1 = load_image("images/bullet2.tga");
   menu_bg = load_image("images/menu_bg.tga");
   hud = load_image("images/hud.tga");

   numbers = load_font(NUMBERS_FONT);

   for (int kind = 0; kind < ENEMY_KINDS; ++kind) {
      // Kind 0 is loaded earlier in this same loop, so the drone's bitmap (or its null) is already
      // in place to share.
      if (kind == SWARM_DRONE_IMAGE)
         enemy_img[kind] = enemy_img[0];
      else
         enemy_img[kind] = load_image(enemy_files[kind]);
   }
   for (int kind = 0; kind < POWERUP_KINDS; ++kind) {
      if (kind != EXTRA_LIFE_IMAGE)
         powerup_img[kind] = load_image(powerup_files[kind]);
   }
}

// ---- The view and the world window -----------------------------------------

int offsetx = 0;
int offsety = 0;

constexpr int MAX_OFFSET_X = WORLD_WIDTH - SCREEN_WIDTH;
constexpr int MAX_OFFSET_Y = WORLD_HEIGHT - SCREEN_HEIGHT;

void update_offset()
{
   // Centres the ship, then clamps. For example, px of 100 gives 320 - 100 = 220, held to 0; px of
   // 1200 gives -880, held to -640, the right edge.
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

constexpr int SHIP_HALF = SHIP_SIZE / 2;

bool background_covers(const BITMAP* dest)
{
   int left = -offsetx, top = -offsety;
   // Both play extremes pass: offsetx 0 or -640 puts the window at 0 ... 640 or 640 ... 1280 of
   // bg's 1280. Menu drift can move it off bg, and then this is false.
   return bg && left >= 0 && top >= 0 && left + SCREEN_WIDTH <= bg->w &&
          top + SCREEN_HEIGHT <= bg->h && dest->cl >= 0 && dest->ct >= 0 &&
          dest->cr <= SCREEN_WIDTH && dest->cb <= SCREEN_HEIGHT;
}

void draw_game(BITMAP* dest, int menu)
{
   // Drawn first, as later steps draw over it: sparks, then the play objects with the ship last,
   // then the texts on top.
   blit(bg, dest, -offsetx, -offsety, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
   draw_sparks(dest, menu);
   if (!menu) {
      draw_bullets(dest);
      draw_enemies(dest);
      draw_powerups(dest);
      // The ship's centre is at (px, py), so the 24 x 24 sprite starts half its size up and to the
      // left.
      turn_sprite(dest, player, whole(px) + offsetx - SHIP_HALF,
                  whole(py) + offsety - SHIP_HALF, pangle);
   }
   draw_texts(dest, menu);
}

// ---- The background --------------------------------------------------------

// Colours, made once the pixel layout is known.
uint16_t magic_pink = 0;
uint16_t cyan = 0;
uint16_t yellow = 0;
int colour[BG_STYLES] = {};
int inv_col[BG_STYLES] = {};

void init_colours()
{
   // makecol16 depends on the pixel layout, so these must be made after the 16-bit mode is set.
   // Entries that are not set here stay 0.
   magic_pink = makecol16(255, 0, 255);
   cyan = makecol16(0, 255, 255);
   yellow = makecol16(255, 255, 0);
   colour[1] = makecol16(192, 0, 0);
   colour[2] = makecol16(0, 192, 0);
   colour[3] = makecol16(0, 0, 192);
   inv_col[1] = makecol16(64, 0, 0);
   inv_col[2] = makecol16(0, 64, 0);
   inv_col[3] = makecol16(0, 0, 64);
   inv_col[4] = 0;
}

fixed noise[NOISE_ROWS * NOISE_COLS] = {};
int draw_alg = 0;

// Row-major cell of the phase field, returned by reference so callers can write it.
static fixed& phase(int r, int c) { return noise[r * NOISE_COLS + c]; }

static void smooth_cell(int r, int c)
{
   // Averages the 3 x 3 neighbourhood that lies inside the field: 9 cells inside it, 6 along an
   // edge, 4 in a corner. At start-up each phase is below 256.0, so a sum of nine stays well
   // inside an int.
   int sum = 0, cells = 0;
   for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j) {
         int rr = r + i, cc = c + j;
         if (rr >= 0 && rr < NOISE_ROWS && cc >= 0 && cc < NOISE_COLS) {
            sum += phase(rr, cc);
            ++cells;
         }
      }
   phase(r, c) = sum / cells;
}

void init_noise(int passes)
{
   for (int r = 0; r < NOISE_ROWS; ++r)
      for (int c = 0; c < NOISE_COLS; ++c)
         phase(r, c) = (rand() % 256) * 65536;
   // In place: each cell already sees this pass's values above and to its left.
   for (int p = 0; p < passes; ++p)
      for (int r = 0; r < NOISE_ROWS; ++r)
         for (int c = 0; c < NOISE_COLS; ++c)
            smooth_cell(r, c);
}

constexpr int MAX_BLUE = 255;

static int cell_blue(fixed ph, int mul)
{
   // sin plus one spans 0 ... 2.0, so b spans 0 ... 2 * mul; a sine of 0 gives mul itself. With
   // mul at most 128 the top values 255 and 256 both become 255.
   int b = ((sin_of(ph) + 65536) * mul) >> 16;
   return b > MAX_BLUE - 1 ? MAX_BLUE : b;
}

static int cell_colour(int e, int mul, int r, int c)
{
   // Red mixes the tint with the column, green with the row; at e 254 and column 159, red is (254
   // + 159) / 2 = 206.
   return makecol16((e + c) / 2, (e + r) / 2, cell_blue(phase(r, c), mul));
}

// A row of cells is one band of eight identical pixel rows: the band's first
// row is made once, eight pixels a cell, and copied into all eight rows of
// the bitmap. A cell always lies wholly inside bg, so nothing needs clipping.
void paint_noise(BITMAP* dest, int e, int mul, int c0, int c1, int r0, int r1, bool reference)
{
   if (reference) {
      for (int r = r0; r < r1; ++r)
         for (int c = c0; c < c1; ++c)
            rectfill(dest, CELL * c, CELL * r, CELL * c + CELL - 1, CELL * r + CELL - 1,
                     cell_colour(e, mul, r, c));
      return;
   }
   // An empty column range returns here, before any row copy could use a zero or negative length.
   if (c1 <= c0)
      return;
   // At most one full world row of cells, 160 x 8 = 1280 pixels.
   uint16_t band[NOISE_COLS * CELL];
   const int n = (c1 - c0) * CELL;
   for (int r = r0; r < r1; ++r) {
      for (int c = c0; c < c1; ++c) {
         uint16_t* p = band + (c - c0) * CELL;
         std::fill(p, p + CELL, static_cast<uint16_t>(cell_colour(e, mul, r, c)));
      }
      for (int row = CELL * r; row < CELL * r + CELL; ++row)
         std::copy(band, band + n, reinterpret_cast<uint16_t*>(dest->line[row]) + CELL * c0);
   }
}

// 10.0 per repaint out of 256.0 per turn.
constexpr fixed PHASE_STEP = 10 << 16;
// 80 by 60 cells fill the 640 x 480 view, and one extra on each side covers a view not aligned to
// the 8-pixel cells.
constexpr int VIEW_COLS = 82;
constexpr int VIEW_ROWS = 62;

static int heading_tint()
{
   int h = whole(pangle);
   // Rises and falls back: h 64 gives 128, 127 and 128 give 254, and 192 gives 126.
   return h > 127 ? (255 - h) * 2 : h * 2;
}

static void draw_noise_style(int& noise_mul, int& noise_mod)
{
   // Bounces between 32 and 128: from 128 with step -1 it falls to 32, turns, and rises until it
   // passes 127.
   noise_mul += noise_mod;
   if (noise_mul <= 32)
      noise_mod = -noise_mod;
   else if (noise_mul > 127)
      noise_mod = -noise_mod;

   // For offsetx -100, c0 = 12 - 1 = 11 and c1 = 93, and both are then clamped to the field.
   int c0 = -offsetx / CELL - 1, r0 = -offsety / CELL - 1;
   int c1 = c0 + VIEW_COLS, r1 = r0 + VIEW_ROWS;
   if (c1 > NOISE_COLS)
      c1 = NOISE_COLS;
   if (c0 < 0)
      c0 = 0;
   if (r1 > NOISE_ROWS)
      r1 = NOISE_ROWS;
   if (r0 < 0)
      r0 = 0;
   paint_noise(bg, heading_tint(), noise_mul, c0, c1, r0, r1);

   // Every phase moves on, painted or not, so cells that scroll into view show the current phase.
   for (fixed& ph : noise)
      ph = wrap_add(ph, PHASE_STEP);
}

constexpr int GRID_STEP = 128;

static void draw_grid_style()
{
   // Lines every 128 pixels from 0; the styles 1 ... 3 draw them only when the style changes, over
   // what bg already holds.
   for (int y = 0; y <= WORLD_HEIGHT - 1; y += GRID_STEP)
      hline(bg, 0, y, WORLD_WIDTH, colour[draw_alg]);
   for (int x = 0; x <= WORLD_WIDTH - 1; x += GRID_STEP)
      vline(bg, x, 0, WORLD_HEIGHT, colour[draw_alg]);
}

constexpr int DOTS = 131;

static void draw_shape()
{
   // Anywhere in the world, 20 ... 49 pixels in size, in dark colours whose components stay below
   // 64.
   int x = rand() % WORLD_WIDTH;
   int y = rand() % WORLD_HEIGHT;
   int w = rand() % 30 + 20;
   int h = rand() % 30 + 20;
   int kind = rand() % 4;
   int red = rand() % 64;
   int green = rand() % 64;
   int blue = rand() % 64;
   int c = makecol16(red, green, blue);
   switch (kind) {
   case 0: ellipsefill(bg, x, y, w, h, c); break;
   case 1: ellipse(bg, x, y, w, h, c); break;
   case 2: rectfill(bg, x, y, x + w, y + h, c); break;
   default: rect(bg, x, y, x + w, y + h, c); break;
   }
}

static void draw_scatter_style()
{
   for (int i = 0; i < DOTS; ++i) {
      int grey = rand() % 256;
      int x = rand() % WORLD_WIDTH;
      int y = rand() % WORLD_HEIGHT;
      _putpixel16(bg, x, y, makecol16(grey, grey, grey));
   }
   // 4 ... 13 shapes after the 131 dots.
   int n = rand() % 10 + 4;
   for (int i = 0; i < n; ++i)
      draw_shape();
}

constexpr int WALL = 48;

// The walls are the four lines of the library's rect in white (-1). Where
// the destination is a 16-bit memory bitmap whose clipping rectangle holds
// them, they are written straight into its rows.
void draw_walls(BITMAP* dest, bool reference)
{
   // 48 pixels in from each edge: the corners are at (48, 48) and (1232, 976).
   const int x0 = WALL, y0 = WALL, x1 = WORLD_WIDTH - WALL, y1 = WORLD_HEIGHT - WALL;
   bool direct = !reference && is_memory_bitmap(dest) && bitmap_color_depth(dest) == 16 &&
                 x0 >= dest->cl && y0 >= dest->ct && x1 < dest->cr && y1 < dest->cb;
   if (!direct) {
      rect(dest, x0, y0, x1, y1, -1);
      return;
   }
   // The 16 bits of the -1 that rect is given.
   const uint16_t white = 0xFFFF;
   auto row = [dest](int y) { return reinterpret_cast<uint16_t*>(dest->line[y]); };
   std::fill(row(y0) + x0, row(y0) + x1 + 1, white);
   std::fill(row(y1) + x0, row(y1) + x1 + 1, white);
   // The top and bottom rows already hold the corners, so the sides only fill the rows between
   // them.
   for (int y = y0 + 1; y < y1; ++y)
      row(y)[x0] = row(y)[x1] = white;
}

void update_bg(int menu)
{
   // Static, so the bounce, the previous style and the field's phases carry from call to call,
   // across games too.
   static int noise_mul = 128;
   static int noise_mod = -1;
   static int last_alg = 0;

   // Style 0 repaints on every call; styles 1 ... 4 draw only on the call where draw_alg has
   // changed since the previous one.
   bool fresh = draw_alg != last_alg;
   if (draw_alg == 0)
      draw_noise_style(noise_mul, noise_mod);
   else if (draw_alg <= 3 && fresh)
      draw_grid_style();
   else if (draw_alg == 4 && fresh)
      draw_scatter_style();

   last_alg = draw_alg;
   // The walls are drawn again on every play call, over whatever the style has just painted.
   if (!menu)
      draw_walls(bg);
}

// ---- The ship's colouring --------------------------------------------------

constexpr int FULL_HEALTH_WEIGHT = 20;

// A ship past the left or top wall makes a blue component negative. It goes
// to the library unclamped; its out-of-line makecol_depth gives the very
// pixel the inline makecol16 would, without shifting a negative value here.
static int ship_colour(int r, int g, int b)
{
   // Any negative component sets the sign bit of the OR.
   if ((r | g | b) < 0)
      return makecol_depth(16, r, g, b);
   return makecol16(r, g, b);
}

void update_player_img()
{
   // Health weights the pink area up to 20. At full weight, x 0 gives red 240 and y 23 gives green
   // 230; health 0 makes the pink area black.
   int m = phealth < FULL_HEALTH_WEIGHT ? phealth : FULL_HEALTH_WEIGHT;
   int X = whole(px), Y = whole(py);
   for (int y = 0; y < SHIP_SIZE; ++y)
      for (int x = 0; x < SHIP_SIZE; ++x) {
         int c = _getpixel16(player_mask, x, y);
         if (c == magic_pink)
            _putpixel16(player, x, y,
                        ship_colour((m * (24 - x)) / 2, (m * y) / 2, (m * (Y / 5)) / 20));
         else if (c == cyan)
            _putpixel16(player, x, y, ship_colour(10 * (24 - y), 10 * (24 - x), X / 6));
         else if (c != yellow)
            _putpixel16(player, x, y, c);
      }
   // Made on the first call only, so the HUD's lives and the extra life show the ship as that
   // first tick coloured it.
   if (!plainplayer) {
      plainplayer = create_bitmap(SHIP_SIZE, SHIP_SIZE);
      if (!plainplayer)
         return;  // start-up stops on this
      blit(player, plainplayer, 0, 0, 0, 0, SHIP_SIZE, SHIP_SIZE);
      powerup_img[EXTRA_LIFE_IMAGE] = plainplayer;
   }
}


// ---- Floating texts --------------------------------------------------------

TEXT_SLOT textdata[TEXT_SLOTS] = {};
char text[TEXT_SLOTS][TEXT_LEN] = {};

constexpr int TEXT_LIFE = 50;

bool text_slot_free()
{
   for (const TEXT_SLOT& t : textdata)
      if (!t.active)
         return true;
   return false;
}

void display_text(const char* message, int x, int y)
{
   for (int i = 0; i < TEXT_SLOTS; ++i) {
      if (textdata[i].active)
         continue;
      // A longer message is cut to 31 characters, always with its terminator.
      memset(text[i], 0, TEXT_LEN);
      strncpy(text[i], message, TEXT_LEN - 1);
      // Life 50: it rises one pixel for each of 50 updates and is switched off on the 51st.
      textdata[i] = TEXT_SLOT{1, x, y, TEXT_LIFE};
      return;
   }
}

void update_texts()
{
   for (TEXT_SLOT& t : textdata) {
      if (!t.active)
         continue;
      if (t.life > 0) {
         --t.life;
         --t.y;
      }
      else
         t.active = 0;
   }
}

void draw_texts(BITMAP* buffer, int menu)
{
   int ox = menu ? 0 : offsetx;
   int oy = menu ? 0 : offsety;
   for (int i = 0; i < TEXT_SLOTS; ++i) {
      const TEXT_SLOT& t = textdata[i];
      if (t.active)
         textout_centre_ex(buffer, font, text[i], t.x + ox, t.y + oy,
                           makecol16(5 * t.life, 5 * t.life, 255 - 5 * t.life), -1);
   }
}
