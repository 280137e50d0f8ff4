// The images and the font, loaded once at start-up, and the bitmaps made then.
#include "images.h"

#include "image_checks.h"
#include "view.h"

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

static void refuse(const char* path, const std::string& why)
{
   // Every refusal is recorded as "path (why)", which report_missing_assets prints as one line; a
   // mere load failure records the bare path instead.
   missing_images.push_back(std::string(path) + " (" + why + ")");
}

// Loading goes on through every file; the caller decides what a gap means.
// A file that its check refuses is never handed to the library's loader.
template <class Load>
static auto load_checked(const char* path, std::string (*problem)(const char*), Load load)
{
   // The check runs first, so a file it refuses is never opened by the library's loader.
   std::string why = problem(path);
   if (!why.empty()) {
      refuse(path, why);
      // A null of the loader's own pointer type (BITMAP* or FONT*), so one template serves both
      // the image and the font.
      return decltype(load())(nullptr);
   }
   auto loaded = load();
   if (!loaded)
      missing_images.push_back(path);
   return loaded;
}

static BITMAP* load_image(const char* path)
{
   return load_checked(path, tga_problem, [&] { return load_bitmap(path, nullptr); });
}

static FONT* load_font(const char* path)
{
   return load_checked(path, font_problem, [&] { return load_bitmap_font(path, nullptr, nullptr); });
}

// Indexed by enemy kind; the null at index 6 (SWARM_DRONE_IMAGE) is never read.
static const char* const enemy_files[ENEMY_KINDS] = {
   "images/drone.tga",      "images/droid.tga",  "images/turret.tga",
   "images/enemybullet.tga", "images/turretdroid.tga", "images/rocket.tga",
   nullptr,                 "images/asteroid.tga", "images/smallast.tga",
   "images/snakehead.tga",  "images/snakebody.tga",
};

// Indexed by power-up kind; the null at index 1 (EXTRA_LIFE_IMAGE) is skipped by the loop, so that
// entry stays null here.
static const char* const powerup_files[POWERUP_KINDS] = {
   "images/100.tga", nullptr, "images/mg.tga",
   "images/5mg.tga", "images/nuke.tga", "images/spiral.tga",
};

static const char* const NUMBERS_FONT = "images/testfont.tga";
static const char* const PLAYER_MASK = "images/player_mask.tga";

void load_images()
{
   bg = create_bitmap(WORLD_WIDTH, WORLD_HEIGHT);
   player = create_bitmap(SHIP_SIZE, SHIP_SIZE);
   // Magenta is the library's transparent colour for 16-bit sprites, so the ship starts fully
   // transparent.
   clear_to_color(player, makecol16(255, 0, 255));

   player_mask = load_image(PLAYER_MASK);
   // The mask is loaded but noted as refused, and any note makes report_missing_assets fail the
   // start-up.
   if (player_mask && (player_mask->w < SHIP_SIZE || player_mask->h < SHIP_SIZE))
      refuse(PLAYER_MASK, "smaller than 24 x 24");
   bullet1 = load_image("images/bullet2.tga");
   menu_bg = load_image("images/menu_bg.tga");
   hud = load_image("images/hud.tga");

   numbers = load_font(NUMBERS_FONT);

   for (int kind = 0; kind < ENEMY_KINDS; ++kind) {
      // The loop runs upward, so entry 0 (the drone, or null if it failed) is already set when
      // index 6 copies it.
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
